/*
 * Holds a BLOB value in a byte array behind QIODevice: read mode takes the field's bytes on
 * construction, and write mode gathers bytes that close() hands to the field in one go.
 */
#include "engine/VelBlobStream.h"

#include "engine/VelField.h"

#include <cstring>

TVelBLOBStream::TVelBLOBStream(TVelField& field, TBlobStreamMode mode) : FField(field), FMode(mode) {
  if (mode == bmRead) {
    FData = field.AsBytes();
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  } else {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
}

TVelBLOBStream::~TVelBLOBStream() {
  if (isOpen()) close();
}

qint64 TVelBLOBStream::GetCompressedSize() const {
  return FMode == bmRead ? FField.DataSize() : FData.size();
}

void TVelBLOBStream::close() {
  // The isOpen test keeps a second close from storing again.
  if (isOpen() && FMode == bmWrite) FField.SetAsBytes(FData);
  QIODevice::close();
}

qint64 TVelBLOBStream::readData(char* data, qint64 maxSize) {
  const qint64 n = std::min<qint64>(maxSize, FData.size() - pos());
  if (n <= 0) return 0;
  std::memcpy(data, FData.constData() + pos(), static_cast<size_t>(n));
  return n;
}

qint64 TVelBLOBStream::writeData(const char* data, qint64 size) {
  const qint64 at = pos();
  // The array only grows here, so overwriting an earlier part keeps the bytes after it.
  if (at + size > FData.size()) FData.resize(at + size);
  std::memcpy(FData.data() + at, data, static_cast<size_t>(size));
  return size;
}
