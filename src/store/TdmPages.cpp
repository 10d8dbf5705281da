// Item pages and the item password: reading, writing, enciphering.
#include <openssl/crypto.h>

#include <QBuffer>
#include <exception>

#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Format;
using TdmShared::TQueryCloser;
using TdmShared::WriteBlob;

namespace {

// Runs a query of the given database and session (the store's own when the
// names are empty) and returns the first column of its first row.
QVariant HeadValue(const QString& sql, const QString& databaseName, const QString& sessionName, QByteArray* bytes) {
  TVelQuery query;
  if (!sessionName.isEmpty()) query.SetSessionName(sessionName);
  query.SetDatabaseName(databaseName.isEmpty() ? TdmShared::DbName() : databaseName);
  query.SQL() << sql;
  query.Open();
  if (query.Eof() || query.Fields(0).IsNull()) return QVariant();
  if (bytes) *bytes = query.Fields(0).AsBytes();
  return query.Fields(0).AsString();
}

}  // namespace

// --- Page contents ------------------------------------------------------------

std::unique_ptr<TVelBLOBStream> Tdm::GetRVFData(int ANoteID, int AItemID) {
  OpenQuery(Format("select RVFData from Table%d where ID = %d", {ANoteID, AItemID}));
  return VelQuery.CreateBlobStream(VelQuery.FieldByName(QStringLiteral("RVFData")), bmRead);
}

void Tdm::FreeBLOBStream(std::unique_ptr<TVelBLOBStream> ABlob) {
  ABlob.reset();
  VelQuery.Close();
}

void Tdm::EditRVFData(int ANoteID, int AItemID, QIODevice& AMemStream) {
  if (!OpenEditQuery(Format("select RVFData from Table%d where ID = %d", {ANoteID, AItemID}))) return;
  WriteBlob(VelQuery, VelQuery.FieldByName(QStringLiteral("RVFData")), AMemStream);
  PostEditQuery();
}

void Tdm::EditRVFDataWithEncrypt(int ANoteID, int AItemID, QIODevice& AMemStream, bool AEncrypt) {
  if (!OpenEditQuery(Format("select Encrypt, RVFData from Table%d where ID = %d", {ANoteID, AItemID}))) return;
  WriteBlob(VelQuery, VelQuery.FieldByName(QStringLiteral("RVFData")), AMemStream);
  VelQuery.FieldByName(QStringLiteral("Encrypt")).SetAsBoolean(AEncrypt);
  PostEditQuery();
}

// A missing item loads nothing and gives false. For an enciphered page the
// password asked for is checked against the file's verifier before it is
// kept, so a wrong one never deciphers a page into garbage.
bool Tdm::LoadRVFFromItem(int AItemID, int ANoteID, QIODevice& AStream) {
  bool result = false;
  try {
    OpenQuery(Format("select Encrypt, RVFData from Table%d where ID = %d", {ANoteID, AItemID}));
    TQueryCloser closer(VelQuery);
    if (VelQuery.Eof()) return false;
    TVelField& page = VelQuery.FieldByName(QStringLiteral("RVFData"));
    if (page.IsNull()) return true;
    const bool encrypted = VelQuery.FieldByName(QStringLiteral("Encrypt")).AsBoolean();
    if (encrypted && FItemPassword.isEmpty() && OnAskItemPassword) {
      QByteArray asked = OnAskItemPassword();
      if (!asked.isEmpty() && PassIsRight(asked)) SetSessionItemPassword(asked);
      if (!asked.isEmpty()) OPENSSL_cleanse(asked.data(), size_t(asked.size()));
    }
    if (encrypted && FItemPassword.isEmpty()) return false;
    std::unique_ptr<TVelBLOBStream> blob = VelQuery.CreateBlobStream(page, bmRead);
    result = encrypted ? qlx::DecryptStream(*blob, FItemPassword, AStream) : AStream.write(blob->readAll()) >= 0;
    AStream.seek(0);
  } catch (const std::exception&) {
    VelQuery.Close();
  }
  return result;
}

// --- Item password --------------------------------------------------------------

bool Tdm::PassIsRight(const QByteArray& APass, const QString& ADatabaseName, const QString& ASessionName) {
  QByteArray stored;
  const bool isSet =
      HeadValue(QStringLiteral("select NotePass from HeadTable"), ADatabaseName, ASessionName, &stored).isValid() &&
      !stored.isEmpty();
  // An empty stored verifier is taken as no password: comparing over zero
  // bytes would accept every password.
  if (!isSet) return APass.isEmpty();
  const QByteArray verifier = qlx::HashItemPassword(APass);
  return verifier.left(stored.size()) == stored;
}

QString Tdm::GetItemPassHint(const QString& ADatabaseName, const QString& ASessionName) {
  return HeadValue(QStringLiteral("select NotePassHint from HeadTable"), ADatabaseName, ASessionName, nullptr)
      .toString();
}

void Tdm::SetNotePass(const QByteArray& APass, const QString& APassHint) {
  if (!OpenEditQuery(QStringLiteral("select * from HeadTable"))) return;
  TVelField& verifier = VelQuery.FieldByName(QStringLiteral("NotePass"));
  TVelField& hint = VelQuery.FieldByName(QStringLiteral("NotePassHint"));
  if (APass.isEmpty()) {
    verifier.Clear();
    hint.Clear();
  } else {
    verifier.SetAsBytes(qlx::HashItemPassword(APass));
    hint.SetAsString(APassHint);
  }
  PostEditQuery();
}

bool Tdm::HasNotePass() {
  OpenQuery(QStringLiteral("select NotePass from HeadTable"));
  TQueryCloser closer(VelQuery);
  return !VelQuery.Eof() && !VelQuery.Fields(0).IsNull();
}

// Re-enciphers every enciphered page and attachment under ANewPass, or
// deciphers them when ANewPass is empty. The templates and the recycle bin
// are included: the old password stops working afterwards, so anything left
// under it could never be read again. All of it is one transaction, so a
// failure leaves every item as it was.
void Tdm::ReEncryptDB(const QByteArray& AOldPass, const QByteArray& ANewPass) {
  if (!SetModifyMode()) return;
  QList<int> notes;
  GetTabIDList(notes, true);
  RunInTransaction([&] {
    for (int noteID : notes) {
      if (!TableExists(Schema::ItemTableName(noteID))) continue;
      // The IDs first: the walk rewrites the rows it would otherwise be reading.
      const QList<int> items = QueryIntColumn(Format("select ID from Table%d where Encrypt = True", {noteID}));
      for (int itemID : items) RecodeItem(noteID, itemID, AOldPass, ANewPass);
    }
  });
}

void Tdm::RecodeItem(int ANoteID, int AItemID, const QByteArray& AOldPass, const QByteArray& ANewPass) {
  QByteArray page;
  {
    std::unique_ptr<TVelBLOBStream> blob = GetRVFData(ANoteID, AItemID);
    page = qlx::DecryptBytes(blob->readAll(), AOldPass);
    FreeBLOBStream(std::move(blob));
  }
  const bool keepEnciphered = !ANewPass.isEmpty();
  if (keepEnciphered && !page.isEmpty()) page = qlx::EncryptBytes(page, ANewPass);
  QBuffer stream(&page);
  stream.open(QIODevice::ReadOnly);
  EditRVFDataWithEncrypt(ANoteID, AItemID, stream, keepEnciphered);
  stream.close();

  QList<int> attachments;
  GetAttachIDList(ANoteID, AItemID, attachments);
  for (int attachID : attachments) RecodeAttachment(attachID, AOldPass, ANewPass);
}
