// Attachments: counts, rows and stored contents.
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Format;
using TdmShared::TQueryCloser;

namespace {

// Sizes are read as 32-bit values widened with their sign: attachments stay
// below 2 GiB.
TAttachRecord AttachFromRow(TVelDataSet& row) {
  auto field = [&](const char* name) -> TVelField& { return row.FieldByName(QString::fromLatin1(name)); };
  TAttachRecord record;
  record.AID = field("AID").AsInteger();
  record.Name = qlx::UnescapeText(field("Name").AsString());
  record.Cmt = qlx::UnescapeText(field("Cmt").AsString());
  record.T = qlx::UnescapeText(field("T").AsString());
  record.S = qint64(field("S").AsInteger());
  record.PS = qint64(field("PS").AsInteger());
  record.CDate = field("CDate").AsDateTime();
  record.MDate = field("MDate").AsDateTime();
  record.Flag = field("Flag").AsInteger();
  return record;
}

}  // namespace

int Tdm::GetAttachCount(int ANoteID, int AItemID) {
  if (!TableExists(Schema::kAttachTable)) return 0;
  return QueryInt(Format("select count(*) from Attach where PID = %d and NID = %d", {ANoteID, AItemID}));
}

std::vector<TNoteAttachCount> Tdm::GetAttachCount() {
  std::vector<TNoteAttachCount> counts;
  if (!TableExists(Schema::kAttachTable)) return counts;
  OpenQuery(QStringLiteral("select pid, count(*) from attach group by pid"));
  TQueryCloser closer(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next())
    counts.push_back({VelQuery.Fields(0).AsInteger(), VelQuery.Fields(1).AsInteger()});
  return counts;
}

int Tdm::GetAttachTotalCount() {
  if (!TableExists(Schema::kAttachTable)) return 0;
  return QueryInt(QStringLiteral("select count(*) from Attach"));
}

int Tdm::GetAttachLastAutoinc() {
  return QueryInt(QStringLiteral("SELECT DISTINCT LastAutoinc(Attach, AID) FROM Attach"));
}

bool Tdm::AttachIsEncrypt(int AID) {
  int noteID = 0, itemID = 0;
  {
    OpenQuery(Format("select PID, NID from Attach where AID = %d", {AID}));
    TQueryCloser closer(VelQuery);
    if (VelQuery.Eof()) return false;
    noteID = VelQuery.Fields(0).AsInteger();
    itemID = VelQuery.Fields(1).AsInteger();
  }
  OpenQuery(Format("select Encrypt from Table%d where ID = %d", {noteID, itemID}));
  TQueryCloser closer(VelQuery);
  return !VelQuery.Eof() && VelQuery.Fields(0).AsBoolean();
}

void Tdm::GetAttachIDList(int ANoteID, int AItemID, QList<int>& AIDList) {
  if (!TableExists(Schema::kAttachTable)) return;
  AIDList.append(QueryIntColumn(Format("select AID from Attach where PID = %d and NID = %d", {ANoteID, AItemID})));
}

TAttachRecord Tdm::GetAttachRecord(int AAttachID) {
  OpenQuery(Format("select AID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach where AID = %d", {AAttachID}));
  TQueryCloser closer(VelQuery);
  return VelQuery.Eof() ? TAttachRecord() : AttachFromRow(VelQuery);
}

std::vector<TAttachRecord> Tdm::GetAttachRecords(int ANoteID, int AItemID) {
  std::vector<TAttachRecord> records;
  OpenQuery(Format("select AID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach where PID = %d and NID = %d",
                   {ANoteID, AItemID}));
  TQueryCloser closer(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next()) records.push_back(AttachFromRow(VelQuery));
  return records;
}

std::unique_ptr<TVelBLOBStream> Tdm::GetAttachData(int AAttachID) {
  OpenQuery(Format("select Data from Attach where AID = %d", {AAttachID}));
  return VelQuery.CreateBlobStream(VelQuery.FieldByName(QStringLiteral("Data")), bmRead);
}

void Tdm::EditAttachData(int AAttachID, QIODevice& AMemStream) {
  if (!OpenEditQuery(Format("select Data from Attach where AID = %d", {AAttachID}))) return;
  TdmShared::WriteBlob(VelQuery, VelQuery.FieldByName(QStringLiteral("Data")), AMemStream);
  PostEditQuery();
}
