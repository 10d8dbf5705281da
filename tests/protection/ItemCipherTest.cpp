/*
 * Checks the item cipher through its byte-array calls, its stream calls and the two digests
 * derived from a password. Expected values come either from fixed hex strings or from comparing
 * one route with the other, so a change of format shows even when encryption and decryption still
 * match each other. PatternBytes supplies the plain data, and StreamThrough wraps the stream calls
 * in buffers so that both routes can be compared as byte arrays. Sizes are chosen around the
 * 16-byte block and the 8192-byte piece.
 */
#include "protection/ItemCipher.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace qlx {
namespace {

const QByteArray kPassword = QByteArrayLiteral("secret");

// Deterministic, non-repeating test bytes.
QByteArray PatternBytes(qsizetype size) {
  // The state wraps modulo 2^32 and the seed is fixed, so a shorter result is a prefix of a longer
  // one. The top byte is taken because the low bits of such a generator repeat after short cycles.
  QByteArray bytes(size, '\0');
  quint32 state = 0x12345678u;
  for (qsizetype i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = char(state >> 24);
  }
  return bytes;
}

// Returns the whole destination, prefix included. A failed call is recorded with EXPECT_TRUE and
// the output is still returned, so the caller's comparison runs as well.
QByteArray StreamThrough(bool encrypt, const QByteArray& input, const QByteArray& password,
                         const QByteArray& destPrefix = {}) {
  QBuffer source;
  source.setData(input);
  source.open(QIODevice::ReadOnly);
  source.seek(input.size());  // the functions read from position 0 regardless
  QByteArray output = destPrefix;
  QBuffer dest(&output);
  dest.open(QIODevice::ReadWrite);
  // Opening puts the position at 0; without this seek the output would overwrite the prefix
  // instead of following it.
  dest.seek(destPrefix.size());
  const bool ok = encrypt ? EncryptStream(source, password, dest)
                          : DecryptStream(source, password, dest);
  EXPECT_TRUE(ok);
  return output;
}

// Values computed outside this code (Python hashlib, and `openssl enc
// -aes-128-ecb -nopad` for the block) so that the stored format cannot drift.
TEST(ItemCipherTest, MatchesIndependentlyComputedValues) {
  struct TCase {
    QByteArray Password;
    const char* KeyHex;
    const char* VerifierHex;
  };
  const TCase kCases[] = {
      {kPassword, "0dd540245cd7e5ef683bbdd3f28681af", "cdfcf3d5fa4fa2c78965bb7e4b187701"},
      {QStringLiteral("pässwörd").toUtf8(), "d4ac3bb9cb75d61504836c6a9b92bae5",
       "270dc4acd618eed00d393af71931a0a3"},
      {QByteArray(), "523af3d890da4ea85a0a9c20fba5e9fe", "11e4f0d52e87fa1d6d132d7477e3da18"},
  };
  for (const TCase& c : kCases) {
    EXPECT_EQ(ItemKey(c.Password).toHex(), QByteArray(c.KeyHex)) << c.Password.toStdString();
    EXPECT_EQ(HashItemPassword(c.Password).toHex(), QByteArray(c.VerifierHex))
        << c.Password.toStdString();
  }

  // The bytes 00 to 0f form exactly one block, so the result has no plain tail.
  QByteArray block(16, '\0');
  for (int i = 0; i < 16; ++i) block[i] = char(i);
  EXPECT_EQ(EncryptBytes(block, kPassword).toHex(),
            QByteArray("49bf1d2b742f805f530cf1d167617faa"));
}

TEST(ItemCipherTest, VerifierDependsOnEveryPasswordByte) {
  const QByteArray verifier = HashItemPassword(kPassword);
  EXPECT_EQ(verifier.size(), 16);
  // One changed letter, one added byte, one missing byte and no password at all: each must give
  // another verifier.
  for (const QByteArray& other : {QByteArrayLiteral("Secret"), QByteArrayLiteral("secret "),
                                  QByteArrayLiteral("secre"), QByteArray()})
    EXPECT_NE(HashItemPassword(other), verifier) << other.toStdString();
  // The verifier must not give the key away.
  EXPECT_NE(verifier, ItemKey(kPassword));
}

TEST(ItemCipherTest, KeepsLengthAndLeavesTheIncompleteTailPlain) {
  struct TCase {
    qsizetype Size;
    qsizetype EncipheredPrefix;
  };
  // EncipheredPrefix is Size rounded down to a multiple of 16: 8192 + 20 = 8212 gives 8208 and
  // leaves 4 plain bytes.
  const TCase kCases[] = {
      {0, 0},    {5, 0},      {15, 0},          {16, 16},         {20, 16},
      {32, 32},  {8192, 8192}, {8192 + 20, 8208}, {3 * 8192 + 7, 3 * 8192},
  };
  for (const TCase& c : kCases) {
    const QByteArray plain = PatternBytes(c.Size);
    for (const bool viaStream : {false, true}) {
      const QByteArray cipher =
          viaStream ? StreamThrough(true, plain, kPassword) : EncryptBytes(plain, kPassword);
      ASSERT_EQ(cipher.size(), plain.size()) << c.Size;
      // Tail unchanged, and every whole block changed.
      EXPECT_EQ(cipher.mid(c.EncipheredPrefix), plain.mid(c.EncipheredPrefix)) << c.Size;
      for (qsizetype at = 0; at < c.EncipheredPrefix; at += 16)
        EXPECT_NE(cipher.mid(at, 16), plain.mid(at, 16)) << c.Size << " block at " << at;

      const QByteArray back = viaStream ? StreamThrough(false, cipher, kPassword)
                                        : DecryptBytes(cipher, kPassword);
      EXPECT_EQ(back, plain) << c.Size;
    }
  }
}

TEST(ItemCipherTest, StreamAndBytesGiveTheSameResultAcrossPieces) {
  // 16484 bytes are two full pieces and 100 more, of which 96 are enciphered and 4 stay plain.
  const QByteArray plain = PatternBytes(2 * 8192 + 100);
  EXPECT_EQ(StreamThrough(true, plain, kPassword), EncryptBytes(plain, kPassword));
}

TEST(ItemCipherTest, EnciphersEachBlockOnItsOwn) {
  const QByteArray block = PatternBytes(16);
  // The same block at offsets 0, 32 and at the far side of a piece boundary.
  QByteArray plain = PatternBytes(8192 + 64);
  // The offsets are multiples of 16, so each copy fills one cipher block. Chaining or a
  // position-dependent step would make the three results differ.
  plain.replace(0, 16, block);
  plain.replace(32, 16, block);
  plain.replace(8192 + 16, 16, block);
  const QByteArray cipher = StreamThrough(true, plain, kPassword);
  const QByteArray expected = EncryptBytes(block, kPassword);
  EXPECT_EQ(cipher.mid(0, 16), expected);
  EXPECT_EQ(cipher.mid(32, 16), expected);
  EXPECT_EQ(cipher.mid(8192 + 16, 16), expected);
}

TEST(ItemCipherTest, WritesAtTheDestinationsCurrentPosition) {
  // Four bytes are no multiple of 16, which shows that blocks are counted from the start of the
  // source and not of the destination.
  const QByteArray prefix = QByteArrayLiteral("kept");
  const QByteArray plain = PatternBytes(40);
  EXPECT_EQ(StreamThrough(true, plain, kPassword, prefix), prefix + EncryptBytes(plain, kPassword));
}

TEST(ItemCipherTest, WrongPasswordGivesOtherBytesOfTheSameLength) {
  const QByteArray plain = PatternBytes(100);
  const QByteArray cipher = EncryptBytes(plain, kPassword);
  // Decrypting with the wrong password still returns data. Of the 100 bytes, the last 4 were never
  // enciphered and so come back right under either password.
  const QByteArray wrong = DecryptBytes(cipher, QByteArrayLiteral("Secret"));
  ASSERT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong.left(96), plain.left(96));
  EXPECT_EQ(wrong.mid(96), plain.mid(96));
}

TEST(ItemCipherTest, ReportsADestinationThatCannotBeWritten) {
  QBuffer source;
  // 20 bytes make sure there is something to write; an empty source might never touch the
  // read-only destination.
  source.setData(PatternBytes(20));
  source.open(QIODevice::ReadOnly);
  QByteArray target;
  QBuffer dest(&target);
  dest.open(QIODevice::ReadOnly);
  EXPECT_FALSE(EncryptStream(source, kPassword, dest));
}

}  // namespace
}  // namespace qlx
