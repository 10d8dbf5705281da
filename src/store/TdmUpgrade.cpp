#include <QUuid>
#include <initializer_list>

#include "store/Schema.h"
#include "store/Tdm.h"

// Raising files written by older versions to the current table structure.
// Each step changes the structure through the engine's restructuring (which
// keeps every row) and then records the version reached, so an interrupted
// upgrade continues from the last finished step when the file is opened again.

namespace {

struct TColumn {
  const char* Name;
  TVelAdvancedFieldType Type;
  int Size = 0;
};

// A table object of the store's database, bound to a table name.
class TBoundTable : public TVelTable {
 public:
  TBoundTable(Tdm& AStore, const QString& ATableName) {
    SetDatabaseName(AStore.VelDatabase.DatabaseName());
    SetTableName(ATableName);
  }
};

bool HasColumn(TVelAdvFieldDefs& ADefs, const QString& AName) {
  for (int i = 0; i < ADefs.Count(); ++i)
    if (ADefs[i].Name.compare(AName, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The table's current definitions, loaded the way the engine expects before
// a restructure: by opening and closing the table once.
TVelAdvFieldDefs& LoadDefinitions(TVelTable& ATable) {
  ATable.Open();
  ATable.Close();
  return ATable.RestructureFieldDefs();
}

void AddMissing(TVelAdvFieldDefs& ADefs, std::initializer_list<TColumn> AColumns) {
  for (const TColumn& column : AColumns) {
    const QString name = QString::fromLatin1(column.Name);
    if (!HasColumn(ADefs, name)) ADefs.Add(name, column.Type, column.Size);
  }
}

// Adds the missing columns to an existing table and rebuilds it.
bool AddColumns(Tdm& AStore, const QString& ATableName, std::initializer_list<TColumn> AColumns) {
  TBoundTable table(AStore, ATableName);
  AddMissing(LoadDefinitions(table), AColumns);
  return table.RestructureTable();
}

// Numbers the first column automatically, as new tables do: from 1 up to the
// largest 32-bit value, cycling.
void MakeFirstColumnAutoInc(TVelAdvFieldDefs& ADefs) {
  TVelAdvFieldDef& key = ADefs[0];
  key.DataType = aftAutoInc;
  key.Required = true;
  key.MinValue = 1;
  key.MaxValue = 2147483647;
  key.AutoincCycled = true;
}

// Gives every row of the table a newly created GUID in one transaction. The
// transaction is committed even when an error stops the loop: the rows done
// keep their GUIDs and the error still reaches the caller.
void AssignNewGuids(Tdm& AStore, const QString& ATableName) {
  TVelDatabase& database = AStore.VelDatabase;
  TBoundTable table(AStore, ATableName);
  database.StartTransaction();
  try {
    table.Open();
    TVelField& guid = table.FieldByName(QStringLiteral("Guid"));
    for (; !table.Eof(); table.Next()) {
      table.Edit();
      guid.SetAsGuid(QUuid::createUuid());
      table.Post();
    }
    table.Close();
  } catch (...) {
    table.Close();
    try {
      database.Commit(true);
    } catch (...) {  // the error that stopped the loop is the one to report
    }
    throw;
  }
  database.Commit(true);
}

// Every item table that exists, the templates and the recycle bin included.
QStringList ExistingItemTables(Tdm& AStore) {
  QList<int> ids;
  AStore.GetTabIDList(ids, true);
  QStringList names;
  for (int id : ids)
    if (AStore.TableExists(Schema::ItemTableName(id))) names << Schema::ItemTableName(id);
  return names;
}

// Version 0 to 1: a head table with its row, and a note table with tree widths.
bool AddHeadAndTreeWidth(Tdm& AStore) {
  if (!AStore.TableExists(Schema::kHeadTable)) {
    TBoundTable head(AStore, Schema::kHeadTable);
    Tdm::CreateHeadTable(head);
    head.Open();
    head.Append();
    head.FieldByName(QStringLiteral("Version")).SetAsInteger(0);
    head.FieldByName(QStringLiteral("ActiveNoteIndex")).SetAsInteger(0);
    head.Post();
    head.Close();
  }
  TBoundTable notes(AStore, Schema::kNoteTable);
  if (!AStore.TableExists(Schema::kNoteTable)) {
    Tdm::CreateNoteTable(notes);
    return true;
  }
  TVelAdvFieldDefs& defs = LoadDefinitions(notes);
  if (HasColumn(defs, QStringLiteral("TreeWidth"))) return true;
  defs.Add(QStringLiteral("TreeWidth"), aftInteger);
  return notes.RestructureTable();
}

// Version 2 to 3: password and tag columns in the head, GUIDs for notes and
// items, automatic numbering of item and attachment IDs, item dates and flags.
bool AddGuidsAndAutoNumbers(Tdm& AStore) {
  bool result = AddColumns(AStore, Schema::kHeadTable,
                           {{"Bits", aftInteger}, {"Tags", aftMemo}, {"NotePass", aftBytes, 16},
                            {"NotePassHint", aftString, 32}});
  result &= AddColumns(AStore, Schema::kNoteTable,
                       {{"CDate", aftDateTime}, {"Color", aftInteger}, {"Encrypt", aftBoolean}, {"Guid", aftGuid}});
  AssignNewGuids(AStore, Schema::kNoteTable);

  if (AStore.TableExists(Schema::kAttachTable)) {
    TBoundTable attach(AStore, Schema::kAttachTable);
    MakeFirstColumnAutoInc(LoadDefinitions(attach));
    result &= attach.RestructureTable();
  }
  for (const QString& name : ExistingItemTables(AStore)) {
    TBoundTable items(AStore, name);
    TVelAdvFieldDefs& defs = LoadDefinitions(items);
    MakeFirstColumnAutoInc(defs);
    AddMissing(defs, {{"CDate", aftDateTime},
                      {"MDate", aftDateTime},
                      {"Tags", aftMemo},
                      {"Flag", aftInteger},
                      {"IsCheck", aftBoolean},
                      {"Lock", aftBoolean},
                      {"Encrypt", aftBoolean},
                      {"Guid", aftGuid}});
    result &= items.RestructureTable();
    AssignNewGuids(AStore, name);
  }
  return result;
}

// Version 3 to 4: templates and hiding of notes, reminder columns of items.
bool AddTemplatesAndReminders(Tdm& AStore) {
  bool result = AddColumns(AStore, Schema::kNoteTable, {{"TplID", aftInteger}, {"Flag", aftInteger}, {"Hide", aftBoolean}});
  for (const QString& name : ExistingItemTables(AStore))
    result &= AddColumns(AStore, name, {{"Remind", aftBoolean}, {"ADate", aftDateTime}});
  return result;
}

bool RunUpgradeStep(Tdm& AStore, int AFromVersion) {
  switch (AFromVersion) {
    case 0:
      return AddHeadAndTreeWidth(AStore);
    case 1:
      return true;  // version 2 has the structure of version 1
    case 2:
      return AddGuidsAndAutoNumbers(AStore);
    default:
      return AddTemplatesAndReminders(AStore);
  }
}

void WriteVersion(Tdm& AStore, int AVersion) {
  TBoundTable head(AStore, Schema::kHeadTable);
  head.Open();
  head.Edit();
  head.FieldByName(QStringLiteral("Version")).SetAsInteger(AVersion);
  head.Post();
  head.Close();
}

}  // namespace

bool Tdm::UpgradeTable(int AVer) {
  if (AVer == Schema::kTableStructVersion) return true;
  if (AVer < 0 || AVer > Schema::kTableStructVersion || !SetModifyMode()) return false;
  VelQuery.Close();
  bool result = true;
  for (int version = AVer; version < Schema::kTableStructVersion; ++version) {
    result &= RunUpgradeStep(*this, version);
    WriteVersion(*this, version + 1);
  }
  return result;
}
