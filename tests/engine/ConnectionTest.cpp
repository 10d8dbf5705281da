/*
 * Runs real connections against a small database file and checks who may write, how many may
 * connect, and how memory tables and transactions behave. SetUp makes the file with two rows, and
 * the tests bind it again under names of their own. SQL helpers find a connection by that name, so
 * the database object has to stay in scope while they run. Row counts taken afterwards show
 * whether a refused or undone change left anything behind.
 */
#include "engine/EVelException.h"
#include "engine/VelSession.h"
#include "engine/VelTable.h"
#include "support/TempDatabase.h"

#include <QFile>

namespace {

class ConnectionTest : public DatabaseFixture {
 protected:
  // The local database object ends with this method, so the setup connection does not count as a
  // user of the file in the tests.
  void SetUp() override {
    auto db = Create(QStringLiteral("c.qdb"), QStringLiteral("setup"));
    Exec(QStringLiteral("setup"), QStringLiteral("CREATE TABLE T (A INTEGER, B WIDECHAR(10))"));
    Exec(QStringLiteral("setup"), QStringLiteral("INSERT INTO T VALUES (1, 'one'); INSERT INTO T VALUES (2, 'two')"));
  }
};

TEST_F(ConnectionTest, ReadOnlyConnectionRefusesWrites) {
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("ro"));
  db->SetReadOnly(true);
  db->Open();
  EXPECT_TRUE(db->ReadOnly());
  try {
    Exec(QStringLiteral("ro"), QStringLiteral("INSERT INTO T VALUES (3, 'three')"));
    FAIL() << "a read-only connection wrote";
  } catch (const EVelException& e) {
    EXPECT_EQ(e.NativeErrorCode(), VelError::ReadOnlyDatabase);
  }
  TVelQuery live;
  live.SetDatabaseName(QStringLiteral("ro"));
  // A live query is one that can be edited; on this connection Edit itself has to throw, before
  // any value is set.
  live.SetRequestLive(true);
  live.SQL() << QStringLiteral("select * from T where A = 1");
  live.Open();
  EXPECT_THROW(live.Edit(), EVelException);
  // Still the two rows from SetUp, so neither attempt left a trace.
  EXPECT_EQ(Int(QStringLiteral("ro"), QStringLiteral("select count(*) from T")), 2);
}

TEST_F(ConnectionTest, WriteProtocolSwitchesToWritable) {
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("proto"));
  db->SetReadOnly(true);
  db->Open();
  // The flag is changed while disconnected, and the next connect opens the file with the new
  // setting.
  db->SetConnected(false);
  db->SetReadOnly(false);
  db->SetConnected(true);
  EXPECT_FALSE(db->ReadOnly());
  Exec(QStringLiteral("proto"), QStringLiteral("INSERT INTO T VALUES (3, 'three')"));
  EXPECT_EQ(Int(QStringLiteral("proto"), QStringLiteral("select count(*) from T")), 3);
}

TEST_F(ConnectionTest, FileWithoutWriteAccessOpensReadOnly) {
  QFile::setPermissions(Path(QStringLiteral("c.qdb")), QFile::ReadOwner);
  // Some users, such as root, can write despite the permission bits. The test would then prove
  // nothing, so it is skipped.
  if (QFile(Path(QStringLiteral("c.qdb"))).open(QIODevice::ReadWrite))
    GTEST_SKIP() << "running as a user that ignores file permissions";
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("perm"));
  // Writing is asked for on purpose: the file's permissions must win, and ReadOnly must report the
  // actual state instead of the request.
  db->SetReadOnly(false);
  db->Open();
  EXPECT_TRUE(db->ReadOnly());
}

TEST_F(ConnectionTest, SecondConnectionInItsOwnSessionReadsWhileFirstIsOpen) {
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("db"));
  db->SetMaxConnections(2);
  db->Open();
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO T VALUES (3, 'three')"));

  TVelSession worker;  // generated name
  TVelDatabase db2;
  // The database and the query below both name the worker session, because the name db2 is looked
  // up within a session.
  db2.SetSessionName(worker.SessionName());
  db2.SetDatabaseName(QStringLiteral("db2"));
  db2.SetDatabaseFileName(Path(QStringLiteral("c.qdb")));
  db2.SetReadOnly(true);
  db2.SetMaxConnections(2);
  db2.Open();
  TVelQuery q;
  q.SetSessionName(worker.SessionName());
  q.SetDatabaseName(QStringLiteral("db2"));
  q.SQL() << QStringLiteral("select B from T order by A");
  q.Open();
  QStringList seen;
  for (; !q.Eof(); q.Next()) seen << q.FieldByName(QStringLiteral("B")).AsString();
  // The row "three" was inserted through the first connection, which is still open, so the second
  // one sees its committed data.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));

  // A third connection is over the limit of two.
  auto third = Bind(QStringLiteral("c.qdb"), QStringLiteral("third"));
  third->SetMaxConnections(2);
  third->SetReadOnly(true);
  try {
    third->Open();
    FAIL();
  } catch (const EVelException& e) {
    EXPECT_EQ(e.NativeErrorCode(), VelError::FileInUse);
  }
}

TEST_F(ConnectionTest, MemoryTableJoinsDiskTable) {
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("disk"));
  db->Open();
  TVelTable mem;
  mem.SetDatabaseName(QStringLiteral("MEMORY"));
  mem.SetInMemory(true);
  mem.SetTableName(QStringLiteral("Extra"));
  mem.AdvFieldDefs().Add(QStringLiteral("A"), aftInteger);
  mem.AdvFieldDefs().Add(QStringLiteral("Note"), aftWideString, 20);
  mem.CreateTable();
  EXPECT_TRUE(mem.Exists());
  EXPECT_FALSE(db->TableExists(QStringLiteral("Extra"))) << "the memory table is not in the file";

  Exec(QStringLiteral("disk"), QStringLiteral("INSERT INTO MEMORY Extra (A, Note) VALUES (2, 'second')"));
  // The condition on e.Note drops the rows the left join filled with nulls, so T's row 1
  // disappears and row 2 gives "two".
  EXPECT_EQ(Value(QStringLiteral("disk"),
                  QStringLiteral("select t.B from T t left join MEMORY Extra e on e.A = t.A where e.Note = 'second'")),
            QStringLiteral("two"));
  EXPECT_EQ(Int(QStringLiteral("disk"), QStringLiteral("SELECT count(*) FROM MEMORY Extra WHERE A IN (SELECT A FROM T)")),
            1);
  mem.DeleteTable();
  EXPECT_FALSE(mem.Exists());
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack) {
  auto db = Bind(QStringLiteral("c.qdb"), QStringLiteral("tx"));
  db->Open();
  db->StartTransaction();
  EXPECT_TRUE(db->InTransaction());
  Exec(QStringLiteral("tx"), QStringLiteral("DELETE FROM T"));
  db->Rollback();
  EXPECT_EQ(Int(QStringLiteral("tx"), QStringLiteral("select count(*) from T")), 2);
  // The same transaction control written as SQL: InTransaction must follow it too, and deleting
  // row 1 leaves one of two.
  Exec(QStringLiteral("tx"), QStringLiteral("START TRANSACTION; DELETE FROM T WHERE A = 1; COMMIT;"));
  EXPECT_FALSE(db->InTransaction());
  EXPECT_EQ(Int(QStringLiteral("tx"), QStringLiteral("select count(*) from T")), 1);
}

}  // namespace
