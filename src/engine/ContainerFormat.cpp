/*
 * Converts the 380 bytes before the first page to and from a Prefix, and finds where in a file
 * they start. A reader calls FindHeader first and passes the bytes at that position to
 * DecodePrefix, which refuses sizes that the page code could not work with. EncodePrefix and
 * DecodePrefix spell out the same offsets separately, so a layout change must be made in both.
 */
#include "engine/ContainerFormat.h"

#include "engine/EVelException.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Container {
namespace {

template <typename T>
void Put(QByteArray& out, int offset, T value) {
  // Copied bytewise because fields sit at unaligned offsets, such as the double at 18; a cast
  // pointer would be undefined behaviour there.
  std::memcpy(out.data() + offset, &value, sizeof(T));  // the file is little-endian, as is the host
}

template <typename T>
T Get(const QByteArray& in, int offset) {
  T value;
  std::memcpy(&value, in.constData() + offset, sizeof(T));
  return value;
}

static_assert(std::endian::native == std::endian::little, "container code assumes a little-endian host");

// Reads 18 bytes from `data`, so callers must have checked that many are there.
bool StartsWithHeader(const char* data) {
  std::int16_t headerSize;
  std::memcpy(&headerSize, data + kSignatureSize, sizeof headerSize);
  return std::memcmp(data, kSignature, kSignatureSize) == 0 && headerSize == kHeaderSize;
}

}  // namespace

QByteArray EncodePrefix(const Prefix& p) {
  // The zero fill shows in the locked-bytes area: only its 2-byte size is written, and the other
  // 18 bytes stay zero.
  QByteArray out(kFirstPageOffset, '\0');
  std::memcpy(out.data(), kSignature, kSignatureSize);
  Put(out, 16, p.header.headerSize);
  Put(out, 18, p.header.formatVersion);
  Put(out, 26, p.header.pageSize);
  Put(out, 28, p.header.pagesPerExtent);
  Put(out, 30, p.header.totalPages);
  Put(out, 34, p.header.lastUsedPage);
  Put(out, 38, p.header.state);
  Put(out, 42, p.header.writeState);
  Put(out, 43, p.header.encrypted);
  std::memcpy(out.data() + kReservedOffset, p.header.reserved.data(), kReservedSize);

  const int c = kCryptoHeaderOffset;
  Put(out, c + 0, p.crypto.size);
  Put(out, c + 2, p.crypto.cipher);
  Put(out, c + 3, p.crypto.mode);
  std::memcpy(out.data() + c + 4, p.crypto.controlBlock.data(), kControlBlockSize);
  Put(out, c + 260, p.crypto.checkValue);
  std::memcpy(out.data() + c + 264, p.crypto.salt.data(), kSaltSize);

  Put(out, kLockedBytesOffset, static_cast<std::int16_t>(kLockedBytesSize));
  Put(out, kObjectCounterOffset, p.objectCounter);
  return out;
}

bool DecodePrefix(const QByteArray& bytes, Prefix& p, ContainerError& error) {
  const auto fail = [&error](const EVelException& e) {
    error = {e.NativeErrorCode(), e.Message()};
    return false;
  };
  // The length test comes first, since StartsWithHeader needs 16 signature bytes and 2 size bytes.
  if (bytes.size() < kSignatureSize + 2 || !StartsWithHeader(bytes.constData())) {
    QString found = QString::fromLatin1(bytes.left(kSignatureSize));
    // Bytes of a foreign file can be anything; unprintable ones become question marks so that the
    // message stays readable.
    for (QChar& ch : found)
      if (!ch.isPrint()) ch = u'?';
    return fail(VelErrors::InvalidFileFormat(found, QString::fromLatin1(kSignature)));
  }
  if (bytes.size() < kFirstPageOffset) return fail(VelErrors::InvalidDatabaseFormat());

  p.header.headerSize = Get<std::int16_t>(bytes, 16);
  p.header.formatVersion = Get<double>(bytes, 18);
  p.header.pageSize = Get<std::int16_t>(bytes, 26);
  p.header.pagesPerExtent = Get<std::uint16_t>(bytes, 28);
  p.header.totalPages = Get<std::int32_t>(bytes, 30);
  p.header.lastUsedPage = Get<std::int32_t>(bytes, 34);
  p.header.state = Get<std::int32_t>(bytes, 38);
  p.header.writeState = Get<std::uint8_t>(bytes, 42);
  p.header.encrypted = Get<std::uint8_t>(bytes, 43);
  std::memcpy(p.header.reserved.data(), bytes.constData() + kReservedOffset, kReservedSize);

  const int c = kCryptoHeaderOffset;
  p.crypto.size = Get<std::int16_t>(bytes, c);
  p.crypto.cipher = Get<std::uint8_t>(bytes, c + 2);
  p.crypto.mode = Get<std::uint8_t>(bytes, c + 3);
  std::memcpy(p.crypto.controlBlock.data(), bytes.constData() + c + 4, kControlBlockSize);
  p.crypto.checkValue = Get<std::uint32_t>(bytes, c + 260);
  std::memcpy(p.crypto.salt.data(), bytes.constData() + c + 264, kSaltSize);
  p.objectCounter = Get<std::int32_t>(bytes, kObjectCounterOffset);

  // The crypto header must end exactly where the locked-bytes area begins.
  if (kHeaderSize + p.crypto.size != kLockedBytesOffset) return fail(VelErrors::InvalidDatabaseFormat());
  // Pages must hold their header and a useful amount of data.
  const int pageSize = p.header.pageSize;
  // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 3000 & 2999 is
  // not. By now `p` is already filled, so its content means nothing when the result is false.
  if (pageSize < 1024 || pageSize > 16384 || (pageSize & (pageSize - 1)) != 0)
    return fail(VelErrors::InvalidDatabaseFormat());
  return true;
}

qint64 FindHeader(const ReadAt& read, qint64 fileSize) {
  char probe[kHeaderProbeSize];
  // The file length is not looked at here: a file cut off after a good signature still gives 0,
  // and DecodePrefix then refuses it as too short.
  if (read(probe, kHeaderProbeSize, 0) >= kSignatureSize + 2 && StartsWithHeader(probe)) return 0;

  // A header is followed by the whole prefix, so none starts in the last
  // kFirstPageOffset bytes of the file. The blocks overlap by one match
  // less one byte, so a header split across two blocks is still found.
  constexpr int kMatch = kSignatureSize + 2;
  // Negative for a file shorter than the prefix, in which case the loop never runs.
  const qint64 lastStart = fileSize - kFirstPageOffset;
  QByteArray block(kScanBlockSize + kMatch - 1, Qt::Uninitialized);
  for (qint64 start = 0; start <= lastStart; start += kScanBlockSize) {
    // The last block stops where a match at lastStart would end. For a file of 1000 bytes
    // lastStart is 620, so 638 bytes are read and a signature at 620 is the last one that can be
    // found.
    const qint64 want = std::min<qint64>(block.size(), lastStart - start + kMatch);
    const qint64 got = read(block.data(), want, start);
    if (got < kMatch) break;
    const char* data = block.constData();
    const char* searchEnd = data + got - 2;  // the header size must follow the signature
    for (const char* at = data;;) {
      const void* hit = memmem(at, std::size_t(searchEnd - at), kSignature, kSignatureSize);
      if (!hit) break;
      at = static_cast<const char*>(hit);
      if (StartsWithHeader(at)) return start + (at - data);
      // The signature was there but the header size was wrong; the search goes on one byte later,
      // so an overlapping match is not missed.
      ++at;
    }
  }
  return -1;
}

std::uint32_t CheckValue(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Starting from 0 without a final inversion means that a run of zero bytes gives 0. The result
  // differs from zlib's crc32, which ContainerVfs uses for pages, so the two cannot be exchanged.
  std::uint32_t c = 0;
  for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c;
}

void PutU32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }

std::uint32_t GetU32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace Container
