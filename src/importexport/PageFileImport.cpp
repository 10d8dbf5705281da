/*
 * Loads one file into a page document, with the reader chosen by the file's extension. Each branch
 * takes the whole file into memory through ReadWhole, which enforces a size limit, and then hands
 * the bytes to the reader. ReadWhole puts its own message in AError, while the HTML, RTF and Word
 * readers give a reason that ReadPageFile wraps with the path.
 */
#include "importexport/PageFileImport.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <optional>

#include "editor/PageImages.h"
#include "importexport/DocxReader.h"
#include "importexport/HtmlReader.h"
#include "importexport/MarkdownCodec.h"
#include "importexport/RtfReader.h"
#include "importexport/TextDecoding.h"

namespace qlx {

namespace {

// Returns false in every case, so a caller can report and leave in one expression, as in
// "Read(...) || Fail(...)". AError may be null.
bool Fail(QString* AError, const QString& AMessage) {
  if (AError) *AError = AMessage;
  return false;
}

// The size is checked before reading, so an oversized file is refused without loading it. A file
// of exactly AMaxBytes passes. The shift by 20 turns bytes into the MB of the message: 67108864 >>
// 20 is 64.
std::optional<QByteArray> ReadWhole(const QString& APath, qint64 AMaxBytes, QString* AError) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) {
    Fail(AError, QStringLiteral("Cannot open \"%1\": %2").arg(APath, file.errorString()));
    return std::nullopt;
  }
  if (file.size() > AMaxBytes) {
    Fail(AError, QStringLiteral("\"%1\" is larger than %2 MB.").arg(APath).arg(AMaxBytes >> 20));
    return std::nullopt;
  }
  // One byte more than allowed is asked for: getting it proves the file is too long, without
  // reading the rest.
  QByteArray bytes = file.read(AMaxBytes + 1);
  if (bytes.size() > AMaxBytes) {  // grew while being read
    Fail(AError, QStringLiteral("\"%1\" is larger than %2 MB.").arg(APath).arg(AMaxBytes >> 20));
    return std::nullopt;
  }
  return bytes;
}

// What a file that must not be read as text is, by its first bytes; empty
// for text. A NUL byte marks binary data unless the file is UTF-16 text with
// a byte-order mark.
QString BinaryKind(QByteArrayView ABytes) {
  struct TMagic {
    QByteArrayView Bytes;
    const char* Kind;
  };
  // Lengths are given where a signature has bytes outside plain text. "\x7F" and "ELF" are
  // separate literals because E is a hex digit and would otherwise be taken into the escape.
  static const TMagic magics[] = {
      {QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "an older Office document (OLE compound file, such as .doc)"},
      {QByteArrayView("%PDF-"), "a PDF document"},
      {QByteArrayView("PK\x03\x04", 4), "a ZIP archive"},
      {QByteArrayView("\x7F" "ELF", 4), "a program (ELF executable)"},
      {QByteArrayView("\x1F\x8B", 2), "a gzip archive"},
  };
  for (const TMagic& magic : magics)
    if (ABytes.startsWith(magic.Bytes)) return QString::fromLatin1(magic.Kind);
  // UTF-16 stores an ASCII letter with a zero byte ("A" is 41 00 in little-endian order), so the
  // NUL test would refuse such text.
  const bool utf16 = ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF");
  // Only the first 8192 bytes are searched. qMin is needed because first() must not be asked for
  // more bytes than the view has.
  if (!utf16 && ABytes.first(qMin<qsizetype>(ABytes.size(), 8192)).contains('\0')) return QStringLiteral("binary data");
  return {};
}

bool ReadPicture(const QString& APath, QTextDocument& ADocument, QString* AError) {
  const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportBinaryBytes, AError);
  if (!bytes) return false;
  // Tested before the document is touched, so a refused file leaves the old page in place.
  if (ImageResourceBytes(*bytes).isEmpty()) return Fail(AError, QStringLiteral("\"%1\" is not a picture that can be read.").arg(APath));
  const QString name = QFileInfo(APath).fileName();
  ADocument.clear();
  // Added after clear(), which also drops the document's resources. The image format below finds
  // the bytes by this same name, so the two must stay equal.
  ADocument.addResource(QTextDocument::ImageResource, QUrl(name), *bytes);
  QTextImageFormat image;
  image.setName(name);
  QTextCursor(&ADocument).insertImage(image);
  return true;
}

bool ReadText(const QString& APath, QTextDocument& ADocument, QString* AError) {
  const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportTextBytes, AError);
  if (!bytes) return false;
  const QString kind = BinaryKind(*bytes);
  if (!kind.isEmpty()) return Fail(AError, QStringLiteral("\"%1\" is %2, not text.").arg(APath, kind));
  ADocument.setPlainText(DecodeText(*bytes));
  return true;
}

// The answer depends on the image plugins Qt finds at run time. AExtension must already be in
// lower case, as Qt's format names are.
bool IsPictureExtension(const QString& AExtension) {
  return !AExtension.isEmpty() && QImageReader::supportedImageFormats().contains(AExtension.toLatin1());
}

}  // namespace

bool ReadPageFile(const QString& APath, QTextDocument& ADocument, QString* AError) {
  const QFileInfo info(APath);
  const QString extension = info.suffix().toLower();
  // Handed to the HTML and Markdown readers, whose input can name other files by relative path.
  const QString folder = info.absolutePath();
  QString why;
  if (extension == QLatin1String("htm") || extension == QLatin1String("html")) {
    const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportTextBytes, AError);
    if (!bytes) return false;
    return HtmlReader().Read(*bytes, folder, ADocument, &why) || Fail(AError, QStringLiteral("\"%1\": %2").arg(APath, why));
  }
  if (extension == QLatin1String("md") || extension == QLatin1String("markdown")) {
    const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportTextBytes, AError);
    if (!bytes) return false;
    ReadMarkdown(*bytes, folder, ADocument);
    return true;
  }
  if (extension == QLatin1String("rtf")) {
    const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportTextBytes, AError);
    if (!bytes) return false;
    return RtfReader().Read(*bytes, ADocument, &why) || Fail(AError, QStringLiteral("\"%1\": %2").arg(APath, why));
  }
  if (extension == QLatin1String("docx")) {
    const std::optional<QByteArray> bytes = ReadWhole(APath, kMaxImportBinaryBytes, AError);
    if (!bytes) return false;
    return DocxReader().Read(*bytes, ADocument, &why) || Fail(AError, QStringLiteral("\"%1\": %2").arg(APath, why));
  }
  if (IsPictureExtension(extension)) return ReadPicture(APath, ADocument, AError);
  // Unknown and missing extensions end here too. A .docx renamed to .bak is refused by its first
  // bytes as a ZIP archive.
  return ReadText(APath, ADocument, AError);
}

// Only the last extension is cut off: "plan.v2.md" gives "plan.v2".
QString ImportTitleOf(const QString& APath) { return QFileInfo(APath).completeBaseName(); }

}  // namespace qlx
