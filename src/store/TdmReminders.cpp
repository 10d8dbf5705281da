// Reminders: the in-memory copy of the file's Remind table while it is open.
#include "common/DateText.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Format;
using TdmShared::TQueryCloser;

namespace {

TRemindRecord RemindFromRow(TVelDataSet& row) {
  auto field = [&](const char* name) -> TVelField& { return row.FieldByName(QString::fromLatin1(name)); };
  TRemindRecord record;
  record.Guid = field("Guid").AsGuid();
  record.Memo = qlx::UnescapeText(field("Memo").AsString());
  record.StartDateTime = field("StartDateTime").AsDateTime();
  record.EndDate = field("EndDate").AsDateTime();
  record.RemindDateTime = field("RemindDateTime").AsDateTime();
  record.Pattern = field("Pattern").AsInteger();
  record.Value1 = field("Value1").AsInteger();
  record.Value2 = field("Value2").AsInteger();
  record.Value3 = field("Value3").AsInteger();
  record.Flag = field("Flag").AsInteger();
  return record;
}

constexpr int kRemindDeleted = 2;

}  // namespace

void Tdm::CreateMemoryRemindTable() {
  // A copy left by a run that never closed its file holds nothing of this one.
  if (tblRemind.Exists()) tblRemind.DeleteTable();
  ::CreateRemindTable(tblRemind, true);
}

// Loading reads the file only, so it runs on the read-only connection.
void Tdm::LoadRemindData() {
  if (!TableExists(Schema::kRemindTable)) return;
  ExecMemorySQL(QStringLiteral(
      "INSERT INTO MEMORY Remind (SELECT Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, "
      "Value3, 0 as Flag FROM Remind)"));
}

// Writes the flagged rows back (changed, then added, then deleted) in one
// transaction and drops the in-memory copy. Nothing is written, and the file
// is not switched to writing, when no row is flagged.
void Tdm::SaveRemindData() {
  if (!tblRemind.Exists()) return;
  if (HasRemindChanges() && SetModifyMode() && CheckSpecialTable(Schema::kRemindTable, true)) {
    RunInTransaction([&] {
      ExecSQL(QStringLiteral(
          "UPDATE Remind r SET (Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, Value3) = "
          "(SELECT Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, Value3 FROM MEMORY Remind "
          "WHERE Guid=r.Guid) where r.Guid in (SELECT Guid FROM MEMORY Remind WHERE Flag=3)"));
      // A row added and cleared in this session, then set again, is flagged
      // changed but is not in the file yet: it is added as well.
      ExecSQL(
          QStringLiteral("Insert into Remind (SELECT Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, "
                         "Value1, Value2, Value3 FROM MEMORY Remind WHERE Flag=1 or (Flag=3 and Guid not in "
                         "(SELECT Guid FROM Remind)))"));
      ExecSQL(QStringLiteral("DELETE FROM Remind where Guid in (SELECT Guid FROM MEMORY Remind WHERE Flag=2)"));
    });
  }
  tblRemind.DeleteTable();
}

int Tdm::GetRemindCount(int ATabID) {
  if (!VelDatabase.Connected() || !TableExists(Schema::ItemTableName(ATabID)) || !tblRemind.Exists()) return 0;
  return QueryInt(Format(
      "SELECT count(1) FROM MEMORY Remind WHERE (Flag <> 2) and (guid in (select guid from table%d))", {ATabID}));
}

TRemindRecord Tdm::GetRemindRecord(const QUuid& AGuid) {
  OpenQuery(
      Format("select Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, Value2, Value3, Flag "
             "from MEMORY Remind where guid = '%s'",
             {AGuid}));
  TQueryCloser closer(VelQuery);
  return VelQuery.Eof() ? TRemindRecord() : RemindFromRow(VelQuery);
}

namespace {

std::vector<TRemindRecord> ReadRemindRows(const QString& ASql) {
  std::vector<TRemindRecord> records;
  TVelQuery query;
  TdmShared::BindFresh(query, ASql);
  query.Open();
  for (; !query.Eof(); query.Next()) records.push_back(RemindFromRow(query));
  return records;
}

}  // namespace

std::vector<TRemindRecord> Tdm::GetRemindRecords() {
  return ReadRemindRows(Format("select Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, "
                               "Value2, Value3, Flag from MEMORY Remind where Flag <> %d order by rowid",
                               {kRemindDeleted}));
}

std::vector<TRemindRecord> Tdm::GetRemindRecords(int AOffset, int ALimit) {
  if (!tblRemind.Exists()) return {};
  return ReadRemindRows(Format("select Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, "
                               "Value2, Value3, Flag from MEMORY Remind where Flag <> %d order by rowid limit %d "
                               "offset %d",
                               {kRemindDeleted, ALimit, AOffset}));
}

int Tdm::GetLiveRemindCount() {
  if (!tblRemind.Exists()) return 0;
  return QueryInt(Format("select count(*) from MEMORY Remind where Flag <> %d", {kRemindDeleted}));
}

// Dates are stored as sortable text, so the comparison is a text comparison.
std::vector<TRemindRecord> Tdm::GetDueRemindRecords(const QDateTime& ABefore) {
  if (!tblRemind.Exists()) return {};
  return ReadRemindRows(Format("select Guid, Memo, StartDateTime, EndDate, RemindDateTime, Pattern, Value1, "
                               "Value2, Value3, Flag from MEMORY Remind where Flag <> %d and RemindDateTime is not "
                               "null and RemindDateTime < '%s'",
                               {kRemindDeleted, StoreSql::Esc(qlx::DateTimeToSqlText(ABefore))}));
}

bool Tdm::HasRemindChanges() {
  return VelDatabase.Connected() && tblRemind.Exists() &&
         QueryInt(QStringLiteral("SELECT count(*) FROM MEMORY Remind WHERE Flag <> 0")) > 0;
}

void Tdm::ExecMemorySQL(const QString& ASql) {
  VelQuery.Close();
  VelQuery.SQL() = QStringList{ASql};
  TdmShared::TSqlTextClearer clear(VelQuery);
  VelQuery.ExecSQL();
}
