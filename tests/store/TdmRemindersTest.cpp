// The in-memory reminder table: loading at open, saving at close.
#include "TdmFixture.h"
#include "common/GuidText.h"

namespace {

// Covers the in-memory copy of the reminders, which is filled when a file opens and written back
// when it closes or on SaveRemindData. StoreReminder puts rows into the file, so it must come
// before the Reopen that loads them; Memory edits the copy afterwards. Flag tells the save what to
// do with a row: 1 inserts it, 2 deletes it, 3 updates it, and a row without a flag is left alone.
// Reminders belong to items through the GUIDs collected in SetUp.
class RemindersTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FNote = NewNote(QStringLiteral("N"));
    for (int i = 0; i < 4; ++i) {
      QUuid guid;
      Item(FNote, 0, QStringLiteral("item %1").arg(i), &guid);
      FGuid << guid;
    }
  }

  // Reminder rows written straight into the file, as an earlier session
  // would have saved them.
  void StoreReminder(const QUuid& guid, const QString& memo) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::kRemindTable, true));
    // EndDate and Flag are not given and stay NULL, which the loading test relies on: they are
    // read as an invalid date and as 0.
    dm->ExecSQL(
        StoreSql::Format("INSERT INTO Remind (Guid, Memo, StartDateTime, Pattern) VALUES ('%s', '%s', "
                         "'2026-03-01 08:00:00', 0)",
                         {guid, StoreSql::Esc(memo)}));
  }

  // Edits of the in-memory table, as the reminder dialogs make them; they
  // need no write access to the file.
  static void Memory(const QString& sql) {
    TVelQuery q;
    q.SetDatabaseName(QStringLiteral("db"));
    q.SQL() << sql;
    q.ExecSQL();
  }

  int FNote = 0;
  QList<QUuid> FGuid;
};

TEST_F(RemindersTest, OpeningLoadsTheRemindersUnchanged) {
  // The apostrophe would end the SQL text early if it were not escaped, and it must come back
  // single after loading.
  StoreReminder(FGuid[0], QStringLiteral("call O'Neil"));
  StoreReminder(FGuid[1], QStringLiteral("second"));
  Reopen();
  EXPECT_EQ(dm->GetRemindCount(FNote), 2);
  const TRemindRecord record = dm->GetRemindRecord(FGuid[0]);
  EXPECT_EQ(record.Guid, FGuid[0]);
  EXPECT_EQ(record.Memo, QStringLiteral("call O'Neil"));
  EXPECT_EQ(record.StartDateTime, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
  EXPECT_FALSE(record.EndDate.isValid()) << "NULL dates stay empty";
  EXPECT_EQ(record.Flag, 0);
  // An item without a reminder gives a record with a null GUID, which is how a caller sees that
  // nothing was found.
  EXPECT_TRUE(dm->GetRemindRecord(FGuid[3]).Guid.isNull());
  EXPECT_EQ(dm->GetRemindRecords().size(), 2u);
}

TEST_F(RemindersTest, NothingFlaggedWritesNothingAndDropsTheCopy) {
  StoreReminder(FGuid[0], QStringLiteral("kept"));
  // StoreReminder switched the file to writing. Reopening makes it read-only again, so a needless
  // switch during the save can be noticed.
  Reopen();
  const auto before = Snapshot();
  dm->SaveRemindData();
  EXPECT_TRUE(dm->VelDatabase.ReadOnly()) << "the file was not switched to writing";
  EXPECT_FALSE(dm->tblRemind.Exists());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(dm->GetRemindCount(FNote), 0) << "no in-memory copy, no count";
}

TEST_F(RemindersTest, FlaggedRowsAreWrittenUpdateThenInsertThenDelete) {
  StoreReminder(FGuid[0], QStringLiteral("to change"));
  StoreReminder(FGuid[1], QStringLiteral("to delete"));
  StoreReminder(FGuid[3], QStringLiteral("untouched"));
  // Record the order in which the file's Remind table is changed.
  VelConnection& file = dm->VelDatabase.Connection();
  // The log and its triggers are part of the file and outlive Reopen. They are made after the
  // three rows were stored, so those inserts are not logged and only the save appears.
  file.ExecNative(QStringLiteral("CREATE TABLE RemindLog (Seq INTEGER PRIMARY KEY AUTOINCREMENT, Op TEXT)"));
  for (const char* op : {"UPDATE", "INSERT", "DELETE"})
    file.ExecNative(
        QStringLiteral("CREATE TRIGGER Log%1 AFTER %1 ON Remind BEGIN INSERT INTO RemindLog (Op) VALUES ('%1'); END")
            .arg(QLatin1String(op)));
  Reopen();

  // One row for each kind of change, made in a mixed order: update, delete, insert. The fourth row
  // keeps no flag and must cause no log entry.
  Memory(StoreSql::Format("UPDATE MEMORY Remind SET Memo = 'changed', Flag = 3 WHERE Guid = '%s'", {FGuid[0]}));
  Memory(StoreSql::Format("UPDATE MEMORY Remind SET Flag = 2 WHERE Guid = '%s'", {FGuid[1]}));
  Memory(
      StoreSql::Format("INSERT INTO MEMORY Remind (Guid, Memo, StartDateTime, Pattern, Flag) "
                       "VALUES ('%s', 'added', '2026-04-01 09:30:00', 1, 1)",
                       {FGuid[2]}));
  // Four rows are in the copy: changed, deleted, added and untouched. Leaving out the one with
  // Flag 2 gives 3.
  EXPECT_EQ(dm->GetRemindCount(FNote), 3) << "a row flagged deleted is not counted";
  EXPECT_EQ(dm->GetRemindRecords().size(), 3u);

  dm->SaveRemindData();
  EXPECT_FALSE(dm->tblRemind.Exists());
  EXPECT_EQ(Column(QStringLiteral("select Op from RemindLog order by Seq")),
            (QStringList{"UPDATE", "INSERT", "DELETE"}));
  // "changed" and "untouched" share the start 2026-03-01 08:00, so Memo settles their order;
  // "added" starts in April and comes last.
  EXPECT_EQ(Column(QStringLiteral("select Memo from Remind order by StartDateTime, Memo")),
            (QStringList{"changed", "untouched", "added"}));

  Reopen();
  EXPECT_EQ(dm->GetRemindRecord(FGuid[2]).Pattern, 1);
  EXPECT_TRUE(dm->GetRemindRecord(FGuid[1]).Guid.isNull());
}

TEST_F(RemindersTest, ClosingTheFileSavesTheReminders) {
  // No reminder was stored, so the file has no Remind table, yet the in-memory one is there to
  // take the insert below.
  Reopen();
  EXPECT_FALSE(dm->TableExists(Schema::kRemindTable));
  Memory(
      StoreSql::Format("INSERT INTO MEMORY Remind (Guid, Memo, StartDateTime, Pattern, Flag) "
                       "VALUES ('%s', 'new', '2026-04-01 09:30:00', 0, 1)",
                       {FGuid[0]}));
  // No explicit save is made: the closing half of Reopen has to write the row, and the opening
  // half loads it again.
  Reopen();
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).Memo, QStringLiteral("new")) << "the file's Remind table was created";
}

}  // namespace
