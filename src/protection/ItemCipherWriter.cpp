/*
 * Cuts incoming data at 16-byte boundaries, enciphers the whole blocks and holds the rest in
 * FPending until more data or Finish arrives. The destination is held by reference and must
 * outlive the writer, since destruction may still write the tail.
 */
#include "protection/ItemCipherWriter.h"

#include <openssl/crypto.h>

#include "protection/ItemCipher.h"

namespace qlx {

namespace {
constexpr qint64 kBlock = 16;
}

ItemCipherWriter::ItemCipherWriter(QIODevice& ADest, const QByteArray& APasswordUtf8)
    : FDest(ADest), FPassword(APasswordUtf8) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ItemCipherWriter::~ItemCipherWriter() {
  // QIODevice's own destructor would not reach this override, so the tail must be written here.
  close();
  OPENSSL_cleanse(FPassword.data(), size_t(FPassword.size()));
}

qint64 ItemCipherWriter::writeData(const char* AData, qint64 ASize) {
  if (FFinished) return -1;
  QByteArray data = FPending + QByteArray::fromRawData(AData, ASize);
  // With 10 bytes pending and 30 new, 32 go out and 8 wait.
  const qint64 whole = data.size() - data.size() % kBlock;
  FPending = data.mid(whole);
  if (whole > 0) {
    const QByteArray out = EncryptBytes(data.left(whole), FPassword);
    if (FDest.write(out) != out.size()) {
      setErrorString(FDest.errorString());
      return -1;
    }
  }
  OPENSSL_cleanse(data.data(), size_t(data.size()));
  return ASize;
}

bool ItemCipherWriter::Finish() {
  if (FFinished) return true;
  FFinished = true;
  const bool ok = FDest.write(FPending) == FPending.size();
  OPENSSL_cleanse(FPending.data(), size_t(FPending.size()));
  FPending.clear();
  return ok;
}

void ItemCipherWriter::close() {
  if (!isOpen()) return;
  Finish();
  QIODevice::close();
}

}  // namespace qlx
