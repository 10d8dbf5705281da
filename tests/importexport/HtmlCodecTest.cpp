/*
 * Tests the way from a QTextDocument to HTML and back. The page from BuildRichPage is written to a
 * file and read again, or written to memory and searched or parsed by html5lib; other tests hand
 * HTML literals straight to HtmlReader. Link targets pass through a resolver on writing, so a page
 * read back holds the resolver's answer and not the stored target. Picture tests lay out real
 * files in a temporary folder, because acceptance depends on where a file lies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "editor/PageSamples.h"
#include "importexport/HtmlReader.h"
#include "importexport/HtmlWriter.h"
#include "importexport/PageFileExport.h"
#include "importexport/PageFileImport.h"
#include "importexport/DocumentProbe.h"

namespace {

using namespace qlx;

// ResolveForTest gives the same answer for any link of this scheme, so the tests show that the
// writer asks the resolver, not how an item is looked up.
const QString kItemLink = QStringLiteral("qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}#mark");

// Item links become the exported item's file, other targets stay.
QString ResolveForTest(const QString& ATarget) {
  return ATarget.startsWith(QLatin1String("qlx://")) ? QStringLiteral("Other item.htm#mark") : ATarget;
}

// A page with one of each thing the HTML writer writes.
void BuildRichPage(QTextDocument& ADocument) {
  QTextCursor cursor(&ADocument);
  QTextBlockFormat heading;
  heading.setHeadingLevel(1);
  heading.setProperty(kCheckpointProperty, QStringLiteral("top"));
  // A new document already has one empty block, which becomes the heading. Inserting a block here
  // would leave an empty paragraph on top.
  cursor.setBlockFormat(heading);
  cursor.insertText(QStringLiteral("Title & <more>"));

  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setProperty(kCheckpointProperty, QStringLiteral("intro"));
  cursor.insertBlock(centred);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("plain "));
  cursor.insertText(QStringLiteral("strong"), bold);
  QTextCharFormat italicRed;
  italicRed.setFontItalic(true);
  italicRed.setForeground(QColor(0xCC, 0, 0));
  cursor.insertText(QStringLiteral(" red\tslanted"), italicRed);

  cursor.insertBlock(QTextBlockFormat());  // an empty paragraph
  cursor.insertBlock(QTextBlockFormat());
  // The explicit default format stops the red italics of the last run from carrying on. The double
  // blank is deliberate, since HTML folds white space unless the writer protects it.
  cursor.insertText(QStringLiteral("two  spaces"), QTextCharFormat());
  cursor.insertBlock(QTextBlockFormat());
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://example.org/a?b=c&d=e"));
  cursor.insertText(QStringLiteral("web link"), link);
  cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
  link.setAnchorHref(kItemLink);
  cursor.insertText(QStringLiteral("item link"), link);
  cursor.insertText(QStringLiteral(" line") + QChar(QChar::LineSeparator) + QStringLiteral("break"), QTextCharFormat());

  cursor.insertBlock(QTextBlockFormat());
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  // createList takes the current block into the new list, and a plain insertBlock then stays in
  // that list. So "inner two" further down needs no call of its own.
  QTextList* outer = cursor.createList(bullets);
  cursor.insertText(QStringLiteral("outer one"));
  cursor.insertBlock();
  QTextListFormat numbers;
  numbers.setStyle(QTextListFormat::ListDecimal);
  // Qt shows nesting through the indent. A list format starts at 1, so 2 puts this list under
  // outer.
  numbers.setIndent(2);
  cursor.createList(numbers);
  cursor.insertText(QStringLiteral("inner one"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("inner two"));
  cursor.insertBlock();
  // The new block starts out in the inner list, and add moves it to outer. Outer's two items then
  // stand on either side of the inner ones, an arrangement the round trip must keep.
  outer->add(cursor.block());
  cursor.insertText(QStringLiteral("outer two"));

  cursor.insertBlock(QTextBlockFormat());
  if (QTextList* list = cursor.currentList()) list->remove(cursor.block());
  QTextTable* table = cursor.insertTable(2, 3);
  table->mergeCells(0, 0, 1, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("wide cell"));
  table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("c"));
  table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("\u65E5\u672C"));
  // Steps from the last cell to the block behind the table. Without this the picture text would
  // land in cell (1, 2).
  cursor = table->lastCursorPosition();
  cursor.movePosition(QTextCursor::NextBlock);

  ADocument.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic")),
                        pagesamples::PngBytes(5, 4, 0x00FF00));
  cursor.insertText(QStringLiteral("picture: "));
  QTextImageFormat image;
  image.setName(QStringLiteral("pic"));
  image.setWidth(10);
  cursor.insertImage(image);
  cursor.insertImage(image);  // the same picture again: one file
}

// Parses each document with html5lib's strict parser in one run of
// python3; returns one line per document with a parse error, naming it.
QString Html5ParseErrors(const std::vector<std::pair<QString, QByteArray>>& ADocuments) {
  // The files vanish with this object on return, when python has finished. Failing to write a file
  // or to run python returns text too, so a caller expecting an empty string fails instead of
  // passing unchecked.
  QTemporaryDir folder;
  // After -c the script's own arguments begin at sys.argv[1], one path per document. The strict
  // parser raises at its first error, so a document gives one line however many errors it has.
  QStringList arguments{QStringLiteral("-c"),
                        QStringLiteral("import sys, html5lib\n"
                                       "for path in sys.argv[1:]:\n"
                                       "  try:\n"
                                       "    html5lib.HTMLParser(strict=True).parse(open(path, 'rb').read())\n"
                                       "  except Exception as e:\n"
                                       "    print(path.rsplit('/', 1)[-1], type(e).__name__, e)\n")};
  for (size_t i = 0; i < ADocuments.size(); ++i) {
    // The index keeps equal names apart and opens the printed line, so a first document called
    // broken is reported as "0 broken". The name becomes part of a path and can't contain a slash.
    const QString path = folder.filePath(QStringLiteral("%1 %2").arg(i).arg(ADocuments[i].first));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ADocuments[i].second) != ADocuments[i].second.size())
      return QStringLiteral("cannot write ") + path;
    arguments << path;
  }
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), arguments);  // the system's, where python3-html5lib lives
  if (!python.waitForFinished(120000) || python.exitCode() != 0)
    return QStringLiteral("python3 with html5lib did not run: ") + QString::fromUtf8(python.readAllStandardError());
  return QString::fromUtf8(python.readAllStandardOutput());
}

TEST(HtmlCodecTest, WrittenPageReadsBackWithItsContent) {
  QTemporaryDir folder;
  QTextDocument page;
  BuildRichPage(page);
  const QString path = folder.filePath(QStringLiteral("My page.htm"));
  QString error;
  ASSERT_TRUE(WritePageFile(page, path, TPageFileFormat::Html, QStringLiteral("My page"), ResolveForTest, &error))
      << error.toStdString();

  // One picture file beside the page, named by the page.
  QFile picture(folder.filePath(QStringLiteral("My page_files/image1.png")));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.readAll(), pagesamples::PngBytes(5, 4, 0x00FF00));
  EXPECT_EQ(QDir(folder.filePath(QStringLiteral("My page_files"))).entryList(QDir::Files).size(), 1);

  QTextDocument read;
  ASSERT_TRUE(ReadPageFile(path, read, &error)) << error.toStdString();
  EXPECT_EQ(read.metaInformation(QTextDocument::DocumentTitle), QStringLiteral("My page"));

  const QTextBlock title = probe::BlockWith(read, QStringLiteral("Title & <more>"));
  ASSERT_TRUE(title.isValid());
  EXPECT_EQ(title.blockFormat().headingLevel(), 1);
  EXPECT_EQ(probe::CheckpointOf(title), QStringLiteral("top"));
  const QTextBlock intro = probe::BlockWith(read, QStringLiteral("plain strong"));
  EXPECT_EQ(probe::CheckpointOf(intro), QStringLiteral("intro"));
  EXPECT_EQ(intro.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  // Three runs of different formats must join with their blanks intact, and the tab must return as
  // a tab, although HTML treats it as ordinary white space.
  EXPECT_EQ(intro.text(), QStringLiteral("plain strong red\tslanted"));
  // Had the empty paragraph been dropped, the text with two blanks would already stand here.
  EXPECT_EQ(intro.next().text(), QString());
  EXPECT_EQ(intro.next().next().text(), QStringLiteral("two  spaces"));
  EXPECT_EQ(probe::FormatOf(read, QStringLiteral("strong")).fontWeight(), QFont::Bold);
  EXPECT_FALSE(probe::FormatOf(read, QStringLiteral("plain")).fontWeight() == QFont::Bold);
  const QTextCharFormat slanted = probe::FormatOf(read, QStringLiteral("slanted"));
  EXPECT_TRUE(slanted.fontItalic());
  EXPECT_EQ(slanted.foreground().color(), QColor(0xCC, 0, 0));

  EXPECT_EQ(probe::FormatOf(read, QStringLiteral("web link")).anchorHref(), QStringLiteral("https://example.org/a?b=c&d=e"));
  EXPECT_EQ(probe::FormatOf(read, QStringLiteral("item link")).anchorHref(), QStringLiteral("Other item.htm#mark"));
  EXPECT_TRUE(probe::BlockWith(read, QStringLiteral("line")).text().contains(
      QStringLiteral("line") + QChar(QChar::LineSeparator) + QStringLiteral("break")));

  QTextList* outer = probe::BlockWith(read, QStringLiteral("outer one")).textList();
  QTextList* inner = probe::BlockWith(read, QStringLiteral("inner one")).textList();
  ASSERT_TRUE(outer && inner);
  EXPECT_NE(outer, inner);
  // Equal pointers show that "outer two" rejoins the list of "outer one" after the nested items
  // and doesn't start a lookalike.
  EXPECT_EQ(probe::BlockWith(read, QStringLiteral("outer two")).textList(), outer);
  EXPECT_EQ(probe::BlockWith(read, QStringLiteral("inner two")).textList(), inner);
  EXPECT_EQ(outer->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(inner->format().style(), QTextListFormat::ListDecimal);
  EXPECT_GT(inner->format().indent(), outer->format().indent());

  const auto tables = probe::Tables(read);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->columns(), 3);
  EXPECT_EQ(tables[0]->rows(), 2);
  EXPECT_EQ(tables[0]->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(probe::CellText(tables[0], 0, 0), QStringLiteral("wide cell"));
  EXPECT_EQ(probe::CellText(tables[0], 1, 1), QStringLiteral("\u65E5\u672C"));

  const std::vector<QByteArray> pictures = probe::Pictures(read);
  // Both uses of the single picture file come back as pictures of their own.
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0], pagesamples::PngBytes(5, 4, 0x00FF00));
}

TEST(HtmlCodecTest, DroppedLinkKeepsItsText) {
  QTextDocument page;
  BuildRichPage(page);
  // An empty answer from the resolver removes the link but keeps its text. Only qlx: targets get
  // one here; the web link returns unchanged and must still be written, with its & escaped.
  const THtmlPage html = HtmlWriter::Write(page, {}, QStringLiteral("p_files"), [](const QString& ATarget) {
    return ATarget.startsWith(QLatin1String("qlx:")) ? QString() : ATarget;
  });
  EXPECT_TRUE(html.Html.contains("item link"));
  EXPECT_FALSE(html.Html.contains("qlx:"));
  EXPECT_TRUE(html.Html.contains("<a href=\"https://example.org/a?b=c&amp;d=e\">"));
}

TEST(HtmlCodecTest, OutputParsesWithoutErrorsInHtml5lib) {
  std::vector<std::pair<QString, QByteArray>> outputs;
  QTextDocument rich;
  BuildRichPage(rich);
  outputs.emplace_back(QStringLiteral("rich page"), HtmlWriter::Write(rich, QStringLiteral("a <title>"), QStringLiteral("x y_files"), KeepLinkTarget).Html);
  QTextDocument controls;
  // HTML counts such control characters as parse errors, even as numeric references, so the writer
  // can neither pass them on nor merely escape them.
  controls.setPlainText(QStringLiteral("bell\u0007 escape\u001B c1\u0085 nul-free"));
  outputs.emplace_back(QStringLiteral("control characters"), HtmlWriter::Write(controls, {}, QStringLiteral("f"), KeepLinkTarget).Html);
  for (const pagesamples::Sample& sample : pagesamples::RichSamples()) {
    QTextDocument document;
    sample.build(document);
    outputs.emplace_back(QString::fromLatin1(sample.name), HtmlWriter::Write(document, QString::fromLatin1(sample.name), QStringLiteral("f"), KeepLinkTarget).Html);
  }
  EXPECT_EQ(Html5ParseErrors(outputs), QString());
  // The checker itself finds a broken document.
  EXPECT_TRUE(Html5ParseErrors({{QStringLiteral("broken"), "<!DOCTYPE html><html><body><p>a</x></body></html>"}})
                  .startsWith(QLatin1String("0 broken")));
}

QByteArray FileBytes(const QString& APath) {
  QFile file(APath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first, so the first picture written below also brings the base
// folder into being.
void WriteBytes(const QString& APath, const QByteArray& ABytes) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(ABytes);
}

TEST(HtmlCodecTest, PicturesAreReadOnlyFromInsideTheBaseFolder) {
  QTemporaryDir root;
  // base lies one level below root, so ../outside.png names a picture that exists. Leaving it out
  // is then a matter of its place, not of a missing file.
  const QString base = root.filePath(QStringLiteral("page"));
  WriteBytes(base + QStringLiteral("/pics/inside.png"), pagesamples::PngBytes(2, 2, 0x112233));
  WriteBytes(root.filePath(QStringLiteral("outside.png")), pagesamples::PngBytes(3, 3, 0x445566));
  // Lies inside the base folder under a picture's name but holds text, so the right place alone
  // doesn't get it accepted.
  WriteBytes(base + QStringLiteral("/not-a-picture.png"), "just text");
  QFile::link(root.filePath(QStringLiteral("outside.png")), base + QStringLiteral("/link.png"));
  const QByteArray dataUrl = "data:image/png;base64," + pagesamples::PngBytes(1, 1, 0x778899).toBase64();

  // The second case shows that .. is allowed as long as the path still ends inside base. The data
  // URL carries its bytes itself and needs no file.
  const struct {
    QByteArray Source;
    QByteArray Expected;  // empty: the picture is left out
  } cases[] = {
      {"pics/inside.png", pagesamples::PngBytes(2, 2, 0x112233)},
      {"pics/../pics/inside.png", pagesamples::PngBytes(2, 2, 0x112233)},
      {"../outside.png", {}},
      {(root.filePath(QStringLiteral("outside.png"))).toUtf8(), {}},
      {"file://" + root.filePath(QStringLiteral("outside.png")).toUtf8(), {}},
      {"link.png", {}},  // a link inside that leads outside
      {"missing.png", {}},
      {"not-a-picture.png", {}},
      {"http://127.0.0.1:9/x.png", {}},
      {dataUrl, pagesamples::PngBytes(1, 1, 0x778899)},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    ASSERT_TRUE(HtmlReader().Read("<p>a<img src=\"" + c.Source + "\">b</p>", base, document, nullptr));
    const std::vector<QByteArray> pictures = probe::Pictures(document);
    if (c.Expected.isEmpty()) {
      EXPECT_TRUE(pictures.empty()) << c.Source.toStdString();
    } else {
      ASSERT_EQ(pictures.size(), 1u) << c.Source.toStdString();
      EXPECT_EQ(pictures[0], c.Expected) << c.Source.toStdString();
    }
    // U+FFFC is the character Qt keeps in the text for an inline object. When the picture is left
    // out it must be missing too, with a and b side by side.
    EXPECT_EQ(document.toPlainText(), pictures.empty() ? QStringLiteral("ab") : QStringLiteral("a\uFFFCb"));
  }
}

TEST(HtmlCodecTest, CharsetFromMarkThenMetaThenContent) {
  // UTF-8 stores é as C3 A9 and € as E2 82 AC, while windows-1252 uses E9 and 80. Each of those
  // five UTF-8 bytes is also a character in 1252, which gives misread.
  const QString cafe = QStringLiteral("caf\u00E9 \u20AC");
  const QString misread = QStringLiteral("caf\u00C3\u00A9 \u00E2\u201A\u00AC");  // UTF-8 bytes read as 1252
  // A byte order mark wins over a declared charset, and a declaration wins over the content, even
  // where the bytes are valid UTF-8. Undeclared text is read as UTF-8 if it is valid; E9 before a
  // blank is not, so 1252 applies. ISO-8859-1 is also taken as 1252, or byte 82 would become a
  // control character instead of U+201A.
  const struct {
    const char* Name;
    QByteArray Html;
    QString Expected;
  } cases[] = {
      {"meta windows-1252", "<html><head><meta charset=\"windows-1252\"></head><body>caf\xE9 \x80</body></html>", cafe},
      {"meta windows-1252 over bytes that are valid UTF-8", "<meta charset=\"windows-1252\"><p>" + cafe.toUtf8(), misread},
      {"http-equiv latin-1 read as 1252",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"><p>" + cafe.toUtf8(), misread},
      {"meta utf-8", "<meta charset='utf-8'><p>" + cafe.toUtf8(), cafe},
      {"no declaration, utf-8", "<p>" + cafe.toUtf8(), cafe},
      {"no declaration, not utf-8", "<p>caf\xE9 \x80", cafe},
      {"utf-8 mark beats a wrong meta", "\xEF\xBB\xBF<meta charset=\"windows-1252\"><p>" + cafe.toUtf8(), cafe},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    ASSERT_TRUE(HtmlReader().Read(c.Html, {}, document, nullptr));
    EXPECT_EQ(document.toPlainText().trimmed(), c.Expected) << c.Name;
  }
}

TEST(HtmlCodecTest, NamedAnchorsBecomeCheckpointsAndLinksStay) {
  QTextDocument document;
  // Checkpoint names come from name or id on an a element and from id on a paragraph. The third
  // paragraph offers "third" and then "later"; CheckpointOf gives one name for a block, and the
  // first must win.
  ASSERT_TRUE(HtmlReader().Read("<p><a name=\"first\"></a>one</p><p id=\"second\">two</p>"
                                "<p>three <a id=\"third\">x</a><a name=\"later\">y</a></p>"
                                "<p><a href=\"#first\">back</a></p>",
                                {}, document, nullptr));
  EXPECT_EQ(probe::CheckpointOf(probe::BlockWith(document, QStringLiteral("one"))), QStringLiteral("first"));
  EXPECT_EQ(probe::CheckpointOf(probe::BlockWith(document, QStringLiteral("two"))), QStringLiteral("second"));
  EXPECT_EQ(probe::CheckpointOf(probe::BlockWith(document, QStringLiteral("three"))), QStringLiteral("third"));
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("back")).anchorHref(), QStringLiteral("#first"));
  // The name has to move to the block and not stay on the characters as well.
  EXPECT_TRUE(probe::FormatOf(document, QStringLiteral("one")).anchorNames().isEmpty());
}

}  // namespace
