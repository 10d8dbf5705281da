// The SQL that the store sends, run against a real notes file: every form
// the engine must accept, written as the store writes it.
#include "common/GuidText.h"
#include "engine/EVelException.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "support/TempDatabase.h"

#include <QUuid>

namespace {

// Sets up a small notes file whose rows differ just enough to tell the conditions apart. Of three
// notes one is visible, one has no Hide value and one is hidden. Table1 has items 1 and 2 at the
// root and item 3 below item 1; only item 2 is encrypted, and only items 1 and 3 have an
// attachment. Table2 and Table65536 start empty. Changing these rows changes the expected results
// of many tests.
class SqlFormsTest : public DatabaseFixture {
 protected:
  void SetUp() override {
    FDb = Create(QStringLiteral("forms.qlx"), QStringLiteral("db"));
    CreateHeadTableAndRecord(QStringLiteral("db"), QString());
    Make(CreateNoteTable, Schema::kNoteTable);
    Make(CreateItemTable, QStringLiteral("Table1"));
    Make(CreateItemTable, QStringLiteral("Table2"));
    Make(CreateRecycleTable, QStringLiteral("Table65536"));
    Make(CreateAttachTable, Schema::kAttachTable);
    TVelTable remind;
    remind.SetDatabaseName(QStringLiteral("db"));
    remind.SetTableName(Schema::kRemindTable);
    CreateRemindTable(remind, false);
    // Two tables are called Remind, one in the file and one in memory. SQL picks the second with
    // the word MEMORY before the name.
    FMemRemind.SetDatabaseName(QStringLiteral("MEMORY"));
    FMemRemind.SetInMemory(true);
    FMemRemind.SetTableName(Schema::kRemindTable);
    CreateRemindTable(FMemRemind, true);

    Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO NoteTable (ID, Caption, NoteOrder, Hide) VALUES (1, 'First', 1, False)"));
    Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO NoteTable (ID, Caption, NoteOrder, Hide) VALUES (2, 'Second', 2, NULL)"));
    Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO NoteTable (ID, Caption, NoteOrder, Hide) VALUES (3, 'Hidden', 3, True)"));
    // The IDs are left to the engine, which numbers the rows 1, 2, 3, so FGuids[i - 1] belongs to
    // item i. For i = 3 the values are parent 1, order 3 and caption "Item 3".
    for (int i = 1; i <= 3; ++i) {
      FGuids << qlx::GuidToText(QUuid::createUuid());
      Exec(QStringLiteral("db"),
           QStringLiteral("INSERT INTO Table1 (ParentID, ItemOrder, Caption, Tags, Guid, CDate, IsCheck, Encrypt) "
                          "VALUES (%1, %2, 'Item %2', ',work,home,', '%3', NOW, False, %4)")
               .arg(i == 3 ? 1 : 0)
               .arg(i)
               .arg(FGuids.last(), i == 2 ? QStringLiteral("True") : QStringLiteral("False")));
    }
    Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO Attach (PID, NID, Name, Flag) VALUES (1, 1, 'a.txt', 0)"));
    Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO Attach (PID, NID, Name, Flag) VALUES (1, 3, 'b.txt', 0)"));
  }

  // The in-memory table is outside the test's file, so it has to be dropped before the next SetUp
  // creates it again.
  void TearDown() override { FMemRemind.DeleteTable(); }

  void Make(void (*create)(TVelTable&), const QString& name) {
    TVelTable t;
    t.SetDatabaseName(QStringLiteral("db"));
    t.SetTableName(name);
    create(t);
  }

  // Returns the first column of all rows as text, and an empty list when there are no rows.
  // Further columns of a query are run but not compared.
  QStringList Column(const QString& sql) {
    TVelQuery q;
    q.SetDatabaseName(QStringLiteral("db"));
    q.SQL() << sql;
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
  }

  std::unique_ptr<TVelDatabase> FDb;
  TVelTable FMemRemind;
  QStringList FGuids;
};

TEST_F(SqlFormsTest, SelectForms) {
  struct Case {
    const char* sql;
    QStringList rows;
  };
  // Tags are stored with a comma on both sides, so searching for ",home," finds the whole tag
  // while ",hom," finds nothing. Comparing Hide with False alone would lose the second note, whose
  // value is null. In the join, item 2 has no attachment and so no matching group, which leaves
  // a.N null. The grouped query shows only the pid, as Column drops the count. Several cases write
  // table and column names in lower case on purpose of matching: "attach" has to find Attach.
  const Case cases[] = {
      {"select Caption from NoteTable order by NoteOrder", {"First", "Second", "Hidden"}},
      {"select Caption from NoteTable where Hide = False or Hide is null order by NoteOrder", {"First", "Second"}},
      {"select max(NoteOrder) from NoteTable", {"3"}},
      {"select count(1) from NoteTable where id=2", {"1"}},
      {"select count(*) from Table1 where Encrypt = True", {"1"}},
      {"select ID from Table1 where ParentID = 1 order by ItemOrder", {"3"}},
      {"select Caption from Table1 order by ParentID, ItemOrder", {"Item 1", "Item 2", "Item 3"}},
      {"select DISTINCT Tags from Table1", {",work,home,"}},
      {"select ID from Table1 where Tags like '%,home,%' and ID <> 2 order by ID", {"1", "3"}},
      {"select ID from Table1 where Tags like '%,hom,%'", {}},
      {"select pid, count(*) from attach group by pid", {"1"}},
      {"select 0 as Flag, 7 AS ParentID, Now as CDate from Table1 where ID = 1", {"0"}},
      {"select Table1.* from Table1 where ID >= 3", {"3"}},
      {"select ID from Table1 where Guid IS NOT NULL and MDate IS NULL order by ID", {"1", "2", "3"}},
      {"select ID from Table1 where ID in (select NID from Attach where PID = 1) order by ID", {"1", "3"}},
      {"select t.Caption from Table1 t left join (select NID, count(*) as N from Attach group by NID) a on a.NID = t.ID "
       "where a.N is null",
       {"Item 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Column(QString::fromUtf8(c.sql)), c.rows);
  }
  // The item ID in the first column of "Table1.*"; the aliased constant and NOW.
  TVelQuery q;
  // Column returned only Flag, so the query runs again to read the other two columns by their
  // alias.
  q.SetDatabaseName(QStringLiteral("db"));
  q.SQL() << QStringLiteral("select 0 as Flag, 7 AS ParentID, Now as CDate from Table1 where ID = 1");
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("ParentID")).AsInteger(), 7);
  // NOW has to be local time: the five seconds allow for a slow run, but not for the offset of a
  // time zone.
  EXPECT_LT(std::abs(q.FieldByName(QStringLiteral("CDate")).AsDateTime().secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(SqlFormsTest, GuidAndCaptionLookups) {
  EXPECT_EQ(Column(QStringLiteral("select ID from Table1 where Guid = '%1'").arg(FGuids[1])), QStringList{"2"});
  // The same GUID in lower case has to find the same row.
  EXPECT_EQ(Column(QStringLiteral("select count(*) from Table1 where Guid = '%1'").arg(FGuids[1].toLower())),
            QStringList{"1"});
  // Table2 is empty in this test, so the result is a list without entries, not one with an empty
  // text.
  EXPECT_EQ(Column(QStringLiteral("select Caption, ImageIndex from Table2 where Guid = '%1'").arg(FGuids[0])), QStringList{});
}

// Copying and moving both insert without an ID, let the engine number the new row, and then ask
// for that number to point the attachments at it. A copy gets a new GUID and leaves its source
// alone; a move keeps the GUID and deletes the source.
TEST_F(SqlFormsTest, CopyAndMoveItemsAsTheStoreDoes) {
  // The arguments fill the placeholders by number, not by place in the text: target note 2, parent
  // 0, source note 1, item 1, and last the GUID, although %5 stands before %3.
  const QString newGuid = qlx::GuidToText(QUuid::createUuid());
  // Copy item 1 of note 1 under the root of note 2.
  Exec(QStringLiteral("db"),
       QStringLiteral("INSERT into Table%1(ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                      "TextFontStyle, RVFData, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid)"
                      "(SELECT %2 AS ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                      "TextFontStyle, RVFData, Now as CDate, Now as MDate, Tags, Flag, IsCheck, Lock, Encrypt, '%5' as Guid "
                      "FROM Table%3 WHERE ID = %4)")
           .arg(2).arg(0).arg(1).arg(1).arg(newGuid));
  // Has to run before anything else is inserted into Table2. The function gives the same value for
  // each row of the table, and DISTINCT reduces that to one row. Table2 was empty, so the new ID
  // is 1.
  const qint64 n = Int(QStringLiteral("db"), QStringLiteral("SELECT DISTINCT LastAutoinc(Table2, ID) FROM Table2"));
  EXPECT_EQ(n, 1);
  // AID is left out, so the copied attachment gets a key of its own and a.txt then exists under
  // both notes.
  Exec(QStringLiteral("db"), QStringLiteral("INSERT into Attach(PID, NID, Name, Cmt, T, S, PS, CDate, MDate, Flag, Data)"
                                            "(SELECT %1 as PID, %2 as NID, Name, Cmt, T, S, PS, CDate, MDate, Flag, Data "
                                            "FROM Attach WHERE PID = %3 and NID = %4)")
                                 .arg(2).arg(n).arg(1).arg(1));
  EXPECT_EQ(Column(QStringLiteral("select Caption from Table2 where Guid = '%1'").arg(newGuid)), QStringList{"Item 1"});
  EXPECT_EQ(Column(QStringLiteral("select Name from Attach where PID = 2 and NID = %1").arg(n)), QStringList{"a.txt"});

  // Move item 3 into the recycle bin: stamped with DelDate, GUID kept.
  Exec(QStringLiteral("db"),
       QStringLiteral("INSERT into Table%1(ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                      "TextFontStyle, RVFData, DelDate, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid)"
                      "(SELECT %2 AS ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                      "TextFontStyle, RVFData, NOW as DelDate, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid "
                      "FROM Table%3 WHERE ID = %4)")
           .arg(65536).arg(0).arg(1).arg(3));
  const qint64 binId = Int(QStringLiteral("db"), QStringLiteral("SELECT DISTINCT LastAutoinc(Table65536, ID) FROM Table65536"));
  // Only now may the source row go, since the insert above read it.
  Exec(QStringLiteral("db"), QStringLiteral("DELETE FROM Table%1 WHERE ID = %2").arg(1).arg(3));
  // A move changes the owner of the attachment row instead of copying it: b.txt goes from note 1,
  // item 3 to note 65536 and the new ID in the bin.
  Exec(QStringLiteral("db"), QStringLiteral("UPDATE Attach SET PID = %1, NID = %2 WHERE PID = %3 and NID = %4")
                                 .arg(65536).arg(binId).arg(1).arg(3));
  // FGuids[2] is the GUID of item 3, so this shows that the moved row kept it.
  EXPECT_EQ(Column(QStringLiteral("select Guid from Table65536 where DelDate is not null")), QStringList{FGuids[2]});
  EXPECT_EQ(Column(QStringLiteral("select count(1) from Table1 where id=3")), QStringList{"0"});
  EXPECT_EQ(Column(QStringLiteral("select Name from Attach where PID = 65536")), QStringList{"b.txt"});
}

TEST_F(SqlFormsTest, LastAutoincIsThisConnectionsLatestInsertElseTheStoredValue) {
  // Two statements in one call; the rows get the IDs 1 and 2, and the later one is reported.
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO Table2 (ParentID) VALUES (0); INSERT INTO Table2 (ParentID) VALUES (0)"));
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("SELECT DISTINCT LastAutoinc(Table2, ID) FROM Table2")), 2);
  FDb->Close();
  FDb->Open();
  // Without row 2 the highest ID left is 1, so an answer of 2 can't come from the rows themselves.
  // Row 1 has to stay, because a select from an empty table would return nothing.
  Exec(QStringLiteral("db"), QStringLiteral("DELETE FROM Table2 WHERE ID = 2"));
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("SELECT DISTINCT LastAutoinc(Table2, ID) FROM Table2")), 2)
      << "no insert yet on this connection: the stored last value";
  // SetUp inserted two attachments, before the connection was reopened, so this too is the stored
  // value.
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("SELECT DISTINCT LastAutoinc(Attach, AID) FROM Attach")), 2);
}

// Follows reminders from the file into memory, through edits there, and back. Flag in the memory
// table records what to do on saving: 0 for a row as loaded, 1 for added, 2 for deleted and 3 for
// changed. The file's table has no such column.
TEST_F(SqlFormsTest, ReminderLoadAndSaveRoundTrip) {
  const QString g1 = FGuids[0], g2 = FGuids[1], g3 = FGuids[2];
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO Remind (Guid, Memo, StartDateTime, Pattern) VALUES ('%1', 'changed me', '2026-01-01 08:00:00', 0)").arg(g1));
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO Remind (Guid, Memo, StartDateTime, Pattern) VALUES ('%1', 'delete me', '2026-01-01 09:00:00', 0)").arg(g2));
  // Loading needs no write access: run it on a read-only connection.
  FDb->Close();
  // The mode is changed while the database is closed and applies to the connection opened next.
  FDb->SetReadOnly(true);
  FDb->Open();
  TVelQuery load;
  load.SetDatabaseName(QStringLiteral("db"));
  load.SQL() << QStringLiteral("INSERT INTO MEMORY Remind (SELECT Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, "
                               "Value1, Value2, Value3, 0 as Flag FROM Remind)");
  load.ExecSQL();
  // Both loaded rows count: their flag is 0 and their GUIDs belong to items 1 and 2 in Table1.
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("SELECT count(1) FROM MEMORY Remind WHERE (Flag <> 2) and (guid in (select guid from table1))")), 2);

  // The edits touch only the memory table, so they work while the file is still open for reading
  // only.
  Exec(QStringLiteral("db"), QStringLiteral("UPDATE MEMORY Remind SET Memo = 'was changed', Flag = 3 WHERE Guid = '%1'").arg(g1));
  Exec(QStringLiteral("db"), QStringLiteral("UPDATE MEMORY Remind SET Flag = 2 WHERE Guid = '%1'").arg(g2));
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO MEMORY Remind (Guid, Memo, StartDateTime, Pattern, Flag) VALUES ('%1', 'added', '2026-02-02 10:00:00', 1, 1)").arg(g3));
  // The memory rows have to outlive this closing and reopening, as the three saving statements
  // read them.
  FDb->Close();
  FDb->SetReadOnly(false);
  FDb->Open();
  // The inner select finds the memory row with the GUID of the row being updated. The outer
  // condition keeps the update to rows flagged 3; without it, other reminders in the file would be
  // overwritten too.
  Exec(QStringLiteral("db"),
       QStringLiteral("UPDATE Remind r SET (Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, Value3) = "
                      "(SELECT Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, Value3 FROM MEMORY Remind "
                      "WHERE Guid=r.Guid) where r.Guid in (SELECT Guid FROM MEMORY Remind WHERE Flag=3)"));
  // The select lists the nine columns of the file's table in their order and leaves out Flag,
  // since the insert names no columns.
  Exec(QStringLiteral("db"), QStringLiteral("Insert into Remind (SELECT Guid, Memo, StartDateTime, EndDate, RemindDateTime, "
                                            "Pattern, Value1, Value2, Value3 FROM MEMORY Remind WHERE Flag=1)"));
  Exec(QStringLiteral("db"), QStringLiteral("DELETE FROM Remind where Guid in (SELECT Guid FROM MEMORY Remind WHERE Flag=2)"));
  // The changed reminder starts in January and the added one in February, which fixes their order;
  // the deleted one is gone.
  EXPECT_EQ(Column(QStringLiteral("select Memo from Remind order by StartDateTime")), (QStringList{"was changed", "added"}));
}

TEST_F(SqlFormsTest, UpdateDeleteDropAndTransactions) {
  // Item 2 is encrypted from SetUp, so encrypting item 1 makes the count below 2.
  Exec(QStringLiteral("db"), QStringLiteral("START TRANSACTION; update Table1 set Encrypt=true where ID = 1; "
                                            "UPDATE HeadTable SET Tags = 'a\\sb'; COMMIT;"));
  EXPECT_EQ(Column(QStringLiteral("select count(1) from table1 where Encrypt = True")), QStringList{"2"});
  // The backslash comes back unchanged: the engine stores the escaped text as it stands, without
  // reading \s as an escape.
  EXPECT_EQ(Column(QStringLiteral("select Tags from HeadTable")), QStringList{"a\\sb"});
  Exec(QStringLiteral("db"), QStringLiteral("DROP TABLE Table2"));
  Exec(QStringLiteral("db"), QStringLiteral("delete from NoteTable where ID = 2"));
  EXPECT_FALSE(FDb->TableExists(QStringLiteral("Table2")));
  EXPECT_TRUE(FDb->TableExists(QStringLiteral("table1"))) << "names match without regard to case";
  // Without a condition the delete empties the table but keeps it, so the count still returns a
  // row, with 0.
  Exec(QStringLiteral("db"), QStringLiteral("DELETE FROM Attach"));
  EXPECT_EQ(Column(QStringLiteral("select count(*) from Attach")), QStringList{"0"});
}

TEST_F(SqlFormsTest, TableOfAnotherOpenFileByItsPath) {
  // The second database has to stay open while the statements on the first one reach it by its
  // quoted path.
  auto other = Create(QStringLiteral("other.qlx"), QStringLiteral("other"));
  Exec(QStringLiteral("other"), QStringLiteral("CREATE TABLE Extra (A INTEGER)"));
  Exec(QStringLiteral("other"), QStringLiteral("INSERT INTO Extra VALUES (42)"));
  EXPECT_EQ(Column(QStringLiteral("select A from \"%1\".Extra").arg(Path(QStringLiteral("other.qlx")))), QStringList{"42"});
  // The target is in the other file, while the plain Table1 is still the one in db. The IDs 1, 2
  // and 3 join the 42, which makes four rows.
  Exec(QStringLiteral("db"), QStringLiteral("INSERT INTO \"%1\".Extra (A) SELECT ID FROM Table1").arg(Path(QStringLiteral("other.qlx"))));
  EXPECT_EQ(Int(QStringLiteral("other"), QStringLiteral("select count(*) from Extra")), 4);
}

TEST_F(SqlFormsTest, QuotesInsideLiteralsNeverChangeTheStatement) {
  // The store escapes text, but the engine must still treat a literal as a
  // literal whatever it holds.
  const QString hostile = QStringLiteral("x''); DROP TABLE Table1; --");
  // Within a literal two apostrophes stand for one, so the literal runs on to the quote before
  // WHERE. The DROP is stored as part of the caption, which then holds a single apostrophe.
  Exec(QStringLiteral("db"), QStringLiteral("UPDATE Table1 SET Caption = '%1' WHERE ID = 1").arg(hostile));
  EXPECT_TRUE(FDb->TableExists(QStringLiteral("Table1")));
  EXPECT_EQ(Column(QStringLiteral("select Caption from Table1 where ID = 1")), QStringList{"x'); DROP TABLE Table1; --"});
  // A literal that never closes has to raise an error instead of being taken as ending with the
  // statement.
  EXPECT_THROW(Exec(QStringLiteral("db"), QStringLiteral("select 'unterminated from Table1")), EVelException);
}

}  // namespace
