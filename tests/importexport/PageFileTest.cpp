/*
 * Covers loading a file from disk as a page and writing a page to disk in several formats. The
 * import tests write small files into a temporary folder, call ReadPageFile() and compare either
 * the plain text or the error message. The export test builds one page with a link and a picture,
 * writes it as text, Markdown and RTF, and loads the latter two again to see what survived the
 * round trip. A refused write is covered as well.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/PageSamples.h"
#include "importexport/DocumentProbe.h"
#include "importexport/PageFileExport.h"
#include "importexport/PageFileImport.h"

namespace {

using namespace qlx;

// Puts the mark FF FE before the raw code units, two bytes each. The units are copied in the byte
// order of the machine, so the result matches the mark on a little-endian host.
QByteArray Utf16Le(const QString& AText) {
  return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(AText.utf16()), AText.size() * 2);
}

// The path comes back even if the file could not be opened; the read that follows in the test then
// reports it.
QString WriteFile(const QTemporaryDir& AFolder, const QString& AName, const QByteArray& ABytes) {
  const QString path = AFolder.filePath(AName);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(ABytes);
  return path;
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with content that is not empty.
QByteArray ReadFile(const QString& APath) {
  QFile file(APath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PageFileTest, ImportChoosesTheReaderByExtensionAndRefusesBinaries) {
  QTemporaryDir folder;
  const QString cafe = QStringLiteral("caf\u00E9 \u20AC");
  const QByteArray png = pagesamples::PngBytes(3, 2, 0xFF0000);
  const struct {
    const char* Name;
    QByteArray Bytes;
    bool Loads;
    QString TextOrMessage;  // the page's plain text, or a part of the message
  } cases[] = {
      {"utf8-mark.txt", "\xEF\xBB\xBF" + cafe.toUtf8(), true, cafe},
      {"utf16.txt", Utf16Le(cafe + QStringLiteral("\nline two")), true, cafe + QStringLiteral("\nline two")},
      {"ansi.TXT", "caf\xE9 \x80", true, cafe},
      {"empty.txt", QByteArray(), true, QString()},
      {"unknown.log", "plain words", true, QStringLiteral("plain words")},
      {"page.md", "# Head\n\nsome **bold** text\n", true, QStringLiteral("Head\nsome bold text")},
      {"page.HTML", "<html><body><h1>Head</h1><p>some <b>bold</b> text</p></body></html>", true,
       QStringLiteral("Head\nsome bold text")},
      {"picture.png", png, true, QString(QChar::ObjectReplacementCharacter)},
      {"page.Rtf", "{\\rtf1\\ansi some {\\b bold} caf\\'e9\\par}", true, QStringLiteral("some bold caf\u00E9")},
      {"deep.rtf", "{\\rtf1 " + QByteArray(20000, '{') + "x", false, QStringLiteral("deep.rtf")},
      {"broken.png", "not a picture at all", false, QStringLiteral("not a picture")},
      {"old.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'), false,
       QStringLiteral("OLE compound file")},
      {"old-renamed.txt", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray("text"), false,
       QStringLiteral("OLE compound file")},
      {"data.bin", QByteArray("abc\0def", 7), false, QStringLiteral("binary data")},
      {"report.txt", QByteArray("%PDF-1.4\n"), false, QStringLiteral("PDF")},
      {"no-docx.docx", "plain text", false, QStringLiteral("not a Word document")},
  };
  for (const auto& c : cases) {
    const QString path = WriteFile(folder, QLatin1String(c.Name), c.Bytes);
    // A new document for each file, so no text from the case before can satisfy a check.
    QTextDocument document;
    QString error;
    const bool loaded = ReadPageFile(path, document, &error);
    EXPECT_EQ(loaded, c.Loads) << c.Name << ": " << error.toStdString();
    if (c.Loads) {
      EXPECT_EQ(document.toPlainText(), c.TextOrMessage) << c.Name;
    } else {
      EXPECT_TRUE(error.contains(c.TextOrMessage)) << c.Name << ": " << error.toStdString();
      // Each refusal has to name the full path besides its reason.
      EXPECT_TRUE(error.contains(path)) << c.Name << ": " << error.toStdString();
    }
  }

  // In plain text a picture is just one replacement character and a heading looks like any line.
  // These files are therefore loaded again to look at picture bytes and formats.
  QTextDocument picture;
  // The error pointer may be null when the message is not wanted.
  ASSERT_TRUE(ReadPageFile(folder.filePath(QStringLiteral("picture.png")), picture, nullptr));
  const std::vector<QByteArray> pictures = probe::Pictures(picture);
  ASSERT_EQ(pictures.size(), 1u);
  // Equal bytes mean that the PNG was stored as it came, without being encoded again.
  EXPECT_EQ(pictures[0], png);
  QTextDocument markdown;
  ASSERT_TRUE(ReadPageFile(folder.filePath(QStringLiteral("page.md")), markdown, nullptr));
  EXPECT_EQ(probe::BlockWith(markdown, QStringLiteral("Head")).blockFormat().headingLevel(), 1);
  EXPECT_EQ(probe::FormatOf(markdown, QStringLiteral("bold")).fontWeight(), QFont::Bold);
}

TEST(PageFileTest, ImportRefusesOversizedTextAndMissingFiles) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("huge.txt"));
  QFile huge(path);
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // One byte over the limit is the smallest size that has to be refused.
  ASSERT_TRUE(huge.resize(kMaxImportTextBytes + 1));  // sparse: costs no disk
  huge.close();
  QTextDocument document;
  QString error;
  EXPECT_FALSE(ReadPageFile(path, document, &error));
  EXPECT_TRUE(error.contains(QLatin1String("larger than 64 MB"))) << error.toStdString();
  // The same error string is used again, so the second refusal has to replace the message of the
  // first.
  EXPECT_FALSE(ReadPageFile(folder.filePath(QStringLiteral("missing.txt")), document, &error));
  EXPECT_TRUE(error.contains(QLatin1String("Cannot open"))) << error.toStdString();
}

TEST(PageFileTest, ImportTitleIsTheFileNameWithoutFolderAndExtension) {
  // The part after the last dot is cut and no more, which keeps ".v2". A name without a dot stays
  // whole.
  EXPECT_EQ(ImportTitleOf(QStringLiteral("/home/u/My notes.v2.txt")), QStringLiteral("My notes.v2"));
  EXPECT_EQ(ImportTitleOf(QStringLiteral("relative/Readme")), QStringLiteral("Readme"));
  EXPECT_EQ(ImportTitleOf(QStringLiteral("/x/\u65E5\u672C.docx")), QStringLiteral("\u65E5\u672C"));
}

TEST(PageFileTest, ExportWritesEachFormat) {
  QTemporaryDir folder;
  QTextDocument page;
  QTextCursor cursor(&page);
  cursor.insertText(QStringLiteral("caf\u00E9 "));
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  cursor.insertText(QStringLiteral("other item"), link);
  cursor.insertBlock();
  // The bytes are registered under the name "p", and the image format below refers to them by that
  // same name.
  page.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), pagesamples::PngBytes(2, 2, 0x0000FF));
  QTextImageFormat image;
  image.setName(QStringLiteral("p"));
  cursor.insertImage(image);
  // Ignores its argument: whatever the link's target is, it resolves to this file name, which the
  // exported files then have to contain.
  const TLinkResolver toFile = [](const QString&) { return QStringLiteral("other_item.htm"); };
  QString error;

  const QString text = folder.filePath(QStringLiteral("page.txt"));
  ASSERT_TRUE(WritePageFile(page, text, TPageFileFormat::Text, {}, toFile, &error)) << error.toStdString();
  // The picture stands in a paragraph of its own, so all that remains of it is the line break at
  // the end.
  EXPECT_EQ(ReadFile(text), QStringLiteral("caf\u00E9 other item\n").toUtf8());  // no mark, no picture

  const QString markdown = folder.filePath(QStringLiteral("page.md"));
  ASSERT_TRUE(WritePageFile(page, markdown, TPageFileFormat::Markdown, {}, toFile, &error)) << error.toStdString();
  const QByteArray markdownBytes = ReadFile(markdown);
  EXPECT_TRUE(markdownBytes.contains("[other item](other_item.htm)")) << markdownBytes.toStdString();
  // The picture folder takes its name from the exported file: page.md gives page_files, and the
  // first picture is image1.png. The Markdown refers to it relative to the page.
  EXPECT_TRUE(markdownBytes.contains("page_files/image1.png")) << markdownBytes.toStdString();
  EXPECT_EQ(ReadFile(folder.filePath(QStringLiteral("page_files/image1.png"))), pagesamples::PngBytes(2, 2, 0x0000FF));
  QTextDocument markdownBack;  // the pictures written beside read back
  ASSERT_TRUE(ReadPageFile(markdown, markdownBack, &error)) << error.toStdString();
  EXPECT_EQ(probe::Pictures(markdownBack), std::vector<QByteArray>{pagesamples::PngBytes(2, 2, 0x0000FF)});

  // RTF keeps the resolved link (with its target as tooltip) and the picture.
  const QString rtf = folder.filePath(QStringLiteral("page.rtf"));
  ASSERT_TRUE(WritePageFile(page, rtf, TPageFileFormat::Rtf, {}, toFile, &error)) << error.toStdString();
  // A backslash inside RTF text is written twice, so the field switch \o appears in the file as
  // \\o; the C++ literal doubles that once more.
  EXPECT_TRUE(ReadFile(rtf).contains("HYPERLINK \"other_item.htm\" \\\\o \"other_item.htm\"")) << ReadFile(rtf).toStdString();
  QTextDocument rtfBack;
  ASSERT_TRUE(ReadPageFile(rtf, rtfBack, &error)) << error.toStdString();
  EXPECT_EQ(rtfBack.toPlainText(), page.toPlainText());
  EXPECT_EQ(probe::Pictures(rtfBack), std::vector<QByteArray>{pagesamples::PngBytes(2, 2, 0x0000FF)});

  const QString html = folder.filePath(QStringLiteral("sub/page.htm"));
  // The folder "sub" was never created, and the writer does not create it but reports the failure.
  EXPECT_FALSE(WritePageFile(page, html, TPageFileFormat::Html, {}, toFile, &error));  // no such folder
  EXPECT_TRUE(error.contains(QLatin1String("Cannot write"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(html));
}

}  // namespace
