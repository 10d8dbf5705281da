// The reminder writes on a real notes file's in-memory table, and the alert
// check with an injected clock.
#include <gtest/gtest.h>

#include "reminders/Recurrence.h"
#include "reminders/TReminderStore.h"
#include "store/TdmFixture.h"

using qlx::TRemindItem;
using qlx::TRemindPattern;
using qlx::TReminderStore;

namespace {

// Every time in these tests falls on one fixed day, so no result depends on the wall clock.
// Seconds default to 0 and are given only where the check has to tell apart two moments of the
// same minute.
QDateTime At(int h, int m, int s = 0) { return QDateTime(QDate(2026, 5, 4), QTime(h, m, s)); }

// Each test starts with a reopened file of one note and three items that have no reminders yet.
// FGuid[i] is the GUID of "item i", and reminders are addressed by that GUID alone.
class ReminderStoreTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    // The store is built once and never rebuilt after a Reopen, so the tests rely on dm staying
    // the same object while its file is closed and opened again.
    FStore = std::make_unique<TReminderStore>(*dm);
    NewFile();
    FNote = NewNote(QStringLiteral("N"));
    for (int i = 0; i < 3; ++i) {
      QUuid guid;
      Item(FNote, 0, QStringLiteral("item %1").arg(i), &guid);
      FGuid << guid;
    }
    Reopen();
  }

  // Builds the reminder value that the store calls take. A member named Item here would hide the
  // inherited TdmFixture::Item that SetUp needs, so the using declaration below brings that one
  // back as an overload.
  static TRemindItem Item(const QDateTime& start, TRemindPattern pattern = TRemindPattern::Once, int value1 = 1,
                          const QString& memo = QString()) {
    TRemindItem item;
    item.Memo = memo;
    item.StartDateTime = start;
    item.Pattern = static_cast<int>(pattern);
    item.Value1 = value1;
    return item;
  }
  using TdmFixture::Item;

  // Runs one alert check as if the time were now. The callback answers whether the item of a GUID
  // still exists; a test makes an item count as deleted by adding its GUID to FGone, without
  // touching the item in the file.
  std::vector<qlx::TRemindInfo> Check(const QDateTime& now) {
    return qlx::RunAlertCheck(*FStore, *dm, now, [this](const QUuid& guid) { return !FGone.contains(guid); });
  }

  std::unique_ptr<TReminderStore> FStore;
  int FNote = 0;
  QList<QUuid> FGuid;
  QSet<QUuid> FGone;
};

// The memo holds a quote, a backslash followed by a blank and a backslash followed by "s", so any
// escaping on the way to the table must be undone exactly. The row is read twice: from memory
// right after the set, and again after Reopen, which shows that it reached the file.
TEST_F(ReminderStoreTest, SetInsertsAFlaggedNewRowWithItsTextUnchanged) {
  const QString memo = QStringLiteral("call O'Neil \\ back\\s");
  TRemindItem item = Item(At(10, 30), TRemindPattern::Daily, 2, memo);
  item.EndDate = QDate(2026, 6, 10);
  FStore->SetReminder(FGuid[0], item);
  EXPECT_TRUE(dm->VelDatabase.ReadOnly()) << "setting a reminder does not switch the file to writing";

  const TRemindRecord row = dm->GetRemindRecord(FGuid[0]);
  EXPECT_EQ(row.Memo, memo);
  EXPECT_EQ(row.RemindDateTime, At(10, 30));
  EXPECT_EQ(row.EndDate.date(), QDate(2026, 6, 10));
  EXPECT_EQ(row.Pattern, 2);
  EXPECT_EQ(row.Value1, 2);
  EXPECT_EQ(row.Flag, TReminderStore::kNew);

  Reopen();
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).Memo, memo);
  // With a row present, ItemForSetting returns the stored values. Without one it returns a fresh
  // item that starts at the passed time, with pattern 0 and no end date, as the next lines check
  // for FGuid[1].
  EXPECT_EQ(FStore->ItemForSetting(FGuid[0], QStringLiteral("s"), At(8, 0)).EndDate, QDate(2026, 6, 10));
  const TRemindItem fresh = FStore->ItemForSetting(FGuid[1], QStringLiteral("s"), At(8, 0));
  EXPECT_EQ(fresh.StartDateTime, At(8, 0));
  EXPECT_EQ(fresh.Pattern, 0);
  EXPECT_FALSE(fresh.EndDate.isValid());
}

// The key of the in-memory table is the GUID: a row cleared in this session
// is still there and must be updated, and one that was new must still reach
// the file.
TEST_F(ReminderStoreTest, ClearingAndSettingAgainInOneSession) {
  // After the Reopen this row comes from the file, while the row of FGuid[1] is created inside the
  // loop. The two take different ways through clear and set, and both must end with the same
  // stored result.
  FStore->SetReminder(FGuid[0], Item(At(9, 0), TRemindPattern::Once, 1, QStringLiteral("from the file")));
  Reopen();

  for (const QUuid& guid : {FGuid[0], FGuid[1]}) {
    if (guid == FGuid[1]) FStore->SetReminder(guid, Item(At(9, 0)));  // new in this session
    FStore->ClearReminder(guid);
    EXPECT_FALSE(FStore->LiveRow(guid).has_value());
    ASSERT_NO_THROW(FStore->SetReminder(guid, Item(At(11, 15), TRemindPattern::Hourly, 3, QStringLiteral("again"))));
    ASSERT_TRUE(FStore->LiveRow(guid).has_value());
  }
  Reopen();
  for (const QUuid& guid : {FGuid[0], FGuid[1]}) {
    const TRemindRecord row = dm->GetRemindRecord(guid);
    EXPECT_EQ(row.Memo, QStringLiteral("again"));
    EXPECT_EQ(row.StartDateTime, At(11, 15));
    EXPECT_EQ(row.Value1, 3);
  }
  // One row per GUID: setting again after a clear must neither leave the old row behind nor add a
  // second one.
  EXPECT_EQ(dm->GetRemindRecords().size(), 2u);
}

// A flag tells the close what to do with a row. Editing a row loaded from the file makes it
// kChanged, but a row added in this session must stay kNew, because the file has nothing to update
// yet. The untouched row stays kUnchanged.
TEST_F(ReminderStoreTest, EditKeepsTheFlagProtocol) {
  FStore->SetReminder(FGuid[0], Item(At(9, 0)));
  FStore->SetReminder(FGuid[1], Item(At(9, 0)));
  Reopen();
  FStore->SetReminder(FGuid[2], Item(At(9, 0)));  // new in this session
  FStore->EditReminder(FGuid[0], Item(At(12, 0), TRemindPattern::Daily, 1, QStringLiteral("edited")));
  FStore->EditReminder(FGuid[2], Item(At(13, 0)));
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).Flag, TReminderStore::kChanged);
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).RemindDateTime, At(12, 0));
  EXPECT_EQ(dm->GetRemindRecord(FGuid[1]).Flag, TReminderStore::kUnchanged);
  EXPECT_EQ(dm->GetRemindRecord(FGuid[2]).Flag, TReminderStore::kNew);
  Reopen();
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).Memo, QStringLiteral("edited"));
  EXPECT_EQ(dm->GetRemindRecord(FGuid[2]).StartDateTime, At(13, 0));
}

// Walks the clock over several due times. At 10:29:59 only the 10:29 reminder is due. At 10:30:00
// the hourly one alerts and moves to 11:30, so the check at 10:30:50 finds nothing. At 11:30:40 it
// is due again, together with FGuid[1], and moves on to 12:30.
TEST_F(ReminderStoreTest, TwoDueRemindersGiveTwoAlertsOnce) {
  FStore->SetReminder(FGuid[0], Item(At(10, 30), TRemindPattern::Hourly, 1, QStringLiteral("a")));
  FStore->SetReminder(FGuid[1], Item(At(10, 29), TRemindPattern::Once, 1, QStringLiteral("b")));
  FStore->SetReminder(FGuid[2], Item(At(13, 0)));
  Reopen();

  EXPECT_TRUE(Check(At(10, 29, 59)).size() == 1u) << "only the 10:29 one is due";
  const auto alerts = Check(At(10, 30, 0));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].Guid, FGuid[0]);
  EXPECT_EQ(alerts[0].Memo, QStringLiteral("a"));
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).RemindDateTime, At(11, 30));
  EXPECT_FALSE(dm->GetRemindRecord(FGuid[1]).RemindDateTime.isValid()) << "only once expired";
  EXPECT_TRUE(dm->HasRemindChanges()) << "alerts alone are changes the close writes";
  EXPECT_TRUE(Check(At(10, 30, 50)).empty()) << "alerted once per due time";

  // The expired row has no next time any more; setting the reminder again gives it a new one, so
  // it can alert a second time.
  FStore->SetReminder(FGuid[1], Item(At(11, 30)));
  const auto both = Check(At(11, 30, 40));
  ASSERT_EQ(both.size(), 2u);
  // Compared as sets, because the order of alerts within one check is not part of what is tested.
  EXPECT_EQ(QSet<QUuid>({both[0].Guid, both[1].Guid}), QSet<QUuid>({FGuid[0], FGuid[1]}));

  Reopen();
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).RemindDateTime, At(12, 30)) << "the moved time was saved";
}

// The first check uses up the only due time and leaves RemindDateTime invalid. Day 0 of the loop
// repeats the same moment, and the later days show that an invalid time does not count as overdue.
TEST_F(ReminderStoreTest, ExpiredRemindersNeverAlert) {
  FStore->SetReminder(FGuid[0], Item(At(10, 0)));
  EXPECT_EQ(Check(At(10, 0)).size(), 1u);
  for (int day = 0; day < 3; ++day) EXPECT_TRUE(Check(At(10, 0).addDays(day)).empty());
  EXPECT_FALSE(dm->GetRemindRecord(FGuid[0]).RemindDateTime.isValid());
}

// The next time must be stored even when no alert is given. If the daily reminder stayed at 10:00,
// it would be found due again by the check at 10:01 and by those after it.
TEST_F(ReminderStoreTest, RemindersOfDeletedItemsDoNotComeDueEveryMinute) {
  FStore->SetReminder(FGuid[0], Item(At(10, 0), TRemindPattern::Daily));
  FGone << FGuid[0];
  EXPECT_TRUE(Check(At(10, 0)).empty());
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).RemindDateTime, At(10, 0).addDays(1)) << "moved on without an alert";
  EXPECT_TRUE(Check(At(10, 1)).empty());
}

TEST_F(ReminderStoreTest, SnoozeKeepsSecondsAndTheFlag) {
  FStore->SetReminder(FGuid[0], Item(At(9, 0)));
  FStore->SetReminder(FGuid[1], Item(At(9, 0)));
  Reopen();
  FStore->SetReminder(FGuid[2], Item(At(9, 0)));
  // Entry 4 is 60 minutes, so 10:30:20 becomes 11:30:20. The seconds are kept in the row.
  const QDateTime snoozed = At(10, 30, 20).addSecs(60 * qlx::SnoozeSpans()[4].Minutes);
  EXPECT_STREQ(qlx::SnoozeSpans()[4].Caption, "1 hour");
  for (const QUuid& guid : {FGuid[0], FGuid[2]}) FStore->Snooze(guid, snoozed);
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).RemindDateTime, At(11, 30, 20));
  EXPECT_EQ(dm->GetRemindRecord(FGuid[0]).Flag, TReminderStore::kChanged);
  EXPECT_EQ(dm->GetRemindRecord(FGuid[2]).Flag, TReminderStore::kNew);
  EXPECT_EQ(dm->GetRemindRecord(FGuid[1]).Flag, TReminderStore::kUnchanged);

  // This row still has its 9:00 time from the setup and would add an alert to the counts below.
  FStore->StoreNextTime(dm->GetRemindRecord(FGuid[1]), At(23, 0));  // out of the way
  EXPECT_TRUE(Check(At(11, 29, 59)).empty());
  // A time counts as due from the start of its minute: 11:30:20 is reported at 11:30:00, but not
  // one second earlier.
  EXPECT_EQ(Check(At(11, 30, 0)).size(), 2u) << "due in the run between 11:30 and 11:31";
}

}  // namespace
