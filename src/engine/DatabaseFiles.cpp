/*
 * Lays down new container files and opens them as SQLite connections. Create writes the prefix
 * with ordinary file calls, then goes through Open for the first connection, because the container
 * VFS works from a prefix already on disk. Open does not run Verify; that check is a separate step
 * on an opened handle.
 */
#include "engine/DatabaseFiles.h"

#include "engine/ContainerVfs.h"
#include "engine/PageCipher.h"
#include "engine/VelConnection.h"

#include <QFile>

namespace DatabaseFiles {

void Create(const QString& path, const QByteArray& password, int pageSize, int pagesPerExtent) {
  Container::Prefix prefix;
  prefix.header.pageSize = static_cast<std::int16_t>(pageSize);
  prefix.header.pagesPerExtent = static_cast<std::uint16_t>(pagesPerExtent);
  if (!password.isEmpty()) {
    prefix.header.encrypted = Container::kEncryptedFlag;
    PageCipher::CreateFor(password, prefix.crypto);
  }
  QFile file(path);
  if (file.exists())
    throw EVelException(VelError::CannotOpenFile, QStringLiteral("Database file '%1' already exists").arg(path));
  const QByteArray bytes = Container::EncodePrefix(prefix);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    const QString reason = file.errorString();
    file.close();
    file.remove();
    throw VelErrors::CannotOpenFile(path, int(file.error()), reason);
  }
  file.close();
  try {
    VelConnection connection(Open(path, password, true));
    // SQLite takes a new page size and reserve while the database is still empty, so both come
    // before EnsureCatalog writes the first pages. With 4096-byte pages, 4056 bytes remain for
    // SQLite's own content.
    connection.ExecNative(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    int reserve = kReservedBytes;
    sqlite3_file_control(connection.Handle(), "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    connection.EnsureCatalog(QStringLiteral("main"));
  } catch (...) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    throw;
  }
}

sqlite3* Open(const QString& path, const QByteArray& password, bool writable) {
  sqlite3* db = nullptr;
  int rc;
  {
    ContainerVfs::PasswordScope scope(password);
    rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                         writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, ContainerVfs::Name());
  }
  if (rc != SQLITE_OK) {
    // A failed sqlite3_open_v2 usually still hands back a handle that carries the error details,
    // so the error is built before the handle is closed.
    const EVelException error = SqliteError(db, rc);
    sqlite3_close_v2(db);
    throw error;
  }
  return db;
}

void Verify(sqlite3* db, int containerPageSize) {
  VelStatement schema(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master"));
  schema.Step();
  VelStatement pageSize(db, QStringLiteral("PRAGMA main.page_size"));
  int reserve = -1;  // negative: only ask
  sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
  // If the file control call fails, `reserve` keeps its -1 and the check rejects the database.
  if (!pageSize.Step() || sqlite3_column_int(pageSize.get(), 0) != containerPageSize ||
      reserve != kReservedBytes)
    throw VelErrors::InvalidDatabaseFormat();
}

}  // namespace DatabaseFiles
