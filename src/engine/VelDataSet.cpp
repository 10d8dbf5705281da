/*
 * Presents a query result as a current record that can be browsed, edited and written back. Open
 * prepares the cursor, builds the fields and moves to the first row; moving only marks the values
 * as not loaded, and they are fetched from the cursor one by one later. Edit and Insert switch the
 * state so that values can be set in the buffer, then Post writes the modified ones by row ID and
 * Cancel goes back to the cursor's row. Because unloaded values still live in the cursor, the
 * buffer must be marked loaded whenever it stops matching the cursor's row.
 */
#include "engine/VelDataSet.h"

#include "engine/SqlDialect.h"
#include "engine/VelBlobStream.h"
#include "engine/VelDatabase.h"
#include "engine/VelSession.h"

#include <cstring>

namespace {

EVelException StateError(const QString& text) { return EVelException(VelError::DatasetState, text); }

// The names and declared types of a statement's columns, as SQLite gives them.
QByteArray ColumnLayout(sqlite3_stmt* stmt) {
  // A column Id of type INTEGER adds "Id", a zero byte, "INTEGER" and a zero byte. The separators
  // keep different splits of the same letters apart, and an expression, which has no declared
  // type, adds an empty one.
  QByteArray layout;
  const int columns = stmt ? sqlite3_column_count(stmt) : 0;
  for (int c = 0; c < columns; ++c) {
    const char* declared = sqlite3_column_decltype(stmt, c);
    layout.append(sqlite3_column_name(stmt, c)).append('\0').append(declared ? declared : "").append('\0');
  }
  return layout;
}

// Whether the statement's columns have the given layout (compared in place).
bool HasLayout(sqlite3_stmt* stmt, const QByteArray& layout) {
  const char* at = layout.constData();
  const char* const end = at + layout.size();
  // Compares one string with its terminating zero and moves on; the size test keeps the comparison
  // inside the layout.
  const auto takes = [&at, end](const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    if (std::size_t(end - at) < size || std::memcmp(at, text, size) != 0) return false;
    at += size;
    return true;
  };
  const int columns = stmt ? sqlite3_column_count(stmt) : 0;
  for (int c = 0; c < columns; ++c) {
    const char* declared = sqlite3_column_decltype(stmt, c);
    if (!takes(sqlite3_column_name(stmt, c)) || !takes(declared ? declared : "")) return false;
  }
  // Bytes left over mean that the saved layout had more columns.
  return at == end;
}

}  // namespace

TVelDataSet::TVelDataSet() = default;
TVelDataSet::~TVelDataSet() = default;

void TVelDataSet::SetDatabaseName(const QString& value) {
  // An open cursor belongs to the old database, so it is closed before the name changes.
  if (Active()) Close();
  FDatabaseName = value;
}

void TVelDataSet::SetSessionName(const QString& value) {
  if (Active()) Close();
  FSessionName = value;
}

TVelDatabase& TVelDataSet::Database() {
  TVelSession* session = TVelSession::Find(FSessionName);
  if (!session) throw StateError(QStringLiteral("Session '%1' does not exist").arg(FSessionName));
  return session->Database(FDatabaseName);
}

// Does nothing when already open. The state is set to browse before First, which refuses an
// inactive dataset; if positioning or AfterOpen fails, Close puts everything back to inactive.
void TVelDataSet::Open() {
  if (Active()) return;
  FDatabase = &Database();
  sqlite3* db = FDatabase->Connection().Handle();
  FCursorSql = CursorSql();
  FCursor = VelStatement(db, FCursorSql);
  MakeFields(FCursor.get());
  FValues.assign(FFields.size(), QVariant());
  FLoaded.assign(FFields.size(), 1);
  FModified.assign(FFields.size(), 0);
  FState = dsBrowse;
  FindRowIdAlias();
  try {
    First();
    AfterOpen();
  } catch (...) {
    Close();
    throw;
  }
}

// Reopening with the same column names and types reuses the field objects kept by Close, so
// pointers to them still hold. With any other layout the old fields are destroyed and new ones
// built.
void TVelDataSet::MakeFields(sqlite3_stmt* stmt) {
  if (!FSpareFields.empty() && HasLayout(stmt, FFieldLayout)) {
    FFields = std::move(FSpareFields);  // FColumnOfField and FRowIdColumn still fit them
    FSpareFields.clear();
    return;
  }
  FSpareFields.clear();
  FFields.clear();
  FColumnOfField.clear();
  FRowIdColumn = -1;
  const int columns = stmt ? sqlite3_column_count(stmt) : 0;
  for (int c = 0; c < columns; ++c) {
    const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
    // The row ID column gets no field. For columns Id, row ID, Name the map becomes 0, 2 and
    // FRowIdColumn is 1, so field indexes and cursor columns can differ.
    if (name == kRowIdColumn) {
      FRowIdColumn = c;
      continue;
    }
    FColumnOfField.push_back(c);
    FFields.push_back(std::make_unique<TVelField>(*this, int(FFields.size()), name,
                                                  ParseDeclaredType(sqlite3_column_decltype(stmt, c))));
  }
  FFieldLayout = ColumnLayout(stmt);
}

void TVelDataSet::Close() {
  // Both statements are finalized while the database is still set.
  FCursor = VelStatement();
  FCachedStatement = VelStatement();
  FCachedSql.clear();
  FCachedState = dsInactive;
  FRowIdAliasField = -1;
  // The test keeps a second Close from replacing the spare fields with an empty list.
  if (!FFields.empty()) FSpareFields = std::move(FFields);
  FFields.clear();
  FValues.clear();
  FLoaded.clear();
  FModified.clear();
  FState = dsInactive;
  FEof = true;
  FDatabase = nullptr;
}

// The cursor must stand on a row. Only the row ID is read at once, because Post and Delete address
// the row by it.
void TVelDataSet::LoadRow() {
  sqlite3_stmt* stmt = FCursor.get();
  std::fill(FLoaded.begin(), FLoaded.end(), 0);
  FRowId = FRowIdColumn >= 0 ? sqlite3_column_int64(stmt, FRowIdColumn) : 0;
  std::fill(FModified.begin(), FModified.end(), 0);
}

void TVelDataSet::LoadValue(int index) const {
  FValues[index] = FCursor.Value(FColumnOfField[index]);
  FLoaded[index] = 1;
}

// The buffer no longer follows the cursor (an inserted row, or the end).
void TVelDataSet::MarkAllLoaded() { std::fill(FLoaded.begin(), FLoaded.end(), 1); }

void TVelDataSet::First() {
  if (!Active()) throw StateError(QStringLiteral("Dataset not open"));
  // Going to the first record drops unposted changes, whereas Next posts them.
  if (FState != dsBrowse) Cancel();
  // A reset makes the query run afresh, so rows changed since it was opened can appear
  // differently.
  FCursor.Reset();
  FEof = !FCursor.Step();
  if (!FEof) {
    LoadRow();
  } else {
    std::fill(FValues.begin(), FValues.end(), QVariant());
    MarkAllLoaded();
  }
}

void TVelDataSet::Next() {
  if (!Active()) throw StateError(QStringLiteral("Dataset not open"));
  if (FState != dsBrowse) Post();
  // Stepping a finished statement again would restart the query from its first row.
  if (FEof) return;
  FEof = !FCursor.Step();
  if (!FEof) {
    LoadRow();
  } else {
    // A finished cursor has no row to fetch from, so the buffer is set to nulls and marked loaded.
    std::fill(FValues.begin(), FValues.end(), QVariant());
    MarkAllLoaded();
  }
}

int TVelDataSet::RecordCount() {
  if (!Active()) throw StateError(QStringLiteral("Dataset not open"));
  // Runs the whole query again as a subquery, which leaves the cursor where it is but can be slow
  // on large results.
  return int(FDatabase->Connection().QueryInt(QStringLiteral("SELECT count(*) FROM (%1)").arg(FCursorSql)));
}

TVelField* TVelDataSet::FindField(const QString& name) {
  for (auto& field : FFields)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  return nullptr;
}

TVelField& TVelDataSet::FieldByName(const QString& name) {
  if (TVelField* field = FindField(name)) return *field;
  throw EVelException(VelError::FieldNotFound, QStringLiteral("Field '%1' not found").arg(name));
}

TVelField& TVelDataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount())
    throw EVelException(VelError::FieldNotFound, QStringLiteral("Field index %1 out of range").arg(index));
  return *FFields[index];
}

void TVelDataSet::SetStoredValue(int index, QVariant value) {
  if (FState != dsEdit && FState != dsInsert) throw StateError(QStringLiteral("Dataset not in edit or insert mode"));
  FValues.at(index) = std::move(value);
  // Marking the value loaded keeps the cursor's old value from counting as still to be fetched;
  // the modified flag below decides which columns Post writes.
  FLoaded.at(index) = 1;
  FModified.at(index) = 1;
}

// Changes need both a table to write to and a row ID column in the result, since rows are found by
// row ID.
void TVelDataSet::RequireBrowseRow(const char* operation) const {
  if (FState != dsBrowse) throw StateError(QStringLiteral("Dataset not in browse mode"));
  if (EditableTable().isEmpty() || FRowIdColumn < 0)
    throw StateError(QStringLiteral("Cannot modify a read-only dataset (%1)").arg(QLatin1String(operation)));
}

void TVelDataSet::Edit() {
  RequireBrowseRow("Edit");
  if (FEof) throw StateError(QStringLiteral("No current record to edit"));
  if (FDatabase->ReadOnly() && !FDatabase->IsMemory())
    throw EVelException(VelError::ReadOnlyDatabase, QStringLiteral("Cannot modify a read-only database"));
  FState = dsEdit;
}

void TVelDataSet::Insert() {
  RequireBrowseRow("Insert");
  if (FDatabase->ReadOnly() && !FDatabase->IsMemory())
    throw EVelException(VelError::ReadOnlyDatabase, QStringLiteral("Cannot modify a read-only database"));
  // The cursor itself does not move, which is what lets Cancel return to the earlier row.
  std::fill(FValues.begin(), FValues.end(), QVariant());
  MarkAllLoaded();
  std::fill(FModified.begin(), FModified.end(), 0);
  FState = dsInsert;
}

void TVelDataSet::Append() { Insert(); }

// Values must be qint64, double, QString or QByteArray, the forms VelStatement::Value produces;
// another type is bound as NULL. SQLITE_TRANSIENT makes SQLite copy the data, as the local buffers
// are gone before the statement runs.
void TVelDataSet::BindValue(sqlite3_stmt* stmt, int parameter, const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::LongLong: sqlite3_bind_int64(stmt, parameter, value.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(stmt, parameter, value.toDouble()); break;
    case QMetaType::QString: {
      const QByteArray utf8 = value.toString().toUtf8();
      sqlite3_bind_text(stmt, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      sqlite3_bind_blob(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
      break;
    }
    default: sqlite3_bind_null(stmt, parameter); break;
  }
}

// In SQLite a primary key declared exactly INTEGER is another name for the row ID. PostWith uses
// the field found here to show the number given to a new row.
void TVelDataSet::FindRowIdAlias() {
  FRowIdAliasField = -1;
  if (EditableTable().isEmpty() || FRowIdColumn < 0) return;
  const QByteArray schema = EditableSchema().toUtf8(), table = EditableTable().toUtf8();
  for (size_t i = 0; i < FFields.size(); ++i) {
    const char* declared = nullptr;
    int notNull = 0, primaryKey = 0, autoinc = 0;
    const QByteArray column = FFields[i]->FieldName().toUtf8();
    if (sqlite3_table_column_metadata(FDatabase->Connection().Handle(), schema.constData(), table.constData(),
                                      column.constData(), &declared, nullptr, &notNull, &primaryKey, &autoinc) == SQLITE_OK &&
        primaryKey && declared && QByteArray(declared).compare("INTEGER", Qt::CaseInsensitive) == 0) {
      FRowIdAliasField = int(i);
      return;
    }
  }
}

void TVelDataSet::Post() {
  if (FState != dsEdit && FState != dsInsert) return;
  // The SQL text depends only on the state and the set of modified fields while the dataset is
  // open, so a run of similar posts needs one prepare.
  if (FCachedStatement.get() && FCachedState == FState && FCachedModified == FModified) {
    PostWith(FCachedStatement);
    return;
  }
  const QString table = QStringLiteral("%1.%2").arg(EditableSchema(), SqlDialect::QuoteName(EditableTable()));
  QStringList names;
  std::vector<int> changed;
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FModified[i]) {
      names << SqlDialect::QuoteName(FFields[i]->FieldName());
      changed.push_back(int(i));
    }
  // An edit that changed nothing ends without touching the database.
  if (FState == dsEdit && changed.empty()) {
    FState = dsBrowse;
    return;
  }
  // With Name and Qty modified, an edit becomes UPDATE ... SET "Name" = ?, "Qty" = ? WHERE _rowid_
  // = ?. An insert without values needs DEFAULT VALUES, since SQLite does not accept an empty
  // column list.
  const QString sql =
      FState == dsEdit
          ? QStringLiteral("UPDATE %1 SET %2 = ? WHERE _rowid_ = ?").arg(table, names.join(QStringLiteral(" = ?, ")))
      : changed.empty()
          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  FCachedStatement = VelStatement(FDatabase->Connection().Handle(), sql);
  FCachedSql = sql;
  FCachedState = FState;
  FCachedModified = FModified;
  PostWith(FCachedStatement);
}

// Binds in field order, the same order in which Post listed the names. After two modified fields p
// is 3, the place of the row ID in an UPDATE. If the step throws, state and flags stay as they
// were, so the record can be corrected and posted again or cancelled.
void TVelDataSet::PostWith(VelStatement& statement) {
  sqlite3_stmt* stmt = statement.get();
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  int p = 1;
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FModified[i]) BindValue(stmt, p++, FValues[i]);
  if (FState == dsEdit) sqlite3_bind_int64(stmt, p, FRowId);
  statement.Step();
  statement.Reset();
  if (FState == dsInsert) {
    // No column has a default, so the new row holds what was set, and the
    // row ID where the table numbers its rows.
    FRowId = sqlite3_last_insert_rowid(FDatabase->Connection().Handle());
    // A key the caller set explicitly is kept.
    if (FRowIdAliasField >= 0 && !FModified[FRowIdAliasField]) FValues[FRowIdAliasField] = qint64(FRowId);
  }
  std::fill(FModified.begin(), FModified.end(), 0);
  FState = dsBrowse;
}

void TVelDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  FState = dsBrowse;
  // The cursor has not moved, so marking its row as not loaded is enough to bring the old values
  // back.
  if (!FEof) LoadRow();
}

void TVelDataSet::Delete() {
  RequireBrowseRow("Delete");
  if (FEof) throw StateError(QStringLiteral("No current record to delete"));
  VelStatement del(FDatabase->Connection().Handle(),
                   QStringLiteral("DELETE FROM %1.%2 WHERE _rowid_ = %3")
                       .arg(EditableSchema(), SqlDialect::QuoteName(EditableTable()))
                       .arg(FRowId));
  del.Step();
  // The deleted row cannot stay current, so the cursor moves to the one after it, or to the end.
  Next();
}

std::unique_ptr<TVelBLOBStream> TVelDataSet::CreateBlobStream(TVelField& field, TBlobStreamMode mode) {
  // A writing stream stores into the field when it closes, so it needs an editable record and has
  // to be closed before Post for its bytes to be saved.
  if (mode == bmWrite && FState != dsEdit && FState != dsInsert)
    throw StateError(QStringLiteral("Dataset not in edit or insert mode"));
  return std::make_unique<TVelBLOBStream>(field, mode);
}
