/*
 * Passes payload bytes to and from the application's clipboard through QMimeData, with links
 * encoded first.
 */
#include "clipboard/widget/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "clipboard/ClipBrdCodec.h"

namespace SystemClipboard {

void PutObject(const QString& AFormat, const QByteArray& APayload, const QString& APlainText) {
  auto* contents = new QMimeData;
  contents->setData(AFormat, APayload);
  if (!APlainText.isNull()) contents->setText(APlainText);
  // The clipboard takes ownership of contents, so it must not be deleted here. Each call replaces
  // the whole clipboard, hence format and text are set together.
  QGuiApplication::clipboard()->setMimeData(contents);
}

void PutLink(const TQLXClipBrdLink& ALink) {
  PutObject(QString::fromLatin1(kLinkMimeType), qlx::EncodeClipBrdLink(ALink), ALink.Link);
}

std::optional<QByteArray> GetObject(const QString& AFormat) {
  const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
  if (!contents || !contents->hasFormat(AFormat)) return std::nullopt;
  return contents->data(AFormat);
}

}  // namespace SystemClipboard
