// Renaming, the recycle bin's commands and the folder icons of items
// through the real window and a real notes file.

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "editor/widget/TPageEditor.h"
#include "tree/ItemIcons.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

class TfMItemsTest : public WindowFixture {
 protected:
  // "Alpha" with A1 > A1a and A2, "Beta" with B1; opened on Alpha / A1.
  void OpenFile() {
    const QString file = MakeTwoNoteFile(QStringLiteral("items.qlx"));
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  TItemTreeModel& Model(int ANoteID) { return *Window().NoteOfID(ANoteID)->Model; }
  QModelIndex NodeOf(int ANoteID, int AItemID) { return Model(ANoteID).IndexOfID(AItemID); }
  QAction* Command(QStringView AName) { return Window().Actions()->Action(AName); }

  static bool TitleEditorOpen(TItemTreeView* AView) {
    const QList<QLineEdit*> editors = AView->viewport()->findChildren<QLineEdit*>();
    return std::any_of(editors.begin(), editors.end(), [](QLineEdit* editor) { return editor->isVisible(); });
  }

  // Shows the recycle bin tab and makes it the active one.
  TfM::TNoteView* ShowRecycleBin() {
    if (!Command(u"NoteRecycleBin")->isChecked()) Command(u"NoteRecycleBin")->trigger();
    Window().SetActiveTab(Window().TabIndexOfID(Schema::kRecycleBinNoteID));
    return Window().ActiveNote();
  }
};

// F2 right after a click on the focused item (which starts editing in place
// when no other action follows) renames in the dialog alone.
TEST_F(TfMItemsTest, F2RenamesInTheDialogAloneAndLeavesNoTitleEditorOpen) {
  OpenFile();
  TItemTreeView* view = Window().ActiveNote()->View;
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    view->setFocus();
    bool asked = false;
    bool editorBehind = true;
    OnDialog<QInputDialog>(
        [&](QInputDialog& dialog) {
          asked = true;
          QTest::qWait(TItemTreeView::kEditDelayMs + 300);  // longer than the in-place editor waits
          editorBehind = TitleEditorOpen(view);
          dialog.setTextValue(QStringLiteral("Renamed"));
        },
        accept);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
    QTest::qWait(TItemTreeView::kEditDelayMs + 300);
    EXPECT_FALSE(editorBehind) << "an in-place editor opened behind the dialog";
    EXPECT_FALSE(TitleEditorOpen(view));
  }
  EXPECT_EQ(Model(alpha).Info(NodeOf(alpha, a1)).Caption, QStringLiteral("Renamed"));

  // While a title is edited in place, F2 opens no second rename.
  view->setFocus();
  view->edit(view->currentIndex());
  ASSERT_TRUE(TitleEditorOpen(view));
  bool asked = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
      asked = true;
      dialog->reject();
    }
  });
  watch.start(10);
  Command(u"TreeRenameItem")->trigger();
  QTest::qWait(100);
  EXPECT_FALSE(asked);
}

TEST_F(TfMItemsTest, RecycleBinTakesNoNewItemsButLetsItsItemsMoveBack) {
  OpenFile();
  Window().TreeOps().DeleteItems(Model(alpha), {NodeOf(alpha, a2)}, true);
  TfM::TNoteView* bin = ShowRecycleBin();
  ASSERT_EQ(bin->Note.ID, Schema::kRecycleBinNoteID);
  ASSERT_EQ(Model(Schema::kRecycleBinNoteID).NodeCount(), 1);

  for (const char16_t* name : {u"TreeAddItemAfter", u"TreeAddItemBefore", u"TreeAddChildItem", u"TreeAddItemBatch"})
    EXPECT_FALSE(Command(name)->isEnabled()) << QString::fromUtf16(name).toStdString();
  EXPECT_TRUE(Command(u"TreeMoveTo")->isEnabled());
  EXPECT_TRUE(Command(u"TreeDeleteItem")->isEnabled());
  // The Ins key reaches nothing either.
  bin->View->setFocus();
  QTest::keyClick(bin->View, Qt::Key_Insert);
  EXPECT_EQ(Model(Schema::kRecycleBinNoteID).NodeCount(), 1);

  Window().SetActiveTab(Window().TabIndexOfID(beta));
  EXPECT_TRUE(Command(u"TreeAddItemAfter")->isEnabled());
}

// An item sent to the recycle bin and moved back under its old parent gives
// the parent its folder icon back, in the tree and in the file.
TEST_F(TfMItemsTest, FolderIconReturnsWithTheChildFromTheRecycleBin) {
  OpenFile();
  Window().TreeOps().AddItem(Model(alpha), TAddItemType::atChild, QStringLiteral("Child"), NodeOf(alpha, a2),
                             qlx::TQLXWordWrap::wwWindow);
  ASSERT_EQ(Model(alpha).Info(NodeOf(alpha, a2)).ImageIndex, ItemIcon::kParent);
  const QModelIndex child = Model(alpha).index(0, 0, NodeOf(alpha, a2));
  Window().ActiveNote()->View->SetFocusedNode(child);
  Window().DeleteItems(false, true);
  EXPECT_EQ(Model(alpha).Info(NodeOf(alpha, a2)).ImageIndex, ItemIcon::kPlain);

  TfM::TNoteView* bin = ShowRecycleBin();
  // What "Move To" does with the place "As Child" of A2.
  Window().TreeOps().TransferItem(true, bin->Note.ID, TAddItemType::atChild, NodeOf(alpha, a2),
                                  Model(Schema::kRecycleBinNoteID).index(0, 0), alpha);
  ASSERT_TRUE(Model(alpha).hasChildren(NodeOf(alpha, a2)));
  EXPECT_EQ(Model(alpha).Info(NodeOf(alpha, a2)).ImageIndex, ItemIcon::kParent);

  Window().NoteFileClose(true);
  dm->OpenFile(Path(QStringLiteral("items.qlx")), QString());
  const auto rows = dm->GetItemRecords(alpha, QStringLiteral("select * from Table#T where ID = %1").arg(a2));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().ImageIndex, ItemIcon::kParent);
  dm->CloseFile();
}
