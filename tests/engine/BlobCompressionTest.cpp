// Compressed BLOB values: what goes in comes out, and a damaged or hostile
// stored value is refused without unpacking more than the limit allows.
#include "engine/BlobCompression.h"
#include "support/CompressionBomb.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Text-like bytes: compressible, yet not a single repeated run.
QByteArray SampleBytes(qsizetype size) {
  QByteArray bytes(size, '\0');
  QRandomGenerator(quint32(size)).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
  for (char& byte : bytes) byte = char('a' + (byte & 7));
  return bytes;
}

constexpr qsizetype kMiB = qsizetype(1) << 20;

TEST(BlobCompressionTest, ValuesOfEverySizeComeBackUnchanged) {
  // Around 16 MiB, where large values are measured before they are unpacked.
  for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(5000), 16 * kMiB - 1, 16 * kMiB, 16 * kMiB + 1, 24 * kMiB}) {
    SCOPED_TRACE(size);
    const QByteArray plain = SampleBytes(size);
    QByteArray back("not cleared");
    ASSERT_TRUE(BlobCompression::Decompress(BlobCompression::Compress(plain, 1), back));
    EXPECT_TRUE(back == plain);
  }
}

TEST(BlobCompressionTest, UnpackingStopsAtTheLimit) {
  for (qsizetype limit : {qsizetype(1000), 17 * kMiB}) {
    SCOPED_TRACE(limit);
    QByteArray back;
    EXPECT_TRUE(BlobCompression::Decompress(BlobCompression::Compress(SampleBytes(limit), 1), back, limit));
    EXPECT_EQ(back.size(), limit);
    EXPECT_FALSE(BlobCompression::Decompress(BlobCompression::Compress(SampleBytes(limit + 1), 1), back, limit));
    EXPECT_TRUE(back.isEmpty());
  }
  // A stored value of about a MiB that would unpack to a GiB; the same kind
  // of value, small, unpacks well.
  QByteArray back;
  ASSERT_TRUE(BlobCompression::Decompress(CompressedZeros(20), back));
  EXPECT_TRUE(back == QByteArray(20 * kMiB, '\0'));
  EXPECT_FALSE(BlobCompression::Decompress(CompressedZeros(1024), back));
  EXPECT_TRUE(back.isEmpty());
}

TEST(BlobCompressionTest, DamagedStreamsAreRefused) {
  for (qsizetype size : {qsizetype(5000), 17 * kMiB}) {
    SCOPED_TRACE(size);
    const QByteArray stored = BlobCompression::Compress(SampleBytes(size), 1);
    QByteArray flipped = stored;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    QByteArray back;
    EXPECT_FALSE(BlobCompression::Decompress(stored.left(stored.size() - 5), back)) << "cut short";
    EXPECT_FALSE(BlobCompression::Decompress(stored + "tail", back)) << "bytes after the end";
    EXPECT_FALSE(BlobCompression::Decompress(flipped, back)) << "a changed byte";
  }
}

}  // namespace
