#include "importexport/LocalResourceDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <map>

#include "editor/PageImages.h"
#include "importexport/CharFormatRewrite.h"

namespace qlx {

namespace {

// The bytes of a data: URL ("data:[type][;base64],payload"), empty when it is
// malformed or larger than AMaxBytes.
QByteArray DataUrlBytes(const QUrl& AUrl, qint64 AMaxBytes) {
  const QByteArray encoded = AUrl.toEncoded(QUrl::RemoveScheme);
  const qsizetype comma = encoded.indexOf(',');
  if (comma < 0 || encoded.size() - comma > AMaxBytes * 4 / 3 + 4) return {};
  const QByteArray header = encoded.left(comma);
  const QByteArray payload = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
  if (!header.endsWith(";base64")) return payload;
  auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
  return decoded ? *decoded : QByteArray();
}

void StripBackgroundImage(QTextFormat& AFormat) { AFormat.clearProperty(QTextFormat::BackgroundImageUrl); }

// Background pictures are named by formats rather than by image characters;
// they are dropped, so that nothing later loads them from an arbitrary path.
void StripBackgroundImages(QTextFrame* AFrame) {
  QTextFrameFormat frameFormat = AFrame->frameFormat();
  if (frameFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
    StripBackgroundImage(frameFormat);
    AFrame->setFrameFormat(frameFormat);
  }
  if (auto* table = qobject_cast<QTextTable*>(AFrame)) {
    for (int row = 0; row < table->rows(); ++row)
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        if (cell.row() != row || cell.column() != column) continue;
        QTextCharFormat cellFormat = cell.format();
        if (!cellFormat.hasProperty(QTextFormat::BackgroundImageUrl)) continue;
        StripBackgroundImage(cellFormat);
        cell.setFormat(cellFormat);
      }
  }
  for (QTextFrame* child : AFrame->childFrames()) StripBackgroundImages(child);
}

}  // namespace

TLocalResourceDocument::TLocalResourceDocument(const QString& ABaseFolder)
    : FBaseFolder(ABaseFolder.isEmpty() ? QString() : QFileInfo(ABaseFolder).canonicalFilePath()) {}

QVariant TLocalResourceDocument::loadResource(int AType, const QUrl& AName) {
  if (AType != QTextDocument::ImageResource) return {};
  const QByteArray bytes = PictureBytes(AName);
  return ImageResourceBytes(bytes).isEmpty() ? QVariant() : QVariant(bytes);
}

QByteArray TLocalResourceDocument::PictureBytes(const QUrl& AName) const {
  if (AName.scheme() == QLatin1String("data")) return DataUrlBytes(AName, kMaxPictureBytes);
  if (AName.scheme() == QLatin1String("file")) return LocalFileBytes(AName.toLocalFile());
  if (AName.scheme().isEmpty() && !AName.path().isEmpty()) return LocalFileBytes(AName.path());
  return {};  // http, https, ftp and the rest are never fetched
}

// A file named relative to the base folder (or absolutely) that lies inside
// the base folder once every link is resolved.
QByteArray TLocalResourceDocument::LocalFileBytes(const QString& APath) const {
  if (FBaseFolder.isEmpty()) return {};
  const QFileInfo info(QDir(FBaseFolder).absoluteFilePath(APath));
  const QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty() || !canonical.startsWith(FBaseFolder + QLatin1Char('/'))) return {};
  if (!info.isFile() || info.size() > kMaxPictureBytes) return {};
  QFile file(canonical);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kMaxPictureBytes + 1).left(kMaxPictureBytes);
}

void TLocalResourceDocument::MoveInto(QTextDocument& ATarget) {
  StripBackgroundImages(rootFrame());
  for (QTextBlock block = begin(); block != end(); block = block.next()) {
    QTextBlockFormat blockFormat = block.blockFormat();
    if (!blockFormat.hasProperty(QTextFormat::BackgroundImageUrl)) continue;
    StripBackgroundImage(blockFormat);
    QTextCursor(block).setBlockFormat(blockFormat);
  }

  // Read every picture once; an image whose picture cannot be read is removed.
  std::map<QString, QVariant> pictures;
  RemoveImages(*this, [&](const QString& AName) {
    auto found = pictures.find(AName);
    if (found == pictures.end()) found = pictures.emplace(AName, resource(ImageResource, QUrl(AName))).first;
    return !found->second.isValid();
  });

  ATarget.clear();
  ATarget.setMetaInformation(DocumentTitle, metaInformation(DocumentTitle));
  for (const auto& [name, picture] : pictures)
    if (picture.isValid()) ATarget.addResource(ImageResource, QUrl(name), picture);
  QTextCursor(&ATarget).insertFragment(QTextDocumentFragment(this));
}

}  // namespace qlx
