#pragma once

#include <QByteArrayView>
#include <QString>

namespace qlx {

// Reads the numbers and text of the page layout from a byte range. Every
// read checks the bytes that remain first and fails (returns false, leaving
// the position where it was) instead of reading past the end.
class PageByteReader {
 public:
  explicit PageByteReader(QByteArrayView bytes)
      : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  bool U8(quint8* value);
  bool U16(quint16* value);
  bool U32(quint32* value);
  bool F64(double* value);
  // Unsigned LEB128 of at most five bytes whose value fits 32 bits.
  bool Varint(quint32* value);
  bool Bytes(qsizetype count, QByteArrayView* bytes);
  // `units` UTF-16LE code units.
  bool Utf16(qsizetype units, QString* text);

  qsizetype Remaining() const { return end_ - pos_; }
  bool AtEnd() const { return pos_ == end_; }

 private:
  const char* pos_;
  const char* end_;
};

}  // namespace qlx
