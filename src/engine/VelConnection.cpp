/*
 * Wraps an SQLite connection and its prepared statements, and turns SQLite result codes into
 * engine exceptions. Construction sets the connection up with its own SQL functions, an insert
 * hook and the attached memory schema. Engine SQL is split and translated before it is prepared,
 * which may attach further files on the way, while native SQL goes straight to SQLite. The insert
 * hook feeds the table of last row IDs that LastAutoinc consults first, also when it is called
 * from inside a running statement.
 */
#include "engine/VelConnection.h"

#include "common/DateText.h"
#include "engine/ContainerVfs.h"
#include "engine/SqlDialect.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstring>
#include <mutex>

namespace {

// The VFS is named: a shared cache is shared only between connections of the same VFS.
constexpr char kSharedMemoryUri[] = "file:quillnest-memory?mode=memory&cache=shared&vfs=unix";

// The shared in-memory database lives while at least one connection to it is
// open; this one keeps it for the whole run.
sqlite3* gMemoryKeeper = nullptr;

// The once flag lets connections be constructed on several threads while the keeper is opened a
// single time.
void KeepSharedMemoryAlive() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_open_v2(kSharedMemoryUri, &gMemoryKeeper, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                    nullptr);
  });
}

// The text call comes first because it may convert the value to UTF-8; the byte count then refers
// to that converted text. NULL gives a null string.
QString Text(sqlite3_value* v) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return data ? QString::fromUtf8(data, sqlite3_value_bytes(v)) : QString();
}

void NowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  const QDateTime current = QDateTime::currentDateTime();
  // Whole seconds are kept: 12:30:15.250 becomes 12:30:15.000 before formatting.
  const QByteArray now = qlx::DateTimeToSqlText(current.addMSecs(-current.time().msec())).toUtf8();
  sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

// Gets the connection from the user data given at registration. A C++ exception must not unwind
// through SQLite's C code, so a database error becomes an SQL error of the calling statement.
void LastAutoincFunction(sqlite3_context* ctx, int, sqlite3_value** args) {
  auto* self = static_cast<VelConnection*>(sqlite3_user_data(ctx));
  try {
    sqlite3_result_int64(ctx, self->LastAutoinc(Text(args[0])));
  } catch (const EDatabaseError& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

// "%" matches any run of characters; every other character stands for
// itself, compared without regard to case.
bool LikeMatch(QStringView pattern, QStringView text) {
  // For "a%b%c" and "AxxBc" the parts are a, b and c: the first matches at the start, b is found
  // at index 3 and moves pos to 4, and c matches the one remaining character. Taking the leftmost
  // hit for each middle part leaves the most text for the parts that follow.
  const QList<QStringView> parts = pattern.split(u'%');
  if (parts.size() == 1) return pattern.compare(text, Qt::CaseInsensitive) == 0;
  if (!text.startsWith(parts.front(), Qt::CaseInsensitive)) return false;
  qsizetype pos = parts.front().size();
  for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].isEmpty()) continue;
    const qsizetype found = text.indexOf(parts[i], pos, Qt::CaseInsensitive);
    if (found < 0) return false;
    pos = found + parts[i].size();
  }
  const QStringView last = parts.back();
  // The length test keeps the last part from reusing characters already matched: "ab%b" must not
  // match "ab", where pos is 2 and nothing is left.
  return text.size() - pos >= last.size() && text.endsWith(last, Qt::CaseInsensitive);
}

// SQLite passes the right-hand operand of LIKE first, so args[0] is the pattern and args[1] the
// text. NULL on either side gives NULL, as in standard SQL.
void LikeFunction(sqlite3_context* ctx, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int(ctx, LikeMatch(Text(args[0]), Text(args[1])) ? 1 : 0);
}

// SQLite asks this while it prepares a statement, so a denied change fails before it runs, with
// SQLITE_AUTH, which SqliteError reports as a read-only database. Changes in the memory and temp
// schemas pass, as do actions not listed here, such as reading.
int ReadOnlyAuthorizer(void*, int action, const char*, const char*, const char* database, const char*) {
  switch (action) {
    case SQLITE_INSERT: case SQLITE_UPDATE: case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE: case SQLITE_CREATE_INDEX: case SQLITE_DROP_TABLE: case SQLITE_DROP_INDEX:
    case SQLITE_ALTER_TABLE: case SQLITE_CREATE_TRIGGER: case SQLITE_DROP_TRIGGER:
    case SQLITE_CREATE_VIEW: case SQLITE_DROP_VIEW:
      if (database && (std::strcmp(database, "memory") == 0 || std::strcmp(database, "temp") == 0)) return SQLITE_OK;
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

EVelException SqliteError(sqlite3* db, int rc) {
  Container::ContainerError container;
  // A pending container error replaces SQLite's result code altogether, and taking it comes before
  // anything else is looked at.
  if (ContainerVfs::TakeLastError(container)) return EVelException(container.code, container.message);
  const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  // The primary code cannot tell a failed page check from other I/O errors, so the extended code
  // is fetched before the comparison below.
  if (db && (rc & 0xFF) == SQLITE_IOERR) rc = sqlite3_extended_errcode(db);
  if (rc == SQLITE_IOERR_DATA)
    return EVelException(VelError::DamagedPage,
                         QStringLiteral("Database file is damaged: a page failed its check"));
  // The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5,
  // SQLITE_BUSY.
  switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return VelErrors::InvalidDatabaseFormat();
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return VelErrors::DatabaseLocked();
    case SQLITE_READONLY:
      return EVelException(VelError::ReadOnlyDatabase, QStringLiteral("Cannot modify a read-only database"));
    case SQLITE_FULL: return EVelException(VelError::DiskFull, QStringLiteral("Disk full: %1").arg(message));
    case SQLITE_IOERR: return EVelException(VelError::IoError, QStringLiteral("I/O error: %1").arg(message));
    case SQLITE_CONSTRAINT: return EVelException(VelError::Constraint, message);
    case SQLITE_AUTH:  // refused by the read-only authorizer
      return EVelException(VelError::ReadOnlyDatabase, QStringLiteral("Cannot modify a read-only database"));
    case SQLITE_INTERRUPT: return EVelException(VelError::Cancelled, QStringLiteral("Operation cancelled"));
    default: return EVelException(VelError::SqlError, message);
  }
}

VelConnection::VelConnection(sqlite3* db) : FDb(db) {
  try {
    Prepare();
  } catch (...) {
    sqlite3_close_v2(FDb);  // the destructor does not run for a constructor that throws
    throw;
  }
}

void VelConnection::Prepare() {
  KeepSharedMemoryAlive();
  sqlite3_extended_result_codes(FDb, 1);
  // A locked database is retried for up to 5 seconds before SQLITE_BUSY comes back.
  sqlite3_busy_timeout(FDb, 5000);
  ExecNative(QStringLiteral("PRAGMA temp_store = MEMORY"));  // no temporary files with page data
  // Trees of big files are read whole; a larger page cache keeps them in memory.
  ExecNative(QStringLiteral("PRAGMA cache_size = -32768"));
  sqlite3_create_function_v2(FDb, "vel_now", 0, SQLITE_UTF8, nullptr, NowFunction, nullptr, nullptr, nullptr);
  // The object's address is handed to SQLite here and in the update hook, so the connection must
  // stay at one address for its whole life; copying is disabled.
  sqlite3_create_function_v2(FDb, "vel_lastautoinc", 2, SQLITE_UTF8, this, LastAutoincFunction, nullptr,
                             nullptr, nullptr);
  // Registering "like" with two arguments replaces the built-in function behind the LIKE operator
  // on this connection.
  sqlite3_create_function_v2(FDb, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, LikeFunction,
                             nullptr, nullptr, nullptr);
  sqlite3_update_hook(FDb, &VelConnection::UpdateHook, this);
  ExecNative(QStringLiteral("ATTACH DATABASE '%1' AS memory").arg(QLatin1String(kSharedMemoryUri)));
}

VelConnection::~VelConnection() { sqlite3_close_v2(FDb); }

// SQLite calls this in the middle of a running statement, when the connection must not be used, so
// it does no more than record the row ID. Updates and deletes leave the recorded value alone.
void VelConnection::UpdateHook(void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
  if (op == SQLITE_INSERT)
    static_cast<VelConnection*>(self)->FLastInserted.insert(QString::fromUtf8(table).toLower(), rowid);
}

void VelConnection::SetReadOnly(bool readOnly) {
  sqlite3_set_authorizer(FDb, readOnly ? ReadOnlyAuthorizer : nullptr, nullptr);
}

void VelConnection::Raise(int rc) const { throw SqliteError(FDb, rc); }

// Accepts exactly one statement; empty text and several statements both raise. Translating can
// have a side effect, since a quoted file path in the statement gets its file attached.
QString VelConnection::Translate(const QString& sql) {
  if (SqlDialect::IsPlainSelect(sql)) return sql;
  const auto statements = SqlDialect::SplitStatements(sql);
  if (statements.size() != 1)
    throw EVelException(VelError::SqlError, QStringLiteral("Expected one SQL statement"));
  return SqlDialect::Translate(statements.front(), [this](const QString& p) { return AttachFile(p); }).sql;
}

// Each statement is translated just before it runs. An error ends the loop, and no transaction is
// opened here, so undoing earlier statements is up to the caller.
void VelConnection::Execute(const QString& sql) {
  for (const auto& statement : SqlDialect::SplitStatements(sql)) {
    const SqlDialect::Translation t =
        SqlDialect::Translate(statement, [this](const QString& p) { return AttachFile(p); });
    VelStatement stmt(FDb, t.sql);
    // Rows are discarded, but stepping to the end is what makes the statement run to completion.
    while (stmt.Step()) {
    }
    // The catalogue rows go only after the drop has succeeded; a failed one throws above.
    if (!t.droppedTable.isEmpty()) ForgetTable(t.droppedSchema, t.droppedTable);
  }
}

void VelConnection::ExecNative(const QString& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &error);
  // The message copy is not needed, because Raise reads the text from the connection; freeing a
  // null pointer is harmless.
  sqlite3_free(error);
  if (rc != SQLITE_OK) Raise(rc);
}

qint64 VelConnection::QueryInt(const QString& sql) {
  VelStatement stmt(FDb, sql);
  return stmt.Step() ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

QStringList VelConnection::TableColumns(const QString& schema, const QString& table) {
  QStringList names;
  // Column 1 of table_info is the column name. The schema is inserted unquoted, so it has to be a
  // plain identifier. An unknown table yields an empty list.
  VelStatement info(FDb, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, SqlDialect::QuoteName(table)));
  while (info.Step()) names << info.Text(1);
  return names;
}

qint64 VelConnection::LastAutoinc(const QString& table) {
  // Keys are stored in lower case by the update hook, so the lookup must fold case too.
  const auto it = FLastInserted.constFind(table.toLower());
  if (it != FLastInserted.constEnd()) return *it;
  VelStatement stmt(FDb, QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = %1 COLLATE NOCASE")
                             .arg(SqlDialect::Quote(table)));
  return stmt.Step() ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

// The NOCASE columns let ForgetTable find a table's rows however its name was spelled in the DROP
// statement. Repeated calls are harmless.
void VelConnection::EnsureCatalog(const QString& schema) {
  ExecNative(QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (TableName TEXT COLLATE NOCASE, "
                            "FieldName TEXT COLLATE NOCASE, MinValue, MaxValue, AutoincCycled INTEGER, "
                            "PRIMARY KEY (TableName, FieldName))")
                 .arg(schema, kCatalogTable));
}

void VelConnection::ForgetTable(const QString& schema, const QString& table) {
  // A DELETE on a missing table would fail to prepare, so a schema without a catalogue is left as
  // it is.
  const int exists = int(QueryInt(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = %2")
                                       .arg(schema, SqlDialect::Quote(kCatalogTable))));
  if (exists)
    ExecNative(QStringLiteral("DELETE FROM %1.%2 WHERE TableName = %3")
                   .arg(schema, kCatalogTable, SqlDialect::Quote(table)));
}

// Returns the existing schema name when the file is already attached; the password plays no part
// then.
QString VelConnection::AttachFile(const QString& path, const QByteArray& password) {
  QFileInfo info(path);
  if (!info.exists()) throw VelErrors::FileDoesNotExist(path);
  // The canonical path resolves links and relative spellings, so one file reached by two paths is
  // attached once.
  const QString canonical = info.canonicalFilePath();
  const auto it = FAttached.constFind(canonical);
  if (it != FAttached.constEnd()) return *it;
  // Names run file1, file2 and so on. Entries leave the map only all together in DetachAll, so the
  // count does not repeat a name still in the map.
  const QString schema = QStringLiteral("file%1").arg(FAttached.size() + 1);
  // The scope has to last until Step below, because ATTACH opens the file when it is executed, not
  // when it is prepared.
  ContainerVfs::PasswordScope scope(password);
  VelStatement stmt(FDb, QStringLiteral("ATTACH DATABASE %1 AS %2").arg(SqlDialect::Quote(canonical), schema));
  stmt.Step();
  // Recorded after the step, so a failed attach leaves no entry behind.
  FAttached.insert(canonical, schema);
  return schema;
}

void VelConnection::DetachAll() {
  for (const QString& schema : std::as_const(FAttached))
    sqlite3_exec(FDb, QStringLiteral("DETACH DATABASE %1").arg(schema).toUtf8().constData(), nullptr, nullptr,
                 nullptr);
  FAttached.clear();
}

// Compiles the first statement of the text and ignores what follows it. Text with only comments
// succeeds but leaves a null statement, which Step treats as finished.
VelStatement::VelStatement(sqlite3* db, const QString& sql) : FDb(db) {
  const QByteArray utf8 = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &FStmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    throw SqliteError(db, rc);
  }
}

VelStatement::~VelStatement() { sqlite3_finalize(FStmt); }

VelStatement::VelStatement(VelStatement&& other) noexcept : FDb(other.FDb), FStmt(other.FStmt) {
  // Leaves the source with nothing to finalize; finalizing a null statement does nothing.
  other.FStmt = nullptr;
}

VelStatement& VelStatement::operator=(VelStatement&& other) noexcept {
  if (this != &other) {
    // The old statement is released first, so assigning an empty VelStatement is a way to finalize
    // early, as TVelDataSet::Close does.
    sqlite3_finalize(FStmt);
    FDb = other.FDb;
    FStmt = other.FStmt;
    other.FStmt = nullptr;
  }
  return *this;
}

bool VelStatement::Step() {
  if (!FStmt) return false;  // an empty statement (only a comment)
  const int rc = sqlite3_step(FStmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The error is built before the reset, which is a further call on the connection and could
  // change its error text.
  const EVelException error = SqliteError(FDb, rc);
  sqlite3_reset(FStmt);
  throw error;
}

QString VelStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, column));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(FStmt, column)) : QString();
}

// The bytes are copied, since SQLite's pointers last only until the next step, reset or
// conversion. An empty blob stays a QByteArray, while SQL NULL becomes an invalid QVariant.
QVariant VelStatement::Value(int column) const {
  switch (sqlite3_column_type(FStmt, column)) {
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(FStmt, column));
    case SQLITE_FLOAT: return sqlite3_column_double(FStmt, column);
    case SQLITE_TEXT: return Text(column);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(FStmt, column)), sqlite3_column_bytes(FStmt, column));
    default: return {};
  }
}

void VelStatement::Reset() {
  if (FStmt) sqlite3_reset(FStmt);
}
