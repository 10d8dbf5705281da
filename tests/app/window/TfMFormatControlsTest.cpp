// The font boxes and format commands follow the caret and the selection in
// the real window.

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "editor/widget/TPageEditor.h"

// Puts a page with one bold word, three bulleted lines and one centred line into the real window,
// then moves the caret or the selection and reads the checked state of the commands and the text
// of the size box. SetUp builds the page with the window's own commands, so the tests start from
// formats the program made itself. Each test finds its place by text through Select, CaretIn or
// SelectLines and then asks the actions what they show.
class TfMFormatControlsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Set before the file is made and opened, because the tests expect 10 as the size of the
    // page's text.
    setting->DefaultFontSize = 10;
    const QString file = MakeTwoNoteFile(QStringLiteral("format.qlx"));
    Window().NoteFileOpen(file, QString(), alpha, a1);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with editor
    // still null.
    ASSERT_TRUE(Window().FileIsOpen());
    editor = Window().Editor();
    ASSERT_FALSE(editor->isReadOnly());
    editor->setFocus();
    // "Plain start" / "a bold word" / three list lines / "centred" / "plain end".
    QTextCursor cursor(editor->document());
    // Each newline starts a new text block, so bullets and centring, which belong to whole blocks,
    // can be given to single lines.
    cursor.insertText(QStringLiteral("Plain start\nsome bold word\none\ntwo\nthree\ncentred\nplain end"));
    Select(QStringLiteral("bold"));
    Command(u"FormatBold")->trigger();
    SelectLines(QStringLiteral("one"), QStringLiteral("three"));
    Command(u"FormatBullets")->trigger();
    CaretIn(QStringLiteral("centred"));
    Command(u"FormatAlignCenter")->trigger();
  }

  QAction* Command(QStringView AName) { return Window().Actions()->Action(AName); }
  bool Checked(QStringView AName) { return Command(AName)->isChecked(); }
  QString SizeBox() { return Window().Actions()->FontSizeBox()->currentText(); }

  void Select(const QString& AText) { editor->setTextCursor(editor->document()->find(AText)); }
  // Puts the caret behind the first character of the match. A cursor reports the format of the
  // character before it, so at the very start of "bold" it would report the plain space.
  void CaretIn(const QString& AText) {
    QTextCursor cursor = editor->document()->find(AText);
    cursor.setPosition(cursor.selectionStart() + 1);
    editor->setTextCursor(cursor);
  }
  void SelectLines(const QString& AFirst, const QString& ALast) {
    QTextCursor cursor = editor->document()->find(AFirst);
    // The first setPosition drops the selection find() made, and the second stretches a new one
    // from there to the end of the last line.
    cursor.setPosition(cursor.selectionStart());
    cursor.setPosition(editor->document()->find(ALast).selectionEnd(), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
  }

  TPageEditor* editor = nullptr;
};

TEST_F(TfMFormatControlsTest, ControlsShowTheFormatWhereverTheCaretGoes) {
  struct Place {
    const char* Text;
    bool Bold, Bullets;
    const char16_t* Alignment;
  };
  // Every place differs in some format from the one before it, and the last is plain again, so a
  // button left pressed would show.
  for (const Place& place : {Place{"plain end", false, false, u"FormatAlignLeft"},
                             Place{"bold", true, false, u"FormatAlignLeft"},
                             Place{"two", false, true, u"FormatAlignLeft"},
                             Place{"centred", false, false, u"FormatAlignCenter"},
                             Place{"Plain start", false, false, u"FormatAlignLeft"}}) {
    SCOPED_TRACE(place.Text);
    CaretIn(QString::fromUtf8(place.Text));
    EXPECT_EQ(Checked(u"FormatBold"), place.Bold);
    EXPECT_EQ(Checked(u"FormatBullets"), place.Bullets);
    EXPECT_FALSE(Checked(u"FormatNumbering"));
    EXPECT_TRUE(Checked(place.Alignment));
    EXPECT_EQ(SizeBox(), QStringLiteral("10")) << "the page's own size, not the window's";
  }
}

TEST_F(TfMFormatControlsTest, SelectionShowsOnlyWhatAllOfItShares) {
  Select(QStringLiteral("bold"));
  EXPECT_TRUE(Checked(u"FormatBold"));
  // Only the last four of these nine characters are bold, which is not enough to press the button.
  Select(QStringLiteral("some bold"));
  EXPECT_FALSE(Checked(u"FormatBold"));

  // This cursor is separate from the editor's own, so the caret stays put. Afterwards "some" has
  // size 16 and " bold" still 10, which gives the mixed selection below.
  QTextCursor cursor = editor->document()->find(QStringLiteral("some"));
  QTextCharFormat bigger;
  bigger.setFontPointSize(16);
  cursor.mergeCharFormat(bigger);
  Select(QStringLiteral("some bold"));
  EXPECT_EQ(SizeBox(), QString()) << "mixed sizes show no size";
  Select(QStringLiteral("some"));
  EXPECT_EQ(SizeBox(), QStringLiteral("16"));
}

TEST_F(TfMFormatControlsTest, BoldPressedAtTheCaretIsWhatTypingGives) {
  CaretIn(QStringLiteral("plain end"));
  ASSERT_FALSE(Checked(u"FormatBold"));
  // Nothing is selected, so the command changes no existing text, only the format the next typed
  // character gets.
  Command(u"FormatBold")->trigger();
  EXPECT_TRUE(Checked(u"FormatBold"));
  QTest::keyClicks(editor, QStringLiteral("X"));
  const QTextCursor typed = editor->document()->find(QStringLiteral("X"), 0, QTextDocument::FindCaseSensitively);
  ASSERT_FALSE(typed.isNull());
  EXPECT_TRUE(typed.charFormat().font().bold());
  EXPECT_TRUE(Checked(u"FormatBold"));

  // Leaving the list by the command unpresses Bullets at once.
  CaretIn(QStringLiteral("two"));
  ASSERT_TRUE(Checked(u"FormatBullets"));
  Command(u"FormatBullets")->trigger();
  EXPECT_FALSE(Checked(u"FormatBullets"));
}
