#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The fixed outer layout of a database file: the 76-byte file header, the
// 280-byte crypto header, the locked-bytes area and the object counter, then
// pages. All offsets are relative to the header's position H in the file,
// which is 0 unless the database was appended to other data.
namespace Container {

inline constexpr char kSignature[] = "VELSTOREDATAFILE";  // 16 characters, no terminator stored
constexpr int kSignatureSize = 16;
constexpr int kHeaderSize = 76;
constexpr int kCryptoHeaderOffset = 76;
constexpr int kCryptoHeaderSize = 280;
constexpr int kLockedBytesOffset = 356;
constexpr int kLockedBytesSize = 20;
constexpr int kObjectCounterOffset = 376;
constexpr int kFirstPageOffset = 380;
constexpr int kPageHeaderSize = 40;
constexpr int kReservedOffset = 44;
constexpr int kReservedSize = 32;
constexpr int kWriteStateOffset = 42;
constexpr int kTotalPagesOffset = 30;
constexpr int kControlBlockSize = 256;
constexpr int kSaltSize = 16;
constexpr double kFormatVersion = 7.94;
constexpr std::uint8_t kWriteStateClean = 2;
constexpr std::uint8_t kWriteStateOpen = 1;
constexpr std::uint8_t kEncryptedFlag = 0xFF;
constexpr int kHeaderProbeSize = 92;
constexpr int kScanBlockSize = 1 << 20;
constexpr std::int32_t kInitialObjectCounter = 1;

struct FileHeader {
  std::int16_t headerSize = kHeaderSize;
  double formatVersion = kFormatVersion;
  std::int16_t pageSize = 4096;
  std::uint16_t pagesPerExtent = 8;
  std::int32_t totalPages = 0;
  std::int32_t lastUsedPage = -1;
  std::int32_t state = 0;
  std::uint8_t writeState = kWriteStateClean;
  std::uint8_t encrypted = 0;
  std::array<std::uint8_t, kReservedSize> reserved{};
};

struct CryptoHeader {
  std::int16_t size = kCryptoHeaderSize;
  std::uint8_t cipher = 0;
  std::uint8_t mode = 0;
  std::array<std::uint8_t, kControlBlockSize> controlBlock{};
  std::uint32_t checkValue = 0;
  std::array<std::uint8_t, kSaltSize> salt{};  // the crypto header's reserved bytes
};

// The 380 bytes before the first page.
struct Prefix {
  FileHeader header;
  CryptoHeader crypto;
  std::int32_t objectCounter = kInitialObjectCounter;
};

QByteArray EncodePrefix(const Prefix& prefix);

// Failure of reading a container; carries the engine error code and message.
struct ContainerError {
  int code = 0;
  QString message;
};

// Decodes and checks the 380 prefix bytes. Returns false and fills `error`
// (invalid format, inconsistent sizes) when they are not a valid prefix.
bool DecodePrefix(const QByteArray& bytes, Prefix& prefix, ContainerError& error);

// Reads `size` bytes at `offset`; returns how many were read (0 at the end).
using ReadAt = std::function<qint64(char* data, qint64 size, qint64 offset)>;

// Finds the header position H: byte 0 when the file starts with the
// signature followed by a header size of 76, else the first such place found
// by scanning the file in blocks of kScanBlockSize, up to the last place
// that still leaves room for the prefix. Returns -1 when there is none.
qint64 FindHeader(const ReadAt& read, qint64 fileSize);

// The table-driven CRC-32 of the container (reflected polynomial 0xEDB88320,
// start value 0, no final inversion).
std::uint32_t CheckValue(const std::uint8_t* data, std::size_t size);

// Little-endian helpers shared with the page codec.
void PutU32(std::uint8_t* at, std::uint32_t value);
std::uint32_t GetU32(const std::uint8_t* at);

}  // namespace Container
