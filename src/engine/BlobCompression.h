#pragma once

#include <QByteArray>

// zlib stream format (header and checksum) for compressed BLOB columns.
namespace BlobCompression {
QByteArray Compress(const QByteArray& plain, int level);
// False when `stored` is not a complete, intact zlib stream.
bool Decompress(const QByteArray& stored, QByteArray& plain);
}  // namespace BlobCompression
