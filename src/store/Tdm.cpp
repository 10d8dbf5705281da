/*
 * Keeps the connection to one notes file and carries the statements, transactions and table
 * creation that work on it. A file is opened read-only with its reminders copied to memory;
 * SetModifyMode reconnects for writing when a change needs it, and closing writes the reminders
 * back before the connection goes. Most reads and writes go through the single VelQuery, so
 * starting one ends the result of the one before. The rest loads and saves icon rows, holds the
 * session's item password and passes engine events on to the user interface callbacks.
 */
#include "store/Tdm.h"

#include <openssl/crypto.h>

#include <exception>

#include "common/FileProp.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/TdmShared.h"

using StoreSql::Format;
using TdmShared::DbName;
using TdmShared::TQueryCloser;

Tdm::Tdm() {
  VelDatabase.SetDatabaseName(DbName());
  VelDatabase.SetExclusive(true);
  VelDatabase.SetMaxConnections(2);
  VelDatabase.SetMultiUser(false);
  VelDatabase.SetSessionName(QString::fromLatin1(kSessionName));
  VelDatabase.SetSilentMode(true);
  // The handlers capture this object's address, so it must stay in place while the database can
  // raise events.
  VelDatabase.OnPassword = [this](TVelDatabase& s, bool& c) { VelDatabasePassword(s, c); };
  VelDatabase.BeforeRepair = [this](TVelDatabase& s) { VelDatabaseBeforeRepair(s); };
  VelDatabase.OnRepairProgress = [this](TVelDatabase& s, int p, bool& c) { VelDatabaseRepairProgress(s, p, c); };
  VelDatabase.AfterRepair = [this](TVelDatabase& s) { VelDatabaseAfterRepair(s); };
  VelDatabase.BeforeCompact = [this](TVelDatabase& s) { VelDatabaseBeforeCompact(s); };
  VelDatabase.OnCompactProgress = [this](TVelDatabase& s, int p, bool& c) { VelDatabaseCompactProgress(s, p, c); };
  VelDatabase.AfterCompact = [this](TVelDatabase& s) { VelDatabaseAfterCompact(s); };

  VelQuery.SetDatabaseName(DbName());

  // Reminders live under a database name of their own, so changing them does not need the notes
  // file to be writable.
  tblRemind.SetDatabaseName(QString::fromLatin1(kMemoryDatabaseName));
  tblRemind.SetInMemory(true);
  tblRemind.SetTableName(Schema::kRemindTable);
}

Tdm::~Tdm() {
  try {
    CloseFile();
  } catch (...) {  // a destructor must not throw; the file is closed all the same
  }
  // Repeated here because CloseFile may raise before it reaches its own wipe of the password.
  ForgetItemPassword();
}

// --- Opening, creating and closing -------------------------------------------

void Tdm::OpenFile(const QString& AFileName, const QString& APassword) {
  // Closing saves the previous file's reminders. If that raises, the old file is closed and the
  // new one is not opened.
  if (VelDatabase.Connected()) CloseFile();
  VelDatabase.SetDatabaseFileName(AFileName);
  VelDatabase.SetPassword(APassword);
  VelDatabase.SetReadOnly(true);
  try {
    VelDatabase.SetConnected(true);
    CreateMemoryRemindTable();
    LoadRemindData();
  } catch (...) {
    // A failure while loading the reminders also ends the connection, so the caller never gets a
    // file that is open without them.
    ResetConnectionState();
    throw;
  }
}

void Tdm::CreateFile(const QString& AFileName, const QString& APassword) {
  if (VelDatabase.Connected()) CloseFile();
  VelDatabase.SetDatabaseFileName(AFileName);
  VelDatabase.SetPassword(APassword);
  VelDatabase.SetReadOnly(false);
  try {
    VelDatabase.CreateDatabase();
    VelDatabase.SetConnected(true);
    CreateHeadTableAndRecord(VelDatabase.DatabaseName(), QString());
    // The same reminder steps as in OpenFile, so that closing finds a memory table to save from.
    CreateMemoryRemindTable();
    LoadRemindData();
  } catch (...) {
    ResetConnectionState();
    throw;
  }
}

void Tdm::CloseFile() {
  VelQuery.Close();
  std::exception_ptr error;
  try {
    // The reminders must be written while the connection and the memory table still exist, since
    // the reset below removes both. An error is kept until after the reset: the file gets closed
    // and the caller still learns that saving failed.
    if (VelDatabase.Connected()) SaveRemindData();
  } catch (...) {
    error = std::current_exception();
  }
  ResetConnectionState();
  if (error) std::rethrow_exception(error);
}

// Closes everything that belongs to the open file, whatever state it is in.
void Tdm::ResetConnectionState() {
  VelQuery.Close();
  VelQuery.SetRequestLive(false);
  VelQuery.SQL().clear();
  try {
    if (tblRemind.Exists()) tblRemind.DeleteTable();
  } catch (...) {  // the reminder copy is only a cache of the closed file
  }
  ForgetItemPassword();
  VelDatabase.SetConnected(false);
  // The mode, name and password are reset only after disconnecting, so the next open starts from
  // the defaults.
  VelDatabase.SetReadOnly(false);
  VelDatabase.SetDatabaseFileName(QString());
  VelDatabase.SetPassword(QString());
}

// --- Connection helpers --------------------------------------------------------

bool Tdm::SetModifyMode() {
  // False means that no file is open; a refused switch to writing raises instead. Call it before
  // reading through VelQuery, because the reconnection closes any open result.
  if (!VelDatabase.Connected()) return false;
  if (VelDatabase.ReadOnly()) {
    VelQuery.Close();
    VelDatabase.SetConnected(false);
    VelDatabase.SetReadOnly(false);
    try {
      VelDatabase.SetConnected(true);
    } catch (...) {
      // Stay open for reading when writing is refused (another program
      // holds the file); the caller gets the engine's error.
      VelDatabase.SetReadOnly(true);
      try {
        VelDatabase.SetConnected(true);
      } catch (...) {
      }
      // Rethrows the refusal of write access, even if the read-only attempt failed too. In that
      // case the database is left disconnected.
      throw;
    }
  }
  return VelDatabase.Connected() && !VelDatabase.ReadOnly();
}

void Tdm::ExecSQL(const QString& ASql) {
  if (!SetModifyMode()) return;
  VelQuery.Close();
  VelQuery.SQL() = QStringList{ASql};
  TdmShared::TSqlTextClearer clear(VelQuery);
  VelQuery.ExecSQL();
}

// The result stays open for the caller to read and close. Code that loops over it must not call
// another helper that uses VelQuery.
void Tdm::OpenQuery(const QString& ASql) {
  VelQuery.Close();
  VelQuery.SQL() = QStringList{ASql};
  VelQuery.Open();
}

// On true the row is in edit state: set its fields, then call PostEditQuery. On false nothing was
// opened, so PostEditQuery must not follow.
bool Tdm::OpenEditQuery(const QString& ASql) {
  if (!SetModifyMode()) return false;
  VelQuery.Close();
  VelQuery.SetRequestLive(true);
  VelQuery.SQL() = QStringList{ASql};
  try {
    VelQuery.Open();
    VelQuery.Edit();
  } catch (...) {
    VelQuery.Close();
    VelQuery.SetRequestLive(false);
    throw;
  }
  return true;
}

void Tdm::PostEditQuery() {
  try {
    VelQuery.Post();
  } catch (...) {
    // The live flag is dropped on failure as well as on success; otherwise later plain reads
    // through the shared query would be opened as live ones.
    VelQuery.Close();
    VelQuery.SetRequestLive(false);
    throw;
  }
  VelQuery.Close();
  VelQuery.SetRequestLive(false);
}

bool Tdm::TableExists(const QString& ATableName) {
  return VelDatabase.Connected() && VelDatabase.TableExists(ATableName);
}

QString Tdm::GetDatabaseFileName() const { return VelDatabase.DatabaseFileName(); }

// Tells whether the table exists when the call ends. With ACreate, a missing recycle bin
// (Table65536), templates (Table65535), reminder or attachment table is created first; names match
// without regard to case.
bool Tdm::CheckSpecialTable(const QString& ATable, bool ACreate) {
  const bool exists = TableExists(ATable);
  if (!ACreate || exists) return exists;
  auto same = [&](const QString& name) { return ATable.compare(name, Qt::CaseInsensitive) == 0; };
  std::function<void(TVelTable&)> create;
  if (same(Schema::ItemTableName(Schema::kRecycleBinNoteID)))
    create = ::CreateRecycleTable;
  else if (same(Schema::ItemTableName(Schema::kTemplatesNoteID)))
    create = ::CreateItemTable;
  else if (same(Schema::kRemindTable))
    create = [](TVelTable& t) { ::CreateRemindTable(t, false); };
  else if (same(Schema::kAttachTable))
    create = ::CreateAttachTable;
  if (create && SetModifyMode()) {
    TVelTable table;
    table.SetDatabaseName(VelDatabase.DatabaseName());
    table.SetTableName(ATable);
    create(table);
  }
  // Asked again rather than assumed, so a name that matched none of the four gives false.
  return TableExists(ATable);
}

void Tdm::RunInTransaction(const std::function<void()>& AWork) {
  // A nested call joins the open transaction and leaves commit and rollback to the outermost one,
  // which its exceptions must reach. Work that writes needs SetModifyMode before the transaction
  // starts, because switching to writable drops the connection.
  if (VelDatabase.InTransaction()) {
    AWork();
    return;
  }
  VelDatabase.StartTransaction();
  try {
    AWork();
  } catch (...) {
    try {
      VelDatabase.Rollback();
    } catch (...) {  // the original error matters more
    }
    throw;
  }
  VelDatabase.Commit();
}

QList<int> Tdm::QueryIntColumn(const QString& ASql) {
  OpenQuery(ASql);
  TQueryCloser closer(VelQuery);
  QList<int> values;
  for (; !VelQuery.Eof(); VelQuery.Next()) values.append(VelQuery.Fields(0).AsInteger());
  return values;
}

int Tdm::QueryInt(const QString& ASql) {
  OpenQuery(ASql);
  TQueryCloser closer(VelQuery);
  // An empty result gives 0, which the caller cannot tell from a stored 0.
  return VelQuery.Eof() ? 0 : VelQuery.Fields(0).AsInteger();
}

// --- Table creation ------------------------------------------------------------

void Tdm::CreateHeadTable(TVelTable& ATable) { ::CreateHeadTable(ATable); }
void Tdm::CreateNoteTable(TVelTable& ATable) { ::CreateNoteTable(ATable); }
void Tdm::CreateItemTable(TVelTable& ATable) { ::CreateItemTable(ATable); }
void Tdm::CreateRecycleTable(TVelTable& ATable) { ::CreateRecycleTable(ATable); }
void Tdm::CreateAttachTable(TVelTable& ATable) { ::CreateAttachTable(ATable); }
void Tdm::CreateRemindTable(TVelTable& ATable, bool InMemory) { ::CreateRemindTable(ATable, InMemory); }
void Tdm::CreateImageTable(TVelTable& ATable) { ::CreateImageTable(ATable); }
void Tdm::CreateHeadTableAndRecord(const QString& ADatabaseName, const QString& ATags) {
  ::CreateHeadTableAndRecord(ADatabaseName, ATags);
}

// For note 7 this drops Table7, then deletes the row with ID 7. If the drop raises, the row is
// left alone.
void Tdm::DropItemTable(int ANoteID) {
  ExecSQL(Format("DROP TABLE Table%d", {ANoteID}));
  ExecSQL(Format("delete from NoteTable where ID = %d", {ANoteID}));
}

// --- Head record and version -----------------------------------------------------

THeadRecord Tdm::GetHeadRecord() {
  THeadRecord head;
  if (!TableExists(Schema::kHeadTable)) return head;
  OpenQuery(QStringLiteral("select * from HeadTable"));
  TQueryCloser closer(VelQuery);
  if (VelQuery.Eof()) return head;
  // Bits is looked up with FindField so that a head table without that column still loads, with
  // Bits left at 0.
  if (TVelField* bits = VelQuery.FindField(QStringLiteral("Bits"))) head.Bits = quint32(bits->AsInteger());
  head.ActiveNoteIndex = VelQuery.FieldByName(QStringLiteral("ActiveNoteIndex")).AsInteger();
  const qlx::TFileProp props =
      qlx::ReadFileProp(qlx::UnescapeText(VelQuery.FieldByName(QStringLiteral("FileProp")).AsString()));
  head.URL = props.URL;
  head.Comments = props.Comments;
  head.AboutMsg = props.AboutMsg;
  return head;
}

int Tdm::GetTableStructVer() {
  // 0 stands for no open file, no head table or no head row.
  if (!TableExists(Schema::kHeadTable)) return 0;
  return QueryInt(QStringLiteral("select Version from HeadTable"));
}

// --- Custom icons --------------------------------------------------------------------

QList<QByteArray> Tdm::LoadCustomIconRows() {
  QList<QByteArray> rows;
  if (!TableExists(Schema::kImageTable)) return rows;
  TVelTable table;
  table.SetDatabaseName(VelDatabase.DatabaseName());
  table.SetTableName(Schema::kImageTable);
  table.Open();
  // Reads through a table object of its own, so an open VelQuery result is not disturbed. Rows
  // keep table order.
  for (; !table.Eof(); table.Next()) rows.append(table.FieldByName(QStringLiteral("Image")).AsBytes());
  table.Close();
  return rows;
}

void Tdm::SaveCustomIconRows(const QList<QByteArray>& ARows) {
  if (!SetModifyMode()) return;
  // Emptying and refilling share one transaction, so a failure part way brings the old icons back.
  // An empty list leaves an empty table.
  RunInTransaction([&] {
    TVelTable table;
    table.SetDatabaseName(VelDatabase.DatabaseName());
    table.SetTableName(Schema::kImageTable);
    if (TableExists(Schema::kImageTable))
      table.EmptyTable();
    else
      ::CreateImageTable(table);
    table.Open();
    for (const QByteArray& row : ARows) {
      table.Append();
      table.FieldByName(QStringLiteral("Image")).SetAsBytes(row);
      table.Post();
    }
    table.Close();
  });
}

// --- Session item password -------------------------------------------------------------

void Tdm::SetSessionItemPassword(const QByteArray& APassword) {
  ForgetItemPassword();
  // A private copy: never shared with the caller's buffer, so wiping it
  // really removes the bytes.
  FItemPassword = QByteArray(APassword.constData(), APassword.size());
}

void Tdm::ForgetItemPassword() {
  // A plain memset before release could be optimised away; OPENSSL_cleanse is not. The buffer must
  // be unshared, or data() would detach and only a fresh copy would be wiped.
  if (!FItemPassword.isEmpty()) OPENSSL_cleanse(FItemPassword.data(), size_t(FItemPassword.size()));
  FItemPassword = QByteArray();
}

// --- Engine events -----------------------------------------------------------------------

void Tdm::VelDatabasePassword(TVelDatabase& Sender, bool& Continue) {
  QString password;
  // The engine asks when the file needs a password and none was given, and
  // again after each refused one.
  const bool wasWrong = !Sender.Password().isEmpty();
  // Without a callback Continue becomes false. An accepted answer is stored in Sender, which is
  // how the next call knows that a password was already tried.
  Continue = OnAskFilePassword && OnAskFilePassword(Sender.DatabaseFileName(), wasWrong, password);
  if (Continue) Sender.SetPassword(password);
}

void Tdm::VelDatabaseBeforeRepair(TVelDatabase&) {
  if (OnMaintenanceStart) OnMaintenanceStart(QStringLiteral("Repairing File..."));
}

void Tdm::VelDatabaseRepairProgress(TVelDatabase&, int PercentDone, bool& Continue) {
  // With no progress callback the work runs to its end; otherwise the callback's false asks the
  // engine to stop.
  Continue = !OnMaintenanceProgress || OnMaintenanceProgress(PercentDone);
}

void Tdm::VelDatabaseAfterRepair(TVelDatabase&) {
  if (OnMaintenanceEnd) OnMaintenanceEnd();
}

// Compaction uses the same three callbacks as repair, so only the message tells the user interface
// which one is running.
void Tdm::VelDatabaseBeforeCompact(TVelDatabase&) {
  if (OnMaintenanceStart) OnMaintenanceStart(QStringLiteral("Compacting File..."));
}

void Tdm::VelDatabaseCompactProgress(TVelDatabase&, int PercentDone, bool& Continue) {
  Continue = !OnMaintenanceProgress || OnMaintenanceProgress(PercentDone);
}

void Tdm::VelDatabaseAfterCompact(TVelDatabase&) {
  if (OnMaintenanceEnd) OnMaintenanceEnd();
}
