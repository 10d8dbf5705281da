#include "engine/BlobCompression.h"

#include <zlib.h>

namespace BlobCompression {

QByteArray Compress(const QByteArray& plain, int level) {
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(plain.constData()), static_cast<uLong>(plain.size()),
                level) != Z_OK)
    return {};
  out.truncate(static_cast<qsizetype>(size));
  return out;
}

bool Decompress(const QByteArray& stored, QByteArray& plain) {
  plain.clear();
  if (stored.isEmpty()) return true;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
  zs.avail_in = static_cast<uInt>(stored.size());
  QByteArray out(std::max<qsizetype>(stored.size() * 4, 4096), Qt::Uninitialized);
  int rc = Z_OK;
  qsizetype used = 0;
  while (rc == Z_OK) {
    if (used == out.size()) out.resize(out.size() * 2);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    zs.avail_out = static_cast<uInt>(out.size() - used);
    rc = inflate(&zs, Z_NO_FLUSH);
    used = out.size() - zs.avail_out;
    if (rc == Z_BUF_ERROR && zs.avail_in > 0) rc = Z_OK;  // output space ran out: grow and go on
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || zs.avail_in != 0) return false;
  out.truncate(used);
  plain = std::move(out);
  return true;
}

}  // namespace BlobCompression
