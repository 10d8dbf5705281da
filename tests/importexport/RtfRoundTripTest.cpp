/*
 * Writes documents out through RtfWriter, reads the bytes back through RtfReader into a fresh
 * document and checks what survived. Whole documents are compared through the text DescribeForRtf
 * makes of them. Where an exact escape, link target or picture format counts, the tests look at
 * the RTF bytes or at single properties instead. Each test builds its own documents, so no state
 * passes between them.
 */
#include <QTextDocument>

#include <gtest/gtest.h>

#include "RtfTestDocuments.h"
#include "importexport/RtfReader.h"
#include "importexport/RtfWriter.h"

namespace {

using qlx::rtftest::BuildRichDocument;
using qlx::rtftest::DescribeForRtf;

// A failed read is reported but does not end the test, so the description then shows whatever the
// reader left in ADocument.
QString ReadBack(const QByteArray& ARtf, QTextDocument& ADocument) {
  QString error;
  EXPECT_TRUE(qlx::RtfReader().Read(ARtf, ADocument, &error)) << error.toStdString();
  return DescribeForRtf(ADocument);
}

TEST(RtfRoundTripTest, RichDocumentReadsBackAsWritten) {
  QTextDocument original;
  BuildRichDocument(original);
  const QByteArray rtf = qlx::RtfWriter::Write(original);
  QTextDocument read;
  EXPECT_EQ(ReadBack(rtf, read).toStdString(), DescribeForRtf(original).toStdString());
  EXPECT_EQ(read.toPlainText(), original.toPlainText());
  // A second trip changes nothing more.
  QTextDocument again;
  EXPECT_EQ(ReadBack(qlx::RtfWriter::Write(read), again).toStdString(),
            DescribeForRtf(original).toStdString());
}

TEST(RtfRoundTripTest, EmptyAndSingleParagraphDocuments) {
  // These make 1, 1, 4 and 3 blocks, as an empty document still has one. QString compares null and
  // empty as equal, so the first text matches an empty result.
  const QString texts[] = {QString(), QStringLiteral("one"), QStringLiteral("one\ntwo\n\nfour"),
                           QStringLiteral("\n\n")};
  for (const QString& text : texts) {
    QTextDocument original;
    original.setPlainText(text);
    QTextDocument read;
    ReadBack(qlx::RtfWriter::Write(original), read);
    EXPECT_EQ(read.toPlainText(), text) << text.toStdString();
    EXPECT_EQ(read.blockCount(), original.blockCount()) << text.toStdString();
  }
}

TEST(RtfRoundTripTest, TablesNextToTablesAndAtTheEdges) {
  QTextDocument original;
  QTextCursor cursor(&original);
  QTextTable* first = cursor.insertTable(1, 2);
  first->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("x"));
  // insertTable leaves the cursor in the first cell. Without this step past the end the second
  // table would be nested in the first one.
  cursor.setPosition(first->lastPosition() + 1);
  QTextTable* second = cursor.insertTable(2, 1);
  second->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("y"));
  QTextDocument read;
  EXPECT_EQ(ReadBack(qlx::RtfWriter::Write(original), read).toStdString(),
            DescribeForRtf(original).toStdString());
}

TEST(RtfRoundTripTest, MergedCells) {
  QTextDocument original;
  QTextCursor cursor(&original);
  QTextTable* table = cursor.insertTable(4, 3);
  // The merges share rows but no cells: row 2 continues the block in columns 0 and 1 while the
  // tall cell starts in column 2, and row 3 has two plain cells beside the rest of it.
  table->mergeCells(0, 0, 1, 3);  // a header across the table
  table->mergeCells(1, 0, 2, 2);  // a 2x2 block
  table->mergeCells(2, 2, 2, 1);  // two rows of the last column
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("header"));
  table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("block"));
  table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("right"));
  table->cellAt(2, 2).firstCursorPosition().insertText(QStringLiteral("tall"));
  table->cellAt(3, 1).firstCursorPosition().insertText(QStringLiteral("last"));
  QTextDocument read;
  EXPECT_EQ(ReadBack(qlx::RtfWriter::Write(original), read).toStdString(),
            DescribeForRtf(original).toStdString());
}

TEST(RtfRoundTripTest, CharactersAreEscapedForEveryReader) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("caf\u00e9 \u0416 \U0001F600 {a}\\b"));
  const QByteArray rtf = qlx::RtfWriter::Write(document);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << rtf.constData();
  EXPECT_TRUE(rtf.contains("caf\\u233\\'e9 \\u1046\\'3f \\u-10179\\'3f\\u-8704\\'3f \\{a\\}\\\\b")) << rtf.constData();
  // Where char is signed, bytes from 0x80 up are negative and would pass without the cast.
  for (const char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// A family set through the single-family property, as the HTML reader and
// older code do, is written like one set as a list of families.
TEST(RtfRoundTripTest, FontFamilyFromEitherProperty) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat single;
  single.setProperty(QTextFormat::FontFamily, QStringLiteral("Courier"));
  cursor.insertText(QStringLiteral("mono"), single);
  QTextDocument read;
  ReadBack(qlx::RtfWriter::Write(document), read);
  // The descriptions can't be compared here: DescribeForRtf prints only the list of families,
  // which the original does not set.
  EXPECT_EQ(read.begin().begin().fragment().charFormat().fontFamilies().toStringList(),
            QStringList{QStringLiteral("Courier")});
}

TEST(RtfRoundTripTest, LinksCarryTheirTargetAsTooltipAndGoThroughTheResolver) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("item:42"));
  cursor.insertText(QStringLiteral("kept"), link);
  cursor.insertText(QStringLiteral(" "), QTextCharFormat());
  link.setAnchorHref(QStringLiteral("item:gone"));
  cursor.insertText(QStringLiteral("dropped"), link);
  link.setAnchorHref(QStringLiteral("https://example.org/\"q\""));
  cursor.insertText(QStringLiteral(" web"), link);
  // The resolver can replace a target, return an empty string to keep the text without a link, or
  // pass the target through.
  const auto resolve = [](const QString& ATarget) {
    if (ATarget == u"item:42") return QStringLiteral("Meeting notes.htm#agenda");
    if (ATarget == u"item:gone") return QString();
    return ATarget;
  };
  const QByteArray rtf = qlx::RtfWriter::Write(document, resolve);
  // A literal backslash is doubled in RTF, so the field switch \o appears with two.
  EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst HYPERLINK \"Meeting notes.htm#agenda\" \\\\o "
                           "\"Meeting notes.htm#agenda\"}{\\fldrslt kept}}"))
      << rtf.constData();
  EXPECT_TRUE(rtf.contains(" dropped")) << rtf.constData();
  EXPECT_FALSE(rtf.contains("item:")) << rtf.constData();

  QTextDocument read;
  ReadBack(rtf, read);
  QStringList targets;
  for (auto it = read.begin().begin(); !it.atEnd(); ++it)
    targets << it.fragment().text() + u'=' + it.fragment().charFormat().anchorHref();
  // Without its link, "dropped" has the same format as the space before it and joins it in one
  // fragment. The quotes come back as %22, since a bare one would end the quoted field argument.
  EXPECT_EQ(targets, (QStringList{QStringLiteral("kept=Meeting notes.htm#agenda"), QStringLiteral(" dropped="),
                                  QStringLiteral(" web=https://example.org/%22q%22")}));
}

TEST(RtfRoundTripTest, JpegPicturesStayJpeg) {
  QTextDocument document;
  document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("a.jpg")),
                       qlx::rtftest::ImageBytes(5, 5, qRgb(0, 200, 0), "JPEG"));
  QTextCursor(&document).insertImage(QStringLiteral("a.jpg"));
  const QByteArray rtf = qlx::RtfWriter::Write(document);
  // The goal sizes are in twips, 15 to a pixel at 96 pixels per inch: 5 * 15 = 75.
  const QByteArray header = "{\\pict\\jpegblip\\picw5\\pich5\\picwgoal75\\pichgoal75";
  EXPECT_TRUE(rtf.contains(header)) << rtf.left(400).constData();
  QTextDocument read;
  ReadBack(rtf, read);
  // Writing the read document again shows that the reader kept the picture as JPEG and at the same
  // size.
  EXPECT_TRUE(qlx::RtfWriter::Write(read).contains(header));
}

}  // namespace
