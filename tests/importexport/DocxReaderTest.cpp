/*
 * Runs DocxReader on fixture files, on packages built in memory and on damaged input, then
 * examines the resulting QTextDocument through the probe helpers. Package bytes go into Read,
 * which fills the document or returns false with a message and an empty document. Hand-written
 * cases set small XML fragments between kDocumentXml and kDocumentEnd and pack them with
 * ziptest::Zip, while ZerosZip makes entries whose declared size can differ from their content.
 * TZipPackage is also tested directly, for entry names and size limits.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "importexport/DocumentProbe.h"
#include "importexport/DocxReader.h"
#include "importexport/ZipBuilder.h"
#include "support/CompressionBomb.h"

namespace {

using namespace qlx;

// A file that can't be opened gives an empty array, not a failure here. Read refuses empty input
// with "not a Word document", so a wrong fixture name surfaces as that message in ReadFixture.
QByteArray Fixture(const char* AName) {
  QFile file(QStringLiteral(QLX_IMPORTEXPORT_DATA "/") + QLatin1String(AName));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed read ends
// only this helper; the calling test goes on to its own checks.
void ReadFixture(const char* AName, QTextDocument& ADocument) {
  QString error;
  ASSERT_TRUE(DocxReader().Read(Fixture(AName), ADocument, &error)) << error.toStdString();
}

TEST(DocxReaderTest, HeadingsFormatsLinksBookmarksAndScripts) {
  QTextDocument document;
  ReadFixture("docx-text.docx", document);
  const QTextBlock chapter = probe::BlockWith(document, QStringLiteral("Chapter One"));
  EXPECT_EQ(chapter.blockFormat().headingLevel(), 1);
  EXPECT_EQ(probe::CheckpointOf(chapter), QStringLiteral("chapter-one"));
  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("Section Two")).blockFormat().headingLevel(), 2);
  EXPECT_EQ(probe::CheckpointOf(probe::BlockWith(document, QStringLiteral("Section Two"))), QStringLiteral("section-two"));
  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("Plain text")).blockFormat().headingLevel(), 0);

  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("Plain text")).text(),
            QStringLiteral("Plain text with bold, italic and both words."));
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
  EXPECT_FALSE(probe::FormatOf(document, QStringLiteral("bold")).fontItalic());
  EXPECT_TRUE(probe::FormatOf(document, QStringLiteral("italic")).fontItalic());
  const QTextCharFormat both = probe::FormatOf(document, QStringLiteral("both"));
  EXPECT_TRUE(both.fontItalic() && both.fontWeight() == QFont::Bold);
  EXPECT_NE(probe::FormatOf(document, QStringLiteral("Plain")).fontWeight(), QFont::Bold);

  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("link to the web")).anchorHref(),
            QStringLiteral("https://example.org/page?a=1&b=2"));
  // The target is # plus the checkpoint name that the first heading was found to carry above, so
  // both halves of an internal link must agree.
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("link inside")).anchorHref(), QStringLiteral("#chapter-one"));
  EXPECT_FALSE(probe::FormatOf(document, QStringLiteral(" and a")).isAnchor());

  EXPECT_TRUE(probe::BlockWith(document, QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC, \u0440\u0443\u0441\u0441\u043A\u0438\u0439, \u65E5\u672C\u8A9E and \u05E2\u05D1\u05E8\u05D9\u05EA.")).isValid());
  // A break inside a paragraph keeps one block with a LineSeparator in it. A new block would cut
  // text() off after "First line".
  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("First line")).text(),
            QStringLiteral("First line") + QChar(QChar::LineSeparator) + QStringLiteral("second line after a break."));
}

TEST(DocxReaderTest, BulletedNestedAndNumberedLists) {
  QTextDocument document;
  ReadFixture("docx-lists.docx", document);
  // textList() gives null for a block outside any list. For items, comparing the pointers tells
  // whether two blocks belong to the very same QTextList, not just to lists that look alike.
  const auto listOf = [&](const char* AText) { return probe::BlockWith(document, QLatin1String(AText)).textList(); };
  EXPECT_EQ(listOf("Before the lists."), nullptr);
  EXPECT_EQ(listOf("After the lists."), nullptr);
  QTextList* fruit = listOf("apple");
  QTextList* colours = listOf("yellow");
  QTextList* numbers = listOf("one");
  ASSERT_TRUE(fruit && colours && numbers);
  EXPECT_EQ(listOf("banana"), fruit);
  EXPECT_EQ(listOf("cherry"), fruit);  // the same list after its nested one
  EXPECT_EQ(listOf("green"), colours);
  EXPECT_EQ(listOf("three"), numbers);
  EXPECT_EQ(fruit->count(), 3);
  EXPECT_EQ(fruit->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(colours->format().indent(), fruit->format().indent() + 1);
  EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(numbers->count(), 3);
}

TEST(DocxReaderTest, TableAndPicture) {
  QTextDocument document;
  ReadFixture("docx-table-picture.docx", document);
  const auto tables = probe::Tables(document);
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_EQ(tables[0]->rows(), 3);
  ASSERT_EQ(tables[0]->columns(), 2);
  EXPECT_EQ(probe::CellText(tables[0], 0, 0), QStringLiteral("Name"));
  EXPECT_EQ(probe::CellText(tables[0], 2, 1), QStringLiteral("12"));
  EXPECT_LT(probe::BlockWith(document, QStringLiteral("Table follows.")).position(), tables[0]->firstPosition());
  EXPECT_GT(probe::BlockWith(document, QStringLiteral("End.")).position(), tables[0]->lastPosition());
  const std::vector<QByteArray> pictures = probe::Pictures(document);
  ASSERT_EQ(pictures.size(), 1u);
  // Whole contents are compared, so the picture has to arrive byte for byte, not decoded and
  // encoded again.
  EXPECT_EQ(pictures[0], Fixture("red-4x3.png"));
}

// Leaves the body open, so a complete document needs kDocumentEnd after its content. Fragments may
// use the prefixes w:, r: and a:; another one needs its namespace declared here first.
const QByteArray kDocumentXml =
    "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><w:body>";
const QByteArray kDocumentEnd = "</w:body></w:document>";

QByteArray Picture(const char* ARelationship) {
  return QByteArray("<w:r><w:drawing><a:blip r:embed=\"") + ARelationship + "\"/></w:drawing></w:r>";
}

QByteArray Relationships(const QByteArray& ATargets) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + ATargets +
         "</Relationships>";
}

// These helpers paste their arguments in without escaping. Nested elements are fine, but a bare &
// or < in text would break the XML.
QByteArray WordRun(const QByteArray& AInner) { return "<w:r>" + AInner + "</w:r>"; }
QByteArray Text(const QByteArray& AText) { return WordRun("<w:t xml:space=\"preserve\">" + AText + "</w:t>"); }
// A field spreads over several runs in a fixed order: begin, the instruction, separate, the
// visible result, end. A test has to emit the markers in that order.
QByteArray Field(const char* AType) { return WordRun(QByteArray("<w:fldChar w:fldCharType=\"") + AType + "\"/>"); }
QByteArray Cell(const QByteArray& AProperties, const QByteArray& AText) {
  return "<w:tc><w:tcPr>" + AProperties + "</w:tcPr><w:p>" + Text(AText) + "</w:p></w:tc>";
}

TEST(DocxReaderTest, WordFeaturesBeyondTheFixtures) {
  // An item names numId 3, which points to abstract definition 7, which holds the format of each
  // level. The ids differ so that a reader mixing them up finds no definition.
  const QByteArray numbering =
      "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:abstractNum w:abstractNumId=\"7\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"upperRoman\"/></w:lvl>"
      "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"lowerLetter\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"7\"/></w:num></w:numbering>";
  const auto item = [](int ALevel, const QByteArray& AText) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(ALevel) +
           "\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr>" + Text(AText) + "</w:p>";
  };
  const QByteArray body =
      // a link made by a field, to a bookmark; the field's code is not text
      "<w:p>" + Text("see ") + Field("begin") + WordRun("<w:instrText> HYPERLINK \\l \"target\" </w:instrText>") +
      Field("separate") + Text("there") + Field("end") + Text(" now") + "</w:p>"
      // hidden and deleted text, a tab, a centred paragraph with its own bookmark
      "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:bookmarkStart w:id=\"1\" w:name=\"target\"/>" +
      Text("a") + WordRun("<w:tab/>") + WordRun("<w:rPr><w:vanish/></w:rPr><w:t>secret</w:t>") +
      "<w:del><w:r><w:delText>old</w:delText></w:r></w:del><w:ins>" + Text("b") + "</w:ins>" +
      WordRun("<w:rPr><w:color w:val=\"FF0000\"/><w:u w:val=\"single\"/><w:strike/><w:sz w:val=\"28\"/></w:rPr><w:t>c</w:t>") +
      "</w:p>"
      // a vertically merged cell beside two rows
      "<w:tbl><w:tr>" + Cell("<w:vMerge w:val=\"restart\"/>", "tall") + Cell("", "r1") + "</w:tr><w:tr>" +
      Cell("<w:vMerge/>", "") + Cell("", "r2") + "</w:tr><w:tr>" + Cell("<w:gridSpan w:val=\"2\"/>", "wide") +
      "</w:tr></w:tbl>"
      // numbering: a second level starts again after an item of the first
      + item(0, "I one") + item(1, "a under one") + item(0, "II two") + item(1, "a under two");
  const QByteArray docx = ziptest::Zip({{"word/document.xml", kDocumentXml + body + kDocumentEnd},
                                        {"word/numbering.xml", numbering}});
  QTextDocument document;
  QString error;
  ASSERT_TRUE(DocxReader().Read(docx, document, &error)) << error.toStdString();

  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("see")).text(), QStringLiteral("see there now"));
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("there")).anchorHref(), QStringLiteral("#target"));
  EXPECT_FALSE(probe::FormatOf(document, QStringLiteral(" now")).isAnchor());

  const QTextBlock mixed = probe::BlockWith(document, QStringLiteral("a\tb"));
  // What is left of the second paragraph: a, the tab, the inserted b and the formatted c. The
  // hidden "secret" and the deleted "old" must leave no trace.
  EXPECT_EQ(mixed.text(), QStringLiteral("a\tbc"));
  EXPECT_EQ(probe::CheckpointOf(mixed), QStringLiteral("target"));
  EXPECT_EQ(mixed.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // Looks for a fragment that is exactly "c". If there is none, the format stays at its default
  // and the colour check fails.
  QTextCharFormat c;
  for (auto it = mixed.begin(); !it.atEnd(); ++it)
    if (it.fragment().text() == QLatin1String("c")) c = it.fragment().charFormat();
  EXPECT_EQ(c.foreground().color(), QColor(Qt::red));
  EXPECT_TRUE(c.fontUnderline() && c.fontStrikeOut());
  // w:sz counts half-points, so 28 becomes 14 points.
  EXPECT_EQ(c.fontPointSize(), 14.0);

  const auto tables = probe::Tables(document);
  ASSERT_EQ(tables.size(), 1u);
  // The grid is 3 by 2: "tall" covers rows 0 and 1 of column 0, "wide" both columns of row 2.
  // Finding "r2" at (1, 1) shows that the continuing merged cell still takes up column 0 of its
  // row.
  EXPECT_EQ(tables[0]->cellAt(0, 0).rowSpan(), 2);
  EXPECT_EQ(tables[0]->cellAt(2, 0).columnSpan(), 2);
  EXPECT_EQ(probe::CellText(tables[0], 1, 1), QStringLiteral("r2"));

  QTextList* roman = probe::BlockWith(document, QStringLiteral("I one")).textList();
  QTextList* first = probe::BlockWith(document, QStringLiteral("a under one")).textList();
  QTextList* second = probe::BlockWith(document, QStringLiteral("a under two")).textList();
  ASSERT_TRUE(roman && first && second);
  EXPECT_EQ(roman->format().style(), QTextListFormat::ListUpperRoman);
  // Returning to level 0 continues the earlier list, whereas level 1 opens a new list under each
  // parent. Qt numbers items per list, so the second nested item reads "a" again and not "b".
  EXPECT_EQ(probe::BlockWith(document, QStringLiteral("II two")).textList(), roman);
  EXPECT_EQ(first->format().style(), QTextListFormat::ListLowerAlpha);
  EXPECT_NE(first, second);
}

// The package really holds entries named ../x.png and /etc/x.png, so a reader matching names as
// written would find pictures there. An unusable target costs only its picture: Read still
// succeeds and the text stays.
TEST(DocxReaderTest, HostileNamesAndTargetsReachNothingOutsideThePackage) {
  const QByteArray png = Fixture("red-4x3.png");
  const QByteArray docx = ziptest::Zip({
      {"word/document.xml", kDocumentXml + "<w:p><w:r><w:t>text</w:t></w:r>" + Picture("up") + Picture("root") +
                                Picture("web") + Picture("good") + "</w:p>" + kDocumentEnd},
      {"word/_rels/document.xml.rels",
       Relationships("<Relationship Id=\"up\" Target=\"../../x.png\"/>"
                     "<Relationship Id=\"root\" Target=\"/etc/x.png\"/>"
                     "<Relationship Id=\"web\" Target=\"http://127.0.0.1:9/x.png\" TargetMode=\"External\"/>"
                     "<Relationship Id=\"good\" Target=\"media/good.png\"/>")},
      {"../x.png", png},
      {"/etc/x.png", png},
      {"word/media/good.png", png},
  });
  QTextDocument document;
  QString error;
  ASSERT_TRUE(DocxReader().Read(docx, document, &error)) << error.toStdString();
  EXPECT_EQ(probe::Pictures(document).size(), 1u);  // only the picture inside the package
  EXPECT_TRUE(document.toPlainText().startsWith(QLatin1String("text")));
}

TEST(DocxReaderTest, NormalisedEntryNames) {
  // An empty Normalised means the name is refused. In word/../../x the first .. cancels word and
  // the second would climb above the root. Backslashes become slashes, and . and empty segments
  // vanish.
  const struct {
    const char* Name;
    const char* Normalised;
  } cases[] = {
      {"word/document.xml", "word/document.xml"}, {"word\\media\\a.png", "word/media/a.png"},
      {"./word//a.xml", "word/a.xml"},            {"../x", ""},
      {"word/../../x", ""},                       {"/etc/x", ""},
      {"C:/x", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TZipPackage::NormalisedName(QLatin1String(c.Name)), QLatin1String(c.Normalised)) << c.Name;
  // Targets count from the folder of the part that names them, here word. One .. reaches the
  // package root and gives customXml/a.xml; a second one leaves the package and gives an empty
  // string.
  EXPECT_EQ(TZipPackage::ResolvedName("word/document.xml", "media/a.png"), QStringLiteral("word/media/a.png"));
  EXPECT_EQ(TZipPackage::ResolvedName("word/document.xml", "../customXml/a.xml"), QStringLiteral("customXml/a.xml"));
  EXPECT_EQ(TZipPackage::ResolvedName("word/document.xml", "../../a.xml"), QString());
}

// A zip of one entry of AMebibytes MiB of zeros, claiming AClaimedSize bytes
// (the true size when 0).
QByteArray ZerosZip(const QByteArray& AName, int AMebibytes, quint32 AClaimedSize) {
  const QByteArray zlibStream = CompressedZeros(AMebibytes);
  // A zlib stream wraps deflate data in a 2-byte header and a 4-byte checksum. ZIP entries hold
  // the bare data, so 6 bytes go in all.
  const QByteArray rawDeflate = zlibStream.mid(2, zlibStream.size() - 6);
  const QByteArray mebibyte(1 << 20, '\0');
  uLong crc = crc32(0, nullptr, 0);
  // The checksum runs over one shared mebibyte again and again, so 200 MiB needs no buffer of that
  // size. It matches the content even when the claimed size does not.
  for (int i = 0; i < AMebibytes; ++i) crc = crc32(crc, reinterpret_cast<const Bytef*>(mebibyte.constData()), uInt(mebibyte.size()));
  return ziptest::DeflatedEntryZip(AName, rawDeflate, AClaimedSize ? AClaimedSize : quint32(AMebibytes) << 20, quint32(crc));
}

TEST(DocxReaderTest, HostilePackagesAreRefusedWithAMessage) {
  std::vector<std::pair<QString, QByteArray>> tooMany;
  // 40 entries exceed the limit of 32 set below. None is word/document.xml, so the expected
  // message also shows that the count is judged before that part is missed.
  for (int i = 0; i < 40; ++i) tooMany.emplace_back(QStringLiteral("f%1").arg(i), "x");
  QByteArray deepTables = kDocumentXml;
  // The tags stay unclosed. Expecting "nested" and not "damaged" shows that the depth is refused
  // on the way down, before the missing end tags are met.
  for (int i = 0; i < 5000; ++i) deepTables += "<w:tbl><w:tr><w:tc>";

  // Message is a fragment the error must contain. The wide table's short XML asks for 1,000,000
  // columns in 300 rows, which would be 300 million cells.
  const struct {
    const char* Name;
    QByteArray Docx;
    const char* Message;
  } cases[] = {
      {"not a zip", "This is plain text, not a package.", "not a ZIP archive"},
      {"empty", QByteArray(), "not a Word document"},
      {"no document part", ziptest::Zip({{"word/styles.xml", "<w:styles/>"}}), "no word/document.xml"},
      {"bomb with true sizes", ZerosZip("word/document.xml", 200, 0), "larger than"},
      {"bomb claiming a small size", ZerosZip("word/document.xml", 200, 1000), "larger than"},
      {"too many entries", ziptest::Zip(tooMany), "entries"},
      {"damaged XML", ziptest::Zip({{"word/document.xml", kDocumentXml + "<w:p><w:r><w:t>a</w:r>"}}), "damaged"},
      {"tables nested too deep", ziptest::Zip({{"word/document.xml", deepTables}}), "nested"},
      {"a table too wide",
       ziptest::Zip({{"word/document.xml",
                      kDocumentXml + QByteArray("<w:tbl>").append(QByteArray("<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"1000000\"/>"
                                                                             "</w:tcPr><w:p/></w:tc></w:tr>").repeated(300)) +
                          "</w:tbl>" + kDocumentEnd}}),
       "table"},
  };
  TDocxReadOptions options;
  options.Zip.MaxEntries = 32;
  for (const auto& c : cases) {
    QTextDocument document;
    // Starts from a filled document, since an empty one couldn't show that a failed Read clears
    // it.
    document.setPlainText(QStringLiteral("left over"));
    QString error;
    EXPECT_FALSE(DocxReader(options).Read(c.Docx, document, &error)) << c.Name;
    EXPECT_TRUE(error.contains(QLatin1String(c.Message))) << c.Name << ": " << error.toStdString();
    EXPECT_TRUE(document.isEmpty()) << c.Name;
  }
}

// Every damaged variant of the fixtures either reads or fails with a
// message and an empty page; run under the address sanitizer this also
// checks that no damage makes the reader touch memory it does not own.
TEST(DocxReaderTest, DamagedDocumentsReadOrFailCleanly) {
  // The fixed seed repeats the same damage on each run, so a variant's name identifies its bytes.
  // Adding or reordering random calls changes the variants after them.
  QRandomGenerator random(20261215);
  std::vector<std::pair<std::string, QByteArray>> variants;
  for (const char* name : {"docx-text.docx", "docx-lists.docx", "docx-table-picture.docx"}) {
    const QByteArray docx = Fixture(name);
    TZipPackage package;
    ASSERT_TRUE(package.Open(docx, nullptr));
    std::vector<std::pair<QString, QByteArray>> entries;
    for (const char* entry : {"word/document.xml", "word/styles.xml", "word/numbering.xml",
                              "word/_rels/document.xml.rels"})
      if (auto bytes = package.Read(QLatin1String(entry), nullptr)) entries.emplace_back(QLatin1String(entry), *bytes);
    // Each round adds two variants, one with damaged XML in a sound package and one with a damaged
    // package: 3 fixtures by 40 rounds by 2 make 240.
    for (int i = 0; i < 40; ++i) {
      // damage one part's XML: cut it short, or change bytes to XML's own characters
      auto damaged = entries;
      QByteArray& xml = damaged[size_t(random.bounded(int(damaged.size())))].second;
      if (i % 2) {
        xml.truncate(random.bounded(int(xml.size())));
      } else {
        // The literal holds eight characters, since the escape \0 ends at the x: six marks, a zero
        // byte and x. Indexes 0 to 7 therefore never reach the terminator.
        for (int k = 0; k < 8; ++k) xml[random.bounded(int(xml.size()))] = "<>\"/=&\0x"[random.bounded(8)];
      }
      variants.emplace_back(std::string(name) + " xml " + std::to_string(i), ziptest::Zip(damaged));
      QByteArray bytes = docx;  // damage the package itself
      for (int k = 0; k < 4; ++k) bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
      variants.emplace_back(std::string(name) + " zip " + std::to_string(i), bytes);
    }
  }
  for (const auto& [name, docx] : variants) {
    QTextDocument document;
    QString error;
    // Damage can hit bytes that don't matter or write back the same value, so a successful read
    // passes too. Only a refusal has more to check.
    if (DocxReader().Read(docx, document, &error)) continue;
    EXPECT_FALSE(error.isEmpty()) << name;
    EXPECT_TRUE(document.isEmpty()) << name;
  }
}

TEST(DocxReaderTest, PackageStopsReadingAnEntryThatInflatesPastItsLimit) {
  TZipLimits limits;
  // 4 MiB lies above the claimed 1000 bytes and below the real 64 MiB. The declared size looks
  // acceptable and Open succeeds, so the excess has to be noticed while Read inflates the data.
  limits.MaxEntryBytes = 4 << 20;
  TZipPackage package(limits);
  ASSERT_TRUE(package.Open(ZerosZip("big", 64, 1000), nullptr));
  QString error;
  EXPECT_FALSE(package.Read(QStringLiteral("big"), &error));
  EXPECT_TRUE(error.contains(QLatin1String("larger than"))) << error.toStdString();

  TZipPackage honest(limits);
  ASSERT_TRUE(honest.Open(ZerosZip("small", 2, 0), nullptr));
  const auto bytes = honest.Read(QStringLiteral("SMALL"), &error);  // names compare without case
  ASSERT_TRUE(bytes) << error.toStdString();
  EXPECT_EQ(bytes->size(), 2 << 20);
}

}  // namespace
