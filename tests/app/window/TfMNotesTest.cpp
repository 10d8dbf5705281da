// Notes as tabs, the special tabs and item deletion through the real window.

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "support/ImmutableFile.h"
#include "app/window/TNoteDialog.h"
#include "app/window/TTabPropertiesDialog.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "store/Schema.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Reads the captions from left to right, so a single list comparison checks the order, the names
// and the number of tabs at once.
QStringList TabTexts(QTabBar* bar) {
  QStringList texts;
  for (int i = 0; i < bar->count(); ++i) texts << bar->tabText(i);
  return texts;
}

}  // namespace

// The tests drive the real window and then read the result back twice, from the tab bar and from
// the store behind dm, because a tab can look right while the file holds something else.
class TfMNotesTest : public WindowFixture {
 protected:
  // Both switches are written before the file is created, since the tests count on Templates and
  // Recycle Bin standing behind the first note from the start. A failed ASSERT here leaves only
  // this helper, not the calling test.
  void NewFileWithSpecialTabs() {
    cfg->WriteDefault(qlx::keys::ui::Templates, true);
    cfg->WriteDefault(qlx::keys::ui::recycle, true);
    Window().NoteFileNew(Path(QStringLiteral("tabs.qlx")));
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // Reads the order from the note records and not from the tab bar. The special notes are not in
  // the list, but a hidden note still is: the tab properties test gets three IDs back while only
  // two note tabs show.
  QList<int> StoredNoteOrder() {
    QList<int> ids;
    for (const TNoteRecord& note : dm->GetNoteRecords(true, false, false)) ids << note.ID;
    return ids;
  }
};

TEST_F(TfMNotesTest, NewNotesGoBeforeTheSpecialTabsAndKeepTheirNames) {
  NewFileWithSpecialTabs();
  EXPECT_EQ(TabTexts(Window().TabBar()),
            (QStringList{QStringLiteral("New Tab 1"), QStringLiteral("Templates"), QStringLiteral("Recycle Bin (0)")}));
  // The answer has to be registered before NewNote2, which opens the dialog and waits for it. The
  // quote and the backslash in the caption are characters that quoting or escaping on the way to
  // the file could change.
  OnDialog<TNoteDialog>([](TNoteDialog& dialog) { dialog.SetValues(QStringLiteral("It's a \\ test"), 3, 0); });
  ASSERT_NE(Window().NewNote2(false, QString(), true, true), nullptr);
  // New Tab 1 holds index 0, so the new note takes index 1 and pushes Templates to 2 and the bin
  // to 3.
  EXPECT_EQ(Window().TabBar()->tabText(1), QStringLiteral("It's a \\ test"));
  EXPECT_EQ(Window().TabBar()->currentIndex(), 1);

  const QString file = Window().OpenFileName();
  // After closing and reopening, the captions can only come from the file, no longer from the live
  // tabs.
  ASSERT_TRUE(Window().NoteFileClose(true));
  Window().NoteFileOpen(file, QString(), -1, -1);
  EXPECT_EQ(TabTexts(Window().TabBar()).mid(0, 2),
            (QStringList{QStringLiteral("New Tab 1"), QStringLiteral("It's a \\ test")}));
  // No note was asked for when reopening (-1, -1), so this also checks that the note active at
  // closing is active again.
  EXPECT_EQ(Window().ActiveNote()->Note.Caption, QStringLiteral("It's a \\ test"));
}

TEST_F(TfMNotesTest, MovingATabRenumbersTheStoredOrder) {
  NewFileWithSpecialTabs();
  Window().NewNote2(true, QStringLiteral("Two"), true, true);
  Window().NewNote2(true, QStringLiteral("Three"), true, true);
  const QList<int> before = StoredNoteOrder();
  ASSERT_EQ(before.size(), 3);
  // With the notes A, B, C, moving tab 0 to 2 gives B, C, A. The next move, 2 to 1, starts from
  // that order and gives B, A, C.
  Window().TabBar()->moveTab(0, 2);
  EXPECT_EQ(StoredNoteOrder(), (QList<int>{before[1], before[2], before[0]}));
  Window().TabBar()->moveTab(2, 1);
  EXPECT_EQ(StoredNoteOrder(), (QList<int>{before[1], before[0], before[2]}));
  // A special tab never moves among the notes.
  Window().TabBar()->moveTab(4, 0);
  // Three notes take tabs 0 to 2, Templates 3 and the bin 4, so the bin must still be at 4 after
  // the attempted move to 0.
  EXPECT_EQ(Window().TabBar()->tabText(4), QStringLiteral("Recycle Bin (0)"));
}

TEST_F(TfMNotesTest, DeletedItemsAndTabsGoToTheRecycleBinAndBack) {
  NewFileWithSpecialTabs();
  auto* note = Window().ActiveNote();
  Window().AddItemCommand(TAddItemType::atChild);
  ASSERT_EQ(note->Model->NodeCount(), 2);

  // Focus is put on the top item, so that the deletion takes its child along: the note goes from
  // two nodes to none, and the bin caption counts both.
  Window().ActiveTree()->SetFocusedNode(note->Model->index(0, 0));
  Answer(QMessageBox::Ok);
  Window().DeleteItems(true, true);
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Are you sure you want to delete 'New Item 1'?")));
  EXPECT_EQ(note->Model->NodeCount(), 0);
  const int binIndex = Window().TabIndexOfID(Schema::kRecycleBinNoteID);
  EXPECT_EQ(Window().TabBar()->tabText(binIndex), QStringLiteral("Recycle Bin (2)"));
  TfM::TNoteView* bin = Window().NoteOfID(Schema::kRecycleBinNoteID);
  ASSERT_EQ(bin->Model->NodeCount(), 2);

  // Moving it back out of the bin keeps the subtree.
  const QModelIndex restored = Window().TreeOps().TransferItem(true, Schema::kRecycleBinNoteID, TAddItemType::atChild,
                                                               QModelIndex(), bin->Model->index(0, 0), note->Note.ID);
  // A valid index means the move found its place. The counts below then show that the child came
  // along: two nodes back in the note, none left in the bin.
  ASSERT_TRUE(restored.isValid());
  EXPECT_EQ(note->Model->NodeCount(), 2);
  EXPECT_EQ(bin->Model->NodeCount(), 0);

  // Deleting the tab moves its items into the bin; the bin keeps them after reopening.
  Window().NewNote2(true, QStringLiteral("Keep"), false, true);
  // DeleteNote works on the active tab, so the first note is made active again after "Keep" was
  // added. The index is looked up by ID because positions shift as tabs come and go.
  ASSERT_TRUE(Window().SetActiveTab(Window().TabIndexOfID(note->Note.ID)));
  Answer(QMessageBox::Ok);
  Window().DeleteNote(true);
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Are you sure you want to delete tab 'New Tab 1'?")));
  EXPECT_EQ(Window().TabBar()->tabText(0), QStringLiteral("Keep"));
  const QString file = Window().OpenFileName();
  ASSERT_TRUE(Window().NoteFileClose(true));
  Window().NoteFileOpen(file, QString(), -1, -1);
  // The views are fetched again after reopening; a pointer taken before the file was closed must
  // not be used any more.
  bin = Window().NoteOfID(Schema::kRecycleBinNoteID);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->Model->NodeCount(), 2);
  EXPECT_EQ(Window().TabBar()->tabText(Window().TabIndexOfID(Schema::kRecycleBinNoteID)),
            QStringLiteral("Recycle Bin (2)"));

  // Emptying the bin asks first and then removes everything.
  ASSERT_TRUE(Window().SetActiveTab(Window().TabIndexOfID(Schema::kRecycleBinNoteID)));
  Answer(QMessageBox::Yes);
  // The same command that deletes an ordinary tab empties the bin when the bin is active. The tab
  // itself stays, with its count back at 0.
  Window().DeleteNote(true);
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Are you sure you want to empty recycle bin(2 items)?")));
  EXPECT_EQ(dm->GetTabCount(Schema::kRecycleBinNoteID), 0);
  EXPECT_EQ(Window().TabBar()->tabText(Window().TabIndexOfID(Schema::kRecycleBinNoteID)),
            QStringLiteral("Recycle Bin (0)"));
}

TEST_F(TfMNotesTest, TabPropertiesHideAndReorderNotesInTheFile) {
  NewFileWithSpecialTabs();
  Window().NewNote2(true, QStringLiteral("Two"), true, true);
  Window().NewNote2(true, QStringLiteral("Three"), true, true);
  const QList<int> ids = StoredNoteOrder();
  // The callback works on rows New Tab 1, Two, Three. Unchecking row 1 hides "Two", and one click
  // on Up with row 2 current gives New Tab 1, Three, Two.
  OnDialog<TTabPropertiesDialog>([](TTabPropertiesDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("Notes"));
    list->item(1)->setCheckState(Qt::Unchecked);  // hide "Two"
    list->setCurrentRow(2);
    // The button is found by its caption, with the shortcut marker & removed before comparing.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Up")) button->click();  // "Three" moves above "Two"
  });
  Window().TabPropertiesCommand();
  EXPECT_EQ(TabTexts(Window().TabBar()), (QStringList{QStringLiteral("New Tab 1"), QStringLiteral("Three"),
                                                      QStringLiteral("Templates"), QStringLiteral("Recycle Bin (0)")}));
  // Hiding takes "Two" off the tab bar but keeps its place in the stored order, now last.
  EXPECT_EQ(StoredNoteOrder(), (QList<int>{ids[0], ids[2], ids[1]}));
  EXPECT_TRUE(dm->GetNoteRecord(ids[1])->Hide);
  EXPECT_EQ(Window().ActiveNote()->Note.ID, ids[2]);
}

TEST_F(TfMNotesTest, TabColorDefaultResetsTabTreeAndEditorColors) {
  NewFileWithSpecialTabs();
  const int id = Window().ActiveNote()->Note.ID;
  // Setting a colour also reaches the editor background, so the reset below has something to undo.
  Window().SetActiveNoteColor(0x0000FF);
  EXPECT_EQ(dm->GetNoteRecord(id)->EditorBGColor, 0x0000FFu);
  Window().SetActiveNoteColor(qlx::kNoColor);
  const TNoteRecord stored = *dm->GetNoteRecord(id);
  EXPECT_EQ(stored.Color, qlx::kNoColor);
  EXPECT_EQ(stored.TreeBGColor, qlx::kNoColor);
  EXPECT_EQ(stored.EditorBGColor, qlx::kNoColor);
}

TEST_F(TfMNotesTest, DeleteTabOnTheTemplatesTabDoesNothing) {
  NewFileWithSpecialTabs();
  ASSERT_TRUE(Window().SetActiveTab(Window().TabIndexOfID(Schema::kTemplatesNoteID)));
  // No answer is registered, as no question is expected here; all three tabs must remain.
  Window().DeleteNote(true);
  EXPECT_EQ(Window().TabBar()->count(), 3);
}

// A settings file full of garbage, and one that cannot be written, still
// give a working window with the defaults.
TEST(TfMSettingsTest, DamagedOrReadOnlySettingsStillGiveAWorkingWindow) {
  for (const bool readOnly : {false, true}) {
    QTemporaryDir dir;
    const qlx::AppFolders folders = qlx::AppFolders::Resolve(
        {dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("config")),
         dir.filePath(QStringLiteral("documents")), std::nullopt});
    folders.CreateSettingsFolders();
    QFile ini(folders.SettingsFile());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Control bytes, a section header that is never closed, a word where a number belongs, a
    // negative number and a line with neither key nor value.
    ini.write("\x01\x02garbage=\xff\xfe\n[ui\nWidth=abc\n[Options]\nAutoSaveValue=-7\n=\n");
    ini.close();
    // Immutable as well: the tests may run as the superuser.
    const bool immutable = readOnly && QFile::setPermissions(folders.SettingsFile(), QFile::ReadOwner) &&
                           SetImmutable(folders.SettingsFile(), true);
    // Where the file cannot be made immutable, the read-only pass is left out, because a superuser
    // could still write to it.
    if (readOnly && !immutable) continue;
    const QByteArray before = [&] {
      QFile f(folders.SettingsFile());
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    {
      // The window is declared last and so destroyed first, while the objects it refers to still
      // exist. The block ends before the settings file is read again, so writes made at
      // destruction are covered too.
      qlx::TGlobalCfg cfg(folders.SettingsFile(), folders.ProgramDir());
      qlx::TQLXSetting setting(cfg);
      setting.LoadFromFile();
      Tdm dm;
      TfM window(dm, cfg, setting, folders);
      window.show();
      QApplication::processEvents();
      window.NoteFileNew(dir.filePath(QStringLiteral("n.qlx")));
      EXPECT_TRUE(window.FileIsOpen());
      EXPECT_EQ(window.TabBar()->count(), 1);
      setting.AutoSaveClose = true;
      EXPECT_TRUE(window.close());
    }
    QFile after(folders.SettingsFile());
    after.open(QIODevice::ReadOnly);
    // Only the read-only pass compares bytes; in the writable pass the program may rewrite the
    // file.
    if (readOnly) {
      EXPECT_EQ(after.readAll(), before);
    }
    // The flag has to be cleared before dir goes out of scope, or the temporary folder could not
    // be removed.
    if (immutable) SetImmutable(folders.SettingsFile(), false);
  }
}

// Switching tabs with the mouse (or the wheel, or keys on the tab bar) goes
// past the window's own switch; the page left must still be saved first.
TEST_F(TfMNotesTest, ClickingAnotherTabSavesThePageItLeaves) {
  const QString file = MakeTwoNoteFile();
  setting->AutoSaveSwitchNode = true;
  Window().NoteFileOpen(file, QString(), alpha, a1);
  Window().Editor()->insertPlainText(QStringLiteral("typed before the click"));
  ASSERT_TRUE(Window().IsModified());
  QTabBar& tabs = *Window().TabBar();
  const int betaTab = Window().TabIndexOfID(beta);
  // A real mouse event on the tab bar takes the path SetActiveTab would bypass.
  QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(betaTab).center());
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  EXPECT_FALSE(Window().IsModified());
  // The page is read from the store, not from the editor, and the stream is handed back through
  // FreeBLOBStream when done.
  auto blob = dm->GetRVFData(alpha, a1);
  ASSERT_TRUE(blob);
  EXPECT_EQ(qlx::PagePlainText(blob->readAll()), QStringLiteral("typed before the click"));
  dm->FreeBLOBStream(std::move(blob));
  // Refusing the question keeps the tab and the page.
  setting->AutoSaveSwitchNode = false;
  // This text goes into the page of beta, the tab now active. With automatic saving off, the click
  // must raise a question, and Cancel must leave note, text and modified state as they were.
  Window().Editor()->insertPlainText(QStringLiteral("kept"));
  Answer(QMessageBox::Cancel);
  QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(Window().TabIndexOfID(alpha)).center());
  EXPECT_FALSE(answered.isEmpty());
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("kept"));
  EXPECT_TRUE(Window().IsModified());
}
