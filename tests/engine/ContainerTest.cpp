/*
 * Checks the database file as raw bytes: the fixed prefix before the pages, the search for that
 * prefix inside other data, and the errors given for damaged files. MakeSample writes and closes a
 * real database, ReadAll fetches its bytes, and the tests inspect them or change them and put them
 * back with WriteAll. The result is then opened through the engine, usually read-only, to compare
 * the header offset, a stored value or an error code. The scan is also tested alone over memory,
 * with a callback in place of a file.
 */
#include "engine/ContainerFormat.h"
#include "engine/EVelException.h"
#include "support/TempDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// EXPECT is used because ASSERT returns without a value and does not compile in a function that
// returns one. After a failed open the result is empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Replaces the whole file. A failed ASSERT leaves this helper but not the calling test, which goes
// on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Turns the outcome of opening into a number: 0 for success, otherwise the engine's code.
// Exceptions of other types pass through to the test.
int OpenErrorCode(TVelDatabase& db) {
  try {
    db.Open();
  } catch (const EVelException& e) {
    return e.NativeErrorCode();
  }
  return 0;
}

class ContainerTest : public DatabaseFixture {
 protected:
  // A small database with one table and a row, closed.
  QString MakeSample(const QString& name, const QString& password = QString()) {
    auto db = Create(name, QStringLiteral("sample"), password);
    Exec(QStringLiteral("sample"), QStringLiteral("CREATE TABLE T (A INTEGER, B WIDECHAR(20))"));
    Exec(QStringLiteral("sample"), QStringLiteral("INSERT INTO T (A, B) VALUES (7, 'seven')"));
    // Closing before the path is returned matters: the tests read the file directly, and the
    // header's state byte must already say it was closed correctly.
    db->Close();
    return Path(name);
  }
};

TEST_F(ContainerTest, NewFileHasTheFixedHeaderLayout) {
  const QByteArray bytes = ReadAll(MakeSample(QStringLiteral("new.qdb")));
  ASSERT_GT(bytes.size(), Container::kFirstPageOffset);
  EXPECT_EQ(bytes.left(16), QByteArray("VELSTOREDATAFILE"));
  std::int16_t headerSize, pageSize, cryptoSize, lockedSize;
  double version;
  // The fields are packed, so the 8-byte version starts at 18, which is not a multiple of 8.
  // Copying with memcpy avoids an unaligned read. The blocks follow one another by their sizes:
  // the header takes 76 bytes, so the crypto block starts at 76, and its 280 bytes put the locked
  // block at 356.
  std::memcpy(&headerSize, bytes.constData() + 16, 2);
  std::memcpy(&version, bytes.constData() + 18, 8);
  std::memcpy(&pageSize, bytes.constData() + 26, 2);
  std::memcpy(&cryptoSize, bytes.constData() + 76, 2);
  std::memcpy(&lockedSize, bytes.constData() + 356, 2);
  EXPECT_EQ(headerSize, 76);
  EXPECT_DOUBLE_EQ(version, 7.94);
  EXPECT_EQ(pageSize, 4096);
  EXPECT_EQ(cryptoSize, 280);
  EXPECT_EQ(lockedSize, 20);
  EXPECT_EQ(std::uint8_t(bytes[42]), 2) << "closed correctly";
  EXPECT_EQ(std::uint8_t(bytes[43]), 0) << "no password";
  EXPECT_EQ(bytes.mid(44, 32), QByteArray(32, '\0'));
  EXPECT_EQ((bytes.size() - Container::kFirstPageOffset) % 4096, 0) << "whole pages after the prefix";
  EXPECT_EQ(bytes.mid(Container::kFirstPageOffset, 4), QByteArray("QLXP")) << "page header first";
}

TEST_F(ContainerTest, EncryptedFileSetsFlagAndCheckValue) {
  const QByteArray bytes = ReadAll(MakeSample(QStringLiteral("enc.qdb"), QStringLiteral("secret")));
  // This is the byte that is 0 in a file without a password.
  EXPECT_EQ(std::uint8_t(bytes[43]), 0xFF);
  EXPECT_EQ(std::uint8_t(bytes[78]), 0) << "Rijndael 128";
  EXPECT_NE(bytes.mid(80, 256), QByteArray(256, '\0'));
}

TEST_F(ContainerTest, CheckValueIsTheUnfinishedCrc32) {
  // CRC-32 without the initial and final inversion: the value for "123456789"
  // differs from the common 0xCBF43926.
  const char* text = "123456789";
  const auto* data = reinterpret_cast<const std::uint8_t*>(text);
  // With no initial inversion, empty input leaves the starting value of zero.
  EXPECT_EQ(Container::CheckValue(data, 0), 0u);
  std::uint32_t expected = 0;
  for (int i = 0; i < 9; ++i) {  // bitwise reference of the same definition
    expected ^= data[i];
    // One step per bit: shift right, and mix in the reflected polynomial if the bit shifted out
    // was 1.
    for (int k = 0; k < 8; ++k) expected = (expected & 1) ? (expected >> 1) ^ 0xEDB88320u : expected >> 1;
  }
  EXPECT_EQ(Container::CheckValue(data, 9), expected);
  // Checks the reference loop itself: had it done the two inversions, it would have produced the
  // common value.
  EXPECT_NE(expected, 0xCBF43926u);
}

TEST_F(ContainerTest, DatabaseAppendedToOtherDataIsFoundAndOpened) {
  const QByteArray database = ReadAll(MakeSample(QStringLiteral("plain.qdb")));
  QByteArray stub(1000, 'S');
  WriteAll(Path(QStringLiteral("book.bin")), stub + database);

  auto db = Bind(QStringLiteral("book.bin"), QStringLiteral("book"));
  db->SetReadOnly(true);
  db->Open();
  // The offset equals the length of the data in front, here 1000 bytes.
  EXPECT_EQ(db->HeaderOffset(), 1000);
  EXPECT_EQ(Value(QStringLiteral("book"), QStringLiteral("SELECT B FROM T WHERE A = 7")), QStringLiteral("seven"));
}

TEST_F(ContainerTest, ExecutableDatabaseIsTheStubFollowedByTheDatabase) {
  const QString database = MakeSample(QStringLiteral("book.qdb"), QStringLiteral("pw"));
  // The script text is 17 bytes long, so the stub has 3017 bytes, and that is the header offset
  // expected below.
  const QByteArray stub = QByteArray("#!/bin/sh\nexit 0\n") + QByteArray(3000, '\x7f');
  WriteAll(Path(QStringLiteral("reader")), stub);
  auto db = Bind(QStringLiteral("book.qdb"), QStringLiteral("maker"), QStringLiteral("pw"));
  db->MakeExecutableDatabase(Path(QStringLiteral("reader")), Path(QStringLiteral("book.run")));
  // Byte for byte the stub and then the file: the encrypted pages are copied as they are, and the
  // stub is not padded.
  EXPECT_EQ(ReadAll(Path(QStringLiteral("book.run"))), stub + ReadAll(database));

  auto book = Bind(QStringLiteral("book.run"), QStringLiteral("ebook"), QStringLiteral("pw"));
  book->SetReadOnly(true);
  book->Open();
  EXPECT_EQ(book->HeaderOffset(), stub.size());
  EXPECT_EQ(Value(QStringLiteral("ebook"), QStringLiteral("SELECT B FROM T")), QStringLiteral("seven"));
}

TEST_F(ContainerTest, SignatureWithWrongHeaderSizeAtStartIsSkippedByTheScan) {
  const QByteArray database = ReadAll(MakeSample(QStringLiteral("plain.qdb")));
  QByteArray decoy("VELSTOREDATAFILE");
  // The size is stored low byte first, so 77 is written as the bytes 77 and 0.
  decoy.append(char(77)).append(char(0));  // header size 77: not a header
  // The 18 bytes so far are filled up to 500, which places the real header at offset 500.
  decoy.append(QByteArray(500 - decoy.size(), 'x'));
  WriteAll(Path(QStringLiteral("decoy.bin")), decoy + database);

  auto db = Bind(QStringLiteral("decoy.bin"), QStringLiteral("decoy"));
  db->SetReadOnly(true);
  db->Open();
  EXPECT_EQ(db->HeaderOffset(), 500);
  EXPECT_EQ(Int(QStringLiteral("decoy"), QStringLiteral("SELECT A FROM T")), 7);
}

// The header scan over data held in memory, at every kind of place relative
// to the scan's blocks: inside one, split across two, right at a block's
// start, and near the end of the data, where the prefix no longer fits.
TEST(HeaderScanTest, FindsTheFirstHeaderWhereverItSitsAndNothingElse) {
  constexpr qint64 kBlock = Container::kScanBlockSize;
  // Signature and header size, 18 bytes in all, are what the scan needs to recognise a header; the
  // rest of the data can stay zero.
  const QByteArray header = QByteArray("VELSTOREDATAFILE") + char(76) + char(0);
  const QByteArray decoy = QByteArray("VELSTOREDATAFILE") + char(77) + char(0);
  // One layout of the data: its total size, the byte strings laid over zeros at given offsets, and
  // the offset the scan must return, or -1 for none.
  struct Case {
    const char* what;
    qint64 size;
    std::vector<std::pair<qint64, QByteArray>> placed;
    qint64 expected;
  };
  // Offsets are counted back from a block's end to choose what gets split. At kBlock - 7, seven
  // signature bytes lie in the first block and nine in the next; at kBlock - 17 the signature
  // fits, but the two size bytes are parted. A prefix needs 380 bytes, so a header 380 bytes
  // before the end counts and one 379 bytes before it does not.
  const std::vector<Case> cases = {
      {"none in zeros", 3 * kBlock + 77, {}, -1},
      {"inside the first block", 2 * kBlock, {{12345, header}}, 12345},
      {"ends at the first block's end", 2 * kBlock, {{kBlock - 18, header}}, kBlock - 18},
      {"signature split across blocks", 2 * kBlock, {{kBlock - 7, header}}, kBlock - 7},
      {"header size split across blocks", 2 * kBlock, {{kBlock - 17, header}}, kBlock - 17},
      {"at a block's start", 3 * kBlock, {{2 * kBlock, header}}, 2 * kBlock},
      {"decoy first, header later", 3 * kBlock, {{kBlock - 9, decoy}, {kBlock + 40, header}}, kBlock + 40},
      {"two headers: the first counts", 3 * kBlock, {{kBlock + 3, header}, {2 * kBlock + 3, header}}, kBlock + 3},
      {"last place the prefix fits", kBlock + 1000, {{kBlock + 1000 - 380, header}}, kBlock + 1000 - 380},
      {"too near the end for a prefix", kBlock + 1000, {{kBlock + 1000 - 379, header}}, -1},
      {"signature cut off by the end", 2 * kBlock, {{2 * kBlock - 10, header.left(10)}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray data(c.size, '\0');
    // Overwrites as many bytes as it inserts, so the data keeps its size and later offsets stay
    // right.
    for (const auto& [at, bytes] : c.placed) data.replace(at, bytes.size(), bytes);
    qint64 readBytes = 0;
    const Container::ReadAt read = [&](char* out, qint64 want, qint64 offset) -> qint64 {
      // Behaves like a file at its end: asked for 100 bytes with 10 left, it delivers 10, and past
      // the end it delivers 0.
      const qint64 n = std::clamp<qint64>(data.size() - offset, 0, want);
      std::memcpy(out, data.constData() + offset, size_t(n));
      readBytes += n;
      return n;
    };
    EXPECT_EQ(Container::FindHeader(read, data.size()), c.expected);
    // Blocks may overlap a little so that a split header is seen, and 100 bytes are allowed for
    // each block plus one more. Three blocks of data may thus cost 400 extra bytes, while reading
    // a block twice would fail.
    EXPECT_LE(readBytes, data.size() + (data.size() / kBlock + 1) * 100) << "the data is read about once";
  }
}

TEST_F(ContainerTest, BrokenFilesGiveEngineErrorsNotCrashes) {
  const QByteArray good = ReadAll(MakeSample(QStringLiteral("good.qdb")));
  QByteArray badCrypto = good;
  const std::int16_t wrongSize = 300;
  std::memcpy(badCrypto.data() + 76, &wrongSize, 2);
  QByteArray random(64 * 1024, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  QRandomGenerator rng(42);
  for (char& c : random) c = char(rng.bounded(256));
  QByteArray corruptPage = good;
  // Changes bits 200 bytes into the first page and leaves the prefix intact, so the error has to
  // come from checking the page.
  corruptPage[Container::kFirstPageOffset + 200] = char(corruptPage[Container::kFirstPageOffset + 200] ^ 0x55);

  struct Case {
    const char* name;
    QByteArray bytes;
    int code;
  };
  // The code depends on how far recognition gets. Without a signature the file is of the wrong
  // format; with one, but with the prefix cut at 60 or 200 bytes or a wrong block size, it is a
  // broken database. A whole prefix followed by an altered page is a damaged page.
  const Case cases[] = {
      {"empty", QByteArray(), VelError::InvalidFileFormat},
      {"random", random, VelError::InvalidFileFormat},
      {"truncated in header", good.left(60), VelError::InvalidDatabaseFormat},
      {"truncated in prefix", good.left(200), VelError::InvalidDatabaseFormat},
      {"bad crypto size", badCrypto, VelError::InvalidDatabaseFormat},
      {"changed page", corruptPage, VelError::DamagedPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QString::fromLatin1(c.name).replace(u' ', u'_');
    WriteAll(Path(name), c.bytes);
    auto db = Bind(name, QStringLiteral("broken"));
    EXPECT_EQ(OpenErrorCode(*db), c.code);
    // A failed open must not leave the object claiming to be connected.
    EXPECT_FALSE(db->Connected());
  }
}

TEST_F(ContainerTest, TruncatedPagesAreAnErrorWhenRead) {
  auto db = Create(QStringLiteral("big.qdb"), QStringLiteral("big"));
  Exec(QStringLiteral("big"), QStringLiteral("CREATE TABLE T (A INTEGER, B MEMOTEXT)"));
  // Fifty bodies of 2000 letters make the file long enough that halving it removes pages of data.
  for (int i = 0; i < 50; ++i)
    Exec(QStringLiteral("big"), QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(i).arg(QString(2000, QChar(char16_t(u'a' + i % 26)))));
  db->Close();
  QFile f(Path(QStringLiteral("big.qdb")));
  ASSERT_TRUE(f.resize(f.size() / 2));

  auto again = Bind(QStringLiteral("big.qdb"), QStringLiteral("big2"));
  try {
    // Either the open or the query may notice the missing pages, so both stand in the same try
    // block. The condition on length(B) makes the query look at the bodies instead of merely
    // counting rows.
    again->Open();
    Int(QStringLiteral("big2"), QStringLiteral("SELECT count(*) FROM T WHERE length(B) > 0"));
    FAIL() << "reading a truncated file succeeded";
  } catch (const EVelException& e) {
    EXPECT_EQ(e.NativeErrorCode(), VelError::InvalidDatabaseFormat);
  }
}

TEST_F(ContainerTest, MissingFileIsTheRunTimesError) {
  auto db = Bind(QStringLiteral("absent.qdb"), QStringLiteral("absent"));
  // Handlers are tried in order, so an engine error lands in the first one and fails the test,
  // even if it would also match the second.
  try {
    db->Open();
    FAIL();
  } catch (const EVelException&) {
    FAIL() << "expected the run time's database error";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Database file '")));
  }
}

}  // namespace
