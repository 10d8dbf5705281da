// Opening, creating, saving and closing notes files through the real window.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTextCursor>

#include "WindowFixture.h"
#include "store/OldFileFixtures.h"
#include "app/window/TMainStatusBar.h"
#include "config/TMRUList.h"
#include "app/window/TMainActions.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Lets tests compare whole files by content. A file that cannot be opened hashes like an empty
// one, so use this on files known to exist.
QByteArray FileHash(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Appends at the end of the page. The cursor is a separate copy, so without setTextCursor the text
// would go in at the editor's old caret position.
void TypeIntoPage(TPageEditor* editor, const QString& text) {
  QTextCursor cursor(editor->document());
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
  editor->insertPlainText(text);
}

}  // namespace

// Adds nothing to the fixture. The tests share one pattern: set the options, queue a reply with
// Answer before the call that raises the message box, then read the shown text from answered.
// Through dm they prepare or inspect a file without going through the window.
class TfMDocumentTest : public WindowFixture {};

TEST_F(TfMDocumentTest, NewFileKeepsTypedPageAcrossRestart) {
  // Given without an extension on purpose: the window is expected to add .qlx.
  const QString file = Path(QStringLiteral("fresh"));
  Window().NoteFileNew(file);
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(Window().OpenFileName(), file + QStringLiteral(".qlx"));
  ASSERT_EQ(Window().TabBar()->count(), 1);
  auto* note = Window().ActiveNote();
  ASSERT_NE(note, nullptr);
  ASSERT_EQ(note->Model->NodeCount(), 1);
  EXPECT_EQ(note->Model->Info(Window().FocusedNode()).Caption, QStringLiteral("New Item 1"));

  TypeIntoPage(Window().Editor(), QStringLiteral("typed words"));
  EXPECT_TRUE(Window().IsModified());
  // With automatic saving at close turned off, closing a changed page has to ask, and the queued
  // Yes saves it.
  setting->AutoSaveClose = false;
  Answer(QMessageBox::Yes);
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Do you want to save the changes you made to 'New Item 1'?")));

  // Destroys the window, so the next Window() call works with a new one and the text can come only
  // from the file.
  window.reset();
  Window().NoteFileOpen(file + QStringLiteral(".qlx"), QString(), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("typed words"));
  EXPECT_FALSE(Window().IsModified());
}

TEST_F(TfMDocumentTest, BadFilesLeaveNoFileOpen) {
  const QString garbage = Path(QStringLiteral("garbage.qlx"));
  QFile out(garbage);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(4096, 'x'));
  // Closing flushes the buffered bytes to disk before the window reads the file.
  out.close();
  Answer(QMessageBox::Ok);
  Window().NoteFileOpen(garbage, QString(), -1, -1);
  EXPECT_FALSE(Window().FileIsOpen());
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Invalid QLX file:  "))) << answered.toStdString();

  const QString newer = MakeTwoNoteFile();
  dm->OpenFile(newer, QString());
  // Starts from a valid file and raises only its version. Upgraded files end at 4, so 5 counts as
  // newer than the program knows.
  dm->ExecSQL(QStringLiteral("update HeadTable set Version = 5"));
  // The file must be closed here before the window opens it itself.
  dm->CloseFile();
  Answer(QMessageBox::Ok);
  Window().NoteFileOpen(newer, QString(), -1, -1);
  EXPECT_FALSE(Window().FileIsOpen());
  EXPECT_TRUE(answered.startsWith(QStringLiteral(
      "This File was created/modified by the higher version of Quillnest.\rPlease use the latest version to open it!")));
  EXPECT_EQ(Window().TabBar()->count(), 0);
}

TEST_F(TfMDocumentTest, OlderFilesAreUpgradedOnlyWhenTheUserAgrees) {
  const QString file = Path(QStringLiteral("old.qlx"));
  OldFiles::WriteOldFile(file, 2, OldFiles::SampleContent());
  const QByteArray before = FileHash(file);
  Answer(QMessageBox::No);
  Window().NoteFileOpen(file, QString(), -1, -1);
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Quillnest need upgrade this file")));
  EXPECT_FALSE(Window().FileIsOpen());
  // Equal hashes show that refusing the upgrade left the content untouched, so the second attempt
  // starts from the same old file.
  EXPECT_EQ(FileHash(file), before);

  Answer(QMessageBox::Yes);
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(dm->GetTableStructVer(), 4);
  EXPECT_EQ(Window().TabBar()->count(), OldFiles::SampleContent().Notes.size());
}

TEST_F(TfMDocumentTest, ViewStateIsWrittenOnlyWhenTheFileWasWritten) {
  const QString file = MakeTwoNoteFile();
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_EQ(Window().TabBar()->count(), 2);
  // No note was active at the last close: the last tab is shown.
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  // Only looking: choosing another note and item writes nothing at close.
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  // Taken while the file is still open and after the jump, so the comparison covers what the close
  // itself writes.
  const QByteArray before = FileHash(file);
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_EQ(FileHash(file), before);

  Window().NoteFileOpen(file, QString(), -1, -1);
  // Still beta, although alpha was active at the close: the earlier choice was not stored.
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  // A write (a new item) makes the close keep the active note and item.
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  Window().AddItemCommand(TAddItemType::atAfter);
  // Moves on to a third item, so the reopened position can be neither the item chosen before the
  // write nor the newly added one.
  ASSERT_TRUE(Window().JumpToItem(alpha, a1a));
  ASSERT_TRUE(Window().NoteFileClose(true));
  Window().NoteFileOpen(file, QString(), -1, -1);
  EXPECT_EQ(Window().ActiveNote()->Note.ID, alpha);
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID, a1a);
}

TEST_F(TfMDocumentTest, ReadOnlyFileDisablesWritingAndNeverChanges) {
  const QString file = MakeTwoNoteFile();
  // No write permission for anybody: the file's read-only attribute.
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
  const QByteArray before = FileHash(file);
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_TRUE(Window().FileIsReadonly());
  EXPECT_TRUE(Window().windowTitle().contains(QStringLiteral("(Read Only)")));
  EXPECT_TRUE(Window().Editor()->isReadOnly());
  TMainActions* actions = Window().Actions();
  for (QStringView writing : {u"TreeAddItemAfter", u"TreeDeleteItem", u"NoteNewNote"}) {
    // An action without a handler could be disabled for that reason alone. Checking the binding
    // first ties the disabled state to the read-only file.
    EXPECT_TRUE(actions->IsBound(writing));
    EXPECT_FALSE(actions->Action(writing)->isEnabled()) << writing.toString().toStdString();
  }
  EXPECT_TRUE(actions->Action(u"ActionFileClose")->isEnabled());

  // These calls go past the disabled actions, so the window's own methods have to refuse the
  // change as well.
  Window().AddItemCommand(TAddItemType::atAfter);
  Window().DeleteItems(false, true);
  TypeIntoPage(Window().Editor(), QStringLiteral("x"));
  EXPECT_FALSE(Window().IsModified());
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_EQ(FileHash(file), before);
}

TEST_F(TfMDocumentTest, LockedItemIsReadOnlyWhileTheTreeStaysWritable) {
  const QString file = MakeTwoNoteFile();
  dm->OpenFile(file, QString());
  // Format fills in both numbers: alpha selects the note's table and a2 the row within it.
  dm->ExecSQL(StoreSql::Format("update Table%d set Lock = True where ID = %d", {alpha, a2}));
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), alpha, a2);
  EXPECT_TRUE(Window().Editor()->isReadOnly());
  EXPECT_EQ(Window().MainStatusBar()->PanelText(6), QStringLiteral("RO"));
  TMainActions* actions = Window().Actions();
  // The lock covers the page, not the tree: items can still be added and deleted, while formatting
  // is off.
  EXPECT_TRUE(actions->Action(u"TreeAddItemAfter")->isEnabled());
  EXPECT_TRUE(actions->Action(u"TreeDeleteItem")->isEnabled());
  EXPECT_FALSE(actions->Action(u"FormatBold")->isEnabled());
  TypeIntoPage(Window().Editor(), QStringLiteral("x"));
  EXPECT_FALSE(Window().IsModified());

  // Moving to an item without the lock must bring editing back, so the read-only state follows the
  // focused item.
  ASSERT_TRUE(Window().JumpToItem(alpha, a1));
  EXPECT_FALSE(Window().Editor()->isReadOnly());
  EXPECT_NE(Window().MainStatusBar()->PanelText(6), QStringLiteral("RO"));
  EXPECT_TRUE(actions->Action(u"FormatBold")->isEnabled());
}

TEST_F(TfMDocumentTest, CancelInTheSaveQuestionKeepsTheItem) {
  const QString file = MakeTwoNoteFile();
  // Without automatic saving, leaving a changed item raises the question this test answers in two
  // ways.
  setting->AutoSaveSwitchNode = false;
  Window().NoteFileOpen(file, QString(), alpha, a1);
  TItemTreeView* tree = Window().ActiveTree();
  // Kept to compare with later. The index stays usable because no rows are added or removed in
  // between.
  const QModelIndex first = Window().FocusedNode();
  TypeIntoPage(Window().Editor(), QStringLiteral("unsaved"));
  ASSERT_TRUE(Window().IsModified());

  Answer(QMessageBox::Cancel);
  // Goes through the view's current index, as a selection in the tree does. Cancel must put the
  // focus back on the first item with the typed text still pending.
  tree->setCurrentIndex(Window().ActiveNote()->Model->IndexOfID(a2));
  EXPECT_EQ(Window().FocusedNode(), first);
  EXPECT_TRUE(Window().IsModified());

  Answer(QMessageBox::No);
  tree->setCurrentIndex(Window().ActiveNote()->Model->IndexOfID(a2));
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID, a2);
  EXPECT_FALSE(Window().IsModified());
  // Going back loads the page again, which shows that answering No dropped the text instead of
  // holding it somewhere.
  ASSERT_TRUE(Window().JumpToItem(alpha, a1));
  EXPECT_FALSE(Window().Editor()->toPlainText().contains(QStringLiteral("unsaved")));
}

TEST_F(TfMDocumentTest, AutoSaveRunsAtTheConfiguredMinute) {
  const QString file = MakeTwoNoteFile();
  setting->AutoSave = true;
  setting->AutoSaveValue = 5;
  Window().NoteFileOpen(file, QString(), alpha, a1);
  TypeIntoPage(Window().Editor(), QStringLiteral("autosaved"));
  // The ticks are called by hand, so no real time passes. With a value of 5, ticks 1 to 4 leave
  // the page modified and the fifth, after the loop, saves it.
  for (int minute = 1; minute < 5; ++minute) {
    Window().AutoSaveTick();
    EXPECT_TRUE(Window().IsModified()) << "minute " << minute;
  }
  Window().AutoSaveTick();
  EXPECT_FALSE(Window().IsModified());
  // Reads the page from the store instead of the editor, which would show the text even if nothing
  // had been saved.
  auto blob = dm->GetRVFData(alpha, a1);
  ASSERT_TRUE(blob);
  EXPECT_EQ(qlx::PagePlainText(blob->readAll()), QStringLiteral("autosaved"));
  // The stream goes back to dm by move, so blob must not be used afterwards.
  dm->FreeBLOBStream(std::move(blob));
}

TEST_F(TfMDocumentTest, SaveCopyMakesAClosedCopyAndKeepsTheSourceOpen) {
  const QString file = MakeTwoNoteFile();
  Window().NoteFileOpen(file, QString(), -1, -1);
  // The given extension is replaced rather than kept: copy.data is written as copy.qlx.
  const QString copy = Path(QStringLiteral("copy.data"));
  Window().SaveCopyTo(copy);
  EXPECT_EQ(Window().OpenFileName(), file);
  const QString written = Path(QStringLiteral("copy.qlx"));
  ASSERT_TRUE(QFile::exists(written));
  // The window works through the same dm, so its file has to be closed before dm opens the copy.
  ASSERT_TRUE(Window().NoteFileClose(true));
  dm->OpenFile(written, QString());
  EXPECT_EQ(dm->GetNoteRecords(false, false, false).size(), 2u);
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), -1, -1);

  const QByteArray before = FileHash(file);
  Window().SaveCopyTo(file);  // its own path: nothing happens
  EXPECT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(FileHash(file), before);
}

TEST_F(TfMDocumentTest, ClosingAWrittenFileBacksItUpAndAReadOneDoesNot) {
  setting->AutoBackup = true;
  // No reply is queued in this test: with interval 0 and the prompt off, a backup at close is
  // expected without a question.
  setting->BackupInterval = 0;
  setting->PromptBackup = false;
  setting->BackupCopies = 2;
  const QString file = MakeTwoNoteFile();
  const QDir backups(folders.DefaultBackupDir());
  // Lists the folder again at each call, so the count reflects the latest close.
  auto backupCount = [&] { return backups.entryList(QDir::Files).size(); };

  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_EQ(backupCount(), 0);  // only read

  Window().NoteFileOpen(file, QString(), -1, -1);
  Window().AddItemCommand(TAddItemType::atAfter);
  ASSERT_TRUE(Window().NoteFileClose(true));
  ASSERT_EQ(backupCount(), 1);
  // The backup matches the file as it is after closing, so it includes the item just added.
  EXPECT_EQ(FileHash(backups.filePath(backups.entryList(QDir::Files).first())), FileHash(file));
}

TEST_F(TfMDocumentTest, ClosedFilesHeadTheRecentListAndMissingOnesLeaveIt) {
  const QString file = MakeTwoNoteFile();
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().NoteFileClose(true));
  // A new list is built from cfg for each check, so it shows what was stored and not what a window
  // holds in memory. value(0) gives an empty string for an empty list instead of failing.
  EXPECT_EQ(qlx::TMRUList(*cfg).FileList().value(0), file);

  // Renaming makes the listed path point to nothing. The file is put back later under the same
  // name.
  QFile::rename(file, file + QStringLiteral(".gone"));
  Answer(QMessageBox::Ok);
  Window().MRUOpen(file);
  EXPECT_TRUE(answered.startsWith(QStringLiteral("File not exist!")));
  EXPECT_FALSE(Window().FileIsOpen());
  EXPECT_TRUE(qlx::TMRUList(*cfg).FileList().isEmpty());

  QFile::rename(file + QStringLiteral(".gone"), file);
  // The path has just been dropped from the list, yet it opens: MRUOpen goes by the path it is
  // given.
  Window().MRUOpen(file);
  EXPECT_EQ(Window().OpenFileName(), file);
}

TEST_F(TfMDocumentTest, DroppedFilesOpenOnlyTheFirstNotesFile) {
  const QString file = MakeTwoNoteFile();
  QFile::copy(file, Path(QStringLiteral("upper.QLX")));
  // Dropped alone, a file with the extension in capitals opens nothing, although its content is a
  // valid notes file.
  Window().OpenDroppedFiles({Path(QStringLiteral("upper.QLX"))});
  EXPECT_FALSE(Window().FileIsOpen());
  QFile::copy(file, Path(QStringLiteral("second.qlx")));
  // The first path is skipped for its extension, the second opens, and the third is ignored
  // because one file has been found.
  Window().OpenDroppedFiles({Path(QStringLiteral("upper.QLX")), file, Path(QStringLiteral("second.qlx"))});
  EXPECT_EQ(Window().OpenFileName(), file);
}

// A file that is no notes file is refused where it was chosen: the open file
// stays open, and with several windows allowed no other window starts for it.
TEST_F(TfMDocumentTest, OpeningAFileOfAnotherKindLeavesTheOpenFileAsItWas) {
  const QString file = MakeTwoNoteFile();
  const QString garbage = Path(QStringLiteral("garbage.qlx"));
  QFile out(garbage);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(4096, 'x'));
  out.close();
  // Opened on a2 so that the checks below can also notice a lost position, not just a closed file.
  Window().NoteFileOpen(file, QString(), alpha, a2);
  ASSERT_TRUE(Window().FileIsOpen());

  for (const bool severalWindows : {false, true}) {
    SCOPED_TRACE(severalWindows ? "several windows" : "one window");
    setting->MultipleApp = severalWindows;
    // Queued anew in each round, since both settings must lead to the same message.
    Answer(QMessageBox::Ok);
    Window().MRUOpen(garbage);
    EXPECT_TRUE(answered.startsWith(QStringLiteral("Invalid QLX file:  "))) << answered.toStdString();
    EXPECT_EQ(Window().OpenFileName(), file);
    EXPECT_EQ(Window().TabBar()->count(), 2);
    EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID, a2);
  }
}

TEST_F(TfMDocumentTest, ClosingClearsEveryPanelAboutTheFile) {
  TMainStatusBar* bar = Window().MainStatusBar();
  const auto panels = [bar] {
    QStringList shown;
    // Starts at 1, so panel 0 is left out of the comparison.
    for (int panel = 1; panel < TMainStatusBar::kPanelCount; ++panel)
      shown << QStringLiteral("%1:%2").arg(bar->PanelText(panel)).arg(bar->PanelImage(panel));
    return shown;
  };
  // One entry per compared panel, hence the count minus one. An empty text and image -1 format as
  // ":-1".
  const QStringList blank(TMainStatusBar::kPanelCount - 1, QStringLiteral(":-1"));
  EXPECT_EQ(panels(), blank) << "a window without a file";
  // Lets the close save the typed text without a question, as no reply is queued here.
  setting->AutoSaveClose = true;
  Window().NoteFileOpen(MakeTwoNoteFile(), QString(), alpha, a1);
  TypeIntoPage(Window().Editor(), QStringLiteral("unsaved"));
  // Both checks make sure the panels were filled first. Otherwise the final comparison would pass
  // even if closing cleared nothing.
  ASSERT_FALSE(bar->PanelText(1).isEmpty());  // the item's position
  ASSERT_GE(bar->PanelImage(6), 0);           // the save state

  Window().NoteFileClose(true);
  EXPECT_EQ(panels(), blank);
}
