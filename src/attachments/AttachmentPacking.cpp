/*
 * Packs a file into a zlib stream and unpacks it again, with deciphering in between when a
 * password is given. Pack reads fixed pieces, deflates them and writes the output as it comes.
 * Unpack and IsIntact share TInflater, which is fed stored bytes and keeps count of what they
 * unpack to; its Finish must be asked after the last piece, since a stream cut short passes every
 * Feed. Failures, including a stop asked for by the progress callback, leave Pack and Unpack as
 * EAttachmentError, and the destination may then hold part of the output.
 */
#include "attachments/AttachmentPacking.h"

#include <openssl/crypto.h>
#include <zlib.h>

#include <QBuffer>
#include <memory>

#include "attachments/EAttachmentError.h"
#include "protection/ItemCipher.h"

namespace AttachmentPacking {

namespace {

// The item cipher works on whole 16-byte blocks; deciphering piece by piece
// needs pieces that keep the stream's block boundaries.
constexpr qint64 kCipherPiece = 16 * 1024;

[[noreturn]] void Fail(const QString& AMessage) { throw EAttachmentError(AMessage); }

// A short write counts as a failure; there is no second try for the rest.
void WriteAll(QIODevice& ADest, const char* AData, qint64 ASize) {
  if (ADest.write(AData, ASize) != ASize) Fail(QStringLiteral("Cannot write the data: %1").arg(ADest.errorString()));
}

// Reads up to ASize bytes, again after short reads, so that a piece is only
// short at the end of the source.
qint64 ReadPiece(QIODevice& ASource, char* AData, qint64 ASize) {
  qint64 filled = 0;
  while (filled < ASize) {
    const qint64 got = ASource.read(AData + filled, ASize - filled);
    if (got < 0) Fail(QStringLiteral("Cannot read the data: %1").arg(ASource.errorString()));
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// An empty callback means nobody is watching. A false from the callback becomes an exception,
// which ends the work from any depth.
void Report(const TProgress& AProgress, qint64 ADone) {
  if (AProgress && !AProgress(ADone)) Fail(QStringLiteral("Stopped."));
}

// Also runs when deflateInit has failed; zlib then finds no state in the zeroed stream and just
// returns an error code.
struct TDeflateEnd {
  void operator()(z_stream* s) const {
    deflateEnd(s);
    delete s;
  }
};
struct TInflateEnd {
  void operator()(z_stream* s) const {
    inflateEnd(s);
    delete s;
  }
};

// Inflates one zlib stream given piece by piece and writes what it unpacks
// to a device (or nowhere), never more than a limit.
class TInflater {
 public:
  TInflater(QIODevice* ADest, qint64 ALimit) : FDest(ADest), FLimit(ALimit), FStream(new z_stream{}) {
    if (inflateInit(FStream.get()) != Z_OK) Fail(QStringLiteral("zlib cannot be started."));
  }

  // False when the data is damaged or unpacks to more than the limit.
  bool Feed(const char* AData, qint64 ASize) {
    // Once the stream has ended, any further byte is trailing data and makes the whole value
    // invalid.
    if (FEnded) return ASize == 0;
    FStream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData));
    FStream->avail_in = uInt(ASize);
    // One piece can unpack to far more than FOut holds, so inflate is called until the input is
    // used up or the stream ends.
    while (FStream->avail_in > 0 && !FEnded) {
      FStream->next_out = reinterpret_cast<Bytef*>(FOut);
      FStream->avail_out = sizeof FOut;
      const int rc = inflate(FStream.get(), Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) return false;
      const qint64 produced = qint64(sizeof FOut) - FStream->avail_out;
      FDone += produced;
      // The limit is checked before writing, so the output that would exceed it never reaches the
      // device.
      if (FDone > FLimit) return false;
      if (FDest && produced) WriteAll(*FDest, FOut, produced);
      FEnded = rc == Z_STREAM_END;
    }
    return FStream->avail_in == 0;  // bytes after the end of the stream: damaged
  }

  // Needs both the end mark of the stream, which zlib gives after its checksum fits, and the exact
  // size: a sound stream of 90 bytes fails against a limit of 100.
  bool Finish() const { return FEnded && FDone == FLimit; }
  qint64 Done() const { return FDone; }

 private:
  QIODevice* FDest;
  qint64 FLimit;
  std::unique_ptr<z_stream, TInflateEnd> FStream;
  qint64 FDone = 0;
  bool FEnded = false;
  char FOut[64 * 1024];
};

[[noreturn]] void Damaged() {
  Fail(QStringLiteral("The stored attachment data is damaged, or the item password does not fit."));
}

}  // namespace

// The source size need not be known. An empty source still gives a short but complete zlib stream.
qint64 Pack(QIODevice& ASource, QIODevice& ADest, const TProgress& AProgress) {
  std::unique_ptr<z_stream, TDeflateEnd> stream(new z_stream{});
  if (deflateInit(stream.get(), Z_DEFAULT_COMPRESSION) != Z_OK) Fail(QStringLiteral("zlib cannot be started."));
  QByteArray in(kPieceSize, Qt::Uninitialized);
  QByteArray out(int(deflateBound(stream.get(), uLong(kPieceSize))), Qt::Uninitialized);
  qint64 read = 0, written = 0;
  for (bool last = false; !last;) {
    const qint64 got = ReadPiece(ASource, in.data(), kPieceSize);
    // Works because ReadPiece returns less than asked only at the end. A source of 40000 bytes
    // gives 16534, 16534 and 6932; one of exactly 33068 gives two full pieces and then an empty
    // one, which finishes the stream.
    last = got < kPieceSize;
    read += got;
    stream->next_in = reinterpret_cast<Bytef*>(in.data());
    stream->avail_in = uInt(got);
    int rc = Z_OK;
    // A full output buffer means deflate may hold more, so it is called again; if nothing was left
    // it returns Z_BUF_ERROR, which is harmless, and so only Z_STREAM_ERROR counts. On the last
    // piece the loop goes on until the stream end is written.
    do {
      stream->next_out = reinterpret_cast<Bytef*>(out.data());
      stream->avail_out = uInt(out.size());
      rc = deflate(stream.get(), last ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) Fail(QStringLiteral("zlib failed."));
      const qint64 produced = out.size() - stream->avail_out;
      WriteAll(ADest, out.constData(), produced);
      written += produced;
    } while (stream->avail_out == 0 || (last && rc != Z_STREAM_END));
    Report(AProgress, read);
  }
  return written;
}

void Unpack(QIODevice& AStored, const QByteArray& APassword, qint64 APlainSize, QIODevice& ADest,
            const TProgress& AProgress) {
  TInflater inflater(&ADest, APlainSize);
  QByteArray piece(kCipherPiece, Qt::Uninitialized);
  qint64 read = 0;
  for (;;) {
    const qint64 got = ReadPiece(AStored, piece.data(), kCipherPiece);
    if (got == 0) break;
    read += got;
    if (!APassword.isEmpty()) {
      // The last piece may be shorter than the buffer, and the bytes left from the previous round
      // must not be deciphered with it.
      piece.truncate(got);
      piece = qlx::DecryptBytes(piece, APassword);
    }
    const bool fed = inflater.Feed(piece.constData(), got);
    if (!APassword.isEmpty()) {
      // The plain bytes are wiped before the buffer is used again and before Damaged can throw;
      // then the buffer gets its full size back for the next read.
      OPENSSL_cleanse(piece.data(), size_t(piece.size()));
      piece.resize(kCipherPiece);
    }
    if (!fed) Damaged();
    // Counts unpacked bytes, so the callback can compare them with APlainSize.
    Report(AProgress, inflater.Done());
  }
  // Catches a stream that stops early. No stored bytes at all is damage too, even for APlainSize
  // 0, as an empty file packs to more than nothing.
  if (!inflater.Finish()) Damaged();
}

bool IsIntact(const QByteArray& AStored, qint64 APlainSize) {
  TInflater inflater(nullptr, APlainSize);
  return inflater.Feed(AStored.constData(), AStored.size()) && inflater.Finish();
}

}  // namespace AttachmentPacking
