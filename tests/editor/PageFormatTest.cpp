/*
 * Checks the binary page format: WritePage turns a QTextDocument into bytes, ReadPage fills a
 * document from them, and PagePlainText gets the text from the bytes without a document. Most
 * tests write a page, read it into a second document and compare the two, often by writing the
 * second one again and expecting identical bytes. This requires writing to be deterministic. Other
 * tests cover embedded images, the trailer, pages made directly from plain text, property types
 * and what happens to the old content of the target.
 */
#include "editor/PageFormat.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

#include "PageSamples.h"

namespace qlx {
namespace {

using pagesamples::Sample;
using pagesamples::WithCrLf;

// What every page must satisfy: it reads back; the document read writes the
// same bytes and shows the same content; the fast plain text equals the
// plain text of both documents.
void ExpectFaithfulPage(const QTextDocument& document) {
  const QByteArray page = WritePage(document);
  QTextDocument read;
  QString error;
  ASSERT_TRUE(ReadPage(page, read, &error)) << error.toStdString();
  EXPECT_EQ(WritePage(read), page);
  EXPECT_EQ(pagesamples::DescribeDocument(read).toStdString(),
            pagesamples::DescribeDocument(document).toStdString());
  bool ok = false;
  const QString plain = PagePlainText(page, &ok);
  EXPECT_TRUE(ok);
  // QTextDocument separates lines with a bare line feed while PagePlainText uses CR LF, so the
  // document's text is converted before comparing.
  EXPECT_EQ(plain.toStdString(), WithCrLf(document.toPlainText()).toStdString());
  EXPECT_EQ(plain.toStdString(), WithCrLf(read.toPlainText()).toStdString());
}

class RichPage : public ::testing::TestWithParam<Sample> {};

TEST_P(RichPage, WritesReadsAndWritesTheSameBytes) {
  QTextDocument document;
  GetParam().build(document);
  ExpectFaithfulPage(document);
  // These documents were built in one go, so Qt stores them the way a read
  // page does, down to the HTML it exports.
  QTextDocument read;
  ASSERT_TRUE(ReadPage(WritePage(document), read, nullptr));
  EXPECT_EQ(read.toHtml().toStdString(), document.toHtml().toStdString());
}

// The sample's name becomes part of the test name, so it has to be unique and limited to letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Samples, RichPage, ::testing::ValuesIn(pagesamples::RichSamples()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Page, RandomDocumentsAreKeptFaithfully) {
  for (quint32 seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    QTextDocument document;
    pagesamples::BuildRandomDocument(document, seed);
    ExpectFaithfulPage(document);
    // A failed assertion inside the helper leaves only the helper, so the loop needs this check to
    // stop at the first bad seed, which the trace names.
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(Page, EmbedsImagesAndAddsThemBackAsResources) {
  QTextDocument document;
  const QByteArray png = pagesamples::PngBytes(3, 3, 0x336699);
  // Stored as encoded bytes, so it must come back byte for byte. The QImage below has no encoded
  // form yet and is compared by its pixels instead.
  document.addResource(QTextDocument::ImageResource, QUrl("bytes.png"), png);
  QImage decoded(2, 5, QImage::Format_RGB32);
  decoded.fill(Qt::green);
  document.addResource(QTextDocument::ImageResource, QUrl("image.png"), decoded);
  // No text refers to this image, so it must not travel with the page.
  document.addResource(QTextDocument::ImageResource, QUrl("unused.png"), png);
  // The text does refer to this one, but its bytes are no image, so they must stay out of the page
  // too.
  document.addResource(QTextDocument::ImageResource, QUrl("not-an-image"), QByteArray("secret"));
  QTextCursor cursor(&document);
  cursor.insertImage(QStringLiteral("bytes.png"));
  cursor.insertImage(QStringLiteral("image.png"));
  cursor.insertImage(QStringLiteral("absent.png"));
  cursor.insertImage(QStringLiteral("not-an-image"));

  QTextDocument read;
  // Present only in the target, to show that reading removes resources left from earlier content.
  read.addResource(QTextDocument::ImageResource, QUrl("stale.png"), png);
  ASSERT_TRUE(ReadPage(WritePage(document), read, nullptr));
  EXPECT_EQ(read.resource(QTextDocument::ImageResource, QUrl("bytes.png")).toByteArray(), png);
  QImage back;
  ASSERT_TRUE(back.loadFromData(
      read.resource(QTextDocument::ImageResource, QUrl("image.png")).toByteArray()));
  // Decoding may yield another pixel format, and QImage's comparison takes the format into
  // account, so both sides are brought to RGB32.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), decoded);
  EXPECT_FALSE(read.resource(QTextDocument::ImageResource, QUrl("unused.png")).isValid());
  EXPECT_FALSE(read.resource(QTextDocument::ImageResource, QUrl("not-an-image")).isValid());
  EXPECT_FALSE(read.resource(QTextDocument::ImageResource, QUrl("stale.png")).isValid());
  EXPECT_EQ(WritePage(read), WritePage(document));
}

TEST(Page, EmptyDocumentIsASmallValidPage) {
  const QByteArray page = WritePage(QTextDocument());
  EXPECT_LT(page.size(), 512);
  bool ok = false;
  EXPECT_EQ(PagePlainText(page, &ok), QString());
  EXPECT_TRUE(ok);
  QTextDocument read;
  // Gives the target something to lose: reading an empty page has to clear it, not leave it as it
  // was.
  read.setPlainText(QStringLiteral("old content"));
  ASSERT_TRUE(ReadPage(page, read, nullptr));
  EXPECT_TRUE(read.isEmpty());
}

// The item cipher leaves up to 15 final bytes in plain form: the last 16
// bytes of every page are the same, whatever the page holds.
TEST(Page, EndsWithAFixedTrailerOverTheBody) {
  for (const QString& text : {QStringLiteral("secret"), QStringLiteral("another secret text")}) {
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray page = WritePage(document);
    // The trailer is 24 bytes: a CRC-32 of the body, the size of the body, and 16 bytes that do
    // not change. Both numbers are little-endian and cover the body as it is stored in the page.
    const QByteArray body = page.first(page.size() - 24);
    const QByteArray trailer = page.last(24);
    EXPECT_EQ(qFromLittleEndian<quint32>(trailer.constData()),
              quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    EXPECT_EQ(qFromLittleEndian<quint32>(trailer.constData() + 4), quint32(body.size()));
    // The explicit length is needed because the literal contains zero bytes, and without it the
    // QByteArray would end at the first one.
    EXPECT_EQ(trailer.last(16), QByteArray("QNPE\x01\x00\x00\x00\0\0\0\0\0\0\0\0", 16));
  }
}

TEST(Page, PlainTextBreaksLinesWithCrLf) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("a\u00a0b\u2028c"));
  cursor.insertBlock();
  cursor.insertImage(QStringLiteral("x.png"));
  QTextTable* table = cursor.insertTable(1, 2);
  table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
  bool ok = false;
  // The non-breaking space comes out as a plain space and the line separator as a line break. The
  // image counts as one object replacement character. The empty first cell gives the empty line,
  // and the break after "cell" comes from the empty paragraph that follows the table.
  EXPECT_EQ(PagePlainText(WritePage(document), &ok),
            QStringLiteral("a b\r\nc\r\n\ufffc\r\n\r\ncell\r\n"));
  EXPECT_TRUE(ok);
}

TEST(Page, FromPlainTextEqualsTheWrittenPlainDocument) {
  // Covers the different line endings alone and mixed, breaks at the end, Unicode separators and
  // characters outside the basic plane. U+FDD0 and U+FDD1 are included because QTextDocument uses
  // them internally to mark where frames begin and end.
  const QString texts[] = {
      QString(),
      QStringLiteral("one line"),
      QStringLiteral("a\nb\r\nc\rd"),
      QStringLiteral("\n\n"),
      QStringLiteral("ends with a break\r\n"),
      QStringLiteral("\r\r\n\n"),
      QStringLiteral("para\u2029graph and line\u2028separator, nbsp\u00a0"),
      QStringLiteral("frame\ufdd0marks\ufdd1too"),
      QString::fromUcs4(U"surrogates \U0001F600\n\U00020BB7"),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray page = PageFromPlainText(text);
    // PageFromPlainText must give the very bytes that a document filled by setPlainText would
    // give, so a change to WritePage's output has to be matched there.
    EXPECT_EQ(page, WritePage(document));
    EXPECT_EQ(PagePlainText(page), WithCrLf(document.toPlainText()));
  }
}

// Every type of value a format property can hold on a page survives it; the
// others are left out without spoiling the page.
TEST(Page, KeepsPropertyValuesOfEveryStorableType) {
  QLinearGradient linear(0, 0, 1, 1);
  linear.setColorAt(0.25, Qt::red);
  // Gradients with stops of their own (QDataStream writes the implied
  // black-to-white stops of a gradient without any, which then compare
  // different from none) and a focal point inside the radius (QDataStream
  // reads one outside it moved in).
  QRadialGradient radial(QPointF(1, 2), 3, QPointF(1.5, 2));
  radial.setColorAt(0, Qt::white);
  QConicalGradient conical(1, 2, 30);
  conical.setColorAt(1, Qt::black);
  QPen pen(QBrush(Qt::green, Qt::CrossPattern), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::SvgMiterJoin);
  pen.setDashPattern({1, 2, 3, 4});
  // The 64-bit values are shifted by 40 bits so that keeping only the lower half would be noticed.
  // The small integer types appear separately because each is a metatype of its own and must come
  // back as that type.
  const QVariant kept[] = {
      true, int(-7), uint(7), qlonglong(-1) << 40, qulonglong(1) << 40, 2.5, QVariant(1.5f),
      QVariant::fromValue(short(-3)), QVariant::fromValue(ushort(3)), QVariant::fromValue(char('c')),
      QVariant::fromValue((signed char)-5), QVariant::fromValue((unsigned char)5), QChar(0x263A),
      QStringLiteral("text"), QString(), QByteArray("\x00\x01", 2), QUrl("https://example.org/x"),
      QStringList{"a", "b"}, QVariantList{1, QStringLiteral("x"), QVariantList{2.0}},
      QVariantMap{{"k", 1}, {"l", QVariantList{}}}, QColor(1, 2, 3, 4), QColor::fromHsv(100, 50, 25),
      QBrush(Qt::blue, Qt::Dense3Pattern), QBrush(linear), QBrush(radial), QBrush(conical), pen,
      QVariant::fromValue(QTextLength(QTextLength::PercentageLength, 30)), QSize(1, 2),
      QSizeF(1.5, 2), QPoint(-1, 2), QPointF(0.5, 1), QRect(1, 2, 3, 4), QRectF(0, 0.5, 1, 2),
  };
  for (const QVariant& value : kept) {
    SCOPED_TRACE(value.typeName());
    QTextDocument document;
    QTextCharFormat format;
    format.setProperty(QTextFormat::UserProperty, value);
    QTextCursor(&document).insertText(QStringLiteral("x"), format);
    QTextDocument read;
    ASSERT_TRUE(ReadPage(WritePage(document), read, nullptr));
    const QVariant back = read.begin().begin().fragment().charFormat().property(QTextFormat::UserProperty);
    // Checked apart from the value, because QVariant treats numbers of different types as equal: a
    // short of -3 read back as an int would pass the next line.
    EXPECT_EQ(back.metaType(), value.metaType());
    EXPECT_EQ(back, value);
  }

  QImage image(2, 2, QImage::Format_RGB32);
  // The list holds a storable number beside an image, and one such element is enough to drop the
  // property as a whole.
  const QVariant dropped[] = {image, QBrush(image), QVariantHash{{"k", 1}},
                              QVariantList{1, QVariant::fromValue(image)}, QFont("Serif")};
  for (const QVariant& value : dropped) {
    SCOPED_TRACE(value.typeName());
    QTextDocument document;
    QTextCharFormat format;
    // An ordinary property next to the dropped one, to show that the rest of the format survives.
    format.setFontWeight(QFont::Bold);
    format.setProperty(QTextFormat::UserProperty, value);
    QTextCursor(&document).insertText(QStringLiteral("x"), format);
    QTextDocument read;
    ASSERT_TRUE(ReadPage(WritePage(document), read, nullptr));
    const QTextCharFormat back = read.begin().begin().fragment().charFormat();
    EXPECT_FALSE(back.hasProperty(QTextFormat::UserProperty));
    EXPECT_EQ(back.fontWeight(), QFont::Bold);
  }
}

TEST(Page, ReadingReplacesTheDocumentAndKeepsItsUndoSetting) {
  QTextDocument source;
  // Samples are picked by index here and below, so reordering RichSamples changes what this test
  // covers.
  pagesamples::RichSamples().at(2).build(source);  // character formats
  const QByteArray page = WritePage(source);

  QTextDocument target;
  pagesamples::RichSamples().at(5).build(target);  // tables
  target.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("old"));
  ASSERT_TRUE(target.isUndoRedoEnabled());
  ASSERT_TRUE(ReadPage(page, target, nullptr));
  EXPECT_EQ(target.toHtml(), source.toHtml());
  EXPECT_TRUE(target.isUndoRedoEnabled());
  // Undo stays enabled, but its history is empty and the document counts as unmodified, so nobody
  // can step back from the read page to the old tables.
  EXPECT_FALSE(target.isUndoAvailable());
  EXPECT_FALSE(target.isModified());
  EXPECT_EQ(target.metaInformation(QTextDocument::DocumentTitle), QString());
}

// A cell whose character format is replaced outright loses its span in the
// format while the table still shows the merged cell: the page follows the
// table's grid and stays readable.
TEST(Page, MergedCellThatLostItsSpanStillGivesAReadablePage) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextTable* table = cursor.insertTable(2, 3);
  // The merged cell covers rows 0 and 1 of columns 0 and 1, which leaves two single cells in the
  // last column.
  table->mergeCells(0, 0, 2, 2);
  cursor = table->cellAt(0, 0).firstCursorPosition();
  QTextCharFormat plain;
  plain.setFontItalic(true);
  cursor.setBlockCharFormat(plain);
  cursor.insertText(QStringLiteral("text"));

  const QByteArray page = WritePage(document);
  QTextDocument read;
  QString error;
  ASSERT_TRUE(ReadPage(page, read, &error)) << error.toStdString();
  // Unlike ExpectFaithfulPage, this compares the page only with the document read from it and not
  // with the original, whose cell format no longer agrees with its grid.
  EXPECT_EQ(WritePage(read), page);
  EXPECT_EQ(PagePlainText(page), WithCrLf(read.toPlainText()));
}

}  // namespace
}  // namespace qlx
