// The Find and Replace dialog on a real page editor.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "config/IniFile.h"
#include "config/SettingKeys.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "search/widget/THitMarks.h"
#include "search/widget/TfrmFind.h"

namespace keys = qlx::keys;

namespace {

// Members are built in the order they are declared and destroyed in reverse: ini needs the path of
// dir, marks needs the editor, and dialog uses ini, the editor and marks. Keep dialog last, so
// that it goes before the objects it refers to.
class FindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // Shows APage (paragraphs joined by CR LF) with the caret at ACaret.
  void ShowPage(const QString& APage, int ACaret = 0) {
    // A fatal failure here returns from ShowPage only, so the calling test would run on with the
    // old page.
    ASSERT_TRUE(editor.LoadPage(qlx::PageFromPlainText(APage)));
    SetCaret(ACaret);
  }
  void SetCaret(int APosition) {
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(APosition);
    editor.setTextCursor(cursor);
  }
  QString PageText() const { return editor.toPlainText(); }
  // Gives -1 without a selection, which keeps "nothing found" apart from a match at position 0.
  int SelectionStart() const { return editor.textCursor().hasSelection() ? editor.textCursor().selectionStart() : -1; }
  QString Message() const { return dialog.MessageLine()->text(); }
  QColor MessageColour() const { return dialog.MessageLine()->palette().color(QPalette::WindowText); }

  void Options(bool AMatchCase, bool AWholeWord, bool ABackward = false) {
    dialog.MatchCaseBox()->setChecked(AMatchCase);
    dialog.WholeWordBox()->setChecked(AWholeWord);
    dialog.BackwardBox()->setChecked(ABackward);
  }

  // Answers the next question box with AButton.
  void Answer(QMessageBox::StandardButton AButton) {
    // Call this before the step that opens the box: the box blocks its caller in a nested event
    // loop, and only a timer already running can reach it there. The timer polls every 10 ms until
    // a message box is the active modal window, then stops before the click so that it answers
    // once. It has no parent and frees itself, through deleteLater because its own signal is still
    // being handled.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, AButton] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      timer->stop();
      timer->deleteLater();
      box->button(AButton)->click();
    });
    timer->start();
  }

  QTemporaryDir dir;
  qlx::IniFile ini{dir.filePath(QStringLiteral("settings.ini"))};
  TPageEditor editor;
  THitMarks marks{&editor};
  bool fileOpen = true;
  // The editor is asked for through a callback, so a test can clear fileOpen later and the dialog
  // then gets a null editor.
  TfrmFind dialog{ini, [this]() -> QTextEdit* { return fileOpen ? &editor : nullptr; }, marks};
};

TEST_F(FindDialogTest, FindNextGoesRoundTheOtherEndWithItsMessage) {
  struct Case {
    bool Backward;
    int Caret;
    QString Text;
    int Start;  // -1: not found
    QString Message;
  };
  // "needle at the top" fills positions 0 to 16 and the paragraph break is 17, so "bottom" starts
  // at 18. Caret 20 lies behind the only "needle", and caret 3 lies before "bottom" when searching
  // up, so both searches must go round. The third case finds its match straight ahead and leaves
  // the message empty.
  const Case cases[] = {
      {false, 20, QStringLiteral("needle"), 0,
       QStringLiteral("Find: First occurrence from the top found. End of document reached.")},
      {true, 3, QStringLiteral("bottom"), 18,
       QStringLiteral("Find: First occurrence from the bottom found. Beginning of document reached.")},
      {false, 0, QStringLiteral("bottom"), 18, QString()},
      {false, 5, QStringLiteral("absent"), -1, QStringLiteral("Find: Can't find the text \"absent\".")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString() + (c.Backward ? " up" : " down"));
    ShowPage(QStringLiteral("needle at the top\r\nbottom line"), c.Caret);
    dialog.Open(c.Text, TfrmFind::tabFind);
    Options(false, true, c.Backward);
    dialog.FindNext();
    EXPECT_EQ(SelectionStart(), c.Start);
    EXPECT_EQ(Message(), c.Message);
    // The colour is checked only where there is a message: red for a text not found, blue for a
    // search that went round.
    if (!c.Message.isEmpty()) EXPECT_EQ(MessageColour(), c.Start < 0 ? QColor(Qt::red) : QColor(Qt::blue));
  }
}

// "Match case" is case-sensitive; whole words skip "cat" inside "concat".
TEST_F(FindDialogTest, MatchCaseAndWholeWordDecideWhatIsFound) {
  struct Case {
    bool MatchCase, WholeWord;
    std::vector<int> Starts;
  };
  // "Cat" starts at 0, the "cat" inside "concat" at 7 and the last word at 11. Four searches are
  // enough to go round in each case: with both options off they give 0, 7, 11 and then 0 again.
  // With both on, 11 is the sole match and is found anew each time.
  const Case cases[] = {
      {false, false, {0, 7, 11, 0}},
      {true, false, {7, 11, 7, 11}},
      {false, true, {0, 11, 0, 11}},
      {true, true, {11, 11, 11, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.MatchCase) + std::to_string(c.WholeWord));
    ShowPage(QStringLiteral("Cat concat cat"));
    dialog.Open(QStringLiteral("cat"), TfrmFind::tabFind);
    Options(c.MatchCase, c.WholeWord);
    std::vector<int> starts;
    for (size_t i = 0; i < c.Starts.size(); ++i) {
      dialog.FindNext();
      starts.push_back(SelectionStart());
    }
    EXPECT_EQ(starts, c.Starts);
  }
}

TEST_F(FindDialogTest, MarkAllMarksAtMostOneHundredAndOneMatches) {
  // 100 is the largest number reported exactly. With 150 words marking ends at the 101st match,
  // which is enough to know that there are more than 100.
  for (const int words : {1, 100, 150}) {
    SCOPED_TRACE(words);
    QStringList lines;
    for (int i = 0; i < words; ++i) lines << QStringLiteral("word %1").arg(i);
    ShowPage(lines.join(QStringLiteral("\r\n")), 3);
    dialog.Open(QStringLiteral("word"), TfrmFind::tabFind);
    Options(false, false);
    dialog.MarkAll();
    // One frame per match: each is on a line of its own.
    EXPECT_EQ(int(marks.MarkRects().size()), std::min(words, 101));
    EXPECT_EQ(Message(), words > 100 ? QStringLiteral("Mark All: more than 100 matches.")
                                     : QStringLiteral("Mark All: %1 matches.").arg(words));
    EXPECT_EQ(MessageColour(), QColor(Qt::blue));
    EXPECT_EQ(editor.textCursor().position(), 3);  // the caret stays where it was
  }
}

TEST_F(FindDialogTest, MarksStayForTheMarkedTextAndGoWithAnotherOrWhenClosed) {
  ShowPage(QStringLiteral("one two one"));
  dialog.Open(QStringLiteral("one"), TfrmFind::tabFind);
  dialog.MarkAll();
  // Searching on for the marked text keeps the marks. After the box changes to "two", the next
  // search drops them.
  dialog.FindNext();
  EXPECT_TRUE(marks.HasMarks());
  dialog.FindBox()->setEditText(QStringLiteral("two"));
  dialog.FindNext();
  EXPECT_FALSE(marks.HasMarks());

  // The marks are set again, so that the last check shows closing alone removes them.
  dialog.FindBox()->setEditText(QStringLiteral("one"));
  dialog.MarkAll();
  dialog.reject();
  EXPECT_FALSE(marks.HasMarks());
}

// Replace changes only a selection that is the find text exactly; with
// "Match case" off a selected "Foo" is passed over for the next match.
TEST_F(FindDialogTest, ReplaceTakesOnlyTheExactSelectionAndMovesOn) {
  ShowPage(QStringLiteral("Foo foo"));
  dialog.Open(QStringLiteral("foo"), TfrmFind::tabReplace);
  dialog.ReplaceBox()->setEditText(QStringLiteral("bar"));
  Options(false, false);
  dialog.FindNext();
  ASSERT_EQ(SelectionStart(), 0);
  // The search ignored case and selected "Foo", which is not exactly "foo". The page therefore
  // stays as it is and the selection moves to the match at 4, which the second Replace does
  // change.
  dialog.Replace();
  EXPECT_EQ(PageText(), QStringLiteral("Foo foo"));
  EXPECT_EQ(SelectionStart(), 4);
  dialog.Replace();
  EXPECT_EQ(PageText(), QStringLiteral("Foo bar"));
  EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("Foo"));  // round to the top again
}

TEST_F(FindDialogTest, ReplaceAllWithTheFindTextInsideEndsAndIsOneUndoStep) {
  ShowPage(QStringLiteral("a b a\r\nbanana"));
  dialog.Open(QStringLiteral("a"), TfrmFind::tabReplace);
  dialog.ReplaceBox()->setEditText(QStringLiteral("aa"));
  Options(false, false, true);  // backward plays no part
  dialog.ReplaceAll();
  // Two matches in the first paragraph and three in "banana" make 5. The inserted "aa" is not
  // searched again, otherwise the loop would never end.
  EXPECT_EQ(PageText(), QStringLiteral("aa b aa\nbaanaanaa"));
  EXPECT_EQ(Message(), QStringLiteral("Replace: 5 occurrences were replaced."));
  editor.undo();
  EXPECT_EQ(PageText(), QStringLiteral("a b a\nbanana"));
  // One undo brings back the whole page and leaves nothing to undo, so the five replacements form
  // a single step and loading the page added none.
  EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST_F(FindDialogTest, ReadOnlyOrLockedPageIsNeverReplaced) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "disabled" : "read-only");
    ShowPage(QStringLiteral("old old"));
    // Exactly one of the two states is set per round: first read-only but enabled, then writable
    // but disabled. Both must be refused with the same red message.
    editor.setReadOnly(!locked);
    editor.setEnabled(!locked);
    dialog.Open(QStringLiteral("old"), TfrmFind::tabReplace);
    dialog.ReplaceBox()->setEditText(QStringLiteral("new"));
    // The search comes first to give Replace an exact selection, so that the refusal is due to the
    // state of the page and not to a missing match.
    dialog.FindNext();
    dialog.Replace();
    dialog.ReplaceAll();
    EXPECT_EQ(PageText(), QStringLiteral("old old"));
    EXPECT_TRUE(Message().contains(QStringLiteral("read-only")));
    EXPECT_EQ(MessageColour(), QColor(Qt::red));
  }
}

TEST_F(FindDialogTest, WithoutAnOpenFileTheButtonsDoNothing) {
  ShowPage(QStringLiteral("old old"));
  // The editor still holds the page, but the callback now returns null. Each button has to check
  // for that before it touches the text, the marks or the message.
  fileOpen = false;
  dialog.Open(QStringLiteral("old"), TfrmFind::tabReplace);
  dialog.ReplaceBox()->setEditText(QStringLiteral("new"));
  dialog.FindNext();
  dialog.MarkAll();
  dialog.ReplaceAll();
  EXPECT_EQ(PageText(), QStringLiteral("old old"));
  EXPECT_FALSE(editor.textCursor().hasSelection());
  EXPECT_FALSE(marks.HasMarks());
  EXPECT_TRUE(Message().isEmpty());
}

TEST_F(FindDialogTest, TabsShowTheirControlsAndCancelTakesTheFreePlace) {
  dialog.Open(QString(), TfrmFind::tabReplace);
  // Positions are read only after pending events have run, because a layout moves its widgets when
  // it handles its events, not at the moment a control is shown or hidden.
  QApplication::processEvents();
  EXPECT_EQ(dialog.SecondButton()->text(), QStringLiteral("&Replace"));
  EXPECT_TRUE(dialog.ReplaceBox()->isVisible());
  EXPECT_TRUE(dialog.ReplaceAllButton()->isVisible());
  const int cancelOnReplace = dialog.CancelButton()->y();
  EXPECT_GT(cancelOnReplace, dialog.ReplaceAllButton()->y());

  dialog.Tabs()->setCurrentIndex(TfrmFind::tabFind);
  QApplication::processEvents();
  EXPECT_EQ(dialog.SecondButton()->text(), QStringLiteral("&Mark All"));
  EXPECT_FALSE(dialog.ReplaceBox()->isVisible());
  EXPECT_FALSE(dialog.ReplaceAllButton()->isVisible());
  EXPECT_TRUE(dialog.BackwardBox()->isVisible());
  EXPECT_LT(dialog.CancelButton()->y(), cancelOnReplace);
  EXPECT_GT(dialog.CancelButton()->y(), dialog.SecondButton()->y());
}

TEST_F(FindDialogTest, RecentTextsAndOptionsAreReadOnOpeningAndWrittenOnClosing) {
  ini.Write(keys::Find::History, {QStringLiteral("older"), QStringLiteral("oldest")});
  ini.Write(keys::Replace::History, {QStringLiteral("was")});
  ShowPage(QStringLiteral("oldest new"));
  dialog.Open(QStringLiteral("new"), TfrmFind::tabReplace);
  // The two stored texts take rows 0 and 1, and the "Clear List" entry follows them in row 2.
  EXPECT_EQ(dialog.FindBox()->itemText(2), QStringLiteral("Clear List"));
  dialog.FindNext();
  dialog.FindBox()->setEditText(QStringLiteral("oldest"));
  dialog.FindNext();
  EXPECT_EQ(dialog.FindBox()->currentIndex(), 0);  // the recorded text is chosen
  dialog.ReplaceBox()->setEditText(QStringLiteral("now"));
  dialog.ReplaceAll();
  EXPECT_EQ(dialog.ReplaceBox()->currentText(), QStringLiteral("now"));
  // These options are set after the last search, so the values read back below must have been
  // written by closing.
  Options(true, false, true);
  dialog.reject();

  // "new" was put before the stored texts, then "oldest" moved from the end to the front instead
  // of being added twice.
  EXPECT_EQ(ini.Read(keys::Find::History),
            (QStringList{QStringLiteral("oldest"), QStringLiteral("new"), QStringLiteral("older")}));
  EXPECT_EQ(ini.Read(keys::Replace::History), (QStringList{QStringLiteral("now"), QStringLiteral("was")}));
  EXPECT_TRUE(ini.Read(keys::Find::MatchCase));
  EXPECT_FALSE(ini.Read(keys::Find::WholeWord));
  // The stored key has the opposite sense of the box: searching backward is kept as Down = false.
  EXPECT_FALSE(ini.Read(keys::Find::Down));
}

TEST_F(FindDialogTest, ClearListAsksAndNoLeavesTheListAndAnEmptyBox) {
  struct Case {
    QMessageBox::StandardButton Answer;
    int CountAfter;
  };
  // After No the two texts and "Clear List" remain, which makes 3. After Yes the "Clear List"
  // entry goes as well, hence 0.
  for (const Case& c : {Case{QMessageBox::No, 3}, Case{QMessageBox::Yes, 0}}) {
    ini.Write(keys::Find::History, {QStringLiteral("one"), QStringLiteral("two")});
    dialog.Open(QStringLiteral("typed"), TfrmFind::tabFind);
    QComboBox& box = *dialog.FindBox();
    // The answer is prepared first, because the activated signal below does not return until the
    // question is closed.
    Answer(c.Answer);
    box.setCurrentIndex(box.count() - 1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    emit box.activated(box.count() - 1);
    EXPECT_EQ(box.count(), c.CountAfter);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_TRUE(box.currentText().isEmpty());
    dialog.reject();
  }
}

}  // namespace
