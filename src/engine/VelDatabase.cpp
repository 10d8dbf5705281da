/*
 * Takes a database file through its life: opening under file locks, marking its header as open or
 * clean, transactions, rebuilding, and joining to a program stub. Opening takes the lock first,
 * then the SQLite handle, and only a handle that passed verification becomes FConnection; Close
 * undoes this in reverse order. Compacting, repairing and changing the password all go through
 * Rebuild, which needs a closed connection, writes a copy beside the file and renames it into
 * place. FConnection tells whether the database is open, while FLockedPath and FLockedWritable
 * remember what has to be released.
 */
#include "engine/VelDatabase.h"

#include "engine/ContainerVfs.h"
#include "engine/DatabaseFiles.h"
#include "engine/DatabaseRebuild.h"
#include "engine/EVelException.h"
#include "engine/FileLocks.h"
#include "engine/SqlDialect.h"
#include "engine/VelConnection.h"
#include "engine/VelSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads the first byte and writes it back: tells whether the file can really
// be written (a read-only medium or a file held by another program fails).
bool TrialWrite(const QString& path) {
  // Without O_CREAT a missing file fails here instead of being created. An empty file fails below,
  // since pread then returns 0 instead of 1.
  const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  char byte = 0;
  const bool ok = ::pread(fd, &byte, 1, 0) == 1 && ::pwrite(fd, &byte, 1, 0) == 1;
  ::close(fd);
  return ok;
}

// Records in the file header whether the database is in use or was closed properly. If the header
// cannot be read, nothing is written and the caller is not told.
void SetWriteState(const QString& path, std::uint8_t state) {
  Container::Prefix prefix;
  qint64 offset = 0;
  Container::ContainerError error;
  if (!ContainerVfs::ReadPrefix(path, prefix, offset, error)) return;
  if (state == Container::kWriteStateClean) {
    // Pages are counted only for a clean close, from the size of the file. With 4096-byte pages
    // and 40960 bytes after kFirstPageOffset, totalPages becomes 10 and lastUsedPage 9. A partial
    // page at the end is not counted, and a file without pages gives 0 and -1.
    const qint64 dataSize = QFileInfo(path).size() - offset - Container::kFirstPageOffset;
    prefix.header.totalPages = static_cast<std::int32_t>(std::max<qint64>(0, dataSize / prefix.header.pageSize));
    prefix.header.lastUsedPage = prefix.header.totalPages - 1;
  }
  prefix.header.writeState = state;
  ContainerVfs::WriteHeader(path, offset, prefix.header);
}

}  // namespace

TVelDatabase::TVelDatabase() { TVelSession::Default().Register(this); }

// The int only selects this constructor; its value is ignored. A memory database is not registered
// with a session here, which is why the destructor and SetSessionName leave the session out for
// it.
TVelDatabase::TVelDatabase(int) : FDatabaseName(QStringLiteral("MEMORY")), FIsMemory(true) {}

TVelDatabase::~TVelDatabase() {
  try {
    Close();
  } catch (...) {  // closing must not throw out of a destructor
  }
  if (!FIsMemory)
    if (TVelSession* session = TVelSession::Find(FSessionName)) session->Unregister(this);
}

void TVelDatabase::SetDatabaseName(const QString& value) { FDatabaseName = value; }
void TVelDatabase::SetDatabaseFileName(const QString& value) { FDatabaseFileName = value; }
void TVelDatabase::SetPassword(const QString& value) { FPassword = value; }
void TVelDatabase::SetReadOnly(bool value) { FReadOnly = value; }

void TVelDatabase::SetSessionName(const QString& value) {
  if (FIsMemory) return;
  if (TVelSession* old = TVelSession::Find(FSessionName)) old->Unregister(this);
  FSessionName = value.isEmpty() ? QStringLiteral("Default") : value;
  TVelSession* session = TVelSession::Find(FSessionName);
  if (!session)
    throw EVelException(VelError::NotConnected, QStringLiteral("Session '%1' does not exist").arg(FSessionName));
  session->Register(this);
}

bool TVelDatabase::Connected() const { return FConnection != nullptr; }

void TVelDatabase::SetConnected(bool value) {
  if (value) Open();
  else Close();
}

QString TVelDatabase::CurrentVersion() { return QStringLiteral("7.94 "); }

// A memory database opens itself at the first request. A file database that is not open throws
// instead, so callers may use the returned reference without a null check.
VelConnection& TVelDatabase::Connection() {
  if (!FConnection && FIsMemory) Open();
  if (!FConnection)
    throw EVelException(VelError::NotConnected, QStringLiteral("Database '%1' is not connected").arg(FDatabaseName));
  return *FConnection;
}

// Does nothing on an open database, so the file lock is taken once for each Close.
void TVelDatabase::Open() {
  if (FConnection) return;
  if (FIsMemory) OpenMemory();
  else OpenFile();
}

void TVelDatabase::OpenMemory() {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // The error is built from the handle and so has to come before the close. SQLite usually hands
    // out a handle even when opening fails, and that handle must still be closed.
    const EVelException error = SqliteError(db, rc);
    sqlite3_close_v2(db);
    throw error;
  }
  FConnection = std::make_unique<VelConnection>(db);
}

void TVelDatabase::CheckDatabaseFile(const QString& AFileName) {
  const QFileInfo info(AFileName);
  if (AFileName.isEmpty() || !info.exists()) throw VelErrors::FileDoesNotExist(AFileName);
  Container::Prefix prefix;
  Container::ContainerError error;
  qint64 headerOffset = 0;
  if (!ContainerVfs::ReadPrefix(info.canonicalFilePath(), prefix, headerOffset, error))
    throw EVelException(error.code, error.message);
}

void TVelDatabase::OpenFile() {
  const QFileInfo info(FDatabaseFileName);
  if (FDatabaseFileName.isEmpty() || !info.exists()) throw VelErrors::FileDoesNotExist(FDatabaseFileName);
  const QString path = info.canonicalFilePath();

  // FReadOnly is tested first, so a database opened for reading only skips the trial write.
  // FExclusive counts only when the file is writable; otherwise the lock is asked for as not
  // exclusive.
  const bool writable = !FReadOnly && info.isWritable() && TrialWrite(path);
  const bool exclusive = writable && FExclusive;
  // All later steps run under this lock, and the catch block below gives it back when one of them
  // throws.
  FileLocks::Acquire(path, exclusive, FMaxConnections);
  try {
    Container::Prefix prefix;
    Container::ContainerError error;
    if (!ContainerVfs::ReadPrefix(path, prefix, FHeaderOffset, error)) throw EVelException(error.code, error.message);
    sqlite3* db = nullptr;
    // Tries until the password fits or the handler gives up. Each round reads FPassword anew, so
    // the handler can call SetPassword on the sender and set retry. Without a handler retry stays
    // false and the first wrong password is thrown on to the caller.
    for (;;) {
      try {
        db = DatabaseFiles::Open(path, FPassword.toUtf8(), info.isWritable());
        break;
      } catch (const EVelException& e) {
        if (e.NativeErrorCode() != VelError::IncorrectPassword) throw;
        bool retry = false;
        if (OnPassword) OnPassword(*this, retry);
        if (!retry) throw;
      }
    }
    auto connection = std::make_unique<VelConnection>(db);
    // A read-only connection to a writable file may still roll back a journal
    // left by an interrupted writer; it never writes anything else.
    connection->SetReadOnly(!writable);
    DatabaseFiles::Verify(db, prefix.header.pageSize);
    FEncrypted = prefix.header.encrypted == Container::kEncryptedFlag;
    // Assigned only after Verify has passed, so a failed opening leaves Connected() false.
    FConnection = std::move(connection);
  } catch (...) {
    FileLocks::Release(path, exclusive);
    throw;
  }
  // From here FReadOnly tells what was obtained, not what was asked for: a write-protected file
  // turns it on. Close uses it to decide whether the header has to be marked clean.
  FReadOnly = !writable;
  FLockedPath = path;
  // Release needs the same flag that Acquire was given, even if FExclusive is changed while the
  // database is open.
  FLockedWritable = exclusive;
  if (writable) SetWriteState(path, Container::kWriteStateOpen);
}

void TVelDatabase::Close() {
  if (!FConnection) return;
  // The order matters: the connection ends before the page count is taken from the file size, and
  // the lock is dropped only after the header is written.
  FConnection.reset();
  if (!FLockedPath.isEmpty()) {
    if (!FReadOnly) SetWriteState(FLockedPath, Container::kWriteStateClean);
    FileLocks::Release(FLockedPath, FLockedWritable);
    FLockedPath.clear();
  }
}

void TVelDatabase::CreateDatabase() {
  if (FIsMemory) return;
  // The page size and extent properties take effect here, for a new file. Rebuild takes both from
  // the header of the existing file instead.
  DatabaseFiles::Create(FDatabaseFileName, FPassword.toUtf8(), FPageSize, FPageCountInExtent);
}

bool TVelDatabase::TableExists(const QString& TableName) {
  // Names that begin with the catalog table's name are reported as missing, in either letter case,
  // even if such a table exists.
  if (TableName.startsWith(kCatalogTable, Qt::CaseInsensitive)) return false;
  const QString schema = FIsMemory ? QStringLiteral("memory") : QStringLiteral("main");
  // NOCASE in SQLite folds ASCII letters only: "items" finds "ITEMS", but "ä" does not match "Ä".
  return Connection().QueryInt(
             QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = %2 COLLATE NOCASE")
                 .arg(schema, SqlDialect::Quote(TableName))) > 0;
}

// IMMEDIATE asks for SQLite's write lock at once, so a conflict shows here and not at the first
// change. SQLite does not nest BEGIN, so a second call inside a transaction fails.
void TVelDatabase::StartTransaction() { Connection().ExecNative(QStringLiteral("BEGIN IMMEDIATE")); }

void TVelDatabase::Commit(bool) { Connection().ExecNative(QStringLiteral("COMMIT")); }

void TVelDatabase::Rollback() { Connection().ExecNative(QStringLiteral("ROLLBACK")); }

// SQLite turns autocommit off at BEGIN and on again when the transaction ends, also when it rolls
// back by itself after an error. Asking it avoids a separate flag that could disagree.
bool TVelDatabase::InTransaction() const { return FConnection && !sqlite3_get_autocommit(FConnection->Handle()); }

namespace {

// The header's reserved bytes belong to the program (it keeps the password
// hint there, readable without the password). A rebuilt file takes them over
// before it replaces the old one, so no moment exists at which the file
// carries its name without them.
void CarryReservedBytes(const Container::Prefix& AFrom, const QString& ATo) {
  QFile file(ATo);
  // ReadWrite keeps the contents of the copy, whereas WriteOnly alone would truncate it.
  if (!file.open(QIODevice::ReadWrite) || !file.seek(Container::kReservedOffset) ||
      file.write(reinterpret_cast<const char*>(AFrom.header.reserved.data()), Container::kReservedSize) !=
          Container::kReservedSize ||
      !file.flush()) {
    // A copy without the reserved bytes must not take the file's place. It is deleted, and the
    // exception keeps Rebuild from reaching the rename.
    file.close();
    QFile::remove(ATo);
    throw VelErrors::CannotOpenFile(ATo, int(file.error()), file.errorString());
  }
}

// A rebuilt copy is written beside the file as "<name>.rebuild-XXXXXX.tmp".
// The random part keeps a copy from ever being shared with another rebuild
// (the copy is created only when the name is free).
constexpr char kRebuildInfix[] = ".rebuild-";
constexpr char kRebuildSuffix[] = ".tmp";
constexpr int kRebuildRandomChars = 6;

// Turns "data.db" into a name such as "data.db.rebuild-aB3xY9.tmp". The array holds 62 characters
// and a closing zero; sizeof minus 1 leaves the zero out, and bounded() yields 0 to 61.
QString RebuildCopyName(const QString& path) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString random;
  for (int i = 0; i < kRebuildRandomChars; ++i)
    random += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
  return path + QLatin1String(kRebuildInfix) + random + QLatin1String(kRebuildSuffix);
}

// Removes the copies (and their journals) that rebuilds killed half-way left
// behind. Called with the file's exclusive lock held, so no rebuild of this
// file is running and every such copy is abandoned.
void RemoveRebuildLeftovers(const QString& path) {
  const QFileInfo file(path);
  const QString prefix = file.fileName() + QLatin1String(kRebuildInfix);
  const QDir folder = file.absoluteDir();
  for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!entry.startsWith(prefix)) continue;
    // Skips the infix and the six random characters, so "data.db.rebuild-aB3xY9.tmp" leaves
    // ".tmp". Only that or ".tmp-journal" is deleted; a shorter or longer name stays.
    const QString rest = entry.mid(prefix.size() + kRebuildRandomChars);
    if (rest == QLatin1String(kRebuildSuffix) || rest == QLatin1String(kRebuildSuffix) + QLatin1String("-journal"))
      QFile::remove(folder.filePath(entry));
  }
}

}  // namespace

// Copies the database into a new file and puts that in place of the old one. It returns false when
// the job ends without finishing, and then the old file stays as it was. Other failures are
// thrown, and the three public callers each turn them into their own kind of result.
bool TVelDatabase::Rebuild(const QString& operation, const QByteArray& newPassword, bool tolerateErrors,
                           const TNotifyEvent& before, const TProgressEvent& progress, const TNotifyEvent& after,
                           QString& log) {
  if (FConnection)
    throw EVelException(VelError::DatasetState, QStringLiteral("%1 needs a closed connection").arg(operation));
  const QFileInfo info(FDatabaseFileName);
  if (!info.exists()) throw VelErrors::FileDoesNotExist(FDatabaseFileName);
  const QString path = info.canonicalFilePath();
  // The exclusive lock is held from before the first row is read until the
  // copy has replaced the file: no writer can change what is being copied,
  // and no other rebuild runs at the same time.
  FileLocks::Acquire(path, true, 1);
  const QString tmp = RebuildCopyName(path);
  bool done = false;
  try {
    RemoveRebuildLeftovers(path);
    Container::Prefix prefix;
    qint64 offset = 0;
    Container::ContainerError error;
    if (!ContainerVfs::ReadPrefix(path, prefix, offset, error)) throw EVelException(error.code, error.message);
    // The rename replaces the whole file, so data standing before the database, such as a program
    // stub, would be lost.
    if (offset != 0)
      throw EVelException(VelError::SqlError, QStringLiteral("A database appended to other data cannot be rebuilt"));
    if (before) before(*this);
    DatabaseRebuild job;
    job.sourcePath = path;
    job.destPath = tmp;
    job.destPassword = newPassword;
    job.pageSize = prefix.header.pageSize;
    job.pagesPerExtent = prefix.header.pagesPerExtent;
    job.skipUnreadableRows = tolerateErrors;
    // Without a handler go stays true and the job runs to its end; a handler stops it by setting
    // go to false.
    job.progress = [this, &progress](int percent) {
      bool go = true;
      if (progress) progress(*this, percent, go);
      return go;
    };
    for (;;) {
      // Read again in each round because OnPassword may have set another password.
      job.sourcePassword = FPassword.toUtf8();
      try {
        done = job.Run(log);
        break;
      } catch (const EVelException& e) {
        if (e.NativeErrorCode() != VelError::IncorrectPassword) throw;
        bool retry = false;
        if (OnPassword) OnPassword(*this, retry);
        if (!retry) throw;
      }
    }
    if (done) CarryReservedBytes(prefix, tmp);
    // rename() replaces the old file in one step: at every moment either the
    // old or the new file carries the name.
    if (done && std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
      QFile::remove(tmp);
      throw VelErrors::CannotOpenFile(path, errno, QStringLiteral("the rebuilt file could not replace it"));
    }
  } catch (...) {
    FileLocks::Release(path, true);
    throw;
  }
  FileLocks::Release(path, true);
  // Called after the lock is released, so the handler can open the database. The before handler,
  // in contrast, runs while the exclusive lock is held.
  if (done && after) after(*this);
  return done;
}

bool TVelDatabase::CompactDatabase() {
  QString log;
  try {
    return Rebuild(QStringLiteral("CompactDatabase"), FPassword.toUtf8(), false, BeforeCompact, OnCompactProgress,
                   AfterCompact, log);
  } catch (const EVelException& e) {
    // A wrong password passes through unchanged so that callers can recognise it; other engine
    // errors are wrapped under the name of the operation.
    if (e.NativeErrorCode() == VelError::IncorrectPassword) throw;
    throw VelErrors::OperationFailed(QStringLiteral("CompactDatabase"), e.Message());
  }
}

// Database errors do not reach the caller as exceptions: their text is added to what the job has
// already logged, and the result is false. Unlike compacting, the job is told to skip rows it
// cannot read.
bool TVelDatabase::RepairDatabase(QString& Log) {
  Log.clear();
  try {
    return Rebuild(QStringLiteral("RepairDatabase"), FPassword.toUtf8(), true, BeforeRepair, OnRepairProgress,
                   AfterRepair, Log);
  } catch (const EDatabaseError& e) {
    Log += e.Message().isEmpty() ? QStringLiteral("Unknown error") : e.Message();
    return false;
  }
}

bool TVelDatabase::ChangePassword(const QString& NewPassword, QString& Log) {
  Log.clear();
  try {
    if (!Rebuild(QStringLiteral("ChangePassword"), NewPassword.toUtf8(), false, {}, {}, {}, Log)) return false;
  } catch (const EDatabaseError& e) {
    Log = e.Message();
    return false;
  }
  // Changed only after the new file is in place. Until then FPassword must still open the source,
  // and after a failure it still fits the unchanged file.
  FPassword = NewPassword;
  return true;
}

// Writes the stub followed by the database into one file. With a stub of 500000 bytes the database
// starts at offset 500000, the kind of position HeaderOffset() reports after opening.
void TVelDatabase::MakeExecutableDatabase(const QString& ExeStubFileName, const QString& ExeDbFileName) {
  QFile stub(ExeStubFileName), database(FDatabaseFileName);
  if (!stub.open(QIODevice::ReadOnly))
    throw VelErrors::CannotOpenFile(ExeStubFileName, int(stub.error()), stub.errorString());
  if (!database.open(QIODevice::ReadOnly))
    throw VelErrors::CannotOpenFile(FDatabaseFileName, int(database.error()), database.errorString());
  const QString tmp = ExeDbFileName + QStringLiteral(".tmp");
  QFile out(tmp);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw VelErrors::CannotOpenFile(tmp, int(out.error()), out.errorString());
  bool ok = true;
  for (QFile* source : {&stub, &database}) {
    while (ok && !source->atEnd()) {
      const QByteArray chunk = source->read(1 << 20);
      // An empty chunk before the end of the source means a read error and a short write means a
      // full disk or the like; both stop the copying.
      ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
  }
  ok = ok && out.flush();
  out.close();
  if (ok) {
    // Takes over the stub's permissions, including the right to execute.
    out.setPermissions(stub.permissions());
    // QFile::rename does not overwrite an existing file, so an old target has to go first. This
    // happens only once the new file is completely written.
    QFile::remove(ExeDbFileName);
    ok = QFile::rename(tmp, ExeDbFileName);
  }
  if (!ok) {
    QFile::remove(tmp);
    throw VelErrors::CannotOpenFile(ExeDbFileName, int(out.error()), out.errorString());
  }
}
