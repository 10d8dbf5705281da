#include "protection/ItemCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace qlx {

namespace {

constexpr int kBlockSize = 16;
constexpr qint64 kPieceSize = 8192;  // a multiple of kBlockSize
constexpr int kDigestSize = 16;
constexpr int kVerifierRounds = 1001;

// Wipes its bytes when it goes out of scope, so keys and password copies do
// not linger in freed memory.
template <std::size_t N>
struct TSecretBytes {
  std::array<unsigned char, N> Bytes{};
  ~TSecretBytes() { OPENSSL_cleanse(Bytes.data(), Bytes.size()); }
};

class TSecretBuffer {
 public:
  explicit TSecretBuffer(qsizetype size) : bytes_(size, '\0') {}
  ~TSecretBuffer() { OPENSSL_cleanse(bytes_.data(), size_t(bytes_.size())); }
  TSecretBuffer(const TSecretBuffer&) = delete;
  TSecretBuffer& operator=(const TSecretBuffer&) = delete;
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }
  qsizetype Size() const { return bytes_.size(); }

 private:
  QByteArray bytes_;
};

void Md5(const unsigned char* data, size_t size, unsigned char* out) {
  unsigned int outSize = 0;
  if (EVP_Digest(data, size, out, &outSize, EVP_md5(), nullptr) != 1 || outSize != kDigestSize)
    throw std::runtime_error("MD5 is not available");
}

// MD5(prefix || salt) into `out`.
void Md5WithSalt(const unsigned char* prefix, qsizetype prefixSize, unsigned char* out) {
  TSecretBuffer buffer(prefixSize + qsizetype(kItemPasswordSalt.size()));
  std::copy_n(prefix, prefixSize, buffer.Data());
  std::copy(kItemPasswordSalt.begin(), kItemPasswordSalt.end(), buffer.Data() + prefixSize);
  Md5(buffer.Data(), size_t(buffer.Size()), out);
}

void DeriveKey(const QByteArray& passwordUtf8, unsigned char* key) {
  Md5WithSalt(reinterpret_cast<const unsigned char*>(passwordUtf8.constData()),
              passwordUtf8.size(), key);
}

struct TCipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// AES-128 in code book mode over whole blocks; the bytes after the last whole
// block pass through unchanged.
class TBlockCipher {
 public:
  TBlockCipher(const QByteArray& passwordUtf8, bool encrypt) : ctx_(EVP_CIPHER_CTX_new()) {
    TSecretBytes<kDigestSize> key;
    DeriveKey(passwordUtf8, key.Bytes.data());
    if (!ctx_ ||
        EVP_CipherInit_ex(ctx_.get(), EVP_aes_128_ecb(), nullptr, key.Bytes.data(), nullptr,
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) != 1)
      throw std::runtime_error("AES-128 is not available");
  }

  // Transforms `size` bytes at `data` in place.
  void Apply(char* data, qsizetype size) {
    // EVP takes int lengths: feed very large arrays in whole-block chunks.
    constexpr qsizetype kMaxChunk = qsizetype(1) << 30;
    const qsizetype whole = size - size % kBlockSize;
    auto* bytes = reinterpret_cast<unsigned char*>(data);
    for (qsizetype done = 0; done < whole;) {
      const int chunk = int(std::min(whole - done, kMaxChunk));
      int written = 0;
      if (EVP_CipherUpdate(ctx_.get(), bytes + done, &written, bytes + done, chunk) != 1 ||
          written != chunk)
        throw std::runtime_error("AES-128 failed");
      done += chunk;
    }
  }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, TCipherCtxFree> ctx_;  // freeing wipes the key schedule
};

// Fills `piece` (kPieceSize bytes), reading again after short reads so every
// piece but the last is whole and the block boundaries stay those of the
// whole stream. Returns the number of bytes read, or -1 on a read error.
qint64 ReadPiece(QIODevice& source, QByteArray& piece) {
  qint64 filled = 0;
  while (filled < kPieceSize) {
    const qint64 got = source.read(piece.data() + filled, kPieceSize - filled);
    if (got < 0) return -1;
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

bool TransformStream(QIODevice& source, const QByteArray& passwordUtf8, QIODevice& dest,
                     bool encrypt) {
  if (!source.isSequential() && !source.seek(0)) return false;
  TBlockCipher cipher(passwordUtf8, encrypt);
  QByteArray piece(kPieceSize, '\0');
  bool ok = true;
  while (ok) {
    const qint64 size = ReadPiece(source, piece);
    ok = size >= 0;
    if (size <= 0) break;
    cipher.Apply(piece.data(), size);
    ok = dest.write(piece.constData(), size) == size;
  }
  // The buffer has held plain text, read or produced.
  OPENSSL_cleanse(piece.data(), size_t(piece.size()));
  return ok;
}

QByteArray TransformBytes(const QByteArray& data, const QByteArray& passwordUtf8, bool encrypt) {
  QByteArray result = data;
  TBlockCipher(passwordUtf8, encrypt).Apply(result.data(), result.size());
  return result;
}

}  // namespace

QByteArray ItemKey(const QByteArray& passwordUtf8) {
  QByteArray key(kDigestSize, '\0');
  DeriveKey(passwordUtf8, reinterpret_cast<unsigned char*>(key.data()));
  return key;
}

bool EncryptStream(QIODevice& source, const QByteArray& passwordUtf8, QIODevice& dest) {
  return TransformStream(source, passwordUtf8, dest, true);
}

bool DecryptStream(QIODevice& source, const QByteArray& passwordUtf8, QIODevice& dest) {
  return TransformStream(source, passwordUtf8, dest, false);
}

QByteArray EncryptBytes(const QByteArray& data, const QByteArray& passwordUtf8) {
  return TransformBytes(data, passwordUtf8, true);
}

QByteArray DecryptBytes(const QByteArray& data, const QByteArray& passwordUtf8) {
  return TransformBytes(data, passwordUtf8, false);
}

QByteArray HashItemPassword(const QByteArray& passwordUtf8) {
  TSecretBytes<kDigestSize> digest;
  DeriveKey(passwordUtf8, digest.Bytes.data());
  for (int round = 0; round < kVerifierRounds; ++round)
    Md5WithSalt(digest.Bytes.data(), kDigestSize, digest.Bytes.data());
  return QByteArray(reinterpret_cast<const char*>(digest.Bytes.data()), kDigestSize);
}

}  // namespace qlx
