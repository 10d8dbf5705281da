#pragma once

#include "engine/VelConnection.h"
#include "engine/VelField.h"
#include "engine/VelTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TVelDatabase;
class TVelBLOBStream;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A forward cursor over the rows of a table or query, with typed fields and,
// where the rows come from one table, editing of the current row.
class TVelDataSet {
 public:
  TVelDataSet();
  virtual ~TVelDataSet();
  TVelDataSet(const TVelDataSet&) = delete;
  TVelDataSet& operator=(const TVelDataSet&) = delete;

  const QString& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(const QString& value);
  const QString& SessionName() const { return FSessionName; }
  void SetSessionName(const QString& value);

  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  TDataSetState State() const { return FState; }

  void First();
  void Next();
  bool Eof() const { return FEof; }
  int RecordCount();

  TVelField& FieldByName(const QString& name);
  TVelField* FindField(const QString& name);
  TVelField& Fields(int index);
  int FieldCount() const { return int(FFields.size()); }

  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();

  std::unique_ptr<TVelBLOBStream> CreateBlobStream(TVelField& field, TBlobStreamMode mode);

  // Row buffer access for fields. Values of the row under the cursor are
  // read from the statement when first asked for.
  const QVariant& StoredValue(int index) const {
    if (!FLoaded[index]) LoadValue(index);
    return FValues[index];
  }
  void SetStoredValue(int index, QVariant value);

 protected:
  TVelDatabase& Database();
  // The SQLite statement of the cursor. Editable datasets select the row ID
  // as the first column, named kRowIdColumn.
  virtual QString CursorSql() = 0;
  // The table whose rows are edited, or empty when the rows are not editable.
  virtual QString EditableTable() const = 0;
  virtual QString EditableSchema() const = 0;
  virtual void AfterOpen() {}

  static inline const QString kRowIdColumn = QStringLiteral("__VelRowId");

 private:
  void MakeFields(sqlite3_stmt* stmt);
  void LoadRow();
  void LoadValue(int index) const;
  void MarkAllLoaded();
  void RequireBrowseRow(const char* operation) const;
  void FindRowIdAlias();
  void PostWith(VelStatement& statement);
  void BindValue(sqlite3_stmt* stmt, int parameter, const QVariant& value);

  QString FDatabaseName;
  QString FSessionName = QStringLiteral("Default");
  TDataSetState FState = dsInactive;
  bool FEof = true;
  TVelDatabase* FDatabase = nullptr;
  VelStatement FCursor;
  QString FCursorSql;
  int FRowIdColumn = -1;
  qint64 FRowId = 0;
  std::vector<std::unique_ptr<TVelField>> FFields;
  // The fields of the last cursor stay after Close, with the layout of its
  // columns: a cursor with the same columns (the same query asked again for
  // another row) takes them over instead of building them anew.
  std::vector<std::unique_ptr<TVelField>> FSpareFields;
  QByteArray FFieldLayout;
  std::vector<int> FColumnOfField;
  mutable std::vector<QVariant> FValues;
  mutable std::vector<char> FLoaded;
  std::vector<char> FModified;
  int FRowIdAliasField = -1;  // the field that is the row ID (INTEGER PRIMARY KEY), if any
  // Rows are usually posted alike: the last write statement is kept with
  // the state and the set of changed fields it was made for.
  QString FCachedSql;
  VelStatement FCachedStatement;
  TDataSetState FCachedState = dsInactive;
  std::vector<char> FCachedModified;
};
