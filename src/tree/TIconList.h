#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>

namespace qlx {

// The program's category icon list: the built-in icons (ItemIcons.h) followed
// by the custom icons of the open notes file. Trees and tabs draw their icons
// from it, so a custom icon added, changed or removed shows everywhere once
// the views are refreshed.
//
// Custom icons are kept as 16 x 16 pictures with an alpha channel. In the
// file each is a BMP image drawn over fuchsia (red 255, green 0, blue 255),
// the colour that counts as transparent when it is read back.
class TIconList {
 public:
  static constexpr int kIconSize = 16;

  // The one list of the program.
  static TIconList& Program();

  int BuiltInCount() const;
  int CustomCount() const { return int(FCustom.size()); }
  int Count() const { return BuiltInCount() + CustomCount(); }
  bool IsCustom(int number) const { return number >= BuiltInCount() && number < Count(); }

  // The icon of a list number; null outside the list.
  QIcon Icon(int number) const;

  // Custom icon k is list number BuiltInCount() + k.
  const QList<QImage>& CustomImages() const { return FCustom; }
  void SetCustomImages(const QList<QImage>& images);
  void AddCustom(const QImage& image);
  void ReplaceCustom(int number, const QImage& image);
  void RemoveCustom(int number);
  void ClearCustom() { SetCustomImages({}); }

  // Stored rows of the file <-> custom icons. Unreadable rows become empty
  // pictures, so the numbers of the icons after them stay right.
  void LoadStoredRows(const QList<QByteArray>& rows);
  QList<QByteArray> StoredRows() const;

  // Picture conversions for custom icons.
  // A picture cut (not scaled) to the icon size from its top-left corner.
  static QImage CutToIconSize(const QImage& picture);
  // Pixels of `transparent` made transparent.
  static QImage WithTransparentColor(const QImage& picture, QRgb transparent);
  static QByteArray ToStoredBitmap(const QImage& icon);
  static QImage FromStoredBitmap(const QByteArray& bytes);

 private:
  QList<QImage> FCustom;
  mutable QList<QIcon> FCustomIcons;  // made on demand, one per picture
};

}  // namespace qlx
