// "Search in Files": the saved folders with their notes files, the check-box
// rules, the files OK gives and the saved folder list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "CheckBoxClick.h"
#include "ModalAnswer.h"
#include "config/IniFile.h"
#include "config/TMRUList.h"
#include "search/widget/TfrmSearchFiles.h"

namespace {

// Builds a small folder tree on disk and a saved folder list in an ini file, then works the dialog
// that shows them as a tree of folders and notes files. Check states pass both ways between a
// folder and its files, and the tests read them as short strings. Only OK gives the checked files,
// whereas adding or removing a folder is written to the ini file at once, whatever closes the
// dialog. To see that, the saved list is read back through an IniFile of its own. The temporary
// folder is a member, so every test starts from fresh files.
class TfrmSearchFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two of the names must not show up: notes.txt has another ending, and a.qlx.bak merely
    // contains the right one. C.QLX has to show although its ending is in capitals.
    for (const char* name : {"b.qlx", "a.qlx", "C.QLX", "notes.txt", "a.qlx.bak"}) Touch(QStringLiteral("work/") + name);
    // A folder that is named like a notes file, to show that the ending alone is not enough.
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("work/folder.qlx")));
    Touch(QStringLiteral("home/diary.qlx"));
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("empty")));
    // Most recent first: work, gone, home, empty.
    SaveFolders({Folder("work"), Folder("gone"), Folder("home"), Folder("empty")});
  }

  // The trailing slash belongs to the form in which folders are saved and shown, so the expected
  // texts need it too.
  QString Folder(const char* AName) const { return FDir.path() + u'/' + QString::fromLatin1(AName) + u'/'; }
  QString IniPath() const { return FDir.filePath(QStringLiteral("q.ini")); }

  void Touch(const QString& ARelative) {
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QFileInfo(ARelative).path()));
    QFile file(FDir.filePath(ARelative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  void SaveFolders(const QStringList& AFolders) {
    qlx::IniFile ini(IniPath());
    qlx::TMRUList lists(ini);
    // Each added folder goes to the front of the list, so they are added from last to first to end
    // up in the given order. The index is signed, which lets the loop end at -1 and also copes
    // with an empty list.
    for (qsizetype i = AFolders.size() - 1; i >= 0; --i) lists.AddFolder(AFolders[i]);
  }

  // The saved folder list as a new start of the program reads it.
  QStringList SavedFolders() const {
    // A new IniFile sees only what was written to the file, not what an open dialog merely holds
    // in memory.
    qlx::IniFile ini(IniPath());
    return qlx::TMRUList(ini).FolderList();
  }

  static QStringList Names(const QTreeWidgetItem* AFolder) {
    QStringList names;
    for (int i = 0; i < AFolder->childCount(); ++i) names << AFolder->child(i)->text(0);
    return names;
  }

  // The states as "folder[files]", each 0 unchecked, 1 partly checked, 2
  // checked.
  static QString States(const QTreeWidgetItem* AFolder) {
    QString text = QString::number(AFolder->checkState(0)) + u'[';
    for (int i = 0; i < AFolder->childCount(); ++i) text += QString::number(AFolder->child(i)->checkState(0));
    return text + u']';
  }

  // A mouse click as the user makes it: on the node's check box, or on its
  // text.
  static void ClickNodeCheckBox(QTreeWidget& ATree, QTreeWidgetItem* AItem) {
    ClickCheckBox(ATree, ATree.visualItemRect(AItem));
  }
  static void ClickText(QTreeWidget& ATree, QTreeWidgetItem* AItem) {
    const QRect row = ATree.visualItemRect(AItem);
    // The middle of the row lies on the text, clear of the check box at its left end.
    QTest::mouseClick(ATree.viewport(), Qt::LeftButton, {}, QPoint(row.left() + row.width() / 2, row.center().y()));
  }

  QTemporaryDir FDir;
};

TEST_F(TfrmSearchFilesTest, ShowsTheSavedFoldersWithTheirNotesFilesUnchecked) {
  qlx::IniFile ini(IniPath());
  TfrmSearchFiles dialog(ini);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search in Files"));
  QTreeWidget& tree = *dialog.Tree();
  // Stops the test on a wrong count, because topLevelItem gives a null pointer for an index that
  // does not exist.
  ASSERT_EQ(tree.topLevelItemCount(), 4);
  const QString expectedFolders[] = {Folder("work"), Folder("gone"), Folder("home"), Folder("empty")};
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(tree.topLevelItem(f)->text(0), expectedFolders[f]);
    EXPECT_TRUE(tree.topLevelItem(f)->isExpanded());
  }
  EXPECT_EQ(Names(tree.topLevelItem(0)), QStringList({"a.qlx", "b.qlx", "C.QLX"}))
      << "notes files only, no folder, by name";
  EXPECT_EQ(Names(tree.topLevelItem(1)), QStringList()) << "a folder that is gone shows without files";
  EXPECT_EQ(Names(tree.topLevelItem(2)), QStringList({"diary.qlx"}));
  EXPECT_EQ(Names(tree.topLevelItem(3)), QStringList());
  EXPECT_EQ(States(tree.topLevelItem(0)), QStringLiteral("0[000]"));
  // The first folder is current from the start, which is also why the remove button is enabled
  // straight away.
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(0));
  EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
  EXPECT_TRUE(dialog.CheckedFiles().isEmpty());
}

TEST_F(TfrmSearchFilesTest, ClicksOnCheckBoxesFollowTheFolderAndFileRules) {
  qlx::IniFile ini(IniPath());
  TfrmSearchFiles dialog(ini);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTreeWidget& tree = *dialog.Tree();
  QTreeWidgetItem* work = tree.topLevelItem(0);

  struct TStep {
    QTreeWidgetItem* Node;
    bool OnCheckBox;
    const char* States;
  };
  // The steps build on one another: each starts from the state the step before it left, so a step
  // cannot be moved or dropped without working out the later strings again.
  const TStep kSteps[] = {
      {work->child(1), true, "1[020]"},   // one file of three: partly checked
      {work, true, "2[222]"},             // partly checked folder: all checked
      {work->child(0), true, "1[022]"},   // one file unchecked again: partly checked
      {work, false, "1[022]"},            // a click on the text changes nothing
      {work->child(0), false, "1[022]"},
      {work->child(0), true, "2[222]"},   // the last unchecked file: folder checked
      {work, true, "0[000]"},             // checked folder: all unchecked
      {work->child(2), true, "1[002]"},
      {work->child(2), true, "0[000]"},   // the only checked file unchecked: folder unchecked
  };
  for (const TStep& step : kSteps) {
    SCOPED_TRACE(step.Node->text(0).toStdString() + (step.OnCheckBox ? " check box" : " text"));
    if (step.OnCheckBox) ClickNodeCheckBox(tree, step.Node);
    else ClickText(tree, step.Node);
    EXPECT_EQ(States(work), QString::fromLatin1(step.States));
  }

  QTreeWidgetItem* gone = tree.topLevelItem(1);
  // With no files to derive its state from, the folder goes straight from unchecked to checked,
  // and the other folders are not touched.
  ClickNodeCheckBox(tree, gone);
  EXPECT_EQ(States(gone), QStringLiteral("2[]")) << "a folder without files toggles on its own";
  EXPECT_EQ(States(work), QStringLiteral("0[000]"));
}

TEST_F(TfrmSearchFilesTest, OkGivesTheCheckedFilesInTreeOrderAndCancelNothing) {
  qlx::IniFile ini(IniPath());
  // The answer is made on the heap so that the second run can replace the first. The flag is
  // captured by value, because the handler runs after this function has returned and its parameter
  // is gone.
  auto checkAndClose = [&](bool AOk) {
    return std::make_unique<TModalAnswer>([AOk](QWidget* AModal) {
      auto* dialog = qobject_cast<TfrmSearchFiles*>(AModal);
      if (!dialog) return;
      QTreeWidget& tree = *dialog->Tree();
      // home is checked before work, yet the result names the files of work first: the order is
      // that of the tree.
      tree.topLevelItem(2)->child(0)->setCheckState(0, Qt::Checked);  // home/diary.qlx
      tree.topLevelItem(0)->setCheckState(0, Qt::Checked);            // all of work
      // Checking the folder has checked its three files; taking b.qlx out again leaves a.qlx and
      // C.QLX.
      tree.topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked);
      AOk ? dialog->accept() : dialog->reject();
    });
  };
  auto answer = checkAndClose(true);
  const std::optional<QStringList> files = TfrmSearchFiles::Choose(ini);
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(*files, QStringList({Folder("work") + "a.qlx", Folder("work") + "C.QLX", Folder("home") + "diary.qlx"}));

  answer = checkAndClose(false);
  EXPECT_FALSE(TfrmSearchFiles::Choose(ini).has_value());
  // Proves that the dialog did open, since an empty result alone could also mean that it was never
  // shown.
  EXPECT_TRUE(answer->Came());
}

TEST_F(TfrmSearchFilesTest, RemoveFolderAsksAndChangesTheSavedListAtOnce) {
  {
    // The braces end this IniFile before the dialog's own one opens the same file, so the two are
    // not in use side by side.
    qlx::IniFile ini(IniPath());
    qlx::TMRUList(ini).Pin(Folder("home"), true);
  }
  qlx::IniFile ini(IniPath());
  TfrmSearchFiles dialog(ini);
  QTreeWidget& tree = *dialog.Tree();
  // A file node is current here, and the button follows the current node.
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled()) << "only a folder can be removed";
  tree.setCurrentItem(tree.topLevelItem(2));
  ASSERT_TRUE(dialog.RemoveButton()->isEnabled());

  QString asked;
  auto answer = TModalAnswer::Question(QMessageBox::No, asked);
  dialog.RemoveButton()->click();
  // The folder is named with its full path and trailing slash, as in the tree.
  EXPECT_EQ(asked, QStringLiteral("Quillnest|Confirm Remove|Remove selected folder (%1) ?").arg(Folder("home")));
  EXPECT_EQ(tree.topLevelItemCount(), 4);
  EXPECT_EQ(SavedFolders().size(), 4);

  answer = TModalAnswer::Question(QMessageBox::Yes, asked);
  dialog.RemoveButton()->click();
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  // The last folder has moved up from index 3 to index 2.
  EXPECT_EQ(tree.topLevelItem(2)->text(0), Folder("empty"));
  EXPECT_EQ(SavedFolders(), QStringList({Folder("work"), Folder("gone"), Folder("empty")}))
      << "written before the dialog is closed";
  // Cancelling does not bring the folder back, and it leaves the pinned entry alone too.
  dialog.reject();
  qlx::IniFile again(IniPath());
  EXPECT_TRUE(qlx::TMRUList(again).IsPinned(Folder("home"))) << "the favourite of that folder stays";
}

TEST_F(TfrmSearchFilesTest, AddFolderPutsItFirstInTheSavedListAndLastInTheTree) {
  Touch(QStringLiteral("more/x.qlx"));
  Touch(QStringLiteral("more/w.qlx"));
  qlx::IniFile ini(IniPath());
  TfrmSearchFiles dialog(ini);
  QTreeWidget& tree = *dialog.Tree();
  tree.topLevelItem(0)->setCheckState(0, Qt::Checked);
  // One answer for each of the three clicks: a new folder, an empty string for a cancelled
  // browser, and a known folder without its slash. A fourth click would take from an empty list.
  QStringList offered{FDir.filePath(QStringLiteral("more")), QString(), Folder("home").chopped(1)};
  // Stands in for the folder browser, so no modal dialog opens on the click.
  dialog.OnBrowseFolder = [&] { return offered.takeFirst(); };
  QPushButton* add = dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"));
  ASSERT_TRUE(add);

  add->click();
  ASSERT_EQ(tree.topLevelItemCount(), 5);
  QTreeWidgetItem* more = tree.topLevelItem(4);
  // The path was offered without a trailing slash; the node has one, which is what makes equal
  // folders comparable.
  EXPECT_EQ(more->text(0), Folder("more"));
  EXPECT_EQ(States(more), QStringLiteral("0[00]"));
  EXPECT_EQ(Names(more), QStringList({"w.qlx", "x.qlx"}));
  EXPECT_EQ(tree.currentItem(), more);
  // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
  // instead of stopping the program.
  EXPECT_EQ(SavedFolders().value(0), Folder("more"));

  add->click();  // the browser was cancelled
  EXPECT_EQ(tree.topLevelItemCount(), 5);

  add->click();  // a folder the tree shows already, chosen without its trailing separator
  EXPECT_EQ(tree.topLevelItemCount(), 5) << "no second node of one folder";
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
  // Choosing the known folder again moves it to the front of the saved list, while its node keeps
  // its place in the tree and only becomes current.
  EXPECT_EQ(SavedFolders(), QStringList({Folder("home"), Folder("more"), Folder("work"), Folder("gone"), Folder("empty")}));
  EXPECT_EQ(States(tree.topLevelItem(0)), QStringLiteral("2[222]")) << "checks made before stay";
}

TEST_F(TfrmSearchFilesTest, TheFolderBrowserHasItsTitle) {
  qlx::IniFile ini(IniPath());
  TfrmSearchFiles dialog(ini);
  QString title;
  // OnBrowseFolder is not set in this test, so the click opens the real file dialog, and this
  // handler has to close it for the click to return.
  TModalAnswer answer([&](QWidget* AModal) {
    auto* browser = qobject_cast<QFileDialog*>(AModal);
    if (!browser) return;
    title = browser->windowTitle();
    browser->reject();
  });
  dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
  EXPECT_EQ(title, QStringLiteral("Select a folder to search from"));
  // Rejecting the browser adds no node.
  EXPECT_EQ(dialog.Tree()->topLevelItemCount(), 4);
}

}  // namespace
