// The tag dialog on a real notes file: the text box and the check list, the
// result of OK in both modes, renaming and deleting tags in the file.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

#include "CheckBoxClick.h"
#include "ModalAnswer.h"
#include "search/widget/TfrmApplyTags.h"
#include "store/TdmFixture.h"
#include "support/ImmutableFile.h"

namespace {

// Runs the tag dialog against a real notes file that holds one item tagged Work and home and a tag
// list of five names. The tests act on the widgets or directly on the list entries, then compare
// the three places that have to agree: the text box, the check list and the file behind dm. The
// helpers read visible entries only, so it makes no difference to a test whether a filter hides a
// row or drops it. Static calls that open the dialog modally block, so the answer to them is set
// up first. The derived fixture repeats the start on a file that cannot be written.
class TfrmApplyTagsTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FNote = NewNote(QStringLiteral("Note"));
    FItem = Item(FNote, 0, QStringLiteral("tagged"));
    // The tags are stored with a comma at both ends; dm reads this value back as Work, home, in
    // that order.
    SetItemTags(FNote, FItem, QStringLiteral(",Work,home,"));
    // Work and home are on the item already and are not doubled by this call, which is why the
    // tests count five tags and not seven.
    dm->AddToTagList(QStringList{"Work", "home", "garden", "alpha", "Zeta"});
  }

  static QStringList Shown(const QListWidget& AList) {
    QStringList entries;
    for (int i = 0; i < AList.count(); ++i)
      if (!AList.item(i)->isHidden()) entries << AList.item(i)->text();
    return entries;
  }
  static QStringList Checked(const QListWidget& AList) {
    QStringList entries;
    for (int i = 0; i < AList.count(); ++i)
      if (!AList.item(i)->isHidden() && AList.item(i)->checkState() == Qt::Checked) entries << AList.item(i)->text();
    return entries;
  }
  static QString Box(const TfrmApplyTags& ADialog) { return ADialog.TagBox()->toPlainText(); }

  static void ClickEntryCheckBox(QListWidget& AList, QListWidgetItem* AEntry) {
    // The rectangle comes from the laid-out view, so a test has to show the dialog and wait for it
    // before it clicks this way.
    ClickCheckBox(AList, AList.visualItemRect(AEntry));
  }

  // Matches the object name, not the caption, so a changed menu text does not break the lookup.
  // The result is nullptr when the list carries no action of that name.
  static QAction* PopupAction(const TfrmApplyTags& ADialog, const char* AName) {
    for (QAction* action : ADialog.TagList()->actions())
      if (action->objectName() == QLatin1String(AName)) return action;
    return nullptr;
  }

  int FNote = 0, FItem = 0;
};

TEST_F(TfrmApplyTagsTest, ApplyModeStartsWithTheGivenTagsTypedAndChecked) {
  // The given tags are trimmed, empty ones are dropped and the first spelling of a repeated tag
  // wins: WORK falls away behind work, and " Home" becomes Home. The tag "new one" is in no entry,
  // so it appears in the box alone.
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"work", " Home", "", "WORK", "new one"});
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Apply Tags"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTags"))->text(),
            QStringLiteral("Enter tags separated by commas (ex: tag1,tag2)"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblCheck"))->text(),
            QStringLiteral("Check to add a tag you've already used"));
  EXPECT_EQ(dialog.FilterBox()->placeholderText(), QStringLiteral("Enter a filter string"));
  EXPECT_EQ(Box(dialog), QStringLiteral("work, Home, new one"));
  EXPECT_EQ(dialog.TagBox()->textCursor().position(), Box(dialog).size()) << "the caret at the end";
  // The order ignores case; sorting by character code would put Work and Zeta before alpha.
  EXPECT_EQ(Shown(*dialog.TagList()), QStringList({"alpha", "garden", "home", "Work", "Zeta"})) << "by name";
  EXPECT_EQ(Checked(*dialog.TagList()), QStringList({"home", "Work"})) << "checked without regard to case";
  EXPECT_TRUE(dialog.TagBox()->isEnabled());
}

TEST_F(TfrmApplyTagsTest, CheckingAddsToTheBoxAndUncheckingTakesOut) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidget& list = *dialog.TagList();
  QPlainTextEdit& box = *dialog.TagBox();

  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("home")));
  EXPECT_EQ(Box(dialog), QStringLiteral("home")) << "an empty box gets the tag alone";
  // Typing replaces the text but leaves the check marks, so home stays checked although the box no
  // longer names it. The text ends in a comma, and the next tag has to use that comma instead of
  // adding a second one.
  box.setPlainText(QStringLiteral("a,b ,"));
  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("garden")));
  EXPECT_EQ(Box(dialog), QStringLiteral("a,b, garden"));
  box.setPlainText(QStringLiteral("a,b, garden, HOME"));
  // The entry is still checked from the first click, so this click unchecks it and takes HOME out
  // in spite of the different case. Taking out rewrites the whole text, which turns "a,b" into "a,
  // b".
  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("home")));
  EXPECT_EQ(Box(dialog), QStringLiteral("a, b, garden")) << "unchecking writes the remaining tags";
  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("garden")));
  EXPECT_EQ(Box(dialog), QStringLiteral("a, b"));
  box.setPlainText(QStringLiteral("x, WORK"));
  // Typing WORK did not check the entry, so this click checks it. Nothing is appended, because the
  // box is searched without regard to case.
  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("Work")));
  EXPECT_EQ(Box(dialog), QStringLiteral("x, WORK")) << "the box holds the tag already";
  ClickEntryCheckBox(list, dialog.Entry(QStringLiteral("Work")));
  EXPECT_EQ(Box(dialog), QStringLiteral("x"));
  // The caret sits behind the one remaining character, ready for further typing.
  EXPECT_EQ(box.textCursor().position(), 1);
}

TEST_F(TfrmApplyTagsTest, OkGivesTheTypedTagsOnceEachThenCheckedEntries) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {});
  dialog.TagBox()->setPlainText(QStringLiteral("Work, work ,, Home"));
  EXPECT_EQ(dialog.Tags(), QStringList({"Work", "Home"})) << "Work and work are one tag";

  // Checking from code reaches the box just as a mouse click does, so this test works without
  // showing the dialog.
  dialog.Entry(QStringLiteral("garden"))->setCheckState(Qt::Checked);
  dialog.Entry(QStringLiteral("alpha"))->setCheckState(Qt::Checked);
  // Adding only appends: the double comma and the repeated tag stay in the text, and cleaning up
  // is left to Tags().
  EXPECT_EQ(Box(dialog), QStringLiteral("Work, work ,, Home, garden, alpha"));
  dialog.TagBox()->setPlainText(QStringLiteral("home"));  // typed over: the checks stay
  // garden was checked before alpha, yet alpha comes first: the typed tags lead, and the checked
  // entries follow in the order of the list, not in the order of the clicks.
  EXPECT_EQ(dialog.Tags(), QStringList({"home", "alpha", "garden"})) << "checked entries follow in list order";

  QStringList tags{"Zeta"};
  // Has to exist before ApplyTags is called, since that call does not return until the dialog is
  // closed. The cast makes the handler pass over a modal widget of another class.
  TModalAnswer typeAndConfirm([](QWidget* AModal) {
    auto* modal = qobject_cast<TfrmApplyTags*>(AModal);
    if (!modal) return;
    modal->TagBox()->setPlainText(QStringLiteral("new, zeta"));
    modal->accept();
  });
  EXPECT_TRUE(TfrmApplyTags::ApplyTags(*dm, tags));
  // The list passed in is also the result. Zeta was checked at the start, but the typed zeta is
  // the same tag, so it is given once and in the typed spelling.
  EXPECT_EQ(tags, QStringList({"new", "zeta"}));
}

TEST_F(TfrmApplyTagsTest, TheFilterRefillsTheListCheckedFromTheBox) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"garden"});
  dialog.TagBox()->setPlainText(QStringLiteral("garden, ZETA"));
  // The filter looks for the text anywhere in the name and ignores case: garden, home and Zeta
  // contain an e, alpha and Work do not.
  dialog.FilterBox()->setText(QStringLiteral("E"));
  EXPECT_EQ(Shown(*dialog.TagList()), QStringList({"garden", "home", "Zeta"}));
  // Zeta was not among the tags given to the dialog; its check comes from ZETA in the box when the
  // list is filled again.
  EXPECT_EQ(Checked(*dialog.TagList()), QStringList({"garden", "Zeta"}));
  dialog.FilterBox()->clear();
  EXPECT_EQ(Shown(*dialog.TagList()).size(), 5);
}

TEST_F(TfrmApplyTagsTest, EscapeInTheTextBoxCancels) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"home"});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.TagBox()->setFocus();
  // The key goes to the text box and not to the dialog, so the test fails if the editor keeps
  // Escape to itself.
  QTest::keyClick(dialog.TagBox(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(TfrmApplyTagsTest, RenamingInPlaceRenamesTheTagInTheFile) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"Work", "home"});
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QListWidget& list = *dialog.TagList();
  // This pointer is used again after the rename, so the entry has to be changed in place and not
  // replaced by a new one.
  QListWidgetItem* work = dialog.Entry(QStringLiteral("Work"));
  list.setCurrentItem(work);
  PopupAction(dialog, "miRename")->trigger();
  // The line edit is a child of the list only while an entry is being edited, so it can be looked
  // up only after the action was triggered.
  auto* editor = list.findChild<QLineEdit*>();
  ASSERT_TRUE(editor) << "the entry is edited in place";
  // The spaces around the name are there to be trimmed before the tag is written to the file.
  editor->setText(QStringLiteral(" Job "));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the edit after the key

  EXPECT_EQ(work->text(), QStringLiteral("Job"));
  EXPECT_EQ(work->checkState(), Qt::Checked);
  EXPECT_EQ(dm->GetTagList(), QStringList({"alpha", "garden", "home", "Job", "Zeta"}));
  // In the item the renamed tag moves behind home, while the box keeps it in its old place.
  EXPECT_EQ(dm->GetItemTagList(FNote, FItem), QStringList({"home", "Job"}));
  EXPECT_EQ(Box(dialog), QStringLiteral("Job, home")) << "the box follows the item's renamed tag";
  EXPECT_EQ(dialog.Tags(), QStringList({"Job", "home"}));
}

TEST_F(TfrmApplyTagsTest, ARenameThatChangesNothingIsNotMade) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {});
  QListWidgetItem* garden = dialog.Entry(QStringLiteral("garden"));
  // Blank names, and names that equal the old one after trimming, put the old text back. The tag
  // count shows that no empty or second tag reached the file.
  for (const char* name : {"", "   ", "garden", " garden "}) {
    SCOPED_TRACE(name);
    garden->setText(QString::fromLatin1(name));  // as the in-place editor commits it
    EXPECT_EQ(garden->text(), QStringLiteral("garden"));
    EXPECT_EQ(dm->GetTagList().size(), 5);
  }
  // This comparison has to respect case, unlike the matching of tags elsewhere in the dialog;
  // otherwise the spelling of a tag could not be corrected.
  garden->setText(QStringLiteral("Garden"));
  EXPECT_EQ(garden->text(), QStringLiteral("Garden")) << "a change of case is a rename";
  EXPECT_TRUE(dm->GetTagList().contains(QStringLiteral("Garden")));
}

TEST_F(TfrmApplyTagsTest, RenamingOntoAShownTagLeavesOneEntry) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {});
  dialog.Entry(QStringLiteral("alpha"))->setCheckState(Qt::Checked);
  // The target name exists already, so the two entries merge: five become four, and home takes
  // over the check that alpha had.
  dialog.Entry(QStringLiteral("alpha"))->setText(QStringLiteral("home"));
  EXPECT_EQ(Shown(*dialog.TagList()), QStringList({"garden", "home", "Work", "Zeta"}));
  EXPECT_EQ(Checked(*dialog.TagList()), QStringList({"home"})) << "the check goes with the merged tag";
  EXPECT_EQ(dialog.Tags(), QStringList({"home"}));
  EXPECT_EQ(dm->GetTagList(), QStringList({"garden", "home", "Work", "Zeta"}));
}

TEST_F(TfrmApplyTagsTest, DeleteAsksAndRemovesTheTagFromTheFile) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"home"});
  QListWidget& list = *dialog.TagList();
  list.setCurrentItem(dialog.Entry(QStringLiteral("home")));
  QString asked;
  // The answer has to wait before the action is triggered, because the question blocks. Its parts
  // arrive in asked, joined by bars.
  auto answer = TModalAnswer::Question(QMessageBox::No, asked);
  PopupAction(dialog, "miDelete")->trigger();
  EXPECT_EQ(asked, QStringLiteral("Quillnest|Confirm Delete|Are you sure want to delete selected tag?"));
  EXPECT_EQ(Shown(list).size(), 5);
  EXPECT_TRUE(dm->GetTagList().contains(QStringLiteral("home")));

  // The first answer is used up, so the second question needs a new one.
  answer = TModalAnswer::Question(QMessageBox::Yes, asked);
  PopupAction(dialog, "miDelete")->trigger();
  EXPECT_EQ(Shown(list), QStringList({"alpha", "garden", "Work", "Zeta"}));
  EXPECT_EQ(dm->GetTagList(), QStringList({"alpha", "garden", "Work", "Zeta"}));
  // The item loses the deleted tag and keeps its other one.
  EXPECT_EQ(dm->GetItemTagList(FNote, FItem), QStringList({"Work"}));
  EXPECT_EQ(Box(dialog), QStringLiteral("home")) << "the box is left as it is";

  // Clearing the selection leaves the current entry of a Qt view as it was, so this shows that
  // deleting goes by the selection and not by the current entry.
  list.clearSelection();
  answer = TModalAnswer::Question(QMessageBox::Yes, asked);
  PopupAction(dialog, "miDelete")->trigger();
  // Gives a question that opens late the time to appear before the test states that none came.
  QTest::qWait(30);
  EXPECT_FALSE(answer->Came()) << "nothing selected, nothing asked";
}

class TfrmApplyTagsReadOnlyTest : public TfrmApplyTagsTest {
 protected:
  void SetUp() override {
    TfrmApplyTagsTest::SetUp();
    const QString file = dm->GetDatabaseFileName();
    // The order matters: the base fixture needs a writable file to set up the note and its tags,
    // and only the closed file is made read-only and then opened again.
    dm->CloseFile();
    FReadOnly.emplace(file);
    // The skip leaves SetUp here, so the file is not opened again and the test body does not run.
    if (!FReadOnly->Made()) GTEST_SKIP() << "cannot make a file read-only here";
    dm->OpenFile(file, QString());
  }
  void TearDown() override {
    // The base class finishes with the file first; the read-only guard is released after that.
    TfrmApplyTagsTest::TearDown();
    FReadOnly.reset();
  }
  // Optional because the guard needs the file name, which is known only once the base SetUp has
  // run.
  std::optional<TReadOnlyFile> FReadOnly;
};

TEST_F(TfrmApplyTagsReadOnlyTest, RenameAndDeleteDoNothingOnAFileThatCannotBeWritten) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmApply, {"Work"});
  QListWidgetItem* work = dialog.Entry(QStringLiteral("Work"));
  work->setText(QStringLiteral("Job"));
  EXPECT_EQ(work->text(), QStringLiteral("Work")) << "the entry keeps its name";
  EXPECT_EQ(Box(dialog), QStringLiteral("Work"));

  dialog.TagList()->setCurrentItem(work);
  QString asked;
  auto answer = TModalAnswer::Question(QMessageBox::Yes, asked);
  PopupAction(dialog, "miDelete")->trigger();
  // The question comes before the attempt to write, so it is asked on a read-only file too, and
  // even a Yes changes nothing.
  EXPECT_TRUE(answer->Came());
  EXPECT_EQ(Shown(*dialog.TagList()).size(), 5) << "the entry stays";
  EXPECT_EQ(dm->GetTagList(), QStringList({"alpha", "garden", "home", "Work", "Zeta"}));
  // The order is still the stored one, so the item was not rewritten at all.
  EXPECT_EQ(dm->GetItemTagList(FNote, FItem), QStringList({"Work", "home"}));
}

TEST_F(TfrmApplyTagsTest, SelectModeGivesTheCheckedTagsTheFilterShows) {
  TfrmApplyTags dialog(*dm, TfrmApplyTags::tmSelect);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Tags"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTags"))->text(), QStringLiteral("Already selected tags:"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblCheck"))->text(), QStringLiteral("Check the tags for search:"));
  EXPECT_FALSE(dialog.TagBox()->isEnabled());
  // This mode only chooses tags, so all the ways to rename or delete are shut: no actions, no
  // context menu and no editing in place.
  EXPECT_TRUE(dialog.TagList()->actions().isEmpty());
  EXPECT_EQ(dialog.TagList()->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(dialog.TagList()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(Checked(*dialog.TagList()).isEmpty()) << "nothing chosen at the start";

  dialog.Entry(QStringLiteral("home"))->setCheckState(Qt::Checked);
  dialog.Entry(QStringLiteral("garden"))->setCheckState(Qt::Checked);
  EXPECT_EQ(Box(dialog), QStringLiteral("home, garden")) << "the disabled box still shows the checks";
  // The box lists the tags in the order they were checked, the result in the order of the list.
  EXPECT_EQ(dialog.Tags(), QStringList({"garden", "home"}));

  dialog.FilterBox()->setText(QStringLiteral("gar"));
  EXPECT_EQ(Checked(*dialog.TagList()), QStringList({"garden"}));
  // Here the result is read from the visible checked entries and not from the box; with the filter
  // "gar" only garden is left of the two.
  EXPECT_EQ(dialog.Tags(), QStringList({"garden"})) << "a checked tag the filter hides is not chosen";

  TModalAnswer checkAndConfirm([](QWidget* AModal) {
    auto* modal = qobject_cast<TfrmApplyTags*>(AModal);
    if (!modal) return;
    modal->Entry(QStringLiteral("Zeta"))->setCheckState(Qt::Checked);
    modal->accept();
  });
  EXPECT_EQ(TfrmApplyTags::SelectTags(*dm), QStringList{"Zeta"});
  TModalAnswer cancel([](QWidget* AModal) {
    if (auto* modal = qobject_cast<TfrmApplyTags*>(AModal)) modal->reject();
  });
  // Cancel gives no value at all, which the caller can tell from an OK with nothing checked.
  EXPECT_FALSE(TfrmApplyTags::SelectTags(*dm).has_value());
}

}  // namespace
