/*
 * Decodes little-endian numbers, varints, raw byte ranges and UTF-16 text by moving one position
 * towards a fixed end. Each method writes its result and advances only after its checks pass, so a
 * failed call leaves the output untouched too.
 */
#include "editor/PageByteReader.h"

#include <QtEndian>

#include <cstring>

namespace qlx {

bool PageByteReader::U8(quint8* value) {
  if (Remaining() < 1) return false;
  *value = quint8(*pos_++);
  return true;
}

bool PageByteReader::U16(quint16* value) {
  if (Remaining() < 2) return false;
  *value = qFromLittleEndian<quint16>(pos_);
  pos_ += 2;
  return true;
}

bool PageByteReader::U32(quint32* value) {
  if (Remaining() < 4) return false;
  *value = qFromLittleEndian<quint32>(pos_);
  pos_ += 4;
  return true;
}

bool PageByteReader::F64(double* value) {
  if (Remaining() < 8) return false;
  const quint64 bits = qFromLittleEndian<quint64>(pos_);
  std::memcpy(value, &bits, sizeof bits);
  pos_ += 8;
  return true;
}

// Works on a copy of the position, so a truncated or oversized number consumes nothing. Low groups
// come first: 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
bool PageByteReader::Varint(quint32* value) {
  quint32 result = 0;
  const char* p = pos_;
  for (int shift = 0; shift < 35; shift += 7) {
    if (p == end_) return false;
    const quint8 byte = quint8(*p++);
    if (shift == 28 && byte > 0x0F) return false;  // more than 32 bits
    result |= quint32(byte & 0x7F) << shift;
    if (!(byte & 0x80)) {
      pos_ = p;
      *value = result;
      return true;
    }
  }
  return false;
}

bool PageByteReader::Bytes(qsizetype count, QByteArrayView* bytes) {
  if (count < 0 || Remaining() < count) return false;
  *bytes = QByteArrayView(pos_, count);
  pos_ += count;
  return true;
}

bool PageByteReader::Utf16(qsizetype units, QString* text) {
  // Halving the remaining bytes, not doubling `units`, keeps a huge count from overflowing.
  if (units < 0 || Remaining() / 2 < units) return false;
  if (units == 0) {
    text->clear();
    return true;
  }
  QString result(units, Qt::Uninitialized);
  qFromLittleEndian<quint16>(pos_, units, result.data());
  pos_ += units * 2;
  *text = std::move(result);
  return true;
}

}  // namespace qlx
