#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

namespace qlx {

// Appends the little-endian numbers, LEB128 varints and UTF-16LE text of the
// page layout to a byte array.
class PageByteWriter {
 public:
  void U8(quint8 value) { bytes_.append(char(value)); }
  void U16(quint16 value);
  void U32(quint32 value);
  void F64(double value);
  // Unsigned LEB128, always in its shortest form.
  void Varint(quint32 value);
  void Bytes(QByteArrayView bytes) { bytes_.append(bytes); }
  // The code units of `text`, two bytes each, without a length.
  void Utf16(QStringView text);

  qsizetype Size() const { return bytes_.size(); }
  const QByteArray& Data() const { return bytes_; }
  QByteArray Take() { return std::move(bytes_); }

 private:
  QByteArray bytes_;
};

}  // namespace qlx
