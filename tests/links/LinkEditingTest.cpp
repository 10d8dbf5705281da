/*
 * Links in a QTextDocument are inserted, widened to, retargeted and removed through cursors, and
 * the tests then read back the character formats and the plain text. Most of them start from the
 * same small page, so the positions in the tests are offsets into "Go to Plans now", where the
 * link covers characters 6 to 10 and ends at position 11. Several also undo once, to show that an
 * edit is a single step for the user.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include "links/LinkEditing.h"

namespace {

// "Go to [Plans] now" with the bracketed word a link.
struct TLinkedPage {
  QTextDocument Doc;
  TLinkedPage() {
    QTextCursor cursor(&Doc);
    cursor.insertText("Go to ");
    qlx::InsertLink(cursor, "Plans", "qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    cursor.insertText(" now");
  }
  // Without ATo the result is a bare caret; with it, the anchor stays at AFrom and the caret goes
  // to ATo.
  QTextCursor At(int AFrom, int ATo = -1) {
    QTextCursor cursor(&Doc);
    cursor.setPosition(AFrom);
    if (ATo >= 0) cursor.setPosition(ATo, QTextCursor::KeepAnchor);
    return cursor;
  }
  // A cursor reports the format of the character before it, hence the + 1: the format of character
  // 6, the "P", is read with the cursor at 7.
  QTextCharFormat FormatOfChar(int APos) { return At(APos + 1).charFormat(); }
};

TEST(LinkEditing, TextTypedAfterALinkIsNotPartOfIt) {
  TLinkedPage page;
  EXPECT_TRUE(page.FormatOfChar(6).isAnchor());
  EXPECT_EQ(page.FormatOfChar(6).foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(page.FormatOfChar(6).fontUnderline());
  EXPECT_FALSE(page.FormatOfChar(11).isAnchor()) << "the text inserted after the link took its format";

  struct TCase {
    int Pos;
    bool ExtendsLink;
  };
  // Position 11 is right behind the link, 8 is inside it and 6 is right before its first letter;
  // typing carries the link on just at 8. The typed character is deleted again so that the next
  // position still fits the page.
  for (const TCase c : {TCase{11, false}, TCase{8, true}, TCase{6, false}}) {
    QTextCursor cursor = page.At(c.Pos);
    cursor.insertText("x", qlx::TypingFormat(cursor));
    EXPECT_EQ(page.FormatOfChar(c.Pos).isAnchor(), c.ExtendsLink) << c.Pos;
    cursor.deletePreviousChar();
  }
  // A link that ends its paragraph.
  QTextCursor end = page.At(page.Doc.characterCount() - 1);
  qlx::InsertLink(end, "last", "#x");
  end.insertText("!", qlx::TypingFormat(end));
  // The count includes the final paragraph separator, so count - 2 is the last visible character:
  // with "last!" added the count is 21, and character 19 is the "!".
  EXPECT_FALSE(page.FormatOfChar(page.Doc.characterCount() - 2).isAnchor());
}

TEST(LinkEditing, TheLinkUnderTheCaretIsWidenedCopiedAndRemoved) {
  TLinkedPage page;
  // A caret inside the link, a caret right behind it, a selection within it and one that starts
  // before it must all end at 11 after widening.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{8, -1}, {11, -1}, {7, 9}, {2, 8}}) {
    QTextCursor cursor = page.At(from, to);
    qlx::WidenToLinks(cursor);
    EXPECT_EQ(cursor.selectionEnd(), 11) << from;
    EXPECT_EQ(qlx::LinkTargetAt(cursor), "qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}") << from;
  }
  // A selection that only touches the link's start does not count it.
  EXPECT_EQ(qlx::LinkTargetAt(page.At(2, 6)), "");

  QTextCursor cursor = page.At(8);
  qlx::WidenToLinks(cursor);
  qlx::SetLinkToolTip(cursor, "my plans");
  EXPECT_EQ(page.FormatOfChar(7).toolTip(), "my plans");
  qlx::RemoveLinks(cursor);
  EXPECT_EQ(page.Doc.toPlainText(), "Go to Plans now");
  // These are the first and last letters of the link, so a removal that stops short at either edge
  // shows up here.
  for (int pos : {6, 10}) {
    EXPECT_FALSE(page.FormatOfChar(pos).isAnchor());
    EXPECT_FALSE(page.FormatOfChar(pos).fontUnderline());
    // The colour has to be gone as a property; text merely set to black would no longer follow the
    // default text colour.
    EXPECT_FALSE(page.FormatOfChar(pos).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_TRUE(page.FormatOfChar(pos).toolTip().isEmpty());
  }
  page.Doc.undo();
  EXPECT_TRUE(page.FormatOfChar(8).isAnchor()) << "removing is one undo step";
}

TEST(LinkEditing, APictureBecomesAHotPictureAndStaysAPicture) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  cursor.insertText("a");
  QTextImageFormat picture;
  picture.setName("pic.png");
  picture.setWidth(20);
  cursor.insertImage(picture);
  cursor.insertText("b");
  cursor.setPosition(0);
  // The selection spans "a", the picture and "b", since a picture takes up one character in the
  // document.
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  ASSERT_TRUE(qlx::SelectionHasPicture(cursor));

  qlx::SetLinkTargets(cursor, "https://example.org");
  QTextCursor at(&doc);
  // Position 2 lies right behind the picture, so charFormat() gives the picture's own format.
  at.setPosition(2);
  ASSERT_TRUE(at.charFormat().isImageFormat());
  EXPECT_EQ(at.charFormat().anchorHref(), "https://example.org");
  EXPECT_EQ(at.charFormat().toImageFormat().name(), "pic.png");
  EXPECT_EQ(qlx::LinkTargetAt(cursor), "https://example.org");

  qlx::SetLinkTargets(cursor, "");
  at.setPosition(2);
  EXPECT_FALSE(at.charFormat().isAnchor());
  // Taking the link away must leave the picture's other properties as they were.
  EXPECT_EQ(at.charFormat().toImageFormat().width(), 20);
  EXPECT_EQ(doc.toPlainText().size(), 3);
}

TEST(LinkEditing, LinkParagraphsKeepTheCaretsOwnLook) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat red;
  red.setForeground(Qt::red);
  red.setFontWeight(QFont::Bold);
  // With nothing selected, this sets the format for the text inserted next, which is the look the
  // link paragraphs have to hand back.
  cursor.setCharFormat(red);
  qlx::InsertLinkParagraph(cursor, "One", "#1");
  qlx::InsertLinkParagraph(cursor, "Two", "#2");
  cursor.insertText("after");
  // "One" and "Two" take a paragraph apiece and leave the cursor in a fresh third one, where
  // "after" goes.
  ASSERT_EQ(doc.blockCount(), 3);
  const QTextCharFormat after = doc.lastBlock().begin().fragment().charFormat();
  EXPECT_FALSE(after.isAnchor());
  EXPECT_EQ(after.foreground().color(), QColor(Qt::red));
  const QTextCharFormat two = doc.findBlockByNumber(1).begin().fragment().charFormat();
  EXPECT_EQ(two.anchorHref(), "#2");
  EXPECT_EQ(two.fontWeight(), QFont::Bold);
}

}  // namespace

namespace {

TEST(LinkEditing, HyperlinkDialogChoicesChangeThePage) {
  const QString plans = "qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  struct TCase {
    const char* Name;
    int From, To;  // the selection before widening
    bool Editing;
    QString Text, Target, ToolTip;
    QString Page;  // the page's text after
    int Probe;     // a character of the link made or changed
    QString ProbeTarget;
    QString ProbeToolTip;
  };
  // Inserted text is trimmed: "  here " goes in at 15 as "here", which makes "nowhere" and puts
  // the link on characters 15 to 18. Where no text is given, the target serves as the text.
  const std::vector<TCase> cases{
      {"new target, same text", 8, 8, true, "Plans", "#top", "", "Go to Plans now", 8, "#top", ""},
      {"new text", 8, 8, true, "Ideas and plans", "#top", "tip", "Go to Ideas and plans now", 8, "#top", "tip"},
      {"empty target removes", 8, 8, true, "Plans", "", "tip", "Go to Plans now", 8, "", ""},
      {"insert at the caret", 15, 15, false, "  here ", "https://x.org", "", "Go to Plans nowhere", 18,
       "https://x.org", ""},
      {"insert without text", 0, 0, false, "", "#a", "t", "#aGo to Plans now", 1, "#a", "t"},
      {"empty target inserts nothing", 0, 0, false, "x", "", "t", "Go to Plans now", 0, "", ""},
  };
  for (const TCase& c : cases) {
    TLinkedPage page;
    QTextCursor cursor = page.At(c.From, c.To == c.From ? -1 : c.To);
    // Widening comes before SelectedText is read, so that in the editing rows it holds the whole
    // link text "Plans" and not the empty selection at 8.
    if (c.Editing) qlx::WidenToLinks(cursor);
    qlx::THyperlinkChoice choice;
    choice.Editing = c.Editing;
    choice.SelectedText = qlx::SelectionAsLine(cursor);
    choice.Text = c.Text;
    choice.Target = c.Target;
    choice.ToolTip = c.ToolTip;
    qlx::ApplyHyperlinkChoice(cursor, choice);
    EXPECT_EQ(page.Doc.toPlainText(), c.Page) << c.Name;
    EXPECT_EQ(page.FormatOfChar(c.Probe).anchorHref(), c.ProbeTarget) << c.Name;
    EXPECT_EQ(page.FormatOfChar(c.Probe).toolTip(), c.ProbeToolTip) << c.Name;
    // Nothing was inserted in this case, so an undo would take back part of the building of the
    // page instead.
    if (page.Doc.toPlainText() == "Go to Plans now" && c.Target.isEmpty() && !c.Editing) continue;
    // Replacing the text both deletes and inserts; were these separate steps, one undo would leave
    // the page half changed.
    page.Doc.undo();
    EXPECT_EQ(page.Doc.toPlainText(), "Go to Plans now") << c.Name << ": one undo step";
  }
}

}  // namespace
