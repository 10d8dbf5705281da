/*
 * Builds viewer windows around serialized pages and checks them from outside: the read-only editor
 * within, the menu actions, the window flags and the opacity. BoldPage makes the page bytes that
 * go in, and the tests compare them with what SavePage gives back. MenuAction looks actions up by
 * object name, and the tests trigger them directly, so no menu has to be opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "editor/widget/TViewerWindow.h"

namespace {

// The bold format makes the byte comparison cover character formatting as well as the letters.
QByteArray BoldPage(const QString& text) {
  QTextDocument document;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCursor(&document).insertText(text, bold);
  return qlx::WritePage(document);
}

// Gives null when no child action has that name, so a renamed action must be renamed here too
// before its trigger is called.
QAction* MenuAction(const TViewerWindow& window, const char* name) {
  return window.findChild<QAction*>(QLatin1String(name));
}

TEST(ViewerWindow, ShowsAReadOnlyCopyOfThePageInItsOwnWindow) {
  const QByteArray page = BoldPage(QStringLiteral("page text"));
  const QColor background(250, 240, 200);
  // Created with new and not deleted here: closing the window has to free it, which the QPointer
  // proves at the end.
  auto* window = new TViewerWindow(3, 7, QString(150, u'x'), page, background);
  QPointer<TViewerWindow> alive(window);

  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->parent(), nullptr);
  // Of the 150 characters passed in, 101 remain after the prefix.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Viewer - ") + QString(101, u'x'));
  EXPECT_TRUE(window->Viewer()->isReadOnly());
  EXPECT_EQ(window->Viewer()->SavePage(), page);
  EXPECT_EQ(window->Viewer()->palette().color(QPalette::Base), background);

  QStringList texts;
  for (const char* name :
       {"miCopy", "miSelectAll", "miRefresh", "miGoTo", "miTransparent", "miStayOnTop"}) {
    const QAction* action = MenuAction(*window, name);
    ASSERT_NE(action, nullptr) << name;
    texts << action->text();
  }
  EXPECT_EQ(texts, (QStringList{"&Copy", "Select &All", "&Refresh", "&Go To", "&Transparent",
                                "&Stay On Top"}));

  window->show();
  window->close();
  // Deferred deletions wait for an event loop, which this test does not run, so they are delivered
  // by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST(ViewerWindow, RefreshAndGoToNameTheItemShown) {
  TViewerWindow window(3, 7, QStringLiteral("title"), BoldPage(QStringLiteral("old")), QColor());
  std::vector<std::pair<int, int>> refreshes, jumps;
  QObject::connect(&window, &TViewerWindow::RefreshRequested,
                   [&](int note, int item) { refreshes.emplace_back(note, item); });
  QObject::connect(&window, &TViewerWindow::GoToRequested,
                   [&](int note, int item) { jumps.emplace_back(note, item); });

  MenuAction(window, "miRefresh")->trigger();
  MenuAction(window, "miGoTo")->trigger();
  EXPECT_EQ(refreshes, (std::vector<std::pair<int, int>>{{3, 7}}));
  EXPECT_EQ(jumps, (std::vector<std::pair<int, int>>{{3, 7}}));

  const QByteArray fresh = BoldPage(QStringLiteral("new"));
  window.ShowPage(fresh, QColor(0, 0, 90));
  EXPECT_EQ(window.Viewer()->SavePage(), fresh);
  EXPECT_EQ(window.Viewer()->palette().color(QPalette::Base), QColor(0, 0, 90));
}

TEST(ViewerWindow, TransparentAndStayOnTopToggle) {
  TViewerWindow window(1, 2, QStringLiteral("title"), QByteArray(), QColor());
  window.show();
  QAction* transparent = MenuAction(window, "miTransparent");
  QAction* onTop = MenuAction(window, "miStayOnTop");
  ASSERT_TRUE(transparent->isCheckable());
  ASSERT_TRUE(onTop->isCheckable());

  transparent->trigger();
  EXPECT_NEAR(window.windowOpacity(), 128.0 / 255.0, 0.01);
  transparent->trigger();
  EXPECT_EQ(window.windowOpacity(), 1.0);

  onTop->trigger();
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Qt hides a shown widget when its window flags change, so the window must be shown again after
  // either switch.
  EXPECT_TRUE(window.isVisible());
  onTop->trigger();
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
