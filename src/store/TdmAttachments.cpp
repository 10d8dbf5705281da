// Attachments: counts, rows and stored contents.
#include <openssl/crypto.h>

#include <algorithm>

#include "common/SqlText.h"
#include "engine/VelBlobDevice.h"
#include "protection/ItemCipher.h"
#include "store/EStoreError.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Format;

namespace {
// Reads attachment rows and carries attachment contents in and out of the Attach table. A row is
// tied to its owner by PID, the note, and NID, the item within that note, so whether an attachment
// is encrypted is answered from the item's row. Record lists come from the shared VelQuery, which
// a TQueryCloser releases at the end of each method, so one result must be finished before the
// next is opened. Contents go through a TVelBlobDevice on the Data column instead, and both
// methods that write them call SetModifyMode first and then work inside a transaction.
const QString kDataColumn = QStringLiteral("Data");
// A multiple of the item cipher's 16-byte block.
constexpr qint64 kDataPieceSize = 64 * 1024;
}  // namespace
using TdmShared::TQueryCloser;

namespace {

// Sizes are read as 32-bit values widened with their sign: attachments stay
// below 2 GiB.
TAttachRecord AttachFromRow(TVelDataSet& row) {
  auto field = [&](const char* name) -> TVelField& { return row.FieldByName(QString::fromLatin1(name)); };
  TAttachRecord record;
  record.AID = field("AID").AsInteger();
  record.PID = field("PID").AsInteger();
  record.NID = field("NID").AsInteger();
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

// A file without the Attach table simply has no attachments, so the answer is 0 and no query runs.
int Tdm::GetAttachCount(int ANoteID, int AItemID) {
  if (!TableExists(Schema::kAttachTable)) return 0;
  return QueryInt(Format("select count(*) from Attach where PID = %d and NID = %d", {ANoteID, AItemID}));
}

// Notes without attachments get no entry, because the grouping only sees rows that exist.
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

// The select yields a value for each row of Attach, and DISTINCT folds the equal ones into a
// single row. The table must exist, as nothing here checks for it.
int Tdm::GetAttachLastAutoinc() {
  return QueryInt(QStringLiteral("SELECT DISTINCT LastAutoinc(Attach, AID) FROM Attach"));
}

// The flag belongs to the owning item. An AID of -1 marks the default record of an attachment that
// was not found; the test stops there, before ItemIsEncrypt would build a table name from its PID.
bool Tdm::AttachIsEncrypt(int AID) {
  const TAttachRecord record = GetAttachRecord(AID);
  return record.AID != -1 && ItemIsEncrypt(record.PID, record.NID);
}

// Appends to AIDList and keeps what the caller already has in it.
void Tdm::GetAttachIDList(int ANoteID, int AItemID, QList<int>& AIDList) {
  if (!TableExists(Schema::kAttachTable)) return;
  AIDList.append(QueryIntColumn(Format("select AID from Attach where PID = %d and NID = %d", {ANoteID, AItemID})));
}

// An unknown ID gives a default TAttachRecord, which callers recognise by its AID of -1.
TAttachRecord Tdm::GetAttachRecord(int AAttachID) {
  OpenQuery(Format("select AID, PID, NID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach where AID = %d", {AAttachID}));
  TQueryCloser closer(VelQuery);
  return VelQuery.Eof() ? TAttachRecord() : AttachFromRow(VelQuery);
}

std::vector<TAttachRecord> Tdm::GetAttachRecords(int ANoteID, int AItemID) {
  std::vector<TAttachRecord> records;
  OpenQuery(Format("select AID, PID, NID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach "
                   "where PID = %d and NID = %d",
                   {ANoteID, AItemID}));
  TQueryCloser closer(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next()) records.push_back(AttachFromRow(VelQuery));
  return records;
}

// ANoteID 0 stands for all notes and then leaves out rows whose PID is 0. For example, 3 selects
// "PID = 3", while 0 selects "PID <> 0".
std::vector<TAttachRecord> Tdm::GetAllAttachRecords(int ANoteID) {
  std::vector<TAttachRecord> records;
  if (!TableExists(Schema::kAttachTable)) return records;
  OpenQuery(ANoteID ? Format("select AID, PID, NID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach "
                             "where PID = %d order by AID",
                             {ANoteID})
                    : Format("select AID, PID, NID, Name, Cmt, S, PS, CDate, MDate, T, Flag from Attach "
                             "where PID <> 0 order by AID"));
  TQueryCloser closer(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next()) records.push_back(AttachFromRow(VelQuery));
  return records;
}

// An item that does not exist counts as not encrypted.
bool Tdm::ItemIsEncrypt(int ANoteID, int AItemID) {
  OpenQuery(Format("select Encrypt from Table%d where ID = %d", {ANoteID, AItemID}));
  TQueryCloser closer(VelQuery);
  return !VelQuery.Eof() && VelQuery.Fields(0).AsBoolean();
}

// Returns null both for an unknown ID and for a row whose Data is NULL. Otherwise the caller owns
// the device and reads the bytes as they are stored: nothing is decrypted here.
std::unique_ptr<QIODevice> Tdm::GetAttachData(int AAttachID) {
  if (QueryInt(Format("select count(*) from Attach where AID = %d and Data is not null", {AAttachID})) == 0)
    return nullptr;
  return std::make_unique<TVelBlobDevice>(VelDatabase, Schema::kAttachTable, kDataColumn, AAttachID,
                                          QIODevice::ReadOnly);
}

void Tdm::EditAttachData(int AAttachID, QIODevice& ASource) {
  if (!SetModifyMode()) return;
  // Copying starts at the current position of ASource, not at its beginning: a source of 100 bytes
  // standing at 20 stores 80.
  const qint64 size = ASource.size() - ASource.pos();
  RunInTransaction([&] {
    TVelBlobDevice::Reserve(VelDatabase, Schema::kAttachTable, kDataColumn, AAttachID, size);
    TVelBlobDevice target(VelDatabase, Schema::kAttachTable, kDataColumn, AAttachID, QIODevice::ReadWrite);
    QByteArray piece(kDataPieceSize, Qt::Uninitialized);
    // With 150000 bytes the pieces are 65536, 65536 and 18928. A read may return less than asked
    // for, so progress is counted by what actually arrived.
    for (qint64 done = 0; done < size;) {
      const qint64 got = ASource.read(piece.data(), std::min<qint64>(piece.size(), size - done));
      // Zero bytes before the end count as a failure too; otherwise the loop would never advance.
      if (got <= 0)
        throw EStoreError(QStringLiteral("The attachment data could not be read: %1").arg(ASource.errorString()));
      if (target.write(piece.constData(), got) != got)
        throw EStoreError(QStringLiteral("The attachment data could not be written: %1").arg(target.errorString()));
      done += got;
    }
  });
}

// An empty password skips its step, so one method serves three cases: only ANewPass encrypts plain
// data, only AOldPass decrypts it, and both change the password.
void Tdm::RecodeAttachment(int AAttachID, const QByteArray& AOldPass, const QByteArray& ANewPass) {
  if (!SetModifyMode() || QueryInt(Format("select count(*) from Attach where AID = %d and Data is not null",
                                          {AAttachID})) == 0)
    return;
  RunInTransaction([&] {
    TVelBlobDevice data(VelDatabase, Schema::kAttachTable, kDataColumn, AAttachID, QIODevice::ReadWrite);
    // The item cipher works on whole 16-byte blocks and leaves the tail
    // plain, so pieces that are multiples of 16 bytes recode alike in place.
    QByteArray piece(kDataPieceSize, Qt::Uninitialized);
    for (qint64 at = 0; at < data.size();) {
      data.seek(at);
      // Only the last piece can be shorter. Of 100010 bytes it holds 34474, which is 2154 whole
      // blocks and a tail of 10 bytes.
      piece.resize(std::min<qint64>(kDataPieceSize, data.size() - at));
      if (data.read(piece.data(), piece.size()) != piece.size())
        throw EStoreError(QStringLiteral("The attachment data could not be read: %1").arg(data.errorString()));
      if (!AOldPass.isEmpty()) piece = qlx::DecryptBytes(piece, AOldPass);
      if (!ANewPass.isEmpty()) piece = qlx::EncryptBytes(piece, ANewPass);
      // The read moved the position on, so it is set back to write the piece over its own source.
      // This relies on the cipher keeping the length unchanged.
      data.seek(at);
      if (data.write(piece) != piece.size())
        throw EStoreError(QStringLiteral("The attachment data could not be written: %1").arg(data.errorString()));
      at += piece.size();
    }
    // A plain memset on a buffer about to be freed may be dropped by the compiler, OPENSSL_cleanse
    // is not.
    OPENSSL_cleanse(piece.data(), size_t(piece.size()));
  });
}
