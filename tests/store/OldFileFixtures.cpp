/*
 * Builds a notes file in the layout of an older version, so that tests have old files to open.
 * WriteOldFile creates and opens the database, then hands the version number to one writer per
 * kind of table. The writers receive no database object: their tables find it by a shared name, so
 * it has to stay open until the last writer is done. A writer defines the columns, creates the
 * table and only then opens it and posts records. Item tables come into being one by one, as the
 * first item of a note turns up.
 */
#include "OldFileFixtures.h"

#include <QDateTime>

#include "common/ColorValue.h"
#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "engine/VelDatabase.h"
#include "engine/VelTable.h"
#include "store/Schema.h"

namespace OldFiles {

namespace {

// WriteOldFile registers its database under this name and TOldTable looks it up by the same name,
// which is the only link between the two.
const QString kDatabaseName = QStringLiteral("oldfile");

// A table object bound to the fixture's database that starts with no field or index definitions. A
// creating function fills them through f() before CreateTable; WriteItem adds none, because it
// opens a table that already exists.
class TOldTable : public TVelTable {
 public:
  explicit TOldTable(const QString& ATableName) {
    SetDatabaseName(kDatabaseName);
    SetTableName(ATableName);
    AdvFieldDefs().Clear();
    IndexDefs().Clear();
  }
  TVelAdvFieldDefs& f() { return AdvFieldDefs(); }
  TVelField& operator[](const char* AName) { return FieldByName(QString::fromLatin1(AName)); }
};

// The key column: a plain integer before version 3, numbered by the engine
// from version 3 on.
void AddKey(TOldTable& ATable, const char* AName, int AVersion) {
  // The last argument makes the key required in both forms, so a record needs an ID whether the
  // engine or the caller supplies it.
  TVelAdvFieldDef& key = ATable.f().Add(QString::fromLatin1(AName), AVersion >= 3 ? aftAutoInc : aftInteger, 0, true);
  if (AVersion >= 3) {
    // The range ends at the largest signed 32-bit number, so a generated ID still fits the integer
    // columns that refer to it, such as ParentID.
    key.MinValue = 1;
    key.MaxValue = 2147483647;
    key.AutoincCycled = true;
  }
  ATable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), key.Name, ixPrimary);
}

// Writes the single head record. Versions 1 and 2 get the same columns here and in the other
// tables, so the stored Version value is all that tells such files apart.
void WriteHead(int AVersion) {
  TOldTable head(Schema::kHeadTable);
  head.f().Add(QStringLiteral("Version"), aftInteger);
  head.f().Add(QStringLiteral("ActiveNoteIndex"), aftInteger);
  head.f().Add(QStringLiteral("FileProp"), aftWideMemo);
  if (AVersion >= 3) {
    head.f().Add(QStringLiteral("Bits"), aftInteger);
    head.f().Add(QStringLiteral("Tags"), aftMemo);
    head.f().Add(QStringLiteral("NotePass"), aftBytes, 16);
    head.f().Add(QStringLiteral("NotePassHint"), aftString, 32);
  }
  head.CreateTable();
  head.Open();
  head.Append();
  head["Version"].SetAsInteger(AVersion);
  head["ActiveNoteIndex"].SetAsInteger(1);
  head.Post();
  head.Close();
}

// The note ID stays a plain integer even in version 3, unlike the keys made by AddKey, so it comes
// from the content. An empty list still creates the table.
void WriteNotes(int AVersion, const QList<TOldNote>& ANotes) {
  TOldTable notes(Schema::kNoteTable);
  notes.f().Add(QStringLiteral("ID"), aftInteger, 0, true);
  notes.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("ID"), ixPrimary);
  notes.f().Add(QStringLiteral("TreeVisible"), aftBoolean);
  notes.f().Add(QStringLiteral("SelectedItemID"), aftInteger);
  notes.f().Add(QStringLiteral("NoteOrder"), aftInteger);
  notes.f().Add(QStringLiteral("Caption"), aftWideString, 100);
  notes.f().Add(QStringLiteral("ImageIndex"), aftInteger);
  notes.f().Add(QStringLiteral("TreeBGColor"), aftInteger);
  notes.f().Add(QStringLiteral("EditorBGColor"), aftInteger);
  // The same version test guards the write of TreeWidth below; the two must change together, as a
  // version 0 table has no such column.
  if (AVersion >= 1) notes.f().Add(QStringLiteral("TreeWidth"), aftInteger);
  if (AVersion >= 3) {
    notes.f().Add(QStringLiteral("CDate"), aftDateTime);
    notes.f().Add(QStringLiteral("Color"), aftInteger);
    notes.f().Add(QStringLiteral("Encrypt"), aftBoolean);
    notes.f().Add(QStringLiteral("Guid"), aftGuid);
  }
  notes.CreateTable();
  notes.Open();
  for (int i = 0; i < ANotes.size(); ++i) {
    notes.Append();
    notes["ID"].SetAsInteger(ANotes[i].ID);
    notes["TreeVisible"].SetAsBoolean(true);
    notes["SelectedItemID"].SetAsInteger(0);
    // The order is the position in the list, counted from 0: in the sample, Work gets 0 and Home
    // gets 1.
    notes["NoteOrder"].SetAsInteger(i);
    notes["Caption"].SetAsString(qlx::EscapeText(ANotes[i].Caption));
    notes["ImageIndex"].SetAsInteger(0);
    notes["TreeBGColor"].SetAsInteger(qint32(qlx::kNoColor));
    notes["EditorBGColor"].SetAsInteger(qint32(qlx::kNoColor));
    if (AVersion >= 1) notes["TreeWidth"].SetAsInteger(180);
    notes.Post();
  }
  notes.Close();
}

// Creates the empty item table of one note; WriteItem relies on it having run first for that note.
void CreateItemTable(int AVersion, int ANoteID) {
  TOldTable items(Schema::ItemTableName(ANoteID));
  AddKey(items, "ID", AVersion);
  items.f().Add(QStringLiteral("ParentID"), aftInteger, 0, true);
  items.f().Add(QStringLiteral("ItemOrder"), aftInteger);
  items.f().Add(QStringLiteral("Caption"), aftWideString, 100);
  items.f().Add(QStringLiteral("ImageIndex"), aftInteger);
  items.f().Add(QStringLiteral("SelectedIndex"), aftInteger);
  items.f().Add(QStringLiteral("TextColor"), aftInteger);
  items.f().Add(QStringLiteral("TextBGColor"), aftInteger);
  items.f().Add(QStringLiteral("TextFontStyle"), aftInteger);
  items.f().Add(QStringLiteral("RVFData"), aftBlob, 0, false, caZLIB, 1);
  // Only the recycle bin has DelDate, and it sits before the version 3 columns, the same place
  // SchemaTest expects it in a current Table65536.
  if (ANoteID == Schema::kRecycleBinNoteID) items.f().Add(QStringLiteral("DelDate"), aftDateTime);
  if (AVersion >= 3) {
    items.f().Add(QStringLiteral("CDate"), aftDateTime);
    items.f().Add(QStringLiteral("MDate"), aftDateTime);
    items.f().Add(QStringLiteral("Tags"), aftMemo);
    items.f().Add(QStringLiteral("Flag"), aftInteger);
    items.f().Add(QStringLiteral("IsCheck"), aftBoolean);
    items.f().Add(QStringLiteral("Lock"), aftBoolean);
    items.f().Add(QStringLiteral("Encrypt"), aftBoolean);
    items.f().Add(QStringLiteral("Guid"), aftGuid);
  }
  items.CreateTable();
}

void WriteItem(int AVersion, const TOldItem& AItem) {
  TOldTable items(Schema::ItemTableName(AItem.NoteID));
  items.Open();
  items.Append();
  // The ID is set explicitly even where the engine could number it, because ParentID values and
  // attachments refer to the IDs given in the content, which may have gaps.
  items["ID"].SetAsInteger(AItem.ID);
  items["ParentID"].SetAsInteger(AItem.ParentID);
  items["ItemOrder"].SetAsInteger(AItem.ItemOrder);
  items["Caption"].SetAsString(qlx::EscapeText(AItem.Caption));
  items["ImageIndex"].SetAsInteger(0);
  items["SelectedIndex"].SetAsInteger(1);
  items["TextColor"].SetAsInteger(qint32(qlx::kNoColor));
  items["TextBGColor"].SetAsInteger(qint32(qlx::kNoColor));
  items["TextFontStyle"].SetAsInteger(0);
  items["RVFData"].SetAsBytes(qlx::PageFromPlainText(AItem.PageText));
  if (AVersion >= 3) {
    items["CDate"].SetAsDateTime(QDateTime::currentDateTime());
    items["Encrypt"].SetAsBoolean(false);
    items["Guid"].SetAsGuid(AItem.Guid);
  }
  items.Post();
  items.Close();
}

// Apart from the key, the columns are the same for all versions. PID receives the note's ID and
// NID the item's ID, and together they find the attachments of one item.
void WriteAttachments(int AVersion, const QList<TOldAttach>& AAttachments) {
  TOldTable attach(Schema::kAttachTable);
  AddKey(attach, "AID", AVersion);
  attach.f().Add(QStringLiteral("PID"), aftInteger, 0, true);
  attach.f().Add(QStringLiteral("NID"), aftInteger, 0, true);
  attach.f().Add(QStringLiteral("Name"), aftWideString, 256);
  attach.f().Add(QStringLiteral("Cmt"), aftWideString, 256);
  attach.f().Add(QStringLiteral("T"), aftWideString, 1024);
  attach.f().Add(QStringLiteral("S"), aftLargeint);
  attach.f().Add(QStringLiteral("PS"), aftLargeint);
  attach.f().Add(QStringLiteral("CDate"), aftDateTime);
  attach.f().Add(QStringLiteral("MDate"), aftDateTime);
  attach.f().Add(QStringLiteral("Flag"), aftInteger);
  attach.f().Add(QStringLiteral("Data"), aftBlob);
  attach.IndexDefs().Add(QStringLiteral("PIDNIDIndex"), QStringLiteral("PID;NID"));
  attach.CreateTable();
  attach.Open();
  for (const TOldAttach& a : AAttachments) {
    attach.Append();
    attach["AID"].SetAsInteger(a.AID);
    attach["PID"].SetAsInteger(a.NoteID);
    attach["NID"].SetAsInteger(a.ItemID);
    attach["Name"].SetAsString(qlx::EscapeText(a.Name));
    // Both sizes get the plain byte count, because the data is stored exactly as given: 20 and 20
    // for the sample attachment.
    attach["S"].SetAsLargeInt(a.Data.size());
    attach["PS"].SetAsLargeInt(a.Data.size());
    attach["Flag"].SetAsInteger(0);
    attach["Data"].SetAsBytes(a.Data);
    attach.Post();
  }
  attach.Close();
}

}  // namespace

// The GUIDs are new on each call, so a test has to compare against the content it passed in, not
// against a second call.
TOldFileContent SampleContent() {
  TOldFileContent content;
  content.Notes = {{1, QStringLiteral("Work")}, {2, QStringLiteral("Home")}};
  // IDs are unique only within a note: ID 1 occurs both in note 1 and among the templates.
  auto item = [&](int note, int id, int parent, int order, const QString& caption) {
    content.Items.append({note, id, parent, order, caption, QStringLiteral("Page of ") + caption, QUuid::createUuid()});
  };
  item(1, 1, 0, 0, QStringLiteral("Projects"));
  item(1, 2, 1, 0, QStringLiteral("Alpha"));
  item(1, 5, 1, 1, QStringLiteral("Beta"));
  item(1, 7, 5, 0, QStringLiteral("Beta notes"));
  item(2, 3, 0, 0, QStringLiteral("Garden"));
  item(Schema::kTemplatesNoteID, 1, 0, 0, QStringLiteral("Meeting template"));
  item(Schema::kRecycleBinNoteID, 4, 0, 0, QStringLiteral("Old draft"));
  // Attachment 3 belongs to item 5 (Beta) of note 1. The explicit length keeps the zero byte and
  // what follows it; without it the array would end after 17 bytes.
  content.Attachments = {{3, 1, 5, QStringLiteral("plan.txt"), QByteArray("packed plan bytes\0\1\2", 20)}};
  return content;
}

void WriteOldFile(const QString& AFileName, int AVersion, const TOldFileContent& AContent) {
  TVelDatabase database;
  database.SetDatabaseName(kDatabaseName);
  database.SetDatabaseFileName(AFileName);
  database.SetExclusive(true);
  database.SetSilentMode(true);
  database.CreateDatabase();
  database.Open();
  if (AVersion >= 1) WriteHead(AVersion);
  WriteNotes(AVersion, AContent.Notes);
  // Notes whose item table exists already. A table is created at the first item of its note, so a
  // note without items gets none, and the items of a note need not be adjacent.
  QList<int> tables;
  for (const TOldItem& item : AContent.Items) {
    if (!tables.contains(item.NoteID)) {
      CreateItemTable(AVersion, item.NoteID);
      tables.append(item.NoteID);
    }
    WriteItem(AVersion, item);
  }
  if (!AContent.Attachments.isEmpty()) WriteAttachments(AVersion, AContent.Attachments);
  database.Close();
}

}  // namespace OldFiles
