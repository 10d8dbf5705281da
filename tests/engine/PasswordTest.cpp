/*
 * Checks how a database file behaves under a password: which passwords open it, what reaches the
 * disk, and what reading altered bytes gives. Failures are told apart by the native error code of
 * EVelException, 30445 for a refused password and VelError::DamagedPage for changed content. Some
 * tests go around the database and read or patch the raw file, where pages of 4096 bytes follow
 * each other from Container::kFirstPageOffset on.
 */
#include "engine/ContainerFormat.h"
#include "engine/EVelException.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class PasswordTest : public DatabaseFixture {
 protected:
  void MakeProtected(const QString& name, const QString& password) {
    auto db = Create(name, QStringLiteral("maker"), password);
    Exec(QStringLiteral("maker"), QStringLiteral("CREATE TABLE T (A INTEGER, Body MEMOTEXT)"));
    Exec(QStringLiteral("maker"), QStringLiteral("INSERT INTO T VALUES (1, 'the plain marker text')"));
  }

  // Returns 0 when the database opens and the native error code when it throws EVelException, so
  // both outcomes can be compared in one expectation. Other exceptions pass through to the test.
  static int OpenCode(TVelDatabase& db) {
    try {
      db.Open();
      return 0;
    } catch (const EVelException& e) {
      return e.NativeErrorCode();
    }
  }
};

TEST_F(PasswordTest, WrongOrEmptyPasswordWithoutHandlerGivesIncorrectPassword) {
  MakeProtected(QStringLiteral("p.qdb"), QStringLiteral("right"));
  // No password at all, a different one, and one that differs from the right one only in the case
  // of a letter.
  for (const QString& wrong : {QString(), QStringLiteral("wrong"), QStringLiteral("Right")}) {
    SCOPED_TRACE(wrong.toStdString());
    auto db = Bind(QStringLiteral("p.qdb"), QStringLiteral("try"), wrong);
    try {
      db->Open();
      FAIL() << "opened with a wrong password";
    } catch (const EVelException& e) {
      EXPECT_EQ(e.NativeErrorCode(), 30445);
      EXPECT_EQ(e.Message(), QStringLiteral("Cannot open database - incorrect password"));
    }
  }
}

TEST_F(PasswordTest, OnPasswordRetriesUntilRightOrRefused) {
  MakeProtected(QStringLiteral("p.qdb"), QStringLiteral("right"));
  auto db = Bind(QStringLiteral("p.qdb"), QStringLiteral("retry"), QStringLiteral("first"));
  // The bound password fails first, then the handler offers these two in turn, which makes two
  // calls. A third call would take from an empty list.
  QStringList offered = {QStringLiteral("second"), QStringLiteral("right")};
  int asked = 0;
  db->OnPassword = [&](TVelDatabase& sender, bool& cont) {
    ++asked;
    sender.SetPassword(offered.takeFirst());
    cont = true;
  };
  db->Open();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(db->IsEncrypted());
  EXPECT_EQ(Value(QStringLiteral("retry"), QStringLiteral("SELECT Body FROM T")), QStringLiteral("the plain marker text"));
  db->Close();

  int refused = 0;
  // Replaces the password that worked, so that the next open fails and asks the handler.
  db->SetPassword(QString());
  db->OnPassword = [&](TVelDatabase&, bool& cont) {
    ++refused;
    cont = false;
  };
  EXPECT_EQ(OpenCode(*db), 30445);
  EXPECT_EQ(refused, 1);
}

TEST_F(PasswordTest, PlainFileIgnoresPassword) {
  auto db = Create(QStringLiteral("plain.qdb"), QStringLiteral("plainmaker"));
  db->Close();
  auto reader = Bind(QStringLiteral("plain.qdb"), QStringLiteral("plainreader"), QStringLiteral("whatever"));
  EXPECT_EQ(OpenCode(*reader), 0);
  EXPECT_FALSE(reader->IsEncrypted());
}

TEST_F(PasswordTest, UnicodePasswordsAreDistinct) {
  // Two passwords that a single-byte code page would map to the same bytes.
  MakeProtected(QStringLiteral("u.qdb"), QStringLiteral("пароль€"));
  // A code page such as Windows-1252 has the euro sign but no Cyrillic letters and would turn each
  // of the six into a question mark, giving exactly this string.
  auto wrong = Bind(QStringLiteral("u.qdb"), QStringLiteral("u1"), QStringLiteral("??????€"));
  EXPECT_EQ(OpenCode(*wrong), 30445);
  auto right = Bind(QStringLiteral("u.qdb"), QStringLiteral("u2"), QStringLiteral("пароль€"));
  EXPECT_EQ(OpenCode(*right), 0);
}

// No byte of content may reach the disk in clear: not in the file and not in
// the journal, which is caught here while a transaction is open.
TEST_F(PasswordTest, EncryptedFileAndJournalHoldNoPlainText) {
  auto db = Create(QStringLiteral("secret.qdb"), QStringLiteral("sec"), QStringLiteral("pw"));
  Exec(QStringLiteral("sec"), QStringLiteral("CREATE TABLE Pages (ID INTEGER, Title WIDECHAR(100), RVFData ZBLOB(0,101))"));
  // arg() fills both %1 places, so row 7 gets the title SecretTitleMarker7.
  for (int i = 0; i < 30; ++i)
    Exec(QStringLiteral("sec"), QStringLiteral("INSERT INTO Pages VALUES (%1, 'SecretTitleMarker%1', NULL)").arg(i));
  db->StartTransaction();
  Exec(QStringLiteral("sec"), QStringLiteral("UPDATE Pages SET Title = 'OtherTitleMarker' WHERE ID < 15"));
  const QString journal = Path(QStringLiteral("secret.qdb-journal"));
  ASSERT_TRUE(QFile::exists(journal));
  QFile j(journal);
  ASSERT_TRUE(j.open(QIODevice::ReadOnly));
  // The rollback journal holds pages as they were before the UPDATE, so the old title is the one
  // to look for. It has to be read before Commit(), after which no journal may remain.
  const QByteArray journalBytes = j.readAll();
  EXPECT_GT(journalBytes.size(), 4096);
  EXPECT_FALSE(journalBytes.contains("SecretTitleMarker"));
  EXPECT_FALSE(journalBytes.contains("CREATE TABLE"));
  db->Commit();
  db->Close();

  QFile f(Path(QStringLiteral("secret.qdb")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray fileBytes = f.readAll();
  EXPECT_FALSE(fileBytes.contains("SecretTitleMarker"));
  EXPECT_FALSE(fileBytes.contains("OtherTitleMarker"));
  EXPECT_FALSE(fileBytes.contains("Pages"));
  for (const QString& entry : QDir(Path(QString())).entryList(QDir::Files))
    EXPECT_FALSE(entry.endsWith(QStringLiteral("-journal"))) << entry.toStdString();
}

TEST_F(PasswordTest, ChangedCipherTextIsAnErrorNotGarbage) {
  MakeProtected(QStringLiteral("t.qdb"), QStringLiteral("pw"));
  {
    QFile f(Path(QStringLiteral("t.qdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // One changed bit in every page but the first.
    for (qint64 at = Container::kFirstPageOffset + 4096 + 1000; at < f.size(); at += 4096) {
      ASSERT_TRUE(f.seek(at));
      char c;
      f.getChar(&c);
      f.seek(at);
      f.putChar(char(c ^ 1));
    }
  }
  auto db = Bind(QStringLiteral("t.qdb"), QStringLiteral("tampered"), QStringLiteral("pw"));
  db->Open();
  try {
    Value(QStringLiteral("tampered"), QStringLiteral("SELECT Body FROM T"));
    FAIL() << "read a changed page";
  } catch (const EVelException& e) {
    EXPECT_EQ(e.NativeErrorCode(), VelError::DamagedPage);
  }
}

// A page wiped to zeros is damage like any other change, in a protected
// file and in a plain one, wherever it lies within the database SQLite
// committed. Zeros after it are pages never written, which a write cut short
// leaves behind; they read as empty and do no harm.
TEST_F(PasswordTest, AZeroedPageIsDamageUnlessBeyondTheCommittedSize) {
  constexpr int kPage = 4096;
  for (const QString& password : {QStringLiteral("pw"), QString()}) {
    SCOPED_TRACE(password.isEmpty() ? "plain file" : "protected file");
    const QString name = password.isEmpty() ? QStringLiteral("plain.qdb") : QStringLiteral("protected.qdb");
    {
      auto db = Create(name, QStringLiteral("zeromaker"), password);
      Exec(QStringLiteral("zeromaker"), QStringLiteral("CREATE TABLE T (A INTEGER, Body MEMOTEXT)"));
      Exec(QStringLiteral("zeromaker"),
           QStringLiteral("INSERT INTO T VALUES (1, '%1')").arg(QString(5 * kPage, u'x')));  // a chain of pages
    }
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    const int pages = int((original.size() - Container::kFirstPageOffset) / kPage);
    ASSERT_GE(pages, 6);

    // Writes the bytes to probe.qdb, replacing those of the previous round, and reads them through
    // a new connection. Returns 0 when the queries run and the integrity check says ok, -1 when
    // that check complains, and otherwise the native code of the exception. Open() is inside the
    // try because a wiped first page may already fail there.
    const auto readEverything = [&](const QByteArray& bytes) -> int {
      QFile out(Path(QStringLiteral("probe.qdb")));
      EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(bytes);
      out.close();
      auto db = Bind(QStringLiteral("probe.qdb"), QStringLiteral("zeroprobe"), password);
      try {
        db->Open();
        EXPECT_EQ(Value(QStringLiteral("zeroprobe"), QStringLiteral("SELECT length(Body) FROM T")),
                  QString::number(5 * kPage));
        // Every page of every tree (the integrity check would only report
        // a page it cannot read in its text).
        Value(QStringLiteral("zeroprobe"), QStringLiteral("SELECT count(*) FROM dbstat"));
        return Value(QStringLiteral("zeroprobe"), QStringLiteral("PRAGMA integrity_check")) == QStringLiteral("ok")
                   ? 0
                   : -1;
      } catch (const EVelException& e) {
        return e.NativeErrorCode();
      }
    };
    // The untouched bytes must pass, or the errors below would prove nothing.
    EXPECT_EQ(readEverything(original), 0);
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(page);
      // Each round starts from the original, so only one page is wiped at a time. Page 1 begins at
      // kFirstPageOffset and page 3 lies 8192 bytes after it.
      QByteArray wiped = original;
      wiped.replace(Container::kFirstPageOffset + qint64(page - 1) * kPage, kPage, QByteArray(kPage, '\0'));
      EXPECT_EQ(readEverything(wiped), VelError::DamagedPage);
    }
    // Two zero pages past the end leave the committed size as it was, so they count as never
    // written.
    EXPECT_EQ(readEverything(original + QByteArray(2 * kPage, '\0')), 0);
  }
}

}  // namespace
