#pragma once

#include <QByteArray>

// zlib stream format (header and checksum) for compressed BLOB columns.
namespace BlobCompression {

// The largest value a compressed column holds unpacked (pages and the
// pictures in them). Larger values are refused when stored, so a stored value
// that unpacks to more can only come from a damaged or hostile file.
constexpr qsizetype kMaxPlainSize = qsizetype(256) << 20;

QByteArray Compress(const QByteArray& plain, int level);
// False when `stored` is not a complete, intact zlib stream, or when it
// unpacks to more than `limit` bytes. Unpacking stops there: memory use stays
// within the value's real size, never what a hostile stream claims.
bool Decompress(const QByteArray& stored, QByteArray& plain, qsizetype limit = kMaxPlainSize);

}  // namespace BlobCompression
