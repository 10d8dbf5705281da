// The place dialog of Move To and Copy To, opened by the window's command.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "app/window/TPlaceDialog.h"

namespace {

// Where AWidget is in its window, with its size (a window manager may still
// be placing the window itself).
QRect RectInWindow(const QWidget& AWidget) { return QRect(AWidget.mapTo(AWidget.window(), QPoint(0, 0)), AWidget.size()); }

QTreeWidgetItem* TopLevelNamed(QTreeWidget& ATree, const QString& ACaption) {
  for (int i = 0; i < ATree.topLevelItemCount(); ++i)
    if (ATree.topLevelItem(i)->text(0) == ACaption) return ATree.topLevelItem(i);
  return nullptr;
}

}  // namespace

class TPlaceDialogTest : public WindowFixture {};

// Choosing an item as the target brings the position list; the Move button
// must stay where the pointer is, so nothing below the tree may move.
TEST_F(TPlaceDialogTest, ChoosingATargetKeepsTheMoveButtonInPlace) {
  const QString file = MakeTwoNoteFile();
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));

  bool checked = false;
  OnDialog<TPlaceDialog>(
      [&](TPlaceDialog& dialog) {
        QApplication::processEvents();
        auto* places = dialog.findChild<QTreeWidget*>();
        QPushButton* move = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(places && move);
        EXPECT_EQ(move->text(), QStringLiteral("Move"));
        auto* position = dialog.findChild<QComboBox*>();
        EXPECT_FALSE(position->isVisible()) << "a note as the target has no position";
        SaveShot(dialog, QStringLiteral("move-items-note"));
        const QRect before = RectInWindow(*move);
        const QSize dialogBefore = dialog.size();

        QTreeWidgetItem* alphaNode = TopLevelNamed(*places, QStringLiteral("Alpha"));
        ASSERT_TRUE(alphaNode && alphaNode->childCount() > 0);
        places->setCurrentItem(alphaNode->child(0));  // A1
        QApplication::processEvents();
        EXPECT_TRUE(position->isVisible());
        EXPECT_EQ(RectInWindow(*move), before);
        EXPECT_EQ(dialog.size(), dialogBefore);
        SaveShot(dialog, QStringLiteral("move-items-item"));

        places->setCurrentItem(alphaNode);
        QApplication::processEvents();
        EXPECT_FALSE(position->isVisible());
        EXPECT_EQ(RectInWindow(*move), before);
        checked = true;
      },
      false);
  Window().Actions()->Action(u"TreeMoveTo")->trigger();
  EXPECT_TRUE(checked);
}
