/*
 * Builds the editor page for one outline node at a time. PageOf loads the node's text or RTF into
 * the shared FDocument; while RTF is read, the reader calls back into HiddenText, which places
 * pictures and bookmarks at the caret. File links are rewritten once the whole document is there,
 * and PageWriter then turns it into bytes. Each call starts by clearing the document, so nodes can
 * be passed in any order.
 */
#include "importexport/ImportPageMaker.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>

#include "common/GuidText.h"
#include "editor/PageCheckpoints.h"
#include "editor/PageWriter.h"
#include "importexport/EImportError.h"
#include "importexport/RtfReader.h"

namespace qlx {

namespace {

constexpr QChar kMarkStart = QChar(0x11);
constexpr QChar kMarkEnd = QChar(0x12);
constexpr QLatin1StringView kFileLinkPrefix("file:///*");

// "file:///*folder|node|caret|length|mark" -> "folder|node"; empty for any
// other target.
QString FileLinkKey(const QString& AHref) {
  if (!AHref.startsWith(kFileLinkPrefix)) return {};
  const QStringList parts = AHref.mid(kFileLinkPrefix.size()).split(u'|');
  if (parts.size() < 2) return {};
  return parts[0] + u'|' + parts[1];
}

}  // namespace

// Both arguments are kept as references, so the file and the link map must outlive the maker.
TImportPageMaker::TImportPageMaker(const TImportFile& AFile, const QHash<QString, QUuid>& ALinks)
    : FFile(AFile), FLinks(ALinks) {}

QByteArray TImportPageMaker::PageOf(const TImportNode& ANode) {
  FDocument.clear();
  if (ANode.PageKind == TImportPageKind::Text) {
    if (ANode.Text.isEmpty()) return {};
    FDocument.setPlainText(ANode.Text);
  } else {
    TRtfReadOptions options;
    options.OnHiddenText = [this](const QString& AHidden, QTextCursor& ACursor) { HiddenText(AHidden, ACursor); };
    QString error;
    if (!RtfReader(options).Read(ANode.Rtf, FDocument, &error))
      throw EImportError(QStringLiteral("The page of \"%1\" cannot be read: %2").arg(ANode.Caption, error));
    // Plain text has no anchors, so only this branch needs the pass, and it must follow Read,
    // which fills the document.
    RewriteFileLinks();
  }
  return PageWriter(FDocument).Write();
}

// Markers are "\x11" + a letter + a value + "\x12": "I" a picture by number,
// "B" a bookmark by number.
void TImportPageMaker::HiddenText(const QString& AHidden, QTextCursor& ACursor) {
  qsizetype from = 0;
  for (;;) {
    const qsizetype start = AHidden.indexOf(kMarkStart, from);
    if (start < 0 || start + 1 >= AHidden.size()) return;
    const qsizetype end = AHidden.indexOf(kMarkEnd, start + 1);
    // A marker that is never closed ends the scan; those before it have been handled.
    if (end < 0) return;
    const QChar kind = AHidden[start + 1];
    // For "\x11", "I3", "\x12" start is 0 and end is 3, so the value has 3 - 0 - 2 = 1 character,
    // "3".
    const QString value = AHidden.mid(start + 2, end - start - 2);
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (kind == u'I' && isNumber) InsertPicture(number, ACursor);
    if (kind == u'B' && isNumber) SetCheckpointAtCaret(ACursor, QStringLiteral("KNT%1").arg(number));
    from = end + 1;
  }
}

void TImportPageMaker::InsertPicture(int APictureID, QTextCursor& ACursor) {
  const auto found = FFile.Pictures.constFind(APictureID);
  if (found == FFile.Pictures.cend()) return;
  // The decoded image serves to check the bytes and to get the size; the resource keeps the bytes
  // as the file holds them.
  const QImage image = QImage::fromData(*found);
  if (image.isNull()) return;
  const QString name = QStringLiteral("knt-picture-%1").arg(APictureID);
  FDocument.addResource(QTextDocument::ImageResource, QUrl(name), *found);
  QTextImageFormat format;
  format.setName(name);
  format.setWidth(image.width());
  format.setHeight(image.height());
  ACursor.insertImage(format);
}

void TImportPageMaker::RewriteFileLinks() {
  struct TChange {
    int Position;
    int Length;
    QTextCharFormat Format;
  };
  std::vector<TChange> changes;  // collected first: changing formats splits fragments
  for (QTextBlock block = FDocument.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (!format.isAnchor()) continue;
      const QString key = FileLinkKey(format.anchorHref());
      if (key.isEmpty()) continue;
      const auto target = FLinks.constFind(key);
      if (target != FLinks.cend()) {
        format.setAnchorHref(QStringLiteral("qlx://") + GuidToText(*target));
      } else {
        format.setAnchor(false);
        format.clearProperty(QTextFormat::AnchorHref);
      }
      changes.push_back({fragment.position(), fragment.length(), format});
    }
  }
  QTextCursor cursor(&FDocument);
  // Setting formats neither adds nor removes characters, so the collected positions stay right
  // through the loop.
  for (const TChange& change : changes) {
    cursor.setPosition(change.Position);
    cursor.setPosition(change.Position + change.Length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.Format);
  }
}

}  // namespace qlx
