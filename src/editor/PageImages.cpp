/*
 * Turns an image resource into file bytes fit for storing; an empty result means there is nothing
 * to store, and the page writer leaves such an image out.
 */
#include "editor/PageImages.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace qlx {

QByteArray ImageResourceBytes(const QVariant& AResource) {
  switch (AResource.metaType().id()) {
    case QMetaType::QByteArray: {
      QByteArray bytes = AResource.toByteArray();
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::ReadOnly);
      // Only the content is probed, not decoded in full, and the bytes go back unchanged, so a
      // JPEG is not encoded again.
      if (QImageReader::imageFormat(&buffer).isEmpty()) return {};
      return bytes;
    }
    case QMetaType::QImage:
    case QMetaType::QPixmap: {
      const QImage image = AResource.metaType().id() == QMetaType::QImage ? AResource.value<QImage>()
                                                                          : AResource.value<QPixmap>().toImage();
      if (image.isNull()) return {};
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      return png;
    }
    default:
      return {};
  }
}

}  // namespace qlx
