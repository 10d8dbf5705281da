#pragma once

#include <QByteArray>
#include <zlib.h>

// A zlib stream of `mebibytes` MiB of zero bytes, the shape of a hostile
// stored value: about a thousandth of the size it unpacks to. Built from one
// compressed MiB repeated (a full flush makes each copy stand alone), so a
// GiB of zeros is never compressed, nor held.
inline QByteArray CompressedZeros(int mebibytes) {
  const QByteArray zeros(1 << 20, '\0');
  const auto rawDeflate = [](const QByteArray& in, int flush) {
    z_stream zs{};
    QByteArray out(int(compressBound(uLong(in.size()))) + 64, '\0');
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return QByteArray();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, flush);
    out.truncate(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
  };
  const QByteArray block = rawDeflate(zeros, Z_FULL_FLUSH);  // not final, byte-aligned
  const uLong blockSum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
  QByteArray stream("\x78\xda", 2);
  uLong sum = adler32(0, nullptr, 0);
  for (int i = 0; i < mebibytes; ++i) {
    stream += block;
    sum = adler32_combine(sum, blockSum, z_off_t(zeros.size()));
  }
  stream += rawDeflate(QByteArray(), Z_FINISH);  // the empty last block
  for (int shift = 24; shift >= 0; shift -= 8) stream += char((sum >> shift) & 0xFF);
  return stream;
}
