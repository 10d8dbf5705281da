/*
 * Exercises the RTF reader from single control words up to complete files. Snippets of RTF are
 * read into a QTextDocument, and the tests then inspect its text, fragments, lists, tables, block
 * properties and picture resources. Read() serves input that has to succeed, while the tests for
 * refused input call RtfReader directly and look at the message and the emptied document. Two
 * tests also use RtfWriter, one to get a realistic document to cut and one to see that reading and
 * writing settle on the same bytes.
 */
#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include "RtfTestDocuments.h"
#include "editor/PageCheckpoints.h"
#include "importexport/RtfReader.h"
#include "importexport/RtfWriter.h"

namespace {

QByteArray Fixture(const char* AName) {
  QFile file(QStringLiteral(QLX_IMPORTEXPORT_DATA "/") + QLatin1StringView(AName));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName;
  return file.readAll();
}

// Reports a failed read by itself and lets the test go on, so callers may ignore the result. The
// message quotes the first 200 bytes of input to keep large cases readable.
bool Read(const QByteArray& ARtf, QTextDocument& ADocument, qlx::TRtfReadOptions AOptions = {}) {
  QString error;
  const bool read = qlx::RtfReader(std::move(AOptions)).Read(ARtf, ADocument, &error);
  EXPECT_TRUE(read) << error.toStdString() << " in " << ARtf.left(200).constData();
  return read;
}

// The document's text with every character as it is stored (line
// separators, no-break spaces), paragraphs separated by "\n".
QString PlainText(const QByteArray& ARtf) {
  QTextDocument document;
  Read(ARtf, document);
  // toPlainText() would turn U+2028 into a line feed and U+00A0 into a blank, and so hide what the
  // case with special characters is about.
  return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// Numbers count paragraphs across the whole document, those in table cells included. A document
// that starts with a table still has an empty paragraph 0 before it, so the first cell begins at
// 1.
QTextBlock Block(const QTextDocument& ADocument, int ANumber) { return ADocument.findBlockByNumber(ANumber); }

struct TTextCase {
  const char* Name;
  QByteArray Rtf;
  QString Expected;
};

// A font with charset 0 leaves the choice to \ansicpg, while a specific charset overrides it:
// under \fcharset204 the byte E0 is Cyrillic although the document says 1252, and under
// \fcharset161 E1 is Greek alpha. After that group closes, E9 is Cyrillic again. In the Shift_JIS
// case the trail byte 7B equals an opening brace and must be joined to its lead byte, not parsed.
TEST(RtfReaderTest, TextInCodePagesAndUnicode) {
  const TTextCase cases[] = {
      {"ansicpg1251 bytes under a charset 0 font",
       "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0 "
       "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
       QStringLiteral("Привет")},
      {"the font's charset wins over the document's code page",
       "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\fcharset161 Arial "
       "Greek;}}\\f0 \\'c4\\'e0 {\\f1 \\'e1} \\'e9}",
       QStringLiteral("Да \u03b1 \u0439")},
      {"double-byte Shift_JIS with a trail byte that is a brace",
       "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}",
       QStringLiteral("日本")},
      {"GBK", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'c4\\'e3\\'ba\\'c3}",
       QStringLiteral("你好")},
      {"windows-1252 by default", "{\\rtf1 caf\\'e9 \\'80}", QStringLiteral("caf\u00e9 \u20ac")},
      {"negative \\u and surrogate pairs", "{\\rtf1 \\u-3913?\\u8212?\\u-10179?\\u-8704?}",
       QStringLiteral("\uf0b7\u2014\U0001F600")},
      {"\\uc2 skips two fallback bytes", "{\\rtf1\\uc2 a\\u20320\\'c4\\'e3b}", QStringLiteral("a你b")},
      {"\\uc0 skips nothing", "{\\rtf1\\uc0 \\u20320 b}", QStringLiteral("你b")},
      {"\\uc belongs to its group", "{\\rtf1 {\\uc2\\u20320\\'c4\\'e3}\\u22909?x}", QStringLiteral("你好x")},
      {"a group end stops the skipping", "{\\rtf1\\uc3 {\\u20320}ab}", QStringLiteral("你ab")},
      {"special characters",
       "{\\rtf1 a\\emdash b\\endash c\\tab d\\line e\\~f\\lquote g\\rquote \\ldblquote h\\rdblquote\\bullet "
       "\\{\\}\\\\}",
       QStringLiteral("a\u2014b\u2013c\td\u2028e\u00a0f\u2018g\u2019\u201ch\u201d\u2022{}\\")},
      {"paragraphs, pages and a final \\par",
       "{\\rtf1 one\\par two\\page three\\par\\par four\\par}", QStringLiteral("one\ntwo\nthree\n\nfour")},
      {"destinations that are not text are skipped",
       "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}{\\header H}{\\*\\generator G;}"
       "{\\*\\unknown{nested} U}{\\footnote F}body{\\*\\bkmkend x}}",
       QStringLiteral("body")},
      {"binary data outside pictures is not text", "{\\rtf1 a\\bin3 xyzb}", QStringLiteral("ab")},
      {"control characters and the document's own markers are dropped",
       "{\\rtf1 a\\'01\\'1fb\\u65532?\\u-560?\\u-559?c}", QStringLiteral("abc")},
  };
  // \bin3 takes exactly three bytes after its one blank, so "xyz" vanishes and "b" is text. The
  // numbers -560 and -559 are U+FDD0 and U+FDD1, which QTextDocument uses internally to mark
  // frames; as text they would upset its structure. A final \par closes the last paragraph without
  // opening an empty one.
  for (const TTextCase& c : cases) EXPECT_EQ(PlainText(c.Rtf).toStdString(), c.Expected.toStdString()) << c.Name;
}

TEST(RtfReaderTest, CharacterFormats) {
  QTextDocument document;
  // Each group in braces restores the format that held before it, so one attribute is tested at a
  // time. The colour table starts with an empty entry for index 0, which makes 1 red and 2 blue.
  Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
       "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
       "\\f1\\fs30 big{\\b\\i bi}{\\ul u}{\\ulwave w}{\\strike s}{\\cf1 red}{\\highlight2 hb}{\\cb1 cb}"
       "{\\chcbpat2 pat}{\\super sup}\\b x\\b0 y\\plain z}",
       document);
  // Neighbouring text with equal formats forms one fragment. Each run listed here therefore has to
  // differ from the one before it, and its position in the list follows from the source order.
  std::vector<std::pair<QString, QTextCharFormat>> runs;
  for (auto it = document.begin().begin(); !it.atEnd(); ++it)
    runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
  ASSERT_EQ(runs.size(), 13u);
  EXPECT_EQ(runs[0].first, u"big");
  EXPECT_EQ(runs[0].second.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
  // \fs counts half points, so \fs30 is 15 points.
  EXPECT_EQ(runs[0].second.fontPointSize(), 15);
  EXPECT_TRUE(runs[1].second.fontWeight() == QFont::Bold && runs[1].second.fontItalic());
  EXPECT_EQ(runs[2].second.underlineStyle(), QTextCharFormat::SingleUnderline);
  EXPECT_EQ(runs[3].second.underlineStyle(), QTextCharFormat::WaveUnderline);
  EXPECT_TRUE(runs[4].second.fontStrikeOut());
  EXPECT_EQ(runs[5].second.foreground().color(), QColor(255, 0, 0));
  // Three control words set a background: \highlight2 and \chcbpat2 give blue here, and \cb1 gives
  // red.
  EXPECT_EQ(runs[6].second.background().color(), QColor(0, 0, 255));
  EXPECT_EQ(runs[7].second.background().color(), QColor(255, 0, 0));
  EXPECT_EQ(runs[8].second.background().color(), QColor(0, 0, 255));
  EXPECT_EQ(runs[9].second.verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(runs[10].first, u"x");
  EXPECT_EQ(runs[10].second.fontWeight(), QFont::Bold);
  EXPECT_EQ(runs[11].second.fontWeight(), QFont::Normal);
  EXPECT_EQ(runs[11].second.fontPointSize(), 15);  // \b0 keeps the size
  EXPECT_FALSE(runs[12].second.hasProperty(QTextFormat::FontPointSize));  // \plain resets it
  EXPECT_FALSE(runs[12].second.hasProperty(QTextFormat::FontFamilies));
}

TEST(RtfReaderTest, WordPadFile) {
  QTextDocument document;
  Read(Fixture("wordpad.rtf"), document);
  ASSERT_EQ(document.blockCount(), 5);
  EXPECT_EQ(Block(document, 0).text(), u"Shopping list for the weekend");
  EXPECT_EQ(Block(document, 0).blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_EQ(Block(document, 1).text(), u"apples");
  EXPECT_EQ(Block(document, 2).text(), u"pears \u2013 the ripe ones");
  ASSERT_NE(Block(document, 1).textList(), nullptr);
  // Equal pointers mean that both paragraphs are items of one QTextList, not of two lists that
  // look alike.
  EXPECT_EQ(Block(document, 1).textList(), Block(document, 2).textList());
  EXPECT_EQ(Block(document, 1).textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(Block(document, 3).textList(), nullptr);
  EXPECT_EQ(Block(document, 3).text(), u"Total: 12,50 \u20ac");
  // Distances in RTF are twips, 1440 to the inch, and become pixels at 15 twips each. 720 twips
  // make 48 pixels, and the 200 in the next check make about 13.3.
  EXPECT_NEAR(Block(document, 3).blockFormat().leftMargin(), 48, 0.1);
  EXPECT_NEAR(Block(document, 3).blockFormat().bottomMargin(), 200 / 15.0, 0.1);
  const QTextCharFormat red = Block(document, 4).begin().fragment().charFormat();
  EXPECT_EQ(Block(document, 4).begin().fragment().text(), u"Remember");
  EXPECT_EQ(red.foreground().color(), QColor(192, 0, 0));
  EXPECT_EQ(red.fontWeight(), QFont::Bold);
  EXPECT_EQ(red.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
  EXPECT_EQ(red.fontPointSize(), 11);
}

TEST(RtfReaderTest, OldStyleLists) {
  QTextDocument document;
  // \pntext holds a ready-made bullet or number for readers without list support, so it must not
  // show up as text; \pn describes the real list. "banana" and "two" have no \pn of their own and
  // continue the list above them, because no \pard came in between.
  Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
       "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 apple\\par"
       "{\\pntext\\f1\\'B7\\tab}banana\\par"
       "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 one\\par"
       "{\\pntext 2.\\tab}two\\par"
       "\\pard{\\pntext a)\\tab}{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta)}}deeper\\par"
       "\\pard plain\\par"
       "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}again\\par}",
       document);
  ASSERT_EQ(document.blockCount(), 7);
  EXPECT_EQ(document.toPlainText(), u"apple\nbanana\none\ntwo\ndeeper\nplain\nagain");
  // 0 can stand for "no list", since the list styles compared here have other values.
  auto style = [&](int ABlock) {
    const QTextList* list = Block(document, ABlock).textList();
    return list ? int(list->format().style()) : 0;
  };
  EXPECT_EQ(style(0), QTextListFormat::ListDisc);
  EXPECT_EQ(Block(document, 0).textList(), Block(document, 1).textList());
  EXPECT_EQ(style(2), QTextListFormat::ListDecimal);
  EXPECT_EQ(Block(document, 2).textList(), Block(document, 3).textList());
  // Item numbers start at 0, so "two" is number 1 of its list.
  EXPECT_EQ(Block(document, 3).textList()->itemNumber(Block(document, 3)), 1);
  EXPECT_EQ(style(4), QTextListFormat::ListLowerAlpha);
  // \pnlvl2 puts the item on the second level, which shows as an indent of 2.
  EXPECT_EQ(Block(document, 4).textList()->format().indent(), 2);
  EXPECT_EQ(style(5), 0);
  // A list after a plain paragraph starts again.
  EXPECT_NE(Block(document, 6).textList(), Block(document, 2).textList());
  // Number 0 means that "again" opens a new list, although its \pn asks for decimal numbers just
  // as the earlier one did.
  EXPECT_EQ(Block(document, 6).textList()->itemNumber(Block(document, 6)), 0);
}

TEST(RtfReaderTest, ListTablesWithLevels) {
  QTextDocument document;
  Read(Fixture("word-lists.rtf"), document);
  ASSERT_EQ(document.blockCount(), 6);
  struct TExpected {
    const char* Text;
    QTextListFormat::Style Style;
    int Indent;
  };
  const TExpected expected[] = {
      {"Bullet one", QTextListFormat::ListDisc, 1},    {"Circle below", QTextListFormat::ListCircle, 2},
      {"Bullet two", QTextListFormat::ListDisc, 1},    {"Step one", QTextListFormat::ListDecimal, 1},
      {"Sub step", QTextListFormat::ListLowerAlpha, 2}, {"Step two", QTextListFormat::ListDecimal, 1},
  };
  for (int i = 0; i < 6; ++i) {
    const QTextBlock block = Block(document, i);
    EXPECT_EQ(block.text(), QLatin1StringView(expected[i].Text));
    // Has to stop the test on failure, because the next checks follow the pointer.
    ASSERT_NE(block.textList(), nullptr) << i;
    EXPECT_EQ(block.textList()->format().style(), expected[i].Style) << i;
    EXPECT_EQ(block.textList()->format().indent(), expected[i].Indent) << i;
  }
  // The circle item between them sits in a deeper list, and "Bullet two" still has to return to
  // the list of "Bullet one".
  EXPECT_EQ(Block(document, 0).textList(), Block(document, 2).textList());
  // "Sub step" lies between the two steps without using up a number, so "Step two" is item 1 and
  // would show as 2.
  EXPECT_EQ(Block(document, 5).textList()->itemNumber(Block(document, 5)), 1);
}

TEST(RtfReaderTest, TablesFromRowsAndCells) {
  QTextDocument document;
  Read("{\\rtf1 before\\par"
       "\\trowd\\trgaph108\\cellx1500\\cellx4500\\pard\\intbl A1\\cell A2\\par more\\cell\\row"
       "\\trowd\\trgaph108\\cellx1500\\cellx4500\\cellx6000\\pard\\intbl B1\\cell\\cell B3\\cell\\row"
       "\\pard after\\par}",
       document);
  // One line for each paragraph: the \par inside the second cell gives "A2" and "more". The blank
  // after "more" is a third cell that the first row did not have, and the blank after "B1" is the
  // cell closed without text.
  EXPECT_EQ(document.toPlainText(), u"before\nA1\nA2\nmore\n\nB1\n\nB3\nafter");
  // A cursor placed in a cell finds the table around it; outside a table currentTable() returns
  // null, which the checks on the first and last paragraph use.
  const QTextTable* table = QTextCursor(Block(document, 1)).currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  // The widest row decides: the first row defines two cells and the second three.
  EXPECT_EQ(table->columns(), 3);
  EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), u"A2");
  EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), u"B3");
  EXPECT_EQ(QTextCursor(Block(document, 0)).currentTable(), nullptr);
  EXPECT_EQ(QTextCursor(document.lastBlock()).currentTable(), nullptr);
  EXPECT_EQ(document.lastBlock().text(), u"after");
}

// A merged cell keeps the paragraphs of its first cell as they were.
TEST(RtfReaderTest, MergedCellsKeepTheirParagraphFormats) {
  QTextDocument document;
  // \clmgf starts a horizontal merge and \clmrg continues it, while \clvmgf and \clvmrg do the
  // same downwards. Columns 0 and 1 of the first row become one cell, and column 2 spans both
  // rows.
  Read("{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000"
       "\\pard\\intbl a\\par\\pard\\intbl\\qc b\\par\\pard\\intbl\\qj\\cell\\pard\\intbl\\cell\\pard\\intbl\\qr\\cell\\row"
       "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\pard\\intbl c\\cell d\\cell\\cell\\row}",
       document);
  const QTextTable* table = QTextCursor(Block(document, 1)).currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 2);
  // Paragraph 0 is the empty one before the table. The merged cell gives "a", "b" and an empty
  // third one, and the cell that spans two rows gives the next empty one. The continuing cells add
  // no paragraph of their own, and the last line is the paragraph after the table.
  EXPECT_EQ(document.toPlainText(), u"\na\nb\n\n\nc\nd\n");
  EXPECT_EQ(Block(document, 2).text(), u"b");
  EXPECT_EQ(Block(document, 2).blockFormat().alignment(), Qt::AlignHCenter);
  // The paragraph that \cell closes has no text to carry its alignment, so the format itself has
  // to be kept.
  EXPECT_EQ(Block(document, 3).blockFormat().alignment(), Qt::AlignJustify);  // empty and last
  EXPECT_EQ(Block(document, 4).blockFormat().alignment(), Qt::AlignRight);
}

TEST(RtfReaderTest, FirstRowGivesColumnWidths) {
  QTextDocument document;
  Read("{\\rtf1\\trowd\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\cell\\row}", document);
  const QTextTable* table = QTextCursor(Block(document, 1)).currentTable();
  ASSERT_NE(table, nullptr);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  // \cellx states the right edge of a cell, not its width. The widths are 1500 and 4500 - 1500 =
  // 3000 twips, at 15 twips per pixel 100 and 200.
  EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));
  EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 200));
}

TEST(RtfReaderTest, HyperlinkFields) {
  struct TLinkCase {
    const char* Name;
    QByteArray Field;
    QString Href;
  };
  // \l names a place inside the document and becomes a "#" link, while \o carries a tooltip that
  // must not end up in the target. A backslash in the instruction should be doubled, but the
  // single form is accepted as well. A field that is no hyperlink leaves just its result text.
  const TLinkCase cases[] = {
      {"quoted url with tooltip",
       "{\\field{\\*\\fldinst{HYPERLINK \"https://a.example/x y\" \\\\o \"tip\"}}{\\fldrslt{\\ul go}}}",
       QStringLiteral("https://a.example/x y")},
      {"bookmark link", "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"sec 2\"}}{\\fldrslt go}}", QStringLiteral("#sec 2")},
      {"switch without a doubled backslash", "{\\field{\\*\\fldinst HYPERLINK \\l \"x\"}{\\fldrslt go}}",
       QStringLiteral("#x")},
      {"unquoted url and formatting inside the instruction",
       "{\\field{\\*\\fldinst{\\rtlch\\fcs1 HYPERLINK mailto:me@example.org }}{\\fldrslt{go}}}",
       QStringLiteral("mailto:me@example.org")},
      {"old writers without \\*", "{\\field{\\fldinst HYPERLINK \"file.htm\"}{\\fldrslt go}}",
       QStringLiteral("file.htm")},
      {"another field keeps its result as text", "{\\field{\\*\\fldinst PAGE}{\\fldrslt go}}", QString()},
  };
  for (const TLinkCase& c : cases) {
    QTextDocument document;
    Read("{\\rtf1 a " + c.Field + " b}", document);
    EXPECT_EQ(document.toPlainText(), u"a go b") << c.Name;
    QString href;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
      // The link is a fragment of its own, and the text around it must not be an anchor. For the
      // PAGE field "go" has the format of its neighbours and merges with them, so href stays
      // empty, as that case expects.
      if (it.fragment().text() == u"go") href = it.fragment().charFormat().anchorHref();
      else EXPECT_FALSE(it.fragment().charFormat().isAnchor()) << c.Name;
    }
    EXPECT_EQ(href, c.Href) << c.Name;
  }
}

TEST(RtfReaderTest, BookmarksMarkTheirParagraph) {
  QTextDocument document;
  // A paragraph takes one name, and the first bookmark in it wins: "second" stays and "ignored" is
  // lost.
  Read("{\\rtf1 zero\\par\\pard{\\*\\bkmkstart intro}Intro{\\*\\bkmkend intro}\\par"
       "{\\*\\bkmkstart second}{\\*\\bkmkstart ignored}x\\par y}",
       document);
  EXPECT_EQ(Block(document, 0).blockFormat().property(qlx::kCheckpointProperty).toString(), QString());
  EXPECT_EQ(Block(document, 1).blockFormat().property(qlx::kCheckpointProperty).toString(), u"intro");
  EXPECT_EQ(Block(document, 2).blockFormat().property(qlx::kCheckpointProperty).toString(), u"second");
  // An unset property reads as an empty string. It shows here that the name does not pass on to
  // the paragraph after \par.
  EXPECT_EQ(Block(document, 3).blockFormat().property(qlx::kCheckpointProperty).toString(), QString());
}

TEST(RtfReaderTest, HiddenTextGoesToTheCallbackAtItsPlace) {
  const QByteArray rtf = "{\\rtf1 ab{\\v\\'11link\\'12}cd\\v hidden \\v0 e\\par}";
  QTextDocument dropped;
  // Without a callback hidden text is dropped, and the visible text closes up around it.
  Read(rtf, dropped);
  EXPECT_EQ(dropped.toPlainText(), u"abcde");

  QStringList seen;
  qlx::TRtfReadOptions options;
  options.OnHiddenText = [&](const QString& AHidden, QTextCursor& ACursor) {
    // Records the text with the cursor position at the time of the call, then inserts something
    // visible. This shows both where the callback runs and that reading continues behind what it
    // inserted.
    seen << QStringLiteral("%1@%2").arg(AHidden).arg(ACursor.position());
    ACursor.insertText(QStringLiteral("[") + QString::number(seen.size()) + u']');
  };
  QTextDocument kept;
  Read(rtf, kept, options);
  // "ab" puts the first call at position 2. The inserted "[1]" and then "cd" move the cursor to 7
  // for the second. Hidden text arrives with its control characters, unlike visible text, and with
  // the blank before \v0.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("\x11link\x12@2"), QStringLiteral("hidden @7")}));
  EXPECT_EQ(kept.toPlainText(), u"ab[1]cd[2]e");
}

TEST(RtfReaderTest, Pictures) {
  const QByteArray png = qlx::rtftest::ImageBytes(3, 2, qRgb(0, 255, 0), "PNG");
  // The same picture comes once as hex digits and once as raw bytes. The length after \bin has to
  // match the data exactly, since braces or backslashes among the raw bytes are not RTF.
  const QByteArray rtf = "{\\rtf1 hex{\\pict\\pngblip\\picw3\\pich2\\picwgoal90\\pichgoal60\n" +
                         png.toHex() + "}bin{\\pict\\pngblip\\picscalex200\\picscaley50\\bin" +
                         QByteArray::number(png.size()) + " " + png +
                         "}wmf{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0100090000}"
                         "bad{\\*\\shppict{\\pict\\jpegblip 00112233}}{\\nonshppict{\\pict\\wmetafile8 01}}}";
  QTextDocument document;
  Read(rtf, document);
  std::vector<QTextImageFormat> images;
  for (auto it = document.begin().begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) images.push_back(it.fragment().charFormat().toImageFormat());
  // Four, not five: \nonshppict repeats the picture for older readers and is skipped, or the last
  // one would appear twice.
  ASSERT_EQ(images.size(), 4u);
  // The resource can be a decoded QImage or the encoded bytes, so both forms are turned into an
  // image before comparing.
  auto image = [&](int AIndex) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(images[AIndex].name()));
    return resource.metaType().id() == QMetaType::QImage ? resource.value<QImage>()
                                                        : QImage::fromData(resource.toByteArray());
  };
  EXPECT_EQ(image(0).size(), QSize(3, 2));
  EXPECT_EQ(image(0).pixel(1, 1), qRgb(0, 255, 0));
  // The goal sizes are twips and take precedence over the 3 x 2 pixels of the picture: 90 / 15 = 6
  // and 60 / 15 = 4.
  EXPECT_EQ(QSizeF(images[0].width(), images[0].height()), QSizeF(6, 4));
  EXPECT_EQ(image(1).size(), QSize(3, 2));
  // No goal size is given here, so the scales apply to the pixel size: 200 % of 3 is 6 and 50 % of
  // 2 is 1.
  EXPECT_EQ(QSizeF(images[1].width(), images[1].height()), QSizeF(6, 1));
  // A metafile and an undecodable picture show a placeholder of their size.
  EXPECT_FALSE(image(2).isNull());
  // Equal names mean that both pictures refer to one shared placeholder; the displayed size
  // belongs to each image format.
  EXPECT_EQ(images[2].name(), images[3].name());
  EXPECT_EQ(QSizeF(images[2].width(), images[2].height()), QSizeF(20, 10));
  EXPECT_EQ(document.toPlainText().remove(QChar::ObjectReplacementCharacter), u"hexbinwmfbad");
}

struct THostileCase {
  const char* Name;
  QByteArray Rtf;
  const char* MessagePart;
};

TEST(RtfReaderTest, HostileInputIsRefusedWithAMessage) {
  const QByteArray deep = "{\\rtf1 " + QByteArray(10000, '{') + "x" + QByteArray(10000, '}') + "}";
  // Two hex digits make one byte, so this is one byte over the picture limit.
  const QByteArray hugeHex = "{\\rtf1{\\pict\\pngblip " + QByteArray(qlx::RtfReader::kMaxPictureBytes * 2 + 2, 'a') + "}}";
  // The \bin cases announce far more bytes than follow. The announced length is refused for its
  // size, also inside a group whose content would be skipped, and before the missing data is
  // noticed.
  const THostileCase cases[] = {
      {"not RTF", "Hello {\\rtf1 world}", "not in RTF"},
      {"empty", "", "not in RTF"},
      {"half a header", "{\\rt", "not in RTF"},
      {"10 000 nested groups", deep, "1000"},
      {"huge \\bin length", "{\\rtf1 a{\\pict\\pngblip\\bin999999999 abc}}", "64 MB"},
      {"huge \\bin in a skipped group", "{\\rtf1 a{\\*\\x\\bin2000000000 abc}}", "64 MB"},
      {"huge picture hex", hugeHex, "64 MB"},
  };
  for (const THostileCase& c : cases) {
    QTextDocument document;
    // Filled beforehand, because a refused read has to leave the document empty, with neither the
    // old content nor a part of the new.
    document.setPlainText(QStringLiteral("old content"));
    QString error;
    EXPECT_FALSE(qlx::RtfReader().Read(c.Rtf, document, &error)) << c.Name;
    EXPECT_TRUE(error.contains(QLatin1StringView(c.MessagePart))) << c.Name << ": " << error.toStdString();
    EXPECT_TRUE(document.isEmpty()) << c.Name;
  }
}

// A broken escape stands for nothing, however many there are.
TEST(RtfReaderTest, ManyBrokenEscapes) {
  QByteArray broken;
  // "zz" holds no hex digits, and both characters go with the escape. The large number of repeats
  // also makes work that grows with the square of the input noticeable.
  for (int i = 0; i < 500000; ++i) broken += "\\'zz";
  EXPECT_EQ(PlainText("{\\rtf1 a" + broken + "b}"), u"ab");
}

TEST(RtfReaderTest, NestingUpToTheLimitReads) {
  // The outer \rtf1 group takes one level itself, so one less than the limit is left for the inner
  // ones.
  const int depth = qlx::RtfReader::kMaxGroupDepth - 1;
  EXPECT_EQ(PlainText("{\\rtf1 " + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "}"), u"x");
}

// Input that ends before the document's group closes is refused, wherever
// it was cut: a page made of the first part would pass for the whole.
TEST(RtfReaderTest, TruncatedInputIsRefused) {
  QTextDocument original;
  qlx::rtftest::BuildRichDocument(original);
  const QByteArray rtf = qlx::RtfWriter::Write(original);
  // Starts behind "{\rtf", because with fewer bytes the input would be refused as not being RTF at
  // all. Steps of 97 bytes reach many kinds of places without trying each length.
  for (qsizetype length = 5; length < rtf.size(); length += 97) {
    QTextDocument part;
    QString error;
    EXPECT_FALSE(qlx::RtfReader().Read(rtf.left(length), part, &error)) << length;
    EXPECT_TRUE(error.contains(QLatin1String("cut short"))) << length << error.toStdString();
    EXPECT_TRUE(part.isEmpty()) << length;
  }
  // Two cuts that the steps might miss: within the bytes that \bin announced and after the first
  // digit of a hex escape.
  for (const QByteArray& cut : {QByteArray("{\\rtf1 kept{\\pict\\pngblip\\bin500 short"), QByteArray("{\\rtf1 kept\\'4")}) {
    QTextDocument part;
    EXPECT_FALSE(qlx::RtfReader().Read(cut, part, nullptr)) << cut.constData();
  }
  // Text after the document's group closes does not matter.
  EXPECT_EQ(PlainText("{\\rtf1 whole}\r\n\0garbage"), u"whole");
}

}  // namespace

// Inputs the fuzzer once failed on: each reads, and what it reads writes
// RTF that reads back with the same text and writes the same RTF again.
TEST(RtfReaderTest, InputsFoundByFuzzing) {
  const QDir folder(QStringLiteral(QLX_IMPORTEXPORT_DATA "/fuzz-found"));
  const QStringList names = folder.entryList(QDir::Files);
  // An empty or missing folder would let the loop below pass without testing anything.
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QTextDocument document;
    QString error;
    // A refusal is accepted as long as it comes with a message; the round trip is then left out
    // for that file.
    if (!qlx::RtfReader().Read(file.readAll(), document, &error)) {
      EXPECT_FALSE(error.isEmpty()) << name.toStdString();
      continue;
    }
    // The input itself may be odd, so it is not compared with the output. The first written form
    // is the reference: reading it must keep the text, and writing it again must give the same
    // bytes, which also covers formats that the plain text does not show.
    const QByteArray written = qlx::RtfWriter::Write(document);
    QTextDocument again;
    ASSERT_TRUE(qlx::RtfReader().Read(written, again, &error)) << name.toStdString();
    EXPECT_EQ(again.toPlainText(), document.toPlainText()) << name.toStdString();
    EXPECT_EQ(qlx::RtfWriter::Write(again), written) << name.toStdString();
  }
}
