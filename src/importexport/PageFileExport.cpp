/*
 * Turns a page document into one file of the chosen format. A converter builds the complete bytes
 * in memory and WriteFile then puts them on disk. For HTML and Markdown the pictures go out first,
 * and the page follows only when all of them were written, so a failed picture leaves an existing
 * page file as it was.
 */
#include "importexport/PageFileExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

#include "importexport/HtmlWriter.h"
#include "importexport/MarkdownCodec.h"
#include "importexport/RtfWriter.h"

namespace qlx {

namespace {

// QSaveFile writes to a temporary file that takes the place of APath in commit(). A short write
// counts as a failure, and returning without commit() discards the temporary file.
bool WriteFile(const QString& APath, const QByteArray& ABytes, QString* AError) {
  QSaveFile file(APath);
  if (file.open(QIODevice::WriteOnly) && file.write(ABytes) == ABytes.size() && file.commit()) return true;
  if (AError) *AError = QStringLiteral("Cannot write \"%1\": %2").arg(APath, file.errorString());
  return false;
}

// toPlainText() leaves U+FFFC where a picture stands, which would show as a stray sign in a text
// file.
QByteArray PlainText(const QTextDocument& ADocument) {
  return ADocument.toPlainText().remove(QChar::ObjectReplacementCharacter).toUtf8();
}

}  // namespace

bool WritePageFile(const QTextDocument& ADocument, const QString& APath, TPageFileFormat AFormat, const QString& ATitle,
                   const TLinkResolver& AResolver, QString* AError) {
  if (!QFileInfo(APath).absoluteDir().exists()) {  // nor is it made: the pictures' folder would make it
    if (AError) *AError = QStringLiteral("Cannot write \"%1\": its folder does not exist.").arg(APath);
    return false;
  }
  switch (AFormat) {
    case TPageFileFormat::Text:
      return WriteFile(APath, PlainText(ADocument), AError);
    case TPageFileFormat::Html: {
      const THtmlPage page = HtmlWriter::Write(ADocument, ATitle, PictureFolderName(APath), AResolver);
      return WritePictureFiles(APath, page.Pictures, AError) && WriteFile(APath, page.Html, AError);
    }
    case TPageFileFormat::Markdown: {
      const TMarkdownPage page = WriteMarkdown(ADocument, AResolver, PictureFolderName(APath));
      return WritePictureFiles(APath, page.Pictures, AError) && WriteFile(APath, page.Markdown, AError);
    }
    case TPageFileFormat::Rtf:
      return WriteFile(APath, RtfWriter::Write(ADocument, AResolver), AError);
  }
  return false;
}

}  // namespace qlx
