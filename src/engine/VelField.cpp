/*
 * Converts between the typed accessors of a field and the few kinds of value that a row buffer
 * holds: 64-bit integers, doubles, text, bytes and null. A field keeps no value itself; reads and
 * writes go through StoredValue and Store to its dataset, addressed by FIndex. Fields with zlib
 * compression hold packed bytes in the buffer, so AsBytes unpacks them and SetAsBytes packs them,
 * and the text accessors go through these two for binary data.
 */
#include "engine/VelField.h"

#include "common/DateText.h"
#include "common/GuidText.h"
#include "engine/BlobCompression.h"
#include "engine/EVelException.h"
#include "engine/VelDataSet.h"

TVelField::TVelField(TVelDataSet& dataSet, int index, const QString& name, const FieldTypeInfo& type)
    : FDataSet(dataSet), FIndex(index), FName(name), FType(type) {}

// The reference points into the dataset's row buffer, so it must not be kept across a change of
// row or value.
const QVariant& TVelField::StoredValue() const { return FDataSet.StoredValue(FIndex); }

void TVelField::Store(QVariant value) { FDataSet.SetStoredValue(FIndex, std::move(value)); }

bool TVelField::IsNull() const { return StoredValue().isNull(); }

// Doubles lose their fraction towards zero: 2.9 gives 2 and -2.9 gives -2. Text "true" counts as 1
// in any letter case, while text that is not a whole number, such as "2.9", gives 0. Null and
// bytes give 0 too.
qint64 TVelField::AsLargeInt() const {
  const QVariant& v = StoredValue();
  switch (v.typeId()) {
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Double: return static_cast<qint64>(v.toDouble());
    case QMetaType::QString: {
      const QString text = v.toString().trimmed();
      if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return 1;
      return text.toLongLong();
    }
    default: return 0;
  }
}

qint32 TVelField::AsInteger() const { return static_cast<qint32>(AsLargeInt()); }

double TVelField::AsFloat() const {
  const QVariant& v = StoredValue();
  return v.isNull() ? 0.0 : v.toDouble();
}

// Goes through the integer conversion, so a stored 0.5 becomes 0 and reads as false.
bool TVelField::AsBoolean() const { return AsLargeInt() != 0; }

// Dates are held as SQL text; null and other kinds of value give an invalid QDateTime.
QDateTime TVelField::AsDateTime() const {
  const QVariant& v = StoredValue();
  if (v.typeId() == QMetaType::QString) return qlx::SqlTextToDateTime(v.toString());
  return {};
}

QString TVelField::AsString() const {
  const QVariant& v = StoredValue();
  if (v.isNull()) return {};
  // Uses AsBytes and not the buffer directly, so that compressed text is unpacked before it is
  // decoded.
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(AsBytes());
  if (FType.type == aftBoolean) return AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// Accepts text or exactly 16 raw bytes in RFC 4122 order. Null and bytes of another length give a
// null QUuid.
QUuid TVelField::AsGuid() const {
  const QVariant& v = StoredValue();
  QUuid guid;
  if (v.typeId() == QMetaType::QString) qlx::TextToGuid(v.toString(), guid);
  else if (v.typeId() == QMetaType::QByteArray && v.toByteArray().size() == 16)
    guid = QUuid::fromRfc4122(v.toByteArray());
  return guid;
}

QByteArray TVelField::AsBytes() const {
  const QVariant& v = StoredValue();
  if (v.isNull()) return {};
  // Values that are not bytes are returned as the UTF-8 of their text, so the integer 42 gives the
  // two bytes "42".
  if (v.typeId() != QMetaType::QByteArray) return v.toString().toUtf8();
  if (FType.compression != caZLIB) return v.toByteArray();
  QByteArray plain;
  if (!BlobCompression::Decompress(v.toByteArray(), plain))
    throw EVelException(VelError::DamagedBlob, QStringLiteral("The value of field %1 is damaged").arg(FName));
  return plain;
}

QVariant TVelField::AsVariant() const {
  if (IsNull()) return {};
  switch (ClassOf(FType.type)) {
    case ValueClass::Integer: return AsLargeInt();
    case ValueClass::Real: return AsFloat();
    case ValueClass::Boolean: return AsBoolean();
    case ValueClass::DateTime: return AsDateTime();
    case ValueClass::Guid: return AsGuid();
    case ValueClass::Text: return AsString();
    case ValueClass::Binary: break;
  }
  if (FType.type == aftUnknown) return StoredValue();  // an expression: keep SQLite's own type
  return AsBytes();
}

// Measures the value as stored: compressed bytes count at their packed size, text at two bytes per
// UTF-16 unit ("abc" gives 6) and numbers at 8.
int TVelField::DataSize() const {
  const QVariant& v = StoredValue();
  if (v.isNull()) return 0;
  if (v.typeId() == QMetaType::QByteArray) return int(v.toByteArray().size());
  if (v.typeId() == QMetaType::QString) return int(v.toString().size() * 2);
  return 8;
}

void TVelField::SetAsLargeInt(qint64 value) { Store(value); }
// Widened to qint64 because AsLargeInt recognises integers only as LongLong.
void TVelField::SetAsInteger(qint32 value) { Store(qint64(value)); }
void TVelField::SetAsFloat(double value) { Store(value); }
void TVelField::SetAsBoolean(bool value) { Store(qint64(value ? 1 : 0)); }
// An invalid date is stored as null.
void TVelField::SetAsDateTime(const QDateTime& value) {
  Store(value.isValid() ? QVariant(qlx::DateTimeToSqlText(value)) : QVariant());
}
void TVelField::SetAsString(const QString& value) {
  // Binary fields take the byte path so that compression is applied where the field asks for it.
  if (ClassOf(FType.type) == ValueClass::Binary) SetAsBytes(value.toUtf8());
  else Store(value);
}
void TVelField::SetAsGuid(const QUuid& value) { Store(qlx::GuidToText(value)); }
void TVelField::SetAsBytes(const QByteArray& value) {
  if (FType.compression != caZLIB) return Store(value);
  // What could not be unpacked again is not stored at all.
  if (value.size() > BlobCompression::kMaxPlainSize)
    throw EVelException(VelError::SqlError, QStringLiteral("The value of field %1 is too large: %2 MiB at most")
                                                .arg(FName)
                                                .arg(BlobCompression::kMaxPlainSize >> 20));
  Store(BlobCompression::Compress(value, FType.compressionMode));
}
void TVelField::Clear() { Store(QVariant()); }

// Picks the setter by the type of the variant, so its conversion rules apply here too. Types not
// named below are stored through their text form.
void TVelField::SetAsVariant(const QVariant& value) {
  if (value.isNull()) return Clear();
  switch (value.typeId()) {
    case QMetaType::Bool: return SetAsBoolean(value.toBool());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
      return SetAsLargeInt(value.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return SetAsFloat(value.toDouble());
    case QMetaType::QDateTime: return SetAsDateTime(value.toDateTime());
    case QMetaType::QUuid: return SetAsGuid(value.toUuid());
    case QMetaType::QByteArray: return SetAsBytes(value.toByteArray());
    default: return SetAsString(value.toString());
  }
}
