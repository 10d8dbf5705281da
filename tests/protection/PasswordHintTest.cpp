/*
 * Checks that a password hint is written into and read back from the header of a database file.
 * Each test makes its own file, calls the hint functions on its path, and compares the result with
 * the text read back, the raw header bytes or the reopened database.
 */
#include "protection/PasswordHint.h"
#include "support/TempDatabase.h"

#include <QFile>

namespace {

class PasswordHintTest : public DatabaseFixture {
 protected:
  // The database is closed before the path is returned, so the hint functions work on a file that
  // is not in use.
  QString MakeFile(const QString& password = QString()) {
    auto db = Create(QStringLiteral("hint.qlx"), QStringLiteral("hintdb"), password);
    db->Close();
    return Path(QStringLiteral("hint.qlx"));
  }

  // Reads the area, bytes 44 to 75, without ReadPasswordHint, so a matching error in writer and
  // reader cannot hide.
  QByteArray HeaderHintBytes(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.read(76).mid(44, 32);
  }
};

TEST_F(PasswordHintTest, HintsAreShortenedByWholeCharactersAndZeroFilled) {
  const QString file = MakeFile();
  struct Case {
    QString hint;
    QString stored;
    int bytes;
  };
  const QString threeByte = QString(11, QChar(0x20AC));  // 11 euro signs: 33 bytes of UTF-8
  const QString emoji = QStringLiteral("abcdefghijklmnopqrstuvwxyz012") + QStringLiteral("\U0001F600");  // 29 + 4 bytes
  // The cases share one file, so a shorter hint must also erase what the longer one before it
  // left. Ten euro signs take 30 bytes; the eleventh would need 33, so the last 2 bytes are zero.
  const Case cases[] = {
      {QString(40, u'a'), QString(32, u'a'), 32},
      {threeByte, QString(10, QChar(0x20AC)), 30},
      {emoji, QStringLiteral("abcdefghijklmnopqrstuvwxyz012"), 29},
      {QStringLiteral("short"), QStringLiteral("short"), 5},
      {QString(), QString(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint.toStdString());
    EXPECT_EQ(qlx::WritePasswordHint(file, c.hint), c.bytes);
    EXPECT_EQ(qlx::ReadPasswordHint(file), c.stored);
    const QByteArray raw = HeaderHintBytes(file);
    EXPECT_EQ(raw.mid(c.bytes), QByteArray(32 - c.bytes, '\0')) << "the rest is zero";
  }
}

TEST_F(PasswordHintTest, FullHintAreaReadsAllBytesAndTheFileStillOpens) {
  const QString file = MakeFile(QStringLiteral("pw"));
  // A hint of 32 bytes leaves no zero behind it, so reading must stop at the end of the area.
  ASSERT_EQ(qlx::WritePasswordHint(file, QString(32, u'z')), 32);
  EXPECT_EQ(qlx::ReadPasswordHint(file), QString(32, u'z'));
  auto db = Bind(QStringLiteral("hint.qlx"), QStringLiteral("reopen"), QStringLiteral("pw"));
  db->Open();
  EXPECT_TRUE(db->IsEncrypted());
}

TEST_F(PasswordHintTest, NotADatabaseFileIsLeftAlone) {
  const QString file = Path(QStringLiteral("text.txt"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 100 bytes reach past the hint area, so the file is refused for its content and not for being
  // too short.
  f.write(QByteArray(100, 'x'));
  f.close();
  EXPECT_EQ(qlx::WritePasswordHint(file, QStringLiteral("hint")), -1);
  EXPECT_TRUE(qlx::ReadPasswordHint(file).isEmpty());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(100, 'x'));
}

}  // namespace
