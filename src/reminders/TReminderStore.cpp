/*
 * Keeps reminders as rows of the MEMORY Remind table, one per item GUID, and finds the ones that
 * are due. Each row's Flag tells whether it is new, changed, deleted or unchanged, so the updates
 * here must maintain it along with the values. StartDateTime anchors the recurrence while
 * RemindDateTime holds the next alert, which setting, editing, snoozing and alerting move.
 * RunAlertCheck ties this together: it reads the due rows, collects their alerts and stores each
 * row's next time.
 */
#include "reminders/TReminderStore.h"

#include "common/DateText.h"
#include "reminders/Recurrence.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

namespace qlx {

using StoreSql::Esc;
using StoreSql::Format;

namespace {

StoreSql::TEscaped DateText(const QDateTime& AValue) { return Esc(DateTimeToSqlText(AValue)); }

// The SET list shared by setting and editing, with the end date or null.
struct TRowValues {
  StoreSql::TEscaped Memo;
  StoreSql::TEscaped Start;
  // Empty means no end date; the statements then write null instead of a quoted text.
  std::optional<StoreSql::TEscaped> End;
  int Pattern, Value1, Value2, Value3;

  explicit TRowValues(const TRemindItem& AItem)
      : Memo(Esc(AItem.Memo)),
        Start(DateText(AItem.StartDateTime)),
        Pattern(AItem.Pattern),
        Value1(AItem.Value1),
        Value2(AItem.Value2),
        Value3(AItem.Value3) {
    // Midnight only fills the time part. NextRemindTime compares dates alone, so an alert at 08:00
    // on the end date itself still happens.
    if (AItem.EndDate.isValid()) End = DateText(QDateTime(AItem.EndDate, QTime(0, 0)));
  }
};

// "update MEMORY Remind set <values>[, Flag = n] where guid = '...'<ACondition>"
QString UpdateRow(const TRowValues& AValues, const QUuid& AGuid, std::optional<int> AFlag, const char* ACondition) {
  // AValues.Start goes into RemindDateTime as well, so saving a reminder restarts it at its start
  // time and discards a snooze or an advanced alert time.
  QString sql = AValues.End ? Format("update MEMORY Remind set Memo = '%s', StartDateTime = '%s', EndDate = '%s', "
                                     "RemindDateTime = '%s', Pattern = %d, Value1 = %d, Value2 = %d, Value3 = %d",
                                     {AValues.Memo, AValues.Start, *AValues.End, AValues.Start, AValues.Pattern,
                                      AValues.Value1, AValues.Value2, AValues.Value3})
                            : Format("update MEMORY Remind set Memo = '%s', StartDateTime = '%s', EndDate = null, "
                                     "RemindDateTime = '%s', Pattern = %d, Value1 = %d, Value2 = %d, Value3 = %d",
                                     {AValues.Memo, AValues.Start, AValues.Start, AValues.Pattern, AValues.Value1,
                                      AValues.Value2, AValues.Value3});
  // Without a flag the column is left out of the SET list and the row keeps its current state.
  if (AFlag) sql += Format(", Flag = %d", {*AFlag});
  sql += Format(" where guid = '%s'", {AGuid});
  sql += QString::fromLatin1(ACondition);
  return sql;
}

}  // namespace

// A null GUID in the fetched record means the table has no such row. Cleared rows remain in the
// table, so they have to be filtered out here.
std::optional<TRemindRecord> TReminderStore::LiveRow(const QUuid& AGuid) const {
  TRemindRecord row = FDm.GetRemindRecord(AGuid);
  if (row.Guid.isNull() || row.Flag == kDeleted) return std::nullopt;
  return row;
}

std::vector<TRemindRecord> TReminderStore::LiveRows() const { return FDm.GetRemindRecords(); }

std::vector<TRemindRecord> TReminderStore::LiveRows(int AOffset, int ALimit) const {
  return FDm.GetRemindRecords(AOffset, ALimit);
}

int TReminderStore::LiveRowCount() const { return FDm.GetLiveRemindCount(); }

TRemindItem TReminderStore::ItemOfRow(const TRemindRecord& ARow, const QString& ASubject) {
  TRemindItem item;
  item.Subject = ASubject;
  item.Memo = ARow.Memo;
  item.StartDateTime = ARow.StartDateTime;
  item.EndDate = ARow.EndDate.isValid() ? ARow.EndDate.date() : QDate();
  item.Pattern = ARow.Pattern;
  item.Value1 = ARow.Value1;
  item.Value2 = ARow.Value2;
  item.Value3 = ARow.Value3;
  return item;
}

// An item without a live reminder gets the defaults of TRemindItem, a one-time reminder, starting
// at ANow. Nothing is stored until SetReminder is called.
TRemindItem TReminderStore::ItemForSetting(const QUuid& AGuid, const QString& ASubject, const QDateTime& ANow) const {
  if (const auto row = LiveRow(AGuid)) return ItemOfRow(*row, ASubject);
  TRemindItem item;
  item.Subject = ASubject;
  item.StartDateTime = ANow;
  return item;
}

// Inserts a row if the GUID has none, otherwise overwrites the existing one, even if it was
// cleared. The lookup must therefore see deleted rows too, which is why it does not go through
// LiveRow.
void TReminderStore::SetReminder(const QUuid& AGuid, const TRemindItem& AItem) {
  const TRowValues values(AItem);
  const TRemindRecord row = FDm.GetRemindRecord(AGuid);
  if (row.Guid.isNull()) {
    FDm.ExecMemorySQL(
        values.End ? Format("INSERT INTO MEMORY Remind (guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, "
                            "Value1, Value2, Value3, Flag) values ('%s', '%s', '%s', '%s', '%s', %d, %d, %d, %d, %d)",
                            {AGuid, values.Memo, values.Start, *values.End, values.Start, values.Pattern,
                             values.Value1, values.Value2, values.Value3, kNew})
                   : Format("INSERT INTO MEMORY Remind (guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, "
                            "Value1, Value2, Value3, Flag) values ('%s', '%s', '%s', null, '%s', %d, %d, %d, %d, %d)",
                            {AGuid, values.Memo, values.Start, values.Start, values.Pattern, values.Value1,
                             values.Value2, values.Value3, kNew}));
    return;
  }
  // A row cleared earlier in this session is still in the table (the key is
  // the GUID): it is brought back by an update, never added a second time.
  const bool keepsFlag = row.Flag == kNew || row.Flag == kChanged;
  FDm.ExecMemorySQL(UpdateRow(values, AGuid, keepsFlag ? std::nullopt : std::optional<int>(kChanged), ""));
}

// Only marks the row. Its values stay, and DueRows skips it from then on.
void TReminderStore::ClearReminder(const QUuid& AGuid) {
  FDm.ExecMemorySQL(Format("update MEMORY Remind set Flag = %d where guid = '%s'", {kDeleted, AGuid}));
}

void TReminderStore::EditReminder(const QUuid& AGuid, const TRemindItem& AItem) {
  const TRowValues values(AItem);
  // Only an unchanged row becomes kChanged; one with another flag keeps it. The second statement
  // also matches the row just marked here, but writes the same values again. Unlike SetReminder,
  // editing neither adds a missing row nor revives a cleared one.
  FDm.ExecMemorySQL(UpdateRow(values, AGuid, kChanged, " and Flag = 0"));
  FDm.ExecMemorySQL(UpdateRow(values, AGuid, std::nullopt, " and Flag <> 0"));
}

// Moves only the alert time and leaves StartDateTime alone, since later occurrences are counted
// from it. The choice of statement rests on the Flag in ARow, so the record must be freshly read.
void TReminderStore::StoreNextTime(const TRemindRecord& ARow, const std::optional<QDateTime>& ANext) {
  const bool unchanged = ARow.Flag == kUnchanged;
  if (ANext) {
    FDm.ExecMemorySQL(unchanged ? Format("update MEMORY Remind set RemindDateTime = '%s', Flag = %d where guid = '%s'",
                                         {DateText(*ANext), kChanged, ARow.Guid})
                                : Format("update MEMORY Remind set RemindDateTime = '%s' where guid = '%s'",
                                         {DateText(*ANext), ARow.Guid}));
  } else {
    // A null time retires the reminder without deleting it: the row stays live, but DueRows passes
    // over it.
    FDm.ExecMemorySQL(unchanged ? Format("update MEMORY Remind set RemindDateTime = null, Flag = %d where guid = '%s'",
                                         {kChanged, ARow.Guid})
                                : Format("update MEMORY Remind set RemindDateTime = null where guid = '%s'", {ARow.Guid}));
  }
}

void TReminderStore::Snooze(const QUuid& AGuid, const QDateTime& ATime) {
  // Rebuilding the time from hour, minute and second drops the milliseconds.
  const QDateTime time(ATime.date(), QTime(ATime.time().hour(), ATime.time().minute(), ATime.time().second()));
  const StoreSql::TEscaped text = DateText(time);
  // Flags 1 and 3 stay as they are, and 0 becomes 3 along with the new time. A row with some other
  // flag is not touched. The recurrence is unaffected, because the next regular time is worked out
  // from StartDateTime.
  FDm.ExecMemorySQL(
      Format("update MEMORY Remind set RemindDateTime = '%s' where Guid = '%s' and Flag=1;", {text, AGuid}));
  FDm.ExecMemorySQL(
      Format("update MEMORY Remind set RemindDateTime = '%s' where Guid = '%s' and Flag=3;", {text, AGuid}));
  FDm.ExecMemorySQL(Format("update MEMORY Remind set Flag = 3, RemindDateTime = '%s' where Guid = '%s' and Flag = 0;",
                           {text, AGuid}));
}

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. The second value of each entry is in minutes: "0.5 day" is 12 * 60 = 720.
const std::vector<TSnoozeSpan>& SnoozeSpans() {
  static const std::vector<TSnoozeSpan> spans = {
      {"5 minutes", 5},       {"10 minutes", 10},     {"15 minutes", 15},     {"30 minutes", 30},
      {"1 hour", 60},         {"2 hour", 2 * 60},     {"4 hour", 4 * 60},     {"8 hour", 8 * 60},
      {"0.5 day", 12 * 60},   {"1 day", 24 * 60},     {"2 days", 2 * 24 * 60}, {"3 days", 3 * 24 * 60},
      {"4 days", 4 * 24 * 60}, {"1 week", 7 * 24 * 60}, {"2 weeks", 14 * 24 * 60}};
  return spans;
}

std::vector<TRemindRecord> DueRows(const std::vector<TRemindRecord>& ARows, const QDateTime& ANow) {
  // A time whose minute is not after ANow's minute lies before the next one.
  const QDateTime nextMinute = TruncatedToMinute(ANow).addSecs(60);
  std::vector<TRemindRecord> due;
  for (const TRemindRecord& row : ARows) {
    if (row.Flag == TReminderStore::kDeleted || !row.RemindDateTime.isValid()) continue;
    // At 08:00:40 the limit is 08:01:00, so a row set for 08:00:59 is already due and one for
    // 08:01:00 waits.
    if (row.RemindDateTime >= nextMinute) continue;
    due.push_back(row);
  }
  return due;
}

std::vector<TRemindInfo> RunAlertCheck(TReminderStore& AStore, Tdm& ADm, const QDateTime& ANow,
                                       const std::function<bool(const QUuid&)>& AItemExists) {
  // Only rows due before the next minute are read; DueRows applies the rule.
  const QDateTime nextMinute = TruncatedToMinute(ANow).addSecs(60);
  std::vector<TRemindInfo> alerts;
  // DueRows returns copies, so updating the table inside the loop does not disturb the iteration.
  for (const TRemindRecord& row : DueRows(ADm.GetDueRemindRecords(nextMinute), ANow)) {
    // A row whose item is gone raises no alert, yet its time is still advanced below; otherwise it
    // would come up as due at every check.
    if (AItemExists(row.Guid))
      alerts.push_back({row.Memo, row.Guid, ANow, row.RemindDateTime, row.Pattern, row.Value1});
    // Counting from ANow rather than from the missed time folds several missed occurrences into
    // one alert. A daily 08:00 reminder started on the 1st and checked on the 4th at 09:00 alerts
    // once and moves to the 5th at 08:00. A one-time reminder yields no next time, so its alert
    // time becomes null.
    AStore.StoreNextTime(row, NextRemindTime(row, ANow));
  }
  return alerts;
}

}  // namespace qlx
