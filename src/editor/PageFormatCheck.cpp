/*
 * Decides which format values a page may hold and converts tab stops to and from plain lists.
 * StreamWalker steps through serialized bytes, testing lengths and enum ranges without creating
 * any value, so a format can be judged before it is decoded. For values being written,
 * IsStorableValue tests the type first and then, where content matters, encodes the value and
 * sends it through the same walker. The type lists in Variant and IsStorableType have to agree.
 */
#include "editor/PageFormatCheck.h"

#include "editor/PageLayout.h"

#include <QColor>
#include <QIODevice>
#include <QMetaType>
#include <QTextOption>
#include <QtEndian>

namespace qlx {
namespace {

// Walks big-endian QDataStream bytes without building anything.
class StreamWalker {
 public:
  // Keeps pointers only, so the bytes must outlive the walker. After a failed step the position
  // may stand inside a value; the walk cannot be resumed.
  explicit StreamWalker(QByteArrayView bytes)
      : pos_(reinterpret_cast<const uchar*>(bytes.data())), end_(pos_ + bytes.size()) {}

  bool AtEnd() const { return pos_ == end_; }

  bool Format() {
    qint32 type;
    quint32 count;
    if (!I32(&type) || !U32(&count)) return false;
    // The count needs no test up front: nothing is reserved for it, and each property takes at
    // least nine bytes (key, type, null flag), so an inflated count fails when the bytes run out.
    for (quint32 i = 0; i < count; ++i) {
      qint32 key;
      if (!I32(&key) || !Variant(0)) return false;
    }
    return true;
  }

  // Steps over one value. Each case must consume exactly what the stream holds for its type, or
  // everything after it is misread. `depth` counts the enclosing lists and maps, and its limit
  // bounds the recursion.
  bool Variant(int depth) {
    quint32 type;
    if (!U32(&type) || !Skip(1)) return false;  // type id, null flag
    switch (type) {
      case QMetaType::Bool:
      case QMetaType::Char:
      case QMetaType::SChar:
      case QMetaType::UChar:
        return Skip(1);
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::QChar:
        return Skip(2);
      case QMetaType::Int:
      case QMetaType::UInt:
        return Skip(4);
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
      case QMetaType::Float:  // written as a double at the default precision
        return Skip(8);
      case QMetaType::QString:
        return String();
      case QMetaType::QByteArray:
      case QMetaType::QUrl:  // its encoded form as a byte array
        return ByteArray();
      case QMetaType::QStringList:
        return Sequence(4, [this] { return String(); });
      case QMetaType::QVariantList:
        if (depth >= page::kMaxValueNesting) return false;
        // The smallest element is six bytes: four of type, one null flag, one of payload. A map
        // entry adds a four-byte key length, hence ten below.
        return Sequence(6, [this, depth] { return Variant(depth + 1); });
      case QMetaType::QVariantMap:
        if (depth >= page::kMaxValueNesting) return false;
        return Sequence(10, [this, depth] { return String() && Variant(depth + 1); });
      case QMetaType::QColor:
        return Color();
      case QMetaType::QBrush:
        return Brush();
      case QMetaType::QPen:
        return Pen();
      case QMetaType::QTextLength: {
        qint32 kind;
        return I32(&kind) && kind >= 0 && kind <= 2 && Skip(8);
      }
      case QMetaType::QSize:
      case QMetaType::QPoint:
        return Skip(8);
      case QMetaType::QSizeF:
      case QMetaType::QPointF:
      case QMetaType::QRect:
        return Skip(16);
      case QMetaType::QRectF:
        return Skip(32);
      default:
        return false;
    }
  }

 private:
  bool Skip(quint64 count) {
    // Compares before moving, so the pointer never passes the end.
    if (quint64(end_ - pos_) < count) return false;
    pos_ += count;
    return true;
  }
  bool U8(quint8* value) {
    if (end_ - pos_ < 1) return false;
    *value = *pos_++;
    return true;
  }
  bool U16(quint16* value) {
    if (end_ - pos_ < 2) return false;
    *value = qFromBigEndian<quint16>(pos_);
    pos_ += 2;
    return true;
  }
  bool U32(quint32* value) {
    if (end_ - pos_ < 4) return false;
    *value = qFromBigEndian<quint32>(pos_);
    pos_ += 4;
    return true;
  }
  bool I32(qint32* value) {
    quint32 raw;
    if (!U32(&raw)) return false;
    *value = qint32(raw);
    return true;
  }

  // A quint32 count followed by that many elements of at least `minSize`
  // bytes each. The count is checked against the bytes left before QDataStream
  // ever reserves room for it.
  template <typename Element>
  bool Sequence(quint64 minSize, Element element) {
    quint32 count;
    if (!U32(&count)) return false;
    // The product is formed in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits
    // and pass.
    if (quint64(count) * minSize > quint64(end_ - pos_)) return false;
    for (quint32 i = 0; i < count; ++i)
      if (!element()) return false;
    return true;
  }

  bool String() {
    quint32 length;
    if (!U32(&length)) return false;
    if (length == 0xFFFFFFFFu) return true;  // null string
    // The length counts bytes, so an odd one cannot hold whole UTF-16 units.
    return length % 2 == 0 && Skip(length);
  }
  bool ByteArray() {
    quint32 length;
    if (!U32(&length)) return false;
    // The all-ones length marks a null array with no data after it, so it must be tested before
    // Skip.
    return length == 0xFFFFFFFFu || Skip(length);
  }

  // qint8 colour model (invalid, RGB, HSV, CMYK, HSL, extended RGB), then
  // alpha, three components and padding as quint16.
  bool Color() {
    quint8 model;
    // Reading the model as unsigned turns a negative value into one of at least 128, which the
    // upper bound refuses.
    return U8(&model) && model <= QColor::ExtendedRgb && Skip(10);
  }

  bool Brush() {
    quint8 style;
    if (!U8(&style) || !Color()) return false;
    if (style > Qt::ConicalGradientPattern) return false;  // no textures, nothing unknown
    // Only gradients carry this part. A stop takes at least 19 bytes: 8 for the position, 1 for
    // the colour model, 10 for its components.
    if (style >= Qt::LinearGradientPattern) {
      qint32 type, spread, mode, interpolation;
      if (!I32(&type) || !I32(&spread) || !I32(&mode) || !I32(&interpolation)) return false;
      if (type < 0 || type > 2 || spread < 0 || spread > 2 || mode < 0 || mode > 3 ||
          interpolation < 0 || interpolation > 1)
        return false;
      // Stops: (double position, QColor) pairs.
      if (!Sequence(19, [this] { return Skip(8) && Color(); })) return false;
      // Four doubles for a linear gradient (two points), six for a radial one, three for a conical
      // one (centre and angle).
      const quint64 geometry = type == 0 ? 32 : type == 1 ? 48 : 24;
      if (!Skip(geometry)) return false;
    }
    return Skip(72);  // transform: nine doubles
  }

  // quint16 style|cap|join, bool cosmetic, double width, brush, double miter
  // limit, dash pattern (count and doubles), double dash offset, bool.
  bool Pen() {
    quint16 style;
    if (!U16(&style)) return false;
    const int line = style & Qt::MPenStyle, cap = style & Qt::MPenCapStyle,
              join = style & Qt::MPenJoinStyle;
    // Bits outside the three masks are refused first. Joins are compared one by one because they
    // are separate flags, not a range: 0xC0 lies within the join mask but names no join.
    if ((style & ~(int(Qt::MPenStyle) | int(Qt::MPenCapStyle) | int(Qt::MPenJoinStyle))) != 0 ||
        line > Qt::CustomDashLine || cap > Qt::RoundCap ||
        (join != Qt::MiterJoin && join != Qt::BevelJoin && join != Qt::RoundJoin &&
         join != Qt::SvgMiterJoin))
      return false;
    // The pen's brush passes the same checks, so a textured pen is refused as well.
    return Skip(1 + 8) && Brush() && Skip(8) && Sequence(8, [this] { return Skip(8); }) &&
           Skip(8 + 1);
  }

  const uchar* pos_;
  const uchar* end_;
};

// Looks at types only, descending into lists and maps under the same nesting limit as
// StreamWalker. One unsuitable element refuses the whole container, an empty container passes, and
// an invalid QVariant falls to the default case.
bool IsStorableType(const QVariant& value, int depth) {
  switch (value.metaType().id()) {
    case QMetaType::QVariantList:
      if (depth >= page::kMaxValueNesting) return false;
      for (const QVariant& element : value.toList())
        if (!IsStorableType(element, depth + 1)) return false;
      return true;
    case QMetaType::QVariantMap: {
      if (depth >= page::kMaxValueNesting) return false;
      const QVariantMap map = value.toMap();
      for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!IsStorableType(it.value(), depth + 1)) return false;
      return true;
    }
    case QMetaType::Bool: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::QChar: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Double:
    case QMetaType::Float: case QMetaType::QString: case QMetaType::QByteArray:
    case QMetaType::QUrl: case QMetaType::QStringList: case QMetaType::QColor:
    case QMetaType::QBrush: case QMetaType::QPen: case QMetaType::QTextLength:
    case QMetaType::QSize: case QMetaType::QPoint: case QMetaType::QSizeF:
    case QMetaType::QPointF: case QMetaType::QRect: case QMetaType::QRectF:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Tab objects are not among the storable types, so each becomes a list: a left tab at 80 is stored
// as [80.0, 0, delimiter]. The QVariant around each list keeps it a single entry; appending the
// bare list would splice its three fields into the outer one.
void PageFormatCheck::EncodeTabs(QTextFormat& format) {
  if (!format.hasProperty(QTextFormat::TabPositions)) return;
  QVariantList stored;
  for (const QTextOption::Tab& tab : format.toBlockFormat().tabPositions())
    stored.append(QVariant(QVariantList{tab.position, int(tab.type), tab.delimiter}));
  format.setProperty(QTextFormat::TabPositions, stored);
}

// Reverses EncodeTabs. The format is changed only after every entry has passed, so a failure
// leaves it as it was.
bool PageFormatCheck::DecodeTabs(QTextFormat& format) {
  if (!format.hasProperty(QTextFormat::TabPositions)) return true;
  const QVariant value = format.property(QTextFormat::TabPositions);
  if (value.metaType().id() != QMetaType::QVariantList) return false;
  QList<QTextOption::Tab> tabs;
  for (const QVariant& entry : value.toList()) {
    const QVariantList fields = entry.toList();
    // Types must match exactly, since the conversions below would accept more: an int position
    // would turn into a double unnoticed.
    if (entry.metaType().id() != QMetaType::QVariantList || fields.size() != 3 ||
        fields[0].metaType().id() != QMetaType::Double ||
        fields[1].metaType().id() != QMetaType::Int ||
        fields[2].metaType().id() != QMetaType::QChar)
      return false;
    const int type = fields[1].toInt();
    // Checked before the cast, so no number outside the enum becomes a TabType.
    if (type < QTextOption::LeftTab || type > QTextOption::DelimiterTab) return false;
    tabs.append(QTextOption::Tab(fields[0].toDouble(), QTextOption::TabType(type),
                                 fields[2].value<QChar>()));
  }
  // A temporary block format lets Qt put the tabs into the property form that tabPositions()
  // reads.
  QTextBlockFormat block;
  block.setTabPositions(tabs);
  format.setProperty(QTextFormat::TabPositions, block.property(QTextFormat::TabPositions));
  return true;
}

bool PageFormatCheck::IsStorableFormat(QByteArrayView bytes) {
  StreamWalker walker(bytes);
  // Bytes left over after a well-formed format also make it unacceptable.
  return walker.Format() && walker.AtEnd();
}

QByteArray PageFormatCheck::ValueBytes(const QVariant& value) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // The sizes StreamWalker expects belong to this stream version; the default of the running Qt
  // could differ.
  stream.setVersion(page::kStreamVersion);
  stream << value;
  return bytes;
}

bool PageFormatCheck::IsStorableValue(const QVariant& value) {
  // The type test comes first: QDataStream must not be asked to write a
  // value it has no operator for.
  if (!IsStorableType(value, 0)) return false;
  // Brushes (texture or not), pens and containers depend on their content;
  // every value of the other storable types is written the way the reader
  // accepts it.
  const int type = value.metaType().id();
  if (type != QMetaType::QBrush && type != QMetaType::QPen && type != QMetaType::QVariantList &&
      type != QMetaType::QVariantMap)
    return true;
  const QByteArray bytes = ValueBytes(value);
  StreamWalker walker(bytes);
  // A texture brush passes the type test but is refused here, because the walker rejects its
  // style.
  return walker.Variant(0) && walker.AtEnd();
}

}  // namespace qlx
