#include "engine/BlobCompression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace BlobCompression {
namespace {

// Setting up a deflate stream allocates and clears about 256 KiB, far more
// work than compressing one page; each thread keeps one stream per level and
// resets it between values.
struct Deflater {
  z_stream zs{};
  bool ready = false;
  ~Deflater() {
    if (ready) deflateEnd(&zs);
  }
};

struct Inflater {
  z_stream zs{};
  bool ready = false;
  ~Inflater() {
    if (ready) inflateEnd(&zs);
  }
};

z_stream* DeflaterFor(int level) {
  thread_local std::array<Deflater, 10> deflaters;
  Deflater& d = deflaters[static_cast<size_t>(std::clamp(level, 0, 9))];
  if (!d.ready) {
    if (deflateInit(&d.zs, std::clamp(level, 0, 9)) != Z_OK) return nullptr;
    d.ready = true;
  } else {
    deflateReset(&d.zs);
  }
  return &d.zs;
}

z_stream* ThreadInflater() {
  thread_local Inflater inflater;
  if (!inflater.ready) {
    if (inflateInit(&inflater.zs) != Z_OK) return nullptr;
    inflater.ready = true;
  } else {
    inflateReset(&inflater.zs);
  }
  return &inflater.zs;
}

}  // namespace

QByteArray Compress(const QByteArray& plain, int level) {
  z_stream* zs = DeflaterFor(level);
  if (!zs) return {};
  QByteArray out(static_cast<qsizetype>(deflateBound(zs, static_cast<uLong>(plain.size()))), Qt::Uninitialized);
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.constData()));
  zs->avail_in = static_cast<uInt>(plain.size());
  zs->next_out = reinterpret_cast<Bytef*>(out.data());
  zs->avail_out = static_cast<uInt>(out.size());
  if (deflate(zs, Z_FINISH) != Z_STREAM_END) return {};
  out.truncate(static_cast<qsizetype>(zs->total_out));
  return out;
}

bool Decompress(const QByteArray& stored, QByteArray& plain) {
  plain.clear();
  if (stored.isEmpty()) return true;
  z_stream* zs = ThreadInflater();
  if (!zs) return false;
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
  zs->avail_in = static_cast<uInt>(stored.size());
  QByteArray out(std::max<qsizetype>(stored.size() * 4, 4096), Qt::Uninitialized);
  int rc = Z_OK;
  qsizetype used = 0;
  while (rc == Z_OK) {
    if (used == out.size()) out.resize(out.size() * 2);
    zs->next_out = reinterpret_cast<Bytef*>(out.data() + used);
    zs->avail_out = static_cast<uInt>(out.size() - used);
    rc = inflate(zs, Z_NO_FLUSH);
    used = out.size() - zs->avail_out;
    if (rc == Z_BUF_ERROR && zs->avail_in > 0) rc = Z_OK;  // output space ran out: grow and go on
  }
  if (rc != Z_STREAM_END || zs->avail_in != 0) return false;
  out.truncate(used);
  plain = std::move(out);
  return true;
}

}  // namespace BlobCompression
