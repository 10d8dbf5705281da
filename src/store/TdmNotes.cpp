// Notes (tabs): their IDs, rows of NoteTable and the pseudo-notes.
#include <QSet>

#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "engine/VelSession.h"
#include "store/EStoreError.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Format;
using TdmShared::TDatabaseNameSwitch;
using TdmShared::TQueryCloser;

namespace {

// Manages the rows of NoteTable, one for each note, and creates the item table that belongs to a
// new note. Templates and recycle bin are pseudo-notes: their records are made up here from fixed
// values and appended on request, and rows with their IDs are filtered out of record lists.
// Records can be read from any connected database by its name, while changes go to VelDatabase. A
// new note takes its number from GenerateNoteID, which only finds a free one and does not reserve
// it; AddNote then stores the record.
constexpr int kTemplatesIcon = 19;
constexpr int kRecycleBinIcon = 20;
constexpr int kPseudoNoteTreeWidth = 150;

bool IsPseudoNote(int id) { return id == Schema::kTemplatesNoteID || id == Schema::kRecycleBinNoteID; }

// A NULL column keeps the record's default.
void ReadInt(TVelDataSet& row, const char* name, int& value) {
  // A column that the table does not have at all leaves f null and so keeps the default as well.
  if (TVelField* f = row.FindField(QString::fromLatin1(name)); f && !f->IsNull()) value = f->AsInteger();
}
void ReadColor(TVelDataSet& row, const char* name, quint32& value) {
  // Colours are stored as signed numbers and turned back here: -1 becomes 0xFFFFFFFF.
  if (TVelField* f = row.FindField(QString::fromLatin1(name)); f && !f->IsNull()) value = quint32(f->AsInteger());
}
void ReadBool(TVelDataSet& row, const char* name, bool& value) {
  if (TVelField* f = row.FindField(QString::fromLatin1(name)); f && !f->IsNull()) value = f->AsBoolean();
}

// ID and Caption are fetched by FieldByName and are expected in the table; the other columns may
// be absent or NULL.
TNoteRecord NoteFromRow(TVelDataSet& row, int builtInIcons) {
  TNoteRecord note;
  note.ID = row.FieldByName(QStringLiteral("ID")).AsInteger();
  note.SetEscCaption(row.FieldByName(QStringLiteral("Caption")).AsString());
  ReadInt(row, "ImageIndex", note.ImageIndex);
  note.ImageIndex = qlx::IconFromStored(note.ImageIndex, builtInIcons);
  ReadInt(row, "TreeWidth", note.TreeWidth);
  ReadBool(row, "TreeVisible", note.TreeVisible);
  ReadInt(row, "SelectedItemID", note.SelectedItemID);
  ReadColor(row, "TreeBGColor", note.TreeBGColor);
  ReadColor(row, "EditorBGColor", note.EditorBGColor);
  ReadBool(row, "Hide", note.Hide);
  ReadInt(row, "TplID", note.TplID);
  ReadColor(row, "Color", note.Color);
  return note;
}

}  // namespace

// A database that is unknown to the session or not connected counts as having no such table, so
// callers need no check of their own.
bool Tdm::TableExistsIn(const QString& ADBName, const QString& ATableName) {
  TVelDatabase* database = TVelSession::Default().FindDatabase(ADBName);
  return database && database->Connected() && database->TableExists(ATableName);
}

// Takes the lowest free number from 1 up and so fills gaps: with 1, 2 and 4 in use the result is
// 3. Without a NoteTable it is 1.
int Tdm::GenerateNoteID() {
  QSet<int> used;
  if (TableExists(Schema::kNoteTable))
    for (int id : QueryIntColumn(QStringLiteral("select ID from NoteTable"))) used.insert(id);
  int id = 1;
  while (used.contains(id)) ++id;
  if (id > Schema::kMaxNoteID) throw EStoreError(QStringLiteral("You have create too many notes."));
  return id;
}

void Tdm::AddNoteRecord(const TNoteRecord& ARecord) {
  if (!SetModifyMode()) return;
  const bool tableExists = TableExists(Schema::kNoteTable);
  int order = 0;
  if (tableExists) {
    // Places the note last: a highest order of 4 gives 5. An existing but empty table gives one
    // row with NULL and thus 1, a table still to be created gives 0.
    OpenQuery(QStringLiteral("select max(NoteOrder) from NoteTable"));
    TQueryCloser closer(VelQuery);
    if (!VelQuery.Eof()) order = VelQuery.Fields(0).AsInteger() + 1;  // NULL counts as 0
  }
  TVelTable table;
  table.SetDatabaseName(VelDatabase.DatabaseName());
  table.SetTableName(Schema::kNoteTable);
  // Database and table name must be set by now, as the table object tells CreateNoteTable what to
  // create.
  if (!tableExists) ::CreateNoteTable(table);
  table.Open();
  table.Append();
  auto field = [&](const char* name) -> TVelField& { return table.FieldByName(QString::fromLatin1(name)); };
  field("ID").SetAsInteger(ARecord.ID);
  field("TreeVisible").SetAsBoolean(ARecord.TreeVisible);
  field("Color").SetAsInteger(qint32(ARecord.Color));
  field("NoteOrder").SetAsInteger(order);
  field("Caption").SetAsString(ARecord.EscCaption());
  field("ImageIndex").SetAsInteger(qlx::StoredIconNumber(ARecord.ImageIndex, BuiltInIconCount));
  field("SelectedItemID").SetAsInteger(ARecord.SelectedItemID);
  field("TreeBGColor").SetAsInteger(qint32(ARecord.TreeBGColor));
  field("EditorBGColor").SetAsInteger(qint32(ARecord.EditorBGColor));
  field("TreeWidth").SetAsInteger(ARecord.TreeWidth);
  field("CDate").SetAsDateTime(QDateTime::currentDateTime());
  field("TplID").SetAsInteger(ARecord.TplID);
  field("Encrypt").SetAsBoolean(false);
  field("Flag").SetAsInteger(0);
  table.Post();
  table.Close();
}

// The record and the item table are made in one transaction, so a note is not committed without
// its table.
void Tdm::AddNote(const TNoteRecord& ARecord) {
  if (!SetModifyMode()) return;
  RunInTransaction([&] {
    AddNoteRecord(ARecord);
    const QString itemTable = Schema::ItemTableName(ARecord.ID);
    // An item table that is already there is kept with its rows; the return ends only the
    // transaction body.
    if (TableExists(itemTable)) return;
    TVelTable items;
    items.SetDatabaseName(VelDatabase.DatabaseName());
    items.SetTableName(itemTable);
    ::CreateItemTable(items);
  });
}

std::vector<TNoteRecord> Tdm::GetNoteRecords(bool AWithHide, bool ATemplates, bool ARecycleBin,
                                             const QString& ADBName) {
  std::vector<TNoteRecord> notes;
  if (TableExistsIn(ADBName, Schema::kNoteTable)) {
    // Declared before the closer and therefore destroyed after it, so VelQuery is closed before
    // the switch of the database name ends.
    TDatabaseNameSwitch onDatabase(VelQuery, ADBName);
    // Hide may be NULL, and a comparison with NULL is not true in SQL, so such notes need the
    // second condition to be listed.
    OpenQuery(AWithHide
                  ? QStringLiteral("select * from NoteTable order by NoteOrder")
                  : QStringLiteral("select * from NoteTable where Hide = False or Hide is null order by NoteOrder"));
    TQueryCloser closer(VelQuery);
    for (; !VelQuery.Eof(); VelQuery.Next()) {
      TNoteRecord note = NoteFromRow(VelQuery, BuiltInIconCount);
      // Drops stored rows of the pseudo-notes, so that these appear only through the two flags and
      // not twice.
      if (!IsPseudoNote(note.ID)) notes.push_back(std::move(note));
    }
  }
  if (ATemplates)
    notes.emplace_back(Schema::kTemplatesNoteID, QStringLiteral("Templates"), kPseudoNoteTreeWidth, kTemplatesIcon);
  if (ARecycleBin)
    notes.emplace_back(Schema::kRecycleBinNoteID, QStringLiteral("Recycle Bin"), kPseudoNoteTreeWidth, kRecycleBinIcon);
  return notes;
}

// Gives nothing when the database, the table or the row is absent. Unlike the list, it also finds
// hidden notes.
std::optional<TNoteRecord> Tdm::GetNoteRecord(int AID, const QString& ADBName) {
  if (!TableExistsIn(ADBName, Schema::kNoteTable)) return std::nullopt;
  TDatabaseNameSwitch onDatabase(VelQuery, ADBName);
  OpenQuery(Format("select * from NoteTable where ID=%d", {AID}));
  TQueryCloser closer(VelQuery);
  if (VelQuery.Eof()) return std::nullopt;
  return NoteFromRow(VelQuery, BuiltInIconCount);
}

void Tdm::GetTabIDList(QList<int>& AList, bool SpecialTab) {
  if (TableExists(Schema::kNoteTable)) {
    // Uses a query of its own and leaves the shared VelQuery alone.
    TVelQuery query;
    TdmShared::BindFresh(query, QStringLiteral("select ID from NoteTable order by NoteOrder"));
    query.Open();
    for (; !query.Eof(); query.Next()) AList.append(query.Fields(0).AsInteger());
  }
  // With SpecialTab, recycle bin and templates are put at the end unless the list has them
  // already: 3, 1 becomes 3, 1, recycle bin, templates. Without it they are removed, even if the
  // caller had put them in.
  for (int special : {Schema::kRecycleBinNoteID, Schema::kTemplatesNoteID}) {
    if (SpecialTab && !AList.contains(special))
      AList.append(special);
    else if (!SpecialTab)
      AList.removeAll(special);
  }
}

QList<int> Tdm::OrdinaryNoteIDs() {
  QList<int> ids;
  GetTabIDList(ids, false);
  return ids;
}

bool Tdm::NoteIDExisted(int ANoteID) {
  return TableExists(Schema::kNoteTable) &&
         QueryInt(Format("select count(1) from NoteTable where id=%d", {ANoteID})) == 1;
}

int Tdm::GetTabCount(int ATabId) {
  if (!TableExists(Schema::ItemTableName(ATabId))) return 0;
  return QueryInt(Format("select count(1) from Table%d", {ATabId}));
}

// A missing note and a NULL colour both give kNoColor. The NULL test is needed because NULL would
// otherwise read as 0, which is a colour too.
quint32 Tdm::GetEditorBGColor(int ATabID) {
  OpenQuery(Format("select EditorBGColor from NoteTable where id=%d", {ATabID}));
  TQueryCloser closer(VelQuery);
  if (VelQuery.Eof() || VelQuery.Fields(0).IsNull()) return qlx::kNoColor;
  return quint32(VelQuery.Fields(0).AsInteger());
}
