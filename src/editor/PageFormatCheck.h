#pragma once

#include <QByteArrayView>
#include <QTextFormat>
#include <QVariant>

namespace qlx {

// Decides which QDataStream bytes a page may hand to QDataStream.
//
// Formats are stored as QDataStream writes QTextFormat (a qint32 type, a
// quint32 property count, then for each property a qint32 key and a
// QVariant). Reading hostile bytes straight into QDataStream is not safe: it
// reserves memory for any element count it is given, loads images and nested
// lists without bounds. So a page keeps only values of the types below, and
// the reader walks the bytes first, checking every count and length against
// the bytes that remain, every enumeration against its range and the nesting
// of lists, before QDataStream sees them.
//
// Storable value types: bool, the integer types, float and double, QChar,
// QString, QByteArray, QUrl, QStringList, QVariantList and QVariantMap of
// storable values (nested at most kMaxValueNesting deep), QColor, QBrush
// (solid, pattern and gradient brushes; no texture brushes), QPen, QTextLength,
// QSize, QSizeF, QPoint, QPointF, QRect and QRectF. That covers every property
// Qt's text formats use but one: paragraph tab stops are QTextOption::Tab
// values, which QDataStream cannot write, so a page keeps them as a list of
// [double position, int type, QChar delimiter] lists.
class PageFormatCheck {
 public:
  // Replaces the tab stops of `format` by their stored form.
  static void EncodeTabs(QTextFormat& format);
  // Turns stored tab stops back into tab stops; false when they are not in
  // the stored form.
  static bool DecodeTabs(QTextFormat& format);

  // True when `bytes` is exactly one QTextFormat of storable values.
  static bool IsStorableFormat(QByteArrayView bytes);
  // True when `value` is of a storable type and written the way the reader
  // accepts it.
  static bool IsStorableValue(const QVariant& value);
  // The QDataStream bytes of one value at the page's stream version.
  static QByteArray ValueBytes(const QVariant& value);
};

}  // namespace qlx
