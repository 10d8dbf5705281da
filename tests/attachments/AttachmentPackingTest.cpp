/*
 * Checks the packing of attachment data against an independent reference: plain bytes become one
 * zlib stream, and with a password that whole stream is then enciphered. Pack and Unpack wrap the
 * streaming calls in memory buffers, while Reference builds the same result in one step with zlib
 * and the item cipher. The tests compare the two byte for byte, unpack again, and then feed in
 * damaged input, an oversized stream and a callback that stops the work.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QRandomGenerator>

#include "attachments/AttachmentPacking.h"
#include "attachments/EAttachmentError.h"
#include "protection/ItemCipher.h"
#include "protection/ItemCipherWriter.h"
#include "support/CompressionBomb.h"

namespace {

const QByteArray kPassword = QByteArrayLiteral("s\xc3\xa9same");

// The size doubles as the seed, so a given size yields the same bytes on every run and a failure
// can be repeated.
QByteArray Random(qsizetype size) {
  QByteArray bytes(size, '\0');
  QRandomGenerator generator(size);
  for (char& c : bytes) c = char(generator.bounded(256));
  return bytes;
}

// What the stored format is: one zlib stream at the default level, then the
// item cipher over all of it.
QByteArray Reference(const QByteArray& plain, const QByteArray& password) {
  // compressBound gives the worst-case length for the buffer; compress2 then overwrites size with
  // the length really used, which the truncate below depends on.
  uLongf size = compressBound(uLong(plain.size()));
  QByteArray packed(qsizetype(size), '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
            uLong(plain.size()), Z_DEFAULT_COMPRESSION);
  packed.truncate(qsizetype(size));
  return password.isEmpty() ? packed : qlx::EncryptBytes(packed, password);
}

QByteArray Pack(const QByteArray& plain, const QByteArray& password) {
  QByteArray source = plain, stored;
  QBuffer in(&source), out(&stored);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  if (password.isEmpty()) {
    const qint64 written = AttachmentPacking::Pack(in, out);
    // Without a cipher in between, the returned count must equal the bytes that reached the
    // buffer.
    EXPECT_EQ(written, stored.size());
  } else {
    qlx::ItemCipherWriter cipher(out, password);
    AttachmentPacking::Pack(in, cipher);
    // The stored bytes are complete only once Finish has succeeded, so it has to come before they
    // are returned.
    EXPECT_TRUE(cipher.Finish());
  }
  return stored;
}

// Takes stored by value because QBuffer needs a QByteArray it may modify.
QByteArray Unpack(QByteArray stored, const QByteArray& password, qint64 plainSize) {
  QByteArray plain;
  QBuffer in(&stored), out(&plain);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  AttachmentPacking::Unpack(in, password, plainSize, out);
  return plain;
}

}  // namespace

TEST(AttachmentPackingTest, PacksAsOneZlibStreamEncipheredWholeAndUnpacksBack) {
  // Empty input is a real case: zlib still produces a non-empty stream for it, which is why zero
  // stored bytes are refused in the next test.
  const QByteArray cases[] = {QByteArray(), QByteArray("x"), Random(16534), Random(16535), Random(100000),
                              QByteArray(300000, 'a') + Random(77)};
  for (const QByteArray& password : {QByteArray(), kPassword}) {
    for (const QByteArray& plain : cases) {
      SCOPED_TRACE(testing::Message() << "size " << plain.size() << (password.isEmpty() ? " plain" : " enciphered"));
      const QByteArray stored = Pack(plain, password);
      EXPECT_EQ(stored, Reference(plain, password));
      EXPECT_EQ(Unpack(stored, password, plain.size()), plain);
    }
  }
}

TEST(AttachmentPackingTest, DamagedOrCraftedDataIsRefused) {
  const QByteArray plain = QByteArray(50000, 'q') + Random(5000);
  const QByteArray stored = Pack(plain, QByteArray());
  struct Case {
    const char* name;
    QByteArray stored;
    QByteArray password;
    qint64 plainSize;
  };
  const Case cases[] = {
      {"truncated", stored.left(stored.size() - 5), {}, plain.size()},
      {"cut in half", stored.left(stored.size() / 2), {}, plain.size()},
      {"bytes after the end", stored + "junk", {}, plain.size()},
      {"smaller recorded size", stored, {}, plain.size() - 1},
      {"larger recorded size", stored, {}, plain.size() + 1},
      {"not zlib", Random(4000), {}, plain.size()},
      {"wrong password", Pack(plain, kPassword), QByteArrayLiteral("other"), plain.size()},
      {"empty", QByteArray(), {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Unpack(c.stored, c.password, c.plainSize), EAttachmentError);
    // IsIntact takes no password and judges the bare zlib stream, so the enciphered case is left
    // out.
    if (c.password.isEmpty()) EXPECT_FALSE(AttachmentPacking::IsIntact(c.stored, c.plainSize));
  }
  EXPECT_TRUE(AttachmentPacking::IsIntact(stored, plain.size()));
}

TEST(AttachmentPackingTest, ABombStopsAtTheRecordedSize) {
  // 64 MiB of zeros claimed to be 1000 bytes: unpacking must stop right after
  // the recorded size instead of writing all of it.
  QByteArray bomb = CompressedZeros(64), plain;
  QBuffer in(&bomb), out(&plain);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  EXPECT_THROW(AttachmentPacking::Unpack(in, {}, 1000, out), EAttachmentError);
  // Output written before the throw may remain, but never more than the recorded size.
  EXPECT_LE(plain.size(), 1000);
  EXPECT_FALSE(AttachmentPacking::IsIntact(bomb, 1000));
}

TEST(AttachmentPackingTest, ProgressCanStop) {
  QByteArray source = Random(200000), stored;
  QBuffer in(&source), out(&stored);
  in.open(QIODevice::ReadOnly);
  out.open(QIODevice::WriteOnly);
  int calls = 0;
  // The callback returns true twice and false on the third call; a count of exactly 3 proves that
  // packing does not go on after the refusal.
  EXPECT_THROW(AttachmentPacking::Pack(in, out, [&](qint64) { return ++calls < 3; }), EAttachmentError);
  EXPECT_EQ(calls, 3);
}
