/*
 * Appends values to one growing byte array in the forms PageByteReader decodes; no tags or lengths
 * are added, so reads must follow the order of the writes.
 */
#include "editor/PageByteWriter.h"

#include <QtEndian>

#include <cstring>

namespace qlx {

void PageByteWriter::U16(quint16 value) {
  char raw[2];
  qToLittleEndian(value, raw);
  bytes_.append(raw, 2);
}

void PageByteWriter::U32(quint32 value) {
  char raw[4];
  qToLittleEndian(value, raw);
  bytes_.append(raw, 4);
}

void PageByteWriter::F64(double value) {
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  char raw[8];
  qToLittleEndian(bits, raw);
  bytes_.append(raw, 8);
}

void PageByteWriter::Varint(quint32 value) {
  // 300 becomes 0xAC 0x02; zero still takes one byte.
  while (value >= 0x80) {
    bytes_.append(char((value & 0x7F) | 0x80));
    value >>= 7;
  }
  bytes_.append(char(value));
}

void PageByteWriter::Utf16(QStringView text) {
  if (text.isEmpty()) return;
  const qsizetype start = bytes_.size();
  // The write pointer is taken after this resize, which may move the storage.
  bytes_.resize(start + text.size() * 2);
  qToLittleEndian<quint16>(text.utf16(), text.size(), bytes_.data() + start);
}

}  // namespace qlx
