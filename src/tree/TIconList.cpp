/*
 * Serves icons by list number and carries the custom ones to and from the rows of a notes file.
 * FCustom holds the pictures themselves, while FCustomIcons is only a cache derived from it.
 * Whatever changes FCustom must therefore also clear the cache, and Icon refills it one entry at a
 * time. Loading passes each row through FromStoredBitmap and saving passes each picture through
 * ToStoredBitmap.
 */
#include "tree/TIconList.h"

#include <QBuffer>
#include <QPainter>

#include "tree/ItemIcons.h"

namespace qlx {

namespace {

constexpr QRgb kFuchsia = qRgb(255, 0, 255);

}  // namespace

TIconList& TIconList::Program() {
  static TIconList list;
  return list;
}

int TIconList::BuiltInCount() const { return ItemIconCount(); }

QIcon TIconList::Icon(int number) const {
  if (number >= 0 && number < BuiltInCount()) return ItemIcon(number);
  if (!IsCustom(number)) return {};
  const int k = number - BuiltInCount();
  // After a clear the cache is brought back to full length with null icons, which the next line
  // fills on request. With 40 built-in icons, for example, number 42 gives k = 2.
  if (FCustomIcons.size() != FCustom.size()) FCustomIcons.resize(FCustom.size());
  if (FCustomIcons[k].isNull() && !FCustom[k].isNull()) FCustomIcons[k] = QIcon(QPixmap::fromImage(FCustom[k]));
  return FCustomIcons[k];
}

void TIconList::SetCustomImages(const QList<QImage>& images) {
  FCustom = images;
  FCustomIcons.clear();
}

void TIconList::AddCustom(const QImage& image) {
  FCustom.append(image);
  FCustomIcons.clear();
}

void TIconList::ReplaceCustom(int number, const QImage& image) {
  if (!IsCustom(number)) return;
  FCustom[number - BuiltInCount()] = image;
  FCustomIcons.clear();
}

void TIconList::RemoveCustom(int number) {
  if (!IsCustom(number)) return;
  FCustom.removeAt(number - BuiltInCount());
  FCustomIcons.clear();
}

void TIconList::LoadStoredRows(const QList<QByteArray>& rows) {
  QList<QImage> images;
  for (const QByteArray& row : rows) images.append(FromStoredBitmap(row));
  SetCustomImages(images);
}

QList<QByteArray> TIconList::StoredRows() const {
  QList<QByteArray> rows;
  // An empty picture still gives a row, all fuchsia, so row k stays custom icon k.
  for (const QImage& image : FCustom) rows.append(ToStoredBitmap(image));
  return rows;
}

QImage TIconList::CutToIconSize(const QImage& picture) {
  QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.drawImage(0, 0, picture);
  return icon;
}

QImage TIconList::WithTransparentColor(const QImage& picture, QRgb transparent) {
  // In this format the colour channels are not premultiplied by alpha, so they can be compared
  // exactly with the wanted colour.
  QImage result = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      if (qAlpha(line[x]) != 0 && (line[x] & 0x00FFFFFF) == (transparent & 0x00FFFFFF)) line[x] = 0;
  }
  return result;
}

QByteArray TIconList::ToStoredBitmap(const QImage& icon) {
  QImage bitmap(kIconSize, kIconSize, QImage::Format_RGB32);
  bitmap.fill(kFuchsia);
  QPainter painter(&bitmap);
  painter.drawImage(0, 0, icon);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bitmap.save(&buffer, "BMP");
  return bytes;
}

QImage TIconList::FromStoredBitmap(const QByteArray& bytes) {
  const QImage bitmap = QImage::fromData(bytes, "BMP");
  if (bitmap.isNull()) return {};
  // A bitmap smaller than the icon size is padded with transparent pixels by the cut.
  return WithTransparentColor(CutToIconSize(bitmap), kFuchsia);
}

}  // namespace qlx
