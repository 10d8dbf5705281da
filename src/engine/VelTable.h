#pragma once

#include "engine/VelDataSet.h"
#include "engine/VelFieldDefs.h"

// A table dataset: its rows in table order, and the operations that create,
// change and remove the table itself.
class TVelTable : public TVelDataSet {
 public:
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& value);
  bool InMemory() const { return FInMemory; }
  void SetInMemory(bool value) { FInMemory = value; }
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool value) { FExclusive = value; }

  bool Exists();
  TVelAdvFieldDefs& AdvFieldDefs() { return FAdvFieldDefs; }
  TVelIndexDefs& IndexDefs() { return FIndexDefs; }
  // The table's current columns (filled when the table is opened, or on demand).
  TVelAdvFieldDefs& RestructureFieldDefs();

  void CreateTable();
  void DeleteTable();
  void EmptyTable();
  // Rebuilds the table with RestructureFieldDefs, keeping its rows, their
  // order and its indexes; new columns are NULL in existing rows.
  bool RestructureTable();
  qint64 LastAutoincValue(const QString& FieldName);
  // Copies the table (columns, indexes, rows) into another database file.
  void CopyTable(const QString& NewTableName, const QString& DestDatabaseFileName,
                 const QString& DestDatabasePassword);

 protected:
  QString CursorSql() override;
  QString EditableTable() const override { return FTableName; }
  QString EditableSchema() const override;
  void AfterOpen() override;

 private:
  VelConnection& Conn();
  QString QualifiedName() const;
  void LoadCurrentFieldDefs();
  QString CreateSql(const QString& schema, const QString& table, const TVelAdvFieldDefs& defs,
                    const QStringList& primary) const;
  void WriteCatalog(const QString& schema, const QString& table, const TVelAdvFieldDefs& defs);

  QString FTableName;
  bool FInMemory = false;
  bool FExclusive = false;
  bool FRestructureLoaded = false;
  TVelAdvFieldDefs FAdvFieldDefs;
  TVelIndexDefs FIndexDefs;
  TVelAdvFieldDefs FRestructureFieldDefs;
};
