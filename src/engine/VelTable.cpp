/*
 * Creates, inspects, rebuilds, copies and drops a SQLite table through generated SQL, and supplies
 * the cursor that reads its rows. CreateTable works from AdvFieldDefs and IndexDefs;
 * RestructureTable and CopyTable work from RestructureFieldDefs, which LoadCurrentFieldDefs fills
 * from the schema and the catalog table. The three share CreateSql for the columns, WriteCatalog
 * for limits and SetSequence for the autoincrement counter, and make their changes inside a
 * savepoint so a failure undoes them together. To restructure, edit RestructureFieldDefs and then
 * call RestructureTable; opening the table or setting its name in between discards the edits.
 */
#include "engine/VelTable.h"

#include "engine/FieldTypes.h"
#include "engine/SqlDialect.h"
#include "engine/VelDatabase.h"

namespace {

using SqlDialect::Quote;
using SqlDialect::QuoteName;

// Writes a limit as SQL. Whatever converts to a number goes out unquoted with 17 significant
// digits, enough to restore a double exactly: 0.1 becomes 0.10000000000000001. Other values become
// quoted text.
QString Literal(const QVariant& value) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (ok) return QString::number(number, 'g', 17);
  return Quote(value.toString());
}

// SQLite's automatic indexes behind PRIMARY KEY and UNIQUE constraints have a null sql and are
// left out: they come with the constraint, not from a statement of their own.
QStringList IndexSqls(VelConnection& conn, const QString& schema, const QString& table) {
  QStringList sqls;
  VelStatement list(conn.Handle(), QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND "
                                                  "tbl_name = %2 COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid")
                                       .arg(schema, Quote(table)));
  while (list.Step()) sqls << list.Text(0);
  return sqls;
}

qint64 Sequence(VelConnection& conn, const QString& schema, const QString& table) {
  // sqlite_sequence exists only once the database has had an AUTOINCREMENT table; reading it
  // earlier would be an SQL error, so its absence counts as 0.
  if (!conn.QueryInt(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(schema)))
    return 0;
  return conn.QueryInt(QStringLiteral("SELECT seq FROM %1.sqlite_sequence WHERE name = %2 COLLATE NOCASE")
                           .arg(schema, Quote(table)));
}

// Raises the table's autoincrement counter, never lowers it: with seq 9, a value of 5 leaves 9 and
// 20 gives 20. SQLite adds the counter row at the first insert, so for a still empty table the
// UPDATE changes no rows and the row is inserted here. Zero returns early, so tables without a
// counter do not touch sqlite_sequence.
void SetSequence(VelConnection& conn, const QString& schema, const QString& table, qint64 value) {
  if (value <= 0) return;
  conn.ExecNative(QStringLiteral("UPDATE %1.sqlite_sequence SET seq = max(seq, %3) WHERE name = %2 COLLATE NOCASE")
                      .arg(schema, Quote(table))
                      .arg(value));
  if (sqlite3_changes(conn.Handle()) == 0)
    conn.ExecNative(QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) VALUES (%2, %3)")
                        .arg(schema, Quote(table))
                        .arg(value));
}

}  // namespace

void TVelTable::SetTableName(const QString& value) {
  if (Active()) Close();
  FTableName = value;
  FRestructureLoaded = false;
}

VelConnection& TVelTable::Conn() { return Database().Connection(); }

QString TVelTable::EditableSchema() const {
  return (FInMemory || DatabaseName().compare(QLatin1String("MEMORY"), Qt::CaseInsensitive) == 0)
             ? QStringLiteral("memory")
             : QStringLiteral("main");
}

QString TVelTable::QualifiedName() const { return EditableSchema() + u'.' + QuoteName(FTableName); }

QString TVelTable::CursorSql() {
  // The row id comes first under kRowIdColumn, the same place TVelQuery gives it, and ordering by
  // it makes the row order repeatable.
  return QStringLiteral("SELECT _rowid_ AS %1, * FROM %2 ORDER BY _rowid_").arg(kRowIdColumn, QualifiedName());
}

void TVelTable::AfterOpen() { LoadCurrentFieldDefs(); }

bool TVelTable::Exists() {
  if (FTableName.startsWith(kCatalogTable, Qt::CaseInsensitive)) return false;
  return Conn().QueryInt(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = %2 "
                                        "COLLATE NOCASE")
                             .arg(EditableSchema(), Quote(FTableName))) > 0;
}

// In SQLite only a column declared INTEGER PRIMARY KEY is the row id itself, and a table can have
// one primary key. So keyDeclared lets a single column take that role: the first autoincrement
// column, or an integer column that is the whole key. Other keys become a table constraint at the
// end.
QString TVelTable::CreateSql(const QString& schema, const QString& table, const TVelAdvFieldDefs& defs,
                             const QStringList& primary) const {
  QStringList columns;
  bool keyDeclared = false;
  for (int i = 0; i < defs.Count(); ++i) {
    const TVelAdvFieldDef& d = defs[i];
    QString column = QuoteName(d.Name) + u' ';
    const bool singleKey = primary.size() == 1 && primary.front().compare(d.Name, Qt::CaseInsensitive) == 0;
    if (IsAutoInc(d.DataType) && !keyDeclared) {
      column += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
      keyDeclared = true;
    } else if (singleKey && d.DataType == aftInteger && !keyDeclared) {
      column += QStringLiteral("INTEGER PRIMARY KEY");
      if (d.Required) column += QStringLiteral(" NOT NULL");
      keyDeclared = true;
    } else {
      column += DeclaredType({d.DataType, d.Size, d.BLOBCompressionAlgorithm, d.BLOBCompressionMode});
      if (d.Required) column += QStringLiteral(" NOT NULL");
      if (d.DataType == aftGuid) column += QStringLiteral(" COLLATE NOCASE");
    }
    // A limit becomes a CHECK: 1 and 10 on Age give CHECK ("Age" BETWEEN 1 AND 10). NULL passes a
    // CHECK in SQLite, so only NOT NULL keeps it out.
    if (!d.MinValue.isNull() && !d.MaxValue.isNull())
      column += QStringLiteral(" CHECK (%1 BETWEEN %2 AND %3)").arg(QuoteName(d.Name), Literal(d.MinValue), Literal(d.MaxValue));
    else if (!d.MinValue.isNull())
      column += QStringLiteral(" CHECK (%1 >= %2)").arg(QuoteName(d.Name), Literal(d.MinValue));
    else if (!d.MaxValue.isNull())
      column += QStringLiteral(" CHECK (%1 <= %2)").arg(QuoteName(d.Name), Literal(d.MaxValue));
    columns << column;
  }
  const bool primaryIsKey = primary.size() == 1 && keyDeclared &&
                            [&] {
                              for (int i = 0; i < defs.Count(); ++i)
                                if (defs[i].Name.compare(primary.front(), Qt::CaseInsensitive) == 0)
                                  return IsAutoInc(defs[i].DataType) || defs[i].DataType == aftInteger;
                              return false;
                            }();
  // Adds a key that no column declaration covers. With an autoincrement Id and a text column Code
  // as primary, Id has already taken PRIMARY KEY, so Code gets UNIQUE ("Code"); without Id it gets
  // PRIMARY KEY ("Code").
  if (!primary.isEmpty() && !primaryIsKey) {
    QStringList quoted;
    for (const QString& p : primary) quoted << QuoteName(p);
    columns << QStringLiteral("%1 (%2)").arg(keyDeclared ? QStringLiteral("UNIQUE") : QStringLiteral("PRIMARY KEY"),
                                             quoted.join(QStringLiteral(", ")));
  }
  return QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, QuoteName(table), columns.join(QStringLiteral(", ")));
}

// Limits are stored here as well as in the CHECK because LoadCurrentFieldDefs reads them back from
// the catalog and does not parse constraints. Columns with neither limits nor AutoincCycled need
// no row.
void TVelTable::WriteCatalog(const QString& schema, const QString& table, const TVelAdvFieldDefs& defs) {
  VelConnection& conn = Conn();
  for (int i = 0; i < defs.Count(); ++i) {
    const TVelAdvFieldDef& d = defs[i];
    if (d.MinValue.isNull() && d.MaxValue.isNull() && !d.AutoincCycled) continue;
    conn.EnsureCatalog(schema);
    conn.ExecNative(QStringLiteral("INSERT OR REPLACE INTO %1.%2 VALUES (%3, %4, %5, %6, %7)")
                        .arg(schema, kCatalogTable, Quote(table), Quote(d.Name),
                             d.MinValue.isNull() ? QStringLiteral("NULL") : Literal(d.MinValue),
                             d.MaxValue.isNull() ? QStringLiteral("NULL") : Literal(d.MaxValue))
                        .arg(d.AutoincCycled ? 1 : 0));
  }
}

void TVelTable::CreateTable() {
  if (FAdvFieldDefs.Count() == 0)
    throw EVelException(VelError::SqlError, QStringLiteral("Table %1 has no field definitions").arg(FTableName));
  if (Active()) Close();
  const QString schema = EditableSchema();
  QStringList primary;
  for (int i = 0; i < FIndexDefs.Count(); ++i)
    if (FIndexDefs[i].Options & ixPrimary) primary = FIndexDefs[i].Fields.split(u';', Qt::SkipEmptyParts);
  for (QString& p : primary) p = p.trimmed();

  VelConnection& conn = Conn();
  conn.ExecNative(QStringLiteral("SAVEPOINT vel_create"));
  try {
    conn.ExecNative(CreateSql(schema, FTableName, FAdvFieldDefs, primary));
    for (int i = 0; i < FIndexDefs.Count(); ++i) {
      const TVelIndexDef& index = FIndexDefs[i];
      if (index.Options & ixPrimary) continue;
      QStringList columns;
      for (const QString& f : index.Fields.split(u';', Qt::SkipEmptyParts)) {
        QString column = QuoteName(f.trimmed());
        if (index.Options & ixCaseInsensitive) column += QStringLiteral(" COLLATE NOCASE");
        if (index.Options & ixDescending) column += QStringLiteral(" DESC");
        columns << column;
      }
      // SQLite index names are unique within a schema, not a table, so the table name is put in
      // front and two tables can both have a ByName index.
      conn.ExecNative(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                          .arg((index.Options & ixUnique) ? QStringLiteral("UNIQUE ") : QString(), schema,
                               QuoteName(FTableName + u'_' + index.Name), QuoteName(FTableName),
                               columns.join(QStringLiteral(", "))));
    }
    WriteCatalog(schema, FTableName, FAdvFieldDefs);
    // Must follow CREATE TABLE, which brings sqlite_sequence into being. An initial value of 99
    // makes SQLite number the first row 100.
    for (int i = 0; i < FAdvFieldDefs.Count(); ++i)
      if (IsAutoInc(FAdvFieldDefs[i].DataType) && FAdvFieldDefs[i].AutoincInitialValue > 0)
        SetSequence(conn, schema, FTableName, FAdvFieldDefs[i].AutoincInitialValue);
    conn.ExecNative(QStringLiteral("RELEASE vel_create"));
  } catch (...) {
    // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE is needed to end it.
    conn.ExecNative(QStringLiteral("ROLLBACK TO vel_create; RELEASE vel_create"));
    throw;
  }
  FRestructureLoaded = false;
}

void TVelTable::DeleteTable() {
  if (Active()) Close();
  VelConnection& conn = Conn();
  conn.ExecNative(QStringLiteral("DROP TABLE %1").arg(QualifiedName()));
  conn.ForgetTable(EditableSchema(), FTableName);
  FRestructureLoaded = false;
}

void TVelTable::EmptyTable() {
  const bool wasActive = Active();
  if (wasActive) Close();
  // DELETE leaves the counter in sqlite_sequence, so after rows 1 to 3 an AUTOINCREMENT table goes
  // on with 4.
  Conn().ExecNative(QStringLiteral("DELETE FROM %1").arg(QualifiedName()));
  if (wasActive) Open();
}

// SQLite keeps one counter per table, so the field name is not needed.
qint64 TVelTable::LastAutoincValue(const QString&) { return Sequence(Conn(), EditableSchema(), FTableName); }

TVelAdvFieldDefs& TVelTable::RestructureFieldDefs() {
  if (!FRestructureLoaded) LoadCurrentFieldDefs();
  return FRestructureFieldDefs;
}

void TVelTable::LoadCurrentFieldDefs() {
  VelConnection& conn = Conn();
  const QString schema = EditableSchema();
  FRestructureFieldDefs.Clear();
  const QString sql = [&] {
    VelStatement s(conn.Handle(), QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = %2 "
                                                 "COLLATE NOCASE").arg(schema, Quote(FTableName)));
    return s.Step() ? s.Text(0) : QString();
  }();
  if (sql.isEmpty())
    throw EVelException(VelError::SqlError, QStringLiteral("Table %1 does not exist").arg(FTableName));
  // table_info reports just INTEGER for an autoincrement key, so the keyword has to be found in
  // the CREATE statement.
  const bool autoinc = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
  VelStatement info(conn.Handle(), QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, QuoteName(FTableName)));
  while (info.Step()) {
    const FieldTypeInfo type = ParseDeclaredType(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
    TVelAdvFieldDef& d = FRestructureFieldDefs.Add(info.Text(1), type.type, type.size,
                                                   sqlite3_column_int(info.get(), 3) != 0, type.compression,
                                                   type.compressionMode);
    // Column 5 is the 1-based position in the primary key, 0 outside it, so a two-column key gives
    // 1 and 2.
    d.PrimaryKey = sqlite3_column_int(info.get(), 5) > 0;
    if (d.PrimaryKey && type.type == aftInteger && autoinc) {
      d.DataType = aftAutoInc;
      d.Required = true;
    }
  }
  if (conn.QueryInt(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = %2").arg(schema, Quote(kCatalogTable)))) {
    VelStatement cat(conn.Handle(), QStringLiteral("SELECT FieldName, MinValue, MaxValue, AutoincCycled FROM %1.%2 "
                                                   "WHERE TableName = %3").arg(schema, kCatalogTable, Quote(FTableName)));
    while (cat.Step())
      if (TVelAdvFieldDef* d = FRestructureFieldDefs.Find(cat.Text(0))) {
        d->MinValue = cat.Value(1);
        d->MaxValue = cat.Value(2);
        d->AutoincCycled = sqlite3_column_int(cat.get(), 3) != 0;
      }
  }
  FRestructureLoaded = true;
}

bool TVelTable::RestructureTable() {
  if (Active()) Close();
  TVelAdvFieldDefs& defs = RestructureFieldDefs();
  VelConnection& conn = Conn();
  const QString schema = EditableSchema();
  const QString temp = QStringLiteral("__VelRestructure");

  const QStringList oldColumns = conn.TableColumns(schema, FTableName);
  QStringList primary, common;
  for (int i = 0; i < defs.Count(); ++i) {
    if (defs[i].PrimaryKey) primary << defs[i].Name;
    // Columns are matched by name without case: a renamed one counts as new, and its old values
    // are not carried over.
    if (oldColumns.contains(defs[i].Name, Qt::CaseInsensitive)) common << QuoteName(defs[i].Name);
  }
  // Read before the rebuild, because DROP TABLE removes the table's indexes and its counter row
  // too.
  const QStringList indexes = IndexSqls(conn, schema, FTableName);
  const qint64 sequence = Sequence(conn, schema, FTableName);

  conn.ExecNative(QStringLiteral("SAVEPOINT vel_restructure"));
  try {
    conn.ExecNative(CreateSql(schema, temp, defs, primary));
    const QString columns = common.join(QStringLiteral(", "));
    // Copying _rowid_ keeps the row order of CursorSql. If there are rows, a new NOT NULL column
    // that is not the row id makes this insert fail, since it would be NULL, and the table stays
    // as it was.
    conn.ExecNative(QStringLiteral("INSERT INTO %1.%2 (_rowid_%3) SELECT _rowid_%3 FROM %4")
                        .arg(schema, QuoteName(temp), columns.isEmpty() ? QString() : QStringLiteral(", ") + columns,
                             QualifiedName()));
    conn.ExecNative(QStringLiteral("DROP TABLE %1").arg(QualifiedName()));
    conn.ExecNative(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, QuoteName(temp), QuoteName(FTableName)));
    // Recreated after the drop, since until then the old indexes hold these names, and after the
    // rename, since the statements name the final table.
    for (const QString& index : indexes) {
      try {
        conn.ExecNative(SqlDialect::CreateInSchema(schema, index));
      } catch (const EVelException&) {
        // The index named a column that the new structure no longer has.
      }
    }
    conn.ForgetTable(schema, FTableName);
    WriteCatalog(schema, FTableName, defs);
    // The copy sets the counter only to the highest surviving row id. If rows 6 to 9 were deleted
    // and 5 remains, this restores 9 so that those numbers are not given out again.
    SetSequence(conn, schema, FTableName, sequence);
    conn.ExecNative(QStringLiteral("RELEASE vel_restructure"));
  } catch (...) {
    conn.ExecNative(QStringLiteral("ROLLBACK TO vel_restructure; RELEASE vel_restructure"));
    throw;
  }
  FRestructureLoaded = false;
  return true;
}

void TVelTable::CopyTable(const QString& NewTableName, const QString& DestDatabaseFileName,
                          const QString& DestDatabasePassword) {
  if (Active()) Close();
  VelConnection& conn = Conn();
  const QString dest = conn.AttachFile(DestDatabaseFileName, DestDatabasePassword.toUtf8());
  TVelAdvFieldDefs& defs = RestructureFieldDefs();
  QStringList primary, columns;
  for (int i = 0; i < defs.Count(); ++i) {
    if (defs[i].PrimaryKey) primary << defs[i].Name;
    columns << QuoteName(defs[i].Name);
  }
  const QString columnList = columns.join(QStringLiteral(", "));
  conn.ExecNative(QStringLiteral("SAVEPOINT vel_copy"));
  try {
    conn.ExecNative(CreateSql(dest, NewTableName, defs, primary));
    for (const QString& index : IndexSqls(conn, EditableSchema(), FTableName)) {
      std::vector<SqlDialect::Token> t = SqlDialect::Tokenize(index);
      // CREATE [UNIQUE] INDEX name ON table (...): give the index and its
      // table the new name.
      const int nameAt = t.size() > 2 && t[1].text.compare(QLatin1String("UNIQUE"), Qt::CaseInsensitive) == 0 ? 3 : 2;
      if (int(t.size()) <= nameAt + 2) continue;
      // When Customers is copied to Clients, the index "Customers_ByName" loses its quotes and
      // table prefix, leaving ByName, and becomes Clients_ByName in the destination.
      QString indexName = t[nameAt].text;
      if (indexName.startsWith(u'"')) indexName = indexName.mid(1, indexName.size() - 2);
      if (indexName.startsWith(FTableName + u'_', Qt::CaseInsensitive)) indexName = indexName.mid(FTableName.size() + 1);
      t[nameAt] = {SqlDialect::Token::Word, dest + u'.' + QuoteName(NewTableName + u'_' + indexName)};
      // The table carries no schema: CREATE INDEX accepts one only on the index name, and the
      // table is looked up there.
      t[nameAt + 2] = {SqlDialect::Token::Quoted, QuoteName(NewTableName)};
      conn.ExecNative(SqlDialect::Join(t));
    }
    conn.ExecNative(QStringLiteral("INSERT INTO %1.%2 (_rowid_, %3) SELECT _rowid_, %3 FROM %4")
                        .arg(dest, QuoteName(NewTableName), columnList, QualifiedName()));
    WriteCatalog(dest, NewTableName, defs);
    SetSequence(conn, dest, NewTableName, Sequence(conn, EditableSchema(), FTableName));
    conn.ExecNative(QStringLiteral("RELEASE vel_copy"));
  } catch (...) {
    conn.ExecNative(QStringLiteral("ROLLBACK TO vel_copy; RELEASE vel_copy"));
    throw;
  }
}
