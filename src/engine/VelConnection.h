#pragma once

#include "engine/EVelException.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

// One SQLite connection of the engine with the engine's SQL dialect, its
// functions (NOW, LastAutoinc, LIKE) and the shared in-memory database
// attached as "memory".
class VelConnection {
 public:
  // Takes ownership of `db` and prepares it for use.
  explicit VelConnection(sqlite3* db);
  ~VelConnection();
  VelConnection(const VelConnection&) = delete;
  VelConnection& operator=(const VelConnection&) = delete;

  sqlite3* Handle() const { return FDb; }

  // Runs every statement of an engine SQL text in order.
  void Execute(const QString& sql);
  // Translates one engine SQL statement to SQLite's dialect.
  QString Translate(const QString& sql);
  // Runs SQLite SQL as it is (the engine's own statements).
  void ExecNative(const QString& sql);
  // Runs a native query that yields one integer (0 when there is no row).
  qint64 QueryInt(const QString& sql);
  // The column names of a table, in order.
  QStringList TableColumns(const QString& schema, const QString& table);

  // The last automatic number this connection assigned in `table`, else the
  // table's stored last value.
  qint64 LastAutoinc(const QString& table);

  // A read-only connection refuses every change to its file (and to attached
  // files), while the shared in-memory database stays writable.
  void SetReadOnly(bool readOnly);

  // Makes sure the engine's column catalogue exists in `schema`.
  void EnsureCatalog(const QString& schema);
  // Removes the catalogue rows of a dropped table.
  void ForgetTable(const QString& schema, const QString& table);

  // Attaches another database file (with the password of the open
  // connection to it, or none) and returns its schema name.
  QString AttachFile(const QString& path, const QByteArray& password = QByteArray());
  void DetachAll();

  [[noreturn]] void Raise(int rc) const;

 private:
  void Prepare();
  static void UpdateHook(void* self, int op, const char* database, const char* table, sqlite3_int64 rowid);

  sqlite3* FDb;
  QHash<QString, qint64> FLastInserted;  // lower-case table name -> last inserted row ID
  QHash<QString, QString> FAttached;     // canonical path -> schema name
};

// Builds the engine error for an SQLite result code.
EVelException SqliteError(sqlite3* db, int rc);

// A prepared statement that is finalized when it goes out of scope.
class VelStatement {
 public:
  VelStatement() = default;
  VelStatement(sqlite3* db, const QString& sql);  // raises on a syntax error
  ~VelStatement();
  VelStatement(VelStatement&& other) noexcept;
  VelStatement& operator=(VelStatement&& other) noexcept;

  sqlite3_stmt* get() const { return FStmt; }
  // Steps once: true when a row is available, false when done; raises on error.
  bool Step();
  void Reset();
  // Values of the current row: text (empty for NULL), and any value in the
  // form the datasets keep (qint64, double, QString, QByteArray, or null).
  QString Text(int column) const;
  QVariant Value(int column) const;

 private:
  sqlite3* FDb = nullptr;
  sqlite3_stmt* FStmt = nullptr;
};

// Name of the engine's column catalogue table in every database.
inline const QString kCatalogTable = QStringLiteral("__VelFields");
