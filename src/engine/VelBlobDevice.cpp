/*
 * Gives QIODevice-style access to one stored value through SQLite's incremental blob calls. The
 * constructor checks the column, opens a blob handle and notes its length; reads and writes then
 * copy bytes at the device's current position, within that fixed length. Reserve sets the length
 * with an ordinary UPDATE, so it has to run before the device is opened: changing the row expires
 * a handle already open on it. Setup failures are thrown, while failures during reading or writing
 * come back as -1 or a short count with an error string.
 */
#include "engine/VelBlobDevice.h"

#include "engine/EVelException.h"
#include "engine/FieldTypes.h"
#include "engine/SqlDialect.h"
#include "engine/VelConnection.h"
#include "engine/VelDatabase.h"

#include <algorithm>

namespace {

// sqlite3_blob_read and _write take int lengths and offsets.
constexpr qint64 kMaxPiece = qint64(1) << 30;

// Blob calls work on the stored bytes, so a compressed column would expose its packed form; this
// check rejects it by looking at the declared type in the main schema.
void RequireUncompressed(sqlite3* db, const QByteArray& table, const QByteArray& column) {
  const char* declared = nullptr;
  const int rc = sqlite3_table_column_metadata(db, "main", table.constData(), column.constData(), &declared, nullptr,
                                               nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw SqliteError(db, rc);
  const FieldTypeInfo info = ParseDeclaredType(declared);
  if (ClassOf(info.type) != ValueClass::Binary || info.compression != caNone)
    throw EVelException(VelError::SqlError,
                        QStringLiteral("Column %1.%2 is not an uncompressed BLOB column")
                            .arg(QString::fromUtf8(table), QString::fromUtf8(column)));
}

}  // namespace

TVelBlobDevice::TVelBlobDevice(TVelDatabase& database, const QString& table, const QString& column, qint64 rowId,
                               QIODevice::OpenMode mode)
    : FDb(database.Connection().Handle()) {
  const QByteArray tableName = table.toUtf8();
  const QByteArray columnName = column.toUtf8();
  RequireUncompressed(FDb, tableName, columnName);
  // ReadWrite contains the WriteOnly bit, so both writing modes ask SQLite for a writable handle.
  const bool writable = mode.testFlag(QIODevice::WriteOnly);
  if (writable && database.ReadOnly())
    throw EVelException(VelError::ReadOnlyDatabase, QStringLiteral("The database is open read-only"));
  const int rc =
      sqlite3_blob_open(FDb, "main", tableName.constData(), columnName.constData(), rowId, writable ? 1 : 0, &FBlob);
  if (rc != SQLITE_OK) {
    sqlite3_blob_close(FBlob);  // a failed open may still hand out a handle
    FBlob = nullptr;
    throw SqliteError(FDb, rc);
  }
  FSize = sqlite3_blob_bytes(FBlob);
  open(mode | QIODevice::Unbuffered);
}

TVelBlobDevice::~TVelBlobDevice() { close(); }

void TVelBlobDevice::close() {
  // Clearing the handle lets close() run again from the destructor without freeing it twice.
  if (FBlob) {
    sqlite3_blob_close(FBlob);
    FBlob = nullptr;
  }
  if (isOpen()) QIODevice::close();
}

qint64 TVelBlobDevice::MaxValueSize(TVelDatabase& database) {
  // A new limit of -1 makes SQLite report the current one without changing it.
  return sqlite3_limit(database.Connection().Handle(), SQLITE_LIMIT_LENGTH, -1);
}

void TVelBlobDevice::Reserve(TVelDatabase& database, const QString& table, const QString& column, qint64 rowId,
                             qint64 size) {
  const qint64 limit = MaxValueSize(database);
  if (size < 0 || size > limit)
    throw EVelException(VelError::OperationFailed,
                        QStringLiteral("The data is too large to be stored: %1 bytes, at most %2 bytes fit in one value.")
                            .arg(size)
                            .arg(limit));
  sqlite3* db = database.Connection().Handle();
  RequireUncompressed(db, table.toUtf8(), column.toUtf8());
  VelStatement update(db, QStringLiteral("UPDATE main.%1 SET %2 = zeroblob(?) WHERE rowid = ?")
                              .arg(SqlDialect::QuoteName(table), SqlDialect::QuoteName(column)));
  sqlite3_bind_int64(update.get(), 1, size);
  sqlite3_bind_int64(update.get(), 2, rowId);
  update.Step();
  // An UPDATE that matches no row succeeds in SQLite, so a missing row shows only in the change
  // count.
  if (sqlite3_changes(db) != 1)
    throw EVelException(VelError::SqlError, QStringLiteral("There is no row %1 in %2").arg(rowId).arg(table));
}

qint64 TVelBlobDevice::readData(char* data, qint64 maxSize) {
  // With a size of 100, position 90 and a request for 64 bytes, n is 10; at the end it is 0.
  const qint64 n = std::min({maxSize, FSize - pos(), kMaxPiece});
  if (n <= 0) return 0;
  const int rc = sqlite3_blob_read(FBlob, data, int(n), int(pos()));
  if (rc != SQLITE_OK) {
    setErrorString(QString::fromUtf8(sqlite3_errstr(rc)));
    return -1;
  }
  return n;
}

qint64 TVelBlobDevice::writeData(const char* data, qint64 size) {
  // An oversized write is refused as a whole, before a byte is stored.
  if (pos() + size > FSize) {
    setErrorString(QStringLiteral("Writing beyond the reserved size of the value"));
    return -1;
  }
  // A write of 1.5 GiB goes out as 1 GiB and then 0.5 GiB.
  for (qint64 done = 0; done < size;) {
    const qint64 n = std::min(size - done, kMaxPiece);
    const int rc = sqlite3_blob_write(FBlob, data + done, int(n), int(pos() + done));
    if (rc != SQLITE_OK) {
      setErrorString(QString::fromUtf8(sqlite3_errstr(rc)));
      // Bytes already stored are reported as a short write, so the caller can tell how far it got.
      return done ? done : -1;
    }
    done += n;
  }
  return size;
}
