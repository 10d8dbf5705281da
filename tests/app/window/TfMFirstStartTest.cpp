// The window as a first-time user meets it: its first place on the screen,
// the tree panel of a new file, and what it shows while no file is open.

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QtTest/QTest>

#include "WindowFixture.h"
#include "app/window/FirstPlacement.h"
#include "app/window/TMainActions.h"
#include "app/window/TStartPanel.h"
#include "config/SettingKeys.h"
#include "config/TMRUList.h"

namespace keys = qlx::keys;

class TfMFirstStartTest : public WindowFixture {
 protected:
  // The window as the program builds it: placed by its settings alone.
  TfM& StartWindow() {
    window = std::make_unique<TfM>(*dm, *cfg, *setting, folders);
    window->show();
    QApplication::processEvents();
    return *window;
  }

  void CloseWindow() {
    setting->AutoSaveClose = true;
    window->close();
    window.reset();
  }

  int TreePanelWidth() const { return window->findChild<QSplitter*>()->sizes().value(0); }

  QStringList RecentNames() const {
    QStringList names;
    QListWidget* list = window->StartPanel()->RecentList();
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  // The whole screen, with the window manager's frame, when pictures are taken.
  static void SaveScreenShot(const QString& AName) {
    const QString dir = qEnvironmentVariable("QLX_SHOT_DIR");
    if (dir.isEmpty()) return;
    QTest::qWait(500);  // the window manager places and frames the window
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(AName + QStringLiteral(".png"))));
  }

  void ClickRecent(int ARow) {
    QListWidget* list = window->StartPanel()->RecentList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(ARow)).center());
    QApplication::processEvents();
  }
};

TEST(FirstPlacementTest, TwoThirdsOfTheScreenCentredWithinComfortableLimits) {
  struct TCase {
    QRect Available;
    QSize Expected;
  };
  const TCase cases[] = {
      {QRect(0, 0, 1920, 1040), QSize(1280, 693)},
      {QRect(0, 27, 1366, 741), QSize(910, 560)},   // short screen: the least comfortable height
      {QRect(1920, 0, 1280, 800), QSize(853, 560)}, // second screen to the right
      {QRect(0, 0, 640, 480), QSize(640, 480)},     // smaller than the least size: the whole area
  };
  for (const TCase& c : cases) {
    const QRect bounds = qlx::FirstWindowBounds(c.Available);
    EXPECT_EQ(bounds.size(), c.Expected) << c.Available.width() << "x" << c.Available.height();
    EXPECT_TRUE(c.Available.contains(bounds));
    EXPECT_LE((bounds.center() - c.Available.center()).manhattanLength(), 1);
  }
  EXPECT_EQ(qlx::FirstTreeWidth(1280), 345);
  EXPECT_EQ(qlx::FirstTreeWidth(600), 200);
  EXPECT_EQ(qlx::FirstTreeWidth(2560), 360);
}

TEST_F(TfMFirstStartTest, FirstBoundsComeFromTheScreenUntilTheWindowWroteItsOwn) {
  const QRect expected = qlx::FirstWindowBounds(QGuiApplication::primaryScreen()->availableGeometry());
  // The platform may shift the window by its frame to keep that on the screen.
  EXPECT_EQ(StartWindow().geometry().size(), expected.size());
  EXPECT_LE((window->geometry().topLeft() - expected.topLeft()).manhattanLength(), 4);

  const QRect chosen(60, 40, 720, 520);
  window->setGeometry(chosen);
  QApplication::processEvents();
  CloseWindow();  // writes the bounds
  EXPECT_EQ(StartWindow().geometry(), chosen);
}

TEST_F(TfMFirstStartTest, NewFileTreeFitsTheWindowUnlessADefaultWidthIsSet) {
  StartWindow().NoteFileNew(Path(QStringLiteral("first.qlx")));
  ASSERT_TRUE(window->FileIsOpen());
  const int width96 = qRound(window->width() * 96.0 / window->logicalDpiX());
  EXPECT_EQ(TreePanelWidth(), qRound(qlx::FirstTreeWidth(width96) * window->logicalDpiX() / 96.0));
  EXPECT_GT(TreePanelWidth(), 150);
  CloseWindow();

  cfg->WriteDefault(keys::Options::DefaulTreeWidth, 180);
  setting->LoadFromFile();
  StartWindow().NoteFileNew(Path(QStringLiteral("second.qlx")));
  EXPECT_EQ(TreePanelWidth(), qRound(180 * window->logicalDpiX() / 96.0));
}

TEST_F(TfMFirstStartTest, StartPanelOffersTheRecentFilesUntilOneIsOpen) {
  const QString one = MakeTwoNoteFile(QStringLiteral("one.qlx"));
  const QString two = MakeTwoNoteFile(QStringLiteral("two.qlx"));
  const QString gone = Path(QStringLiteral("gone.qlx"));
  {
    qlx::TMRUList lists(*cfg);
    for (const QString& file : {gone, one, two}) lists.Add(file);  // two is the most recent
  }
  StartWindow();
  TStartPanel* panel = window->StartPanel();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(RecentNames(), (QStringList{QStringLiteral("two.qlx"), QStringLiteral("one.qlx"), QStringLiteral("gone.qlx")}));
  SaveShot(*window, QStringLiteral("first-start"));
  SaveScreenShot(QStringLiteral("first-start-screen"));

  ClickRecent(1);
  ASSERT_TRUE(window->FileIsOpen());
  EXPECT_EQ(window->OpenFileName(), one);
  EXPECT_FALSE(panel->isVisible());

  // Back after Close, with the closed file at the head of the list.
  window->Actions()->Action(u"ActionFileClose")->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(window->FileIsOpen());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(RecentNames(), (QStringList{QStringLiteral("one.qlx"), QStringLiteral("two.qlx"), QStringLiteral("gone.qlx")}));

  // A file that is gone is said so and leaves the list.
  Answer(QMessageBox::Ok);
  ClickRecent(2);
  EXPECT_TRUE(answered.contains(QStringLiteral("gone.qlx")));
  EXPECT_FALSE(window->FileIsOpen());
  EXPECT_EQ(RecentNames(), (QStringList{QStringLiteral("one.qlx"), QStringLiteral("two.qlx")}));
}

TEST_F(TfMFirstStartTest, StartPanelButtonsRunTheWindowsCommands) {
  StartWindow();
  for (const char16_t* name : {u"ActionFileNew", u"ActionFileOpen"}) {
    QAction* action = window->Actions()->Action(name);
    int triggered = 0;
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    auto* button = window->StartPanel()->findChild<QPushButton*>(QStringLiteral("Start") + action->objectName());
    ASSERT_NE(button, nullptr);
    OnDialog<QDialog>([](QDialog&) {}, false);  // the file dialog the command opens
    button->click();
    EXPECT_EQ(triggered, 1);
  }
}
