/*
 * Builds an object stream by appending to one buffer, FBytes, that Finish hands over. The
 * constructor writes the header; after it each property method writes the name through Name, then
 * a type byte and the value in little-endian order. Nothing checks the nesting, so the caller must
 * pair the Begin and End calls itself. The two static date functions hold the day-count rules, and
 * TObjectStreamReader uses them too, so a change there affects both directions.
 */
#include "clipboard/ObjectStreamWriter.h"

#include <QDate>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace qlx {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// Day 0 of the stream's date-times.
QDate DayZero() { return QDate(1899, 12, 30); }

// The cast matters where char is signed: byte 0xC3 would be negative there and pass as less than
// 0x80.
bool IsAscii(const QByteArray& AUtf8) {
  for (char c : AUtf8)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

TObjectStreamWriter::TObjectStreamWriter(const QByteArray& AClassName) {
  FBytes.append("TPF0", 4);
  FBytes.append(char(quint8(AClassName.size())));
  FBytes.append(AClassName);
  FBytes.append(char(0));  // the object name, empty
}

// The name must have 1 to 255 bytes: its length goes into one byte, and a zero there is what the
// reader takes as the end of the properties.
void TObjectStreamWriter::Name(const char* AName) {
  const qsizetype length = qsizetype(std::strlen(AName));
  FBytes.append(char(quint8(length)));
  FBytes.append(AName, length);
}

void TObjectStreamWriter::Raw32(qint32 AValue) {
  char bytes[4];
  qToLittleEndian(AValue, bytes);
  FBytes.append(bytes, 4);
}

void TObjectStreamWriter::IntegerValue(qint64 AValue) {
  // Tried from the narrowest range up, so the first fit is the shortest: 127 takes one byte, while
  // 200 goes on to vaInt16 as C8 00.
  if (AValue >= std::numeric_limits<qint8>::min() && AValue <= std::numeric_limits<qint8>::max()) {
    FBytes.append(char(vaInt8));
    FBytes.append(char(qint8(AValue)));
  } else if (AValue >= std::numeric_limits<qint16>::min() && AValue <= std::numeric_limits<qint16>::max()) {
    char bytes[2];
    qToLittleEndian(qint16(AValue), bytes);
    FBytes.append(char(vaInt16));
    FBytes.append(bytes, 2);
  } else if (AValue >= std::numeric_limits<qint32>::min() && AValue <= std::numeric_limits<qint32>::max()) {
    FBytes.append(char(vaInt32));
    Raw32(qint32(AValue));
  } else {
    char bytes[8];
    qToLittleEndian(AValue, bytes);
    FBytes.append(char(vaInt64));
    FBytes.append(bytes, 8);
  }
}

void TObjectStreamWriter::Integer(const char* AName, qint64 AValue) {
  Name(AName);
  IntegerValue(AValue);
}

void TObjectStreamWriter::Boolean(const char* AName, bool AValue) {
  Name(AName);
  // The type byte is itself the value; no data follows it.
  FBytes.append(char(AValue ? vaTrue : vaFalse));
}

// A text with an unpaired surrogate has no UTF-8 form (it would come back
// with "?" in its place): it is written as UTF-16.
void TObjectStreamWriter::Text(const char* AName, const QString& AValue) {
  Name(AName);
  const QByteArray utf8 = AValue.toUtf8();
  const bool valid = AValue.isValidUtf16();
  const bool ascii = valid && IsAscii(utf8);
  // ASCII of up to 255 characters, the empty text included, needs only a one-byte length. Beyond
  // ASCII, UTF-8 must be strictly shorter than UTF-16: "né" takes 3 bytes against 4 and goes out
  // as UTF-8, while "é" alone ties at 2 and goes out as UTF-16.
  if (ascii && utf8.size() <= 255) {
    FBytes.append(char(vaString));
    FBytes.append(char(quint8(utf8.size())));
    FBytes.append(utf8);
  } else if (ascii || (valid && utf8.size() < AValue.size() * 2)) {
    FBytes.append(char(ascii ? vaLString : vaUTF8String));
    Raw32(qint32(utf8.size()));
    FBytes.append(utf8);
  } else {
    FBytes.append(char(vaWString));
    Raw32(qint32(AValue.size()));
    for (QChar unit : AValue) {
      char bytes[2];
      qToLittleEndian(unit.unicode(), bytes);
      FBytes.append(bytes, 2);
    }
  }
}

// An invalid AValue is still written, as 0, which ReadDateTime turns back into an invalid
// QDateTime.
void TObjectStreamWriter::DateTime(const char* AName, const QDateTime& AValue) {
  Name(AName);
  char bytes[8];
  qToLittleEndian(DaysFromDateTime(AValue), bytes);
  FBytes.append(char(vaDate));
  FBytes.append(bytes, 8);
}

void TObjectStreamWriter::Binary(const char* AName, const QByteArray& AValue) {
  Name(AName);
  FBytes.append(char(vaBinary));
  Raw32(qint32(AValue.size()));
  FBytes.append(AValue);
}

void TObjectStreamWriter::BeginCollection(const char* AName) {
  Name(AName);
  FBytes.append(char(vaCollection));
}

// EndItem ends the item's properties, while EndCollection puts a zero where the next item's vaList
// would stand. An empty collection is thus its type byte and one zero.
void TObjectStreamWriter::BeginItem() { FBytes.append(char(vaList)); }
void TObjectStreamWriter::EndItem() { FBytes.append(char(vaNull)); }
void TObjectStreamWriter::EndCollection() { FBytes.append(char(vaNull)); }

QByteArray TObjectStreamWriter::Finish() {
  FBytes.append(char(0));  // end of the properties
  FBytes.append(char(0));  // end of the child objects
  // The buffer is moved out, so this must be the last call on the writer.
  return std::move(FBytes);
}

// Before day 0 the whole part counts days back while the fraction still
// counts time forward: 6 a.m. on the day before is -1.25.
double TObjectStreamWriter::DaysFromDateTime(const QDateTime& AValue) {
  if (!AValue.isValid()) return 0;
  const double days = double(DayZero().daysTo(AValue.date()));
  const double fraction = double(AValue.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
  return days < 0 ? days - fraction : days + fraction;
}

QDateTime TObjectStreamWriter::DateTimeFromDays(double ADays) {
  if (!std::isfinite(ADays)) return QDateTime();
  double whole = 0;
  // modf cuts towards zero and gives both parts the sign of ADays, so fabs restores the time:
  // -1.25 becomes day -1 and 0.25, which is 21600000 ms or 6 a.m.
  const double fraction = std::fabs(std::modf(ADays, &whole));
  qint64 msecs = std::llround(fraction * double(kMsecsPerDay));
  qint64 day = qint64(whole);
  // 1.9999999999 gives 86399999.99 ms, which rounds to a full day; QTime cannot hold that, so it
  // becomes day 2 at midnight.
  if (msecs >= kMsecsPerDay) {  // rounded up to the next midnight, away from day zero
    msecs -= kMsecsPerDay;
    day += std::signbit(ADays) ? -1 : 1;
  }
  return QDateTime(DayZero().addDays(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

}  // namespace qlx
