/*
 * Defines the columns and indexes of the tables that make up a notes file and creates them. Each
 * Create function empties the definitions of the table object it gets, adds fields in column
 * order, then any indexes, and calls CreateTable last. The functions that take a table set no
 * database or table name, so the caller does that first, as CreateHeadTableAndRecord does for the
 * head table. Columns shared by the item tables and the recycle bin are kept in AddItemHead and
 * AddItemTail, so a change there affects both.
 */
#include "store/Schema.h"

#include "common/SqlText.h"
#include "engine/VelQuery.h"
#include "engine/VelTable.h"

namespace Schema {

// Note 3 has its items in "Table3", so the number in the name is the link between a note and its
// item table.
QString ItemTableName(int noteID) { return QStringLiteral("Table%1").arg(noteID); }

}  // namespace Schema

namespace {

// Shared by the page column and the image table.
constexpr int kDefaultCompressionMode = 1;

// A table object may still carry definitions from an earlier use; without this they would be added
// to those of the new table.
void Reset(TVelTable& table) {
  table.AdvFieldDefs().Clear();
  table.IndexDefs().Clear();
}

// Automatically numbered key: 1, 2, 3 … up to the largest 32-bit value.
void AddAutoIncKey(TVelTable& table, const QString& name) {
  // The definition is filled in through this reference, which is how the range and cycling of the
  // counter get set.
  TVelAdvFieldDef& def = table.AdvFieldDefs().AddFieldDef();
  def.Name = name;
  def.DataType = aftAutoInc;
  def.Required = true;
  def.MinValue = 1;
  def.MaxValue = 2147483647;
  def.AutoincCycled = true;
}

// The 0 is the size and false means the column may stay empty; the page is stored compressed with
// zlib.
void AddPage(TVelAdvFieldDefs& defs) { defs.Add(QStringLiteral("RVFData"), aftBlob, 0, false, caZLIB, kDefaultCompressionMode); }

// The item columns that the item tables and the recycle bin share, in their
// order up to the page.
void AddItemHead(TVelTable& table) {
  TVelAdvFieldDefs& f = table.AdvFieldDefs();
  AddAutoIncKey(table, QStringLiteral("ID"));
  f.Add(QStringLiteral("ParentID"), aftInteger, 0, true);
  f.Add(QStringLiteral("ItemOrder"), aftInteger);
  f.Add(QStringLiteral("Caption"), aftWideString, 100);
  f.Add(QStringLiteral("ImageIndex"), aftInteger);
  f.Add(QStringLiteral("SelectedIndex"), aftInteger);
  f.Add(QStringLiteral("TextColor"), aftInteger);
  f.Add(QStringLiteral("TextBGColor"), aftInteger);
  f.Add(QStringLiteral("TextFontStyle"), aftInteger);
  AddPage(f);
}

// Separate from the head because the recycle bin places DelDate between the two, while in an item
// table this part follows the page directly.
void AddItemTail(TVelAdvFieldDefs& f) {
  f.Add(QStringLiteral("CDate"), aftDateTime);
  f.Add(QStringLiteral("MDate"), aftDateTime);
  f.Add(QStringLiteral("Tags"), aftWideMemo);
  f.Add(QStringLiteral("Flag"), aftInteger);
  f.Add(QStringLiteral("IsCheck"), aftBoolean);
  f.Add(QStringLiteral("Lock"), aftBoolean);
  f.Add(QStringLiteral("Encrypt"), aftBoolean);
  f.Add(QStringLiteral("Guid"), aftGuid);
}

}  // namespace

void CreateHeadTable(TVelTable& ATable) {
  Reset(ATable);
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  f.Add(QStringLiteral("Version"), aftInteger);
  f.Add(QStringLiteral("ActiveNoteIndex"), aftInteger);
  f.Add(QStringLiteral("FileProp"), aftWideMemo);
  f.Add(QStringLiteral("Bits"), aftInteger);
  f.Add(QStringLiteral("Tags"), aftWideMemo);
  f.Add(QStringLiteral("NotePass"), aftBytes, 16);
  f.Add(QStringLiteral("NotePassHint"), aftWideString, 32);
  ATable.CreateTable();
}

// ID is a plain required integer here, unlike in the item tables, so whoever inserts a note has to
// supply the number. It must be unique, being the primary key.
void CreateNoteTable(TVelTable& ATable) {
  Reset(ATable);
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  f.Add(QStringLiteral("ID"), aftInteger, 0, true);
  f.Add(QStringLiteral("TreeVisible"), aftBoolean);
  f.Add(QStringLiteral("SelectedItemID"), aftInteger);
  f.Add(QStringLiteral("NoteOrder"), aftInteger);
  f.Add(QStringLiteral("Caption"), aftWideString, 100);
  f.Add(QStringLiteral("ImageIndex"), aftInteger);
  f.Add(QStringLiteral("TreeBGColor"), aftInteger);
  f.Add(QStringLiteral("EditorBGColor"), aftInteger);
  f.Add(QStringLiteral("TreeWidth"), aftInteger);
  f.Add(QStringLiteral("CDate"), aftDateTime);
  f.Add(QStringLiteral("Color"), aftInteger);
  f.Add(QStringLiteral("Encrypt"), aftBoolean);
  f.Add(QStringLiteral("Guid"), aftGuid);
  f.Add(QStringLiteral("TplID"), aftInteger);
  f.Add(QStringLiteral("Flag"), aftInteger);
  f.Add(QStringLiteral("Hide"), aftBoolean);
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("ID"), ixPrimary);
  ATable.CreateTable();
}

void CreateItemTable(TVelTable& ATable) {
  Reset(ATable);
  AddItemHead(ATable);
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  AddItemTail(f);
  // These two exist in item tables only; the recycle bin ends with the shared tail.
  f.Add(QStringLiteral("ADate"), aftDateTime);
  f.Add(QStringLiteral("Remind"), aftBoolean);
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("ID"), ixPrimary);
  // A secondary index, beside the primary one on ID, for access by ADate.
  ATable.IndexDefs().Add(QStringLiteral("IdxADate"), QStringLiteral("ADate"));
  ATable.CreateTable();
}

void CreateRecycleTable(TVelTable& ATable) {
  Reset(ATable);
  AddItemHead(ATable);
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  f.Add(QStringLiteral("DelDate"), aftDateTime);
  AddItemTail(f);
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("ID"), ixPrimary);
  ATable.CreateTable();
}

// The key is numbered by the table, while PID and NID must be given for every row. Data is added
// without compression arguments, unlike the page and image blobs.
void CreateAttachTable(TVelTable& ATable) {
  Reset(ATable);
  AddAutoIncKey(ATable, QStringLiteral("AID"));
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  f.Add(QStringLiteral("PID"), aftInteger, 0, true);
  f.Add(QStringLiteral("NID"), aftInteger, 0, true);
  f.Add(QStringLiteral("Name"), aftWideString, 256);
  f.Add(QStringLiteral("Cmt"), aftWideString, 256);
  f.Add(QStringLiteral("T"), aftWideString, 1024);
  f.Add(QStringLiteral("S"), aftLargeint);
  f.Add(QStringLiteral("PS"), aftLargeint);
  f.Add(QStringLiteral("CDate"), aftDateTime);
  f.Add(QStringLiteral("MDate"), aftDateTime);
  f.Add(QStringLiteral("Flag"), aftInteger);
  f.Add(QStringLiteral("Data"), aftBlob);
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("AID"), ixPrimary);
  // One index over two columns, separated by the semicolon; it serves lookups by PID alone or by
  // PID and NID together.
  ATable.IndexDefs().Add(QStringLiteral("PIDNIDIndex"), QStringLiteral("PID;NID"));
  ATable.CreateTable();
}

// One definition for two variants. The stored table has nine columns and the primary index; with
// InMemory it gains Flag as a tenth column and a second index. Guid is the primary key, so there
// is at most one row for each Guid.
void CreateRemindTable(TVelTable& ATable, bool InMemory) {
  Reset(ATable);
  TVelAdvFieldDefs& f = ATable.AdvFieldDefs();
  f.Add(QStringLiteral("Guid"), aftGuid);
  f.Add(QStringLiteral("Memo"), aftWideString, 100);
  f.Add(QStringLiteral("StartDateTime"), aftDateTime);
  f.Add(QStringLiteral("EndDate"), aftDateTime);
  f.Add(QStringLiteral("RemindDateTime"), aftDateTime);
  f.Add(QStringLiteral("Pattern"), aftInteger);
  f.Add(QStringLiteral("Value1"), aftInteger);
  f.Add(QStringLiteral("Value2"), aftInteger);
  f.Add(QStringLiteral("Value3"), aftInteger);
  if (InMemory) f.Add(QStringLiteral("Flag"), aftInteger);
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("Guid"), ixPrimary);
  // The alert check asks the in-memory copy every minute for the rows due.
  if (InMemory) ATable.IndexDefs().Add(QStringLiteral("DueIndex"), QStringLiteral("RemindDateTime"), 0);
  ATable.CreateTable();
}

// A single compressed blob column, with neither a key column nor an index.
void CreateImageTable(TVelTable& ATable) {
  Reset(ATable);
  ATable.AdvFieldDefs().Add(QStringLiteral("Image"), aftBlob, 0, false, caZLIB, kDefaultCompressionMode);
  ATable.CreateTable();
}

// Creates the head table and puts its first row in. The table has to exist before the INSERT runs,
// and both objects are pointed at the same database.
void CreateHeadTableAndRecord(const QString& ADatabaseName, const QString& ATags) {
  TVelTable table;
  table.SetDatabaseName(ADatabaseName);
  table.SetTableName(Schema::kHeadTable);
  CreateHeadTable(table);
  TVelQuery query;
  query.SetDatabaseName(ADatabaseName);
  // No tags are stored as NULL and not as an empty string. Other text is put between quotes here,
  // so EscapeText has to deal with quotes inside it.
  const QString tags = ATags.isEmpty() ? QStringLiteral("NULL") : u'\'' + qlx::EscapeText(ATags) + u'\'';
  // The tags go in with the last arg call, so a "%1" within them is not taken for a placeholder.
  // FileProp, NotePass and NotePassHint are not named and get no value here.
  query.SQL() << QStringLiteral("INSERT INTO HeadTable (Version, ActiveNoteIndex, Bits, Tags) VALUES (%1, 0, 0, %2)")
                     .arg(Schema::kTableStructVersion)
                     .arg(tags);
  query.ExecSQL();
}
