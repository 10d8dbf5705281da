/*
 * Decodes an object stream from front to back, with FPos as the single cursor. All bytes are drawn
 * through Take, which checks what remains first, and any mismatch ends in Fail, which throws. The
 * caller drives the order: ReadHeader, then NextProperty, ReadType and the matching value reader
 * in turn, EnterCollection and NextItem around nested items, and ReadEnd last. Nothing here skips
 * a value, so one left unread would be taken for the next name.
 */
#include "clipboard/ObjectStreamReader.h"

#include <QtEndian>
#include <cmath>

#include "clipboard/EClipBrdError.h"

namespace qlx {

namespace {

// 1 January of year 1 and 31 December 9999 in days since 30 December 1899.
constexpr double kFirstDay = -693593;
// Used as an exclusive bound: 2958465.5, noon on 31 December 9999, passes and 2958466 is refused.
constexpr double kLastDay = 2958466;

}  // namespace

void TObjectStreamReader::Fail(const QString& AWhat) const {
  throw EClipBrdError(QStringLiteral("%1 (at byte %2)").arg(AWhat).arg(FPos));
}

QByteArrayView TObjectStreamReader::Take(qint64 ACount) {
  // Compared with what remains instead of added to FPos, so a huge count cannot overflow. The view
  // returned points into the caller's bytes, which must outlive the reader.
  if (ACount < 0 || ACount > FBytes.size() - FPos) Fail(QStringLiteral("The data ends too early"));
  const QByteArrayView part = FBytes.sliced(FPos, ACount);
  FPos += ACount;
  return part;
}

quint8 TObjectStreamReader::Byte() { return quint8(Take(1).front()); }

qint32 TObjectStreamReader::Length() {
  const qint32 length = qFromLittleEndian<qint32>(Take(4).data());
  // Take has already moved past the four length bytes, so the length is measured against what
  // follows them.
  if (length < 0 || length > FBytes.size() - FPos) Fail(QStringLiteral("A length runs past the end of the data"));
  return length;
}

void TObjectStreamReader::ReadHeader(QByteArrayView AClassName) {
  if (Take(4) != QByteArrayView("TPF0")) Fail(QStringLiteral("The data is not an object stream"));
  const QByteArrayView className = Take(Byte());
  // The name found is percent-encoded so that the message stays plain ASCII whatever bytes it
  // holds.
  if (className != AClassName)
    Fail(QStringLiteral("The data holds a %1, not a %2")
             .arg(QString::fromLatin1(className.toByteArray().toPercentEncoding()),
                  QString::fromLatin1(AClassName.toByteArray())));
  Take(Byte());  // the object name
}

bool TObjectStreamReader::NextProperty(QByteArray& AName) {
  const quint8 length = Byte();
  // The zero byte is used up here, and AName keeps its old value.
  if (length == 0) return false;
  AName = Take(length).toByteArray();
  return true;
}

// A byte outside the enumeration passes here and fails in the value reader that gets it.
TObjectStreamReader::TValueType TObjectStreamReader::ReadType() { return TValueType(Byte()); }

qint64 TObjectStreamReader::ReadInteger(TValueType AType) {
  switch (AType) {
    case TObjectStreamWriter::vaInt8:
      return qint8(Byte());
    case TObjectStreamWriter::vaInt16:
      return qFromLittleEndian<qint16>(Take(2).data());
    case TObjectStreamWriter::vaInt32:
      return qFromLittleEndian<qint32>(Take(4).data());
    case TObjectStreamWriter::vaInt64:
      return qFromLittleEndian<qint64>(Take(8).data());
    default:
      Fail(QStringLiteral("An integer has the type %1").arg(int(AType)));
  }
}

qint32 TObjectStreamReader::ReadInteger32(TValueType AType) {
  const qint64 value = ReadInteger(AType);
  // 2147483648 becomes -2147483648 in the cast, so the two differ and the value is refused.
  if (value != qint32(value)) Fail(QStringLiteral("A 32-bit integer holds %1").arg(value));
  return qint32(value);
}

bool TObjectStreamReader::ReadBoolean(TValueType AType) {
  if (AType != TObjectStreamWriter::vaFalse && AType != TObjectStreamWriter::vaTrue)
    Fail(QStringLiteral("A boolean has the type %1").arg(int(AType)));
  return AType == TObjectStreamWriter::vaTrue;
}

QString TObjectStreamReader::ReadText(TValueType AType) {
  switch (AType) {
    case TObjectStreamWriter::vaString:
      return QString::fromUtf8(Take(Byte()));
    case TObjectStreamWriter::vaLString:
    case TObjectStreamWriter::vaUTF8String:
      return QString::fromUtf8(Take(Length()));
    case TObjectStreamWriter::vaWString: {
      const qint64 units = qFromLittleEndian<qint32>(Take(4).data());
      // The count is held in 64 bits, so doubling it cannot overflow: 2^30 units ask for 2^31
      // bytes.
      if (units < 0 || units * 2 > FBytes.size() - FPos) Fail(QStringLiteral("A text runs past the end of the data"));
      const QByteArrayView bytes = Take(units * 2);
      QString text(units, Qt::Uninitialized);
      for (qint64 i = 0; i < units; ++i) text[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + 2 * i));
      return text;
    }
    default:
      Fail(QStringLiteral("A text has the type %1").arg(int(AType)));
  }
}

QDateTime TObjectStreamReader::ReadDateTime(TValueType AType) {
  if (AType != TObjectStreamWriter::vaDate) Fail(QStringLiteral("A date has the type %1").arg(int(AType)));
  const double days = qFromLittleEndian<double>(Take(8).data());
  if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay) Fail(QStringLiteral("A date is out of range"));
  // Judged by the date it rounds to, as it would be written again: a value
  // that rounds to day zero is no date (zero dates are left out), and one
  // that rounds past the last day is out of range.
  const QDateTime value = TObjectStreamWriter::DateTimeFromDays(days);
  // For example, 0.000000001 days is 0.0864 ms, which rounds to midnight of day zero and so gives
  // an invalid QDateTime.
  const double rounded = TObjectStreamWriter::DaysFromDateTime(value);
  if (rounded < kFirstDay || rounded >= kLastDay) Fail(QStringLiteral("A date is out of range"));
  return rounded == 0 ? QDateTime() : value;
}

QByteArray TObjectStreamReader::ReadBinary(TValueType AType) {
  if (AType != TObjectStreamWriter::vaBinary) Fail(QStringLiteral("Binary data has the type %1").arg(int(AType)));
  return Take(Length()).toByteArray();
}

void TObjectStreamReader::EnterCollection(TValueType AType) {
  if (AType != TObjectStreamWriter::vaCollection) Fail(QStringLiteral("A collection has the type %1").arg(int(AType)));
  // Counted before the test: with four collections open, entering a fifth fails.
  if (++FDepth > kMaxDepth) Fail(QStringLiteral("Collections nest too deep"));
}

bool TObjectStreamReader::NextItem() {
  const quint8 marker = Byte();
  if (marker == TObjectStreamWriter::vaList) return true;
  if (marker != TObjectStreamWriter::vaNull) Fail(QStringLiteral("A collection item starts with %1").arg(marker));
  // Undoes the count of EnterCollection, so collections side by side do not add up as nesting.
  --FDepth;
  return false;
}

// NextProperty must have returned false for the outer object first, since that uses up the zero
// byte before this one.
void TObjectStreamReader::ReadEnd() {
  if (Byte() != 0) Fail(QStringLiteral("The object has child objects"));
  if (FPos != FBytes.size()) Fail(QStringLiteral("Data follows the end of the object"));
}

}  // namespace qlx
