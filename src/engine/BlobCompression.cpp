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

// Above this size, a value is measured before its result is allocated.
constexpr qsizetype kDirectSize = qsizetype(16) << 20;
constexpr qsizetype kScratchSize = 64 << 10;

// The thread's inflater, set to unpack `stored` from its start.
z_stream* StartInflate(const QByteArray& stored) {
  z_stream* zs = ThreadInflater();
  if (!zs) return nullptr;
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
  zs->avail_in = static_cast<uInt>(stored.size());
  return zs;
}

enum class InflateResult { Done, OutOfRoom, Damaged };

// Unpacks at most `room` more bytes to `out`, adding what it wrote to
// `produced`. Done only at the end of an intact stream with no bytes after it.
InflateResult Inflate(z_stream* zs, char* out, qsizetype room, qsizetype& produced) {
  zs->next_out = reinterpret_cast<Bytef*>(out);
  zs->avail_out = static_cast<uInt>(room);
  const int rc = inflate(zs, Z_NO_FLUSH);
  produced += room - qsizetype(zs->avail_out);
  if (rc == Z_STREAM_END) return zs->avail_in == 0 ? InflateResult::Done : InflateResult::Damaged;
  if (zs->avail_out == 0 && (rc == Z_OK || rc == Z_BUF_ERROR)) return InflateResult::OutOfRoom;
  return InflateResult::Damaged;  // a broken stream, or one cut off before its end
}

// Unpacks into `out`, sized to hold the whole value, or into `scratch` over
// and over when `out` is null (to count the bytes). Gives the unpacked size,
// or -1 when the stream is damaged or unpacks to more than `limit`.
qsizetype InflateWhole(const QByteArray& stored, char* out, qsizetype limit) {
  z_stream* zs = StartInflate(stored);
  if (!zs) return -1;
  QByteArray scratch(out ? 1 : kScratchSize, Qt::Uninitialized);  // `out` full: only the stream's end may follow
  qsizetype total = 0;
  if (out) {
    const InflateResult result = Inflate(zs, out, limit, total);
    if (result != InflateResult::OutOfRoom) return result == InflateResult::Done ? total : -1;
  }
  for (;;) {
    const InflateResult result = Inflate(zs, scratch.data(), scratch.size(), total);
    if (result == InflateResult::Damaged || total > limit) return -1;
    if (result == InflateResult::Done) return total;
  }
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

bool Decompress(const QByteArray& stored, QByteArray& plain, qsizetype limit) {
  plain.clear();
  if (stored.isEmpty()) return true;
  // Small values are unpacked straight into the result, which grows as
  // needed. A value that outgrows kDirectSize is first measured through a
  // small scratch buffer, and unpacked into a result of exactly its size
  // only when that stays within the limit.
  const qsizetype direct = std::min(limit, kDirectSize);
  {
    z_stream* zs = StartInflate(stored);
    if (!zs) return false;
    QByteArray out(std::min(direct, std::max<qsizetype>(stored.size() * 4, 4096)), Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
      const InflateResult result = Inflate(zs, out.data() + used, out.size() - used, used);
      if (result == InflateResult::Damaged) return false;
      if (result == InflateResult::Done) {
        out.truncate(used);
        plain = std::move(out);
        return true;
      }
      if (out.size() >= direct) break;
      out.resize(std::min(direct, out.size() * 2));
    }
  }
  const qsizetype size = InflateWhole(stored, nullptr, limit);
  if (size < 0) return false;
  QByteArray out(size, Qt::Uninitialized);
  if (InflateWhole(stored, out.data(), size) != size) return false;
  plain = std::move(out);
  return true;
}

}  // namespace BlobCompression
