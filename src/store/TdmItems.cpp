// Items: lookups, lists of item records, adding, copying, moving, deleting.
#include <QBuffer>
#include <QSet>

#include "common/GuidText.h"
#include "common/IconNumbers.h"
#include "store/EStoreError.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using StoreSql::Esc;
using StoreSql::Format;
using TdmShared::TQueryCloser;

namespace {

// Finds, lists, adds, copies, moves and deletes the items of notes, where each note keeps its
// items in a table of its own, Table followed by the note's number. List and count queries are
// written once with #T in place of that number, and this function fills it in, in either case and
// wherever it occurs, so that the same SQL can run over one note or all ordinary ones. Changes
// call SetModifyMode first and run in a transaction. Copying and deleting take the shape of the
// subtree from ChildMap, and attachments and bookmarks follow their items.
QString WithNoteID(const QString& sql, int noteID) {
  QString text = sql;
  return text.replace(QStringLiteral("#T"), QString::number(noteID), Qt::CaseInsensitive);
}

}  // namespace

// --- Lookups -------------------------------------------------------------------

bool Tdm::ItemIDExisted(int ANoteID, int AItemID) {
  return QueryInt(Format("select count(1) from Table%d where id=%d", {ANoteID, AItemID})) == 1;
}

// Has to be asked right after the insert it is meant for, before another row goes into the same
// table. DISTINCT reduces the value, repeated for each row, to one row.
int Tdm::GetItemLastAutoinc(int ANoteID) {
  return QueryInt(Format("SELECT DISTINCT LastAutoinc(Table%d, ID) FROM Table%d", {ANoteID, ANoteID}));
}

// A null GUID means that the item does not exist or has no GUID yet.
QUuid Tdm::GetGuid(int ANoteID, int AItemID) {
  OpenQuery(Format("select guid from Table%d WHERE ID = %d", {ANoteID, AItemID}));
  TQueryCloser closer(VelQuery);
  return VelQuery.Eof() ? QUuid() : VelQuery.Fields(0).AsGuid();
}

// The item must exist: for an unknown ID the update matches no row, yet a new GUID is still
// returned.
QUuid Tdm::EnsureGuid(int ANoteID, int AItemID) {
  QUuid guid = GetGuid(ANoteID, AItemID);
  if (!guid.isNull()) return guid;
  guid = QUuid::createUuid();
  ExecSQL(Format("update Table%d set guid = '%s' where ID = %d", {ANoteID, guid, AItemID}));
  return guid;
}

void Tdm::GetGuidList(int ANoteID, QStringList& AGuidList) {
  OpenQuery(Format("select Guid from Table%d", {ANoteID}));
  TQueryCloser closer(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next()) AGuidList.append(qlx::GuidToText(VelQuery.Fields(0).AsGuid()));
}

// Goes through the notes in table order and stops at the first match; templates and recycle bin
// are not searched. ANoteID doubles as the loop variable, so it is changed even when the result is
// false.
bool Tdm::GetIDByGuid(const QUuid& AGuid, int& ANoteID, int& AItemID) {
  if (!TableExists(Schema::kNoteTable)) return false;
  // The notes are walked with a table object of their own, because the queries inside the loop
  // need the shared query for themselves.
  TVelTable notes;
  notes.SetDatabaseName(VelDatabase.DatabaseName());
  notes.SetTableName(Schema::kNoteTable);
  notes.Open();
  for (; !notes.Eof(); notes.Next()) {
    ANoteID = notes.FieldByName(QStringLiteral("ID")).AsInteger();
    if (ANoteID == Schema::kTemplatesNoteID || ANoteID == Schema::kRecycleBinNoteID) continue;
    // NoteTable may list a note whose item table is absent; querying it would fail, so the note is
    // passed over.
    if (!TableExists(Schema::ItemTableName(ANoteID))) continue;
    const QList<int> ids = QueryIntColumn(Format("select ID from Table%d where Guid = '%s'", {ANoteID, AGuid}));
    if (!ids.isEmpty()) {
      AItemID = ids.front();
      return true;
    }
  }
  return false;
}

// Searches the same notes as GetIDByGuid. Without a match the caption is "<Unknown>" and
// AImageIndex stays -1.
QString Tdm::GetCaptionByGuid(const QUuid& AGuid, int& AImageIndex) {
  AImageIndex = -1;
  if (!TableExists(Schema::kNoteTable)) return QStringLiteral("<Unknown>");
  TVelTable notes;
  notes.SetDatabaseName(VelDatabase.DatabaseName());
  notes.SetTableName(Schema::kNoteTable);
  notes.Open();
  for (; !notes.Eof(); notes.Next()) {
    const int noteID = notes.FieldByName(QStringLiteral("ID")).AsInteger();
    if (noteID == Schema::kTemplatesNoteID || noteID == Schema::kRecycleBinNoteID) continue;
    if (!TableExists(Schema::ItemTableName(noteID))) continue;
    OpenQuery(Format("select Caption, ImageIndex from Table%d where Guid = '%s'", {noteID, AGuid}));
    // Lives for one turn of the loop, so VelQuery is closed before the next note opens it again.
    TQueryCloser closer(VelQuery);
    if (!VelQuery.Eof()) {
      AImageIndex = VelQuery.Fields(1).AsInteger();
      return VelQuery.Fields(0).AsString();
    }
  }
  return QStringLiteral("<Unknown>");
}

bool Tdm::GuidInNote(const QUuid& AGuid, int ANoteID) {
  return QueryInt(Format("select count(*) from Table%d where Guid = '%s'", {ANoteID, AGuid})) == 1;
}

// The templates share one table under their own pseudo-note ID, and that table may be absent.
bool Tdm::TplIDExist(int ATplID) {
  if (!TableExists(Schema::ItemTableName(Schema::kTemplatesNoteID))) return false;
  return QueryInt(Format("select count(1) from Table%d where id=%d", {Schema::kTemplatesNoteID, ATplID})) == 1;
}

int Tdm::GetEncryptItemCount(int ATabID) {
  if (!TableExists(Schema::ItemTableName(ATabID))) return 0;
  return QueryInt(Format("select count(1) from table%d where Encrypt = True", {ATabID}));
}

// --- Lists of items ----------------------------------------------------------------

void Tdm::GetItemRecords(int ATabID, const QString& ASql, std::vector<TItemRecord>& AResult) {
  // Rows are added to AResult without clearing it, which lets the overload for all notes collect
  // them in one list.
  OpenQuery(WithNoteID(ASql, ATabID));
  TQueryCloser closer(VelQuery);
  const TdmShared::TItemColumns columns(VelQuery);
  for (; !VelQuery.Eof(); VelQuery.Next()) AResult.push_back(columns.Read(ATabID));
}

std::vector<TItemRecord> Tdm::GetItemRecords(int ATabID, const QString& ASql) {
  std::vector<TItemRecord> items;
  GetItemRecords(ATabID, ASql, items);
  return items;
}

// ASql must name its table as Table#T: with notes 1 and 3 it runs on Table1 and then on Table3. An
// "order by" therefore sorts within each note only, and the notes follow one another in tab order.
std::vector<TItemRecord> Tdm::GetItemRecords(const QString& ASql) {
  std::vector<TItemRecord> items;
  for (int noteID : OrdinaryNoteIDs())
    if (TableExists(Schema::ItemTableName(noteID))) GetItemRecords(noteID, ASql, items);
  return items;
}

// Returns direct children only. Format fills in the parent and leaves #T for GetItemRecords to
// replace.
std::vector<TItemRecord> Tdm::GetChildItems(int ATabID, int AParentID) {
  return GetItemRecords(ATabID, Format("select * from Table#T where ParentID = %d order by ItemOrder", {AParentID}));
}

int Tdm::GetItemCount(int ATabID, const QString& ASql) { return QueryInt(WithNoteID(ASql, ATabID)); }

// ASql has to be a counting query, since the single numbers of the notes are added up.
int Tdm::GetItemCount(const QString& ASql) {
  int count = 0;
  for (int noteID : OrdinaryNoteIDs())
    if (TableExists(Schema::ItemTableName(noteID))) count += GetItemCount(noteID, ASql);
  return count;
}

// --- Adding ----------------------------------------------------------------------------

int Tdm::AddItem(int ANoteID, int AParentID, int AItemOrder, const QString& ACaption, int AImageIndex,
                 int ASelectedIndex, quint32 ATextColor, quint32 ATextBGColor, int ATextFontStyle, QUuid* AGuid,
                 const QByteArray& APage) {
  const QUuid guid = qlx::NewGuid();
  const int itemID = AddItemWithGuid(ANoteID, AParentID, AItemOrder, ACaption, AImageIndex, ASelectedIndex,
                                     ATextColor, ATextBGColor, ATextFontStyle, guid, APage);
  // The caller's GUID is left untouched when nothing was added, which an ID of 0 indicates.
  if (AGuid && itemID != 0) *AGuid = guid;
  return itemID;
}

// Returns 0 when the file cannot be modified. Row and page are written in one transaction, so an
// item is not committed between the two steps.
int Tdm::AddItemWithGuid(int ANoteID, int AParentID, int AItemOrder, const QString& ACaption, int AImageIndex,
                         int ASelectedIndex, quint32 ATextColor, quint32 ATextBGColor, int ATextFontStyle,
                         const QUuid& AGuid, const QByteArray& APage) {
  if (!SetModifyMode()) return 0;
  const QUuid& guid = AGuid;
  int itemID = 0;
  RunInTransaction([&] {
    // Colours go into the SQL as signed numbers, because the column holds 32-bit integers:
    // 0xFFFFFFFF is written as -1. Icon numbers are converted to their stored form, and the
    // caption is escaped as it stands inside quotes.
    ExecSQL(
        Format("insert into table%d(ParentID,ItemOrder,Caption,ImageIndex,SelectedIndex,TextColor,TextBGColor,"
               "TextFontStyle,CDate,MDate,IsCheck,Lock,Encrypt,Guid) "
               "values(%d,%d,'%s',%d,%d,%d,%d,%d,NOW,NOW,False,False,False,'%s')",
               {ANoteID, AParentID, AItemOrder, Esc(ACaption), qlx::StoredIconNumber(AImageIndex, BuiltInIconCount),
                qlx::StoredIconNumber(ASelectedIndex, BuiltInIconCount), qint32(ATextColor), qint32(ATextBGColor),
                ATextFontStyle, guid}));
    itemID = GetItemLastAutoinc(ANoteID);
    // Leaves only the transaction body; the row stays and itemID is already set.
    if (APage.isEmpty()) return;
    QBuffer page;
    page.setData(APage);
    page.open(QIODevice::ReadOnly);
    EditRVFData(ANoteID, itemID, page);
  });
  return itemID;
}

// --- Copying and moving ------------------------------------------------------------------

// The children of every item of the subtree, in the order the store visits
// them, read before anything changes: a copy into the subtree itself then
// never picks up its own new rows, and a damaged file whose parent links form
// a loop is walked once.
// The children of every item below ARootID, each list in table order. One
// pass over the table: asking for each item's children in turn would read
// the whole table once per item.
Tdm::TChildMap Tdm::ChildMap(int ANoteID, int ARootID) {
  // First the whole table is grouped by parent, then the part below ARootID is picked out. Rows of
  // ID and parent (2,1), (3,1), (4,2) with root 1 give 1: [2,3], 2: [4], and empty lists for 3 and
  // 4.
  TChildMap all;
  OpenQuery(Format("select ID, ParentID from Table%d", {ANoteID}));
  {
    TQueryCloser closer(VelQuery);
    for (; !VelQuery.Eof(); VelQuery.Next())
      all[VelQuery.Fields(1).AsInteger()].append(VelQuery.Fields(0).AsInteger());
  }
  TChildMap children;
  // The root counts as seen from the start, so a link that leads back to it is dropped.
  QSet<int> seen{ARootID};
  QList<int> pending{ARootID};
  while (!pending.isEmpty()) {
    const int parent = pending.takeFirst();
    QList<int>& list = children[parent];
    for (int child : all.value(parent)) {
      if (seen.contains(child)) continue;  // a parent loop in a damaged file is walked once
      seen.insert(child);
      list.append(child);
      pending.append(child);
    }
  }
  return children;
}

// Returns the ID of the new top item, or 0 when the file cannot be modified. A move also gives
// every item a new ID, because rows are inserted at the destination and then deleted at the
// source.
int Tdm::CopyItems(bool IsMove, int ASrcNoteID, int ADestNoteID, int ASrcItemID, int AParentID) {
  if (!SetModifyMode()) return 0;
  const TChildMap children = ChildMap(ASrcNoteID, ASrcItemID);
  // Moving item 2 below its own child 4 would detach the branch from the tree, so it is refused.
  // IDs are only comparable within one note, hence the test on both note IDs; a copy into its own
  // subtree is allowed.
  if (IsMove && ASrcNoteID == ADestNoteID) {
    bool intoItself = AParentID == ASrcItemID;
    for (const QList<int>& list : children) intoItself = intoItself || list.contains(AParentID);
    if (intoItself) throw EStoreError(QStringLiteral("An item cannot be moved into its own subtree."));
  }
  const bool hasAttach = TableExists(Schema::kAttachTable);
  int newID = 0;
  RunInTransaction([&] {
    // Depth first with an explicit stack (a tree may be far deeper than the
    // call stack allows), parents before children and siblings in order, so
    // the copies get their IDs in tree order.
    struct TPending {
      int SrcItemID;
      int DestParentID;
    };
    std::vector<TPending> pending{{ASrcItemID, AParentID}};
    while (!pending.empty()) {
      const TPending next = pending.back();
      pending.pop_back();
      const int copyID = CopyItemRow(IsMove, ASrcNoteID, ADestNoteID, next.SrcItemID, next.DestParentID, hasAttach);
      // The first row handled is the top item, so later copies must not replace its ID.
      if (newID == 0) newID = copyID;
      const QList<int> below = children.value(next.SrcItemID);
      // The stack hands out the last entry first, so siblings are pushed in reverse: for [2,3]
      // first 3, then 2, and 2 is copied next. Each child carries copyID as its parent, which is
      // why the parent's row must be inserted before.
      for (auto child = below.crbegin(); child != below.crend(); ++child) pending.push_back({*child, copyID});
    }
  });
  return newID;
}

// Transfers a single row and its attachments; CopyItems supplies the transaction and the new
// parent.
int Tdm::CopyItemRow(bool IsMove, int ASrcNoteID, int ADestNoteID, int ASrcItemID, int AParentID, bool AHasAttach) {
  if (!IsMove) {
    // A copy is an item in its own right: it gets a new GUID, and both dates start now.
    ExecSQL(
        Format("INSERT into Table%d(ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, "
               "TextBGColor, TextFontStyle, RVFData, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid)"
               "(SELECT %d AS ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
               "TextFontStyle, RVFData, Now as CDate, Now as MDate, Tags, Flag, IsCheck, Lock, Encrypt, "
               "'%s' as Guid FROM Table%d WHERE ID = %d)",
               {ADestNoteID, AParentID, qlx::NewGuid(), ASrcNoteID, ASrcItemID}));
  } else if (ADestNoteID == Schema::kRecycleBinNoteID) {
    // A move into the recycle bin keeps GUID and dates like any other move, and additionally
    // records the time of deletion in DelDate.
    ExecSQL(
        Format("INSERT into Table%d(ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, "
               "TextBGColor, TextFontStyle, RVFData, DelDate, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid)"
               "(SELECT %d AS ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
               "TextFontStyle, RVFData, NOW as DelDate, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid "
               "FROM Table%d WHERE ID = %d)",
               {ADestNoteID, AParentID, ASrcNoteID, ASrcItemID}));
  } else {
    ExecSQL(
        Format("INSERT into Table%d(ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, "
               "TextBGColor, TextFontStyle, RVFData, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid)"
               "(SELECT %d AS ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
               "TextFontStyle, RVFData, CDate, MDate, Tags, Flag, IsCheck, Lock, Encrypt, Guid "
               "FROM Table%d WHERE ID = %d)",
               {ADestNoteID, AParentID, ASrcNoteID, ASrcItemID}));
  }
  const int newID = GetItemLastAutoinc(ADestNoteID);
  // Only after the insert, which reads its values from this very row.
  if (IsMove) ExecSQL(Format("DELETE FROM Table%d WHERE ID = %d", {ASrcNoteID, ASrcItemID}));
  if (AHasAttach) {
    QList<int> attachments;
    // Attachments refer to their item by PID and NID, so they are still found after the item's row
    // is gone. If item 7 of note 2 becomes item 12 of note 5, their rows change from 2 and 7 to 5
    // and 12. The IDs are collected first, because the loop changes the table they come from.
    GetAttachIDList(ASrcNoteID, ASrcItemID, attachments);
    for (int attachID : attachments) {
      if (IsMove)
        UpdateAttachRow(attachID, Format("UPDATE Attach SET PID = %d, NID = %d WHERE AID = %d",
                                         {ADestNoteID, newID, attachID}));
      else
        CopyAttachRow(attachID, ADestNoteID, newID);
    }
  }
  return newID;
}

// --- Deleting ----------------------------------------------------------------------------

void Tdm::DeleteItem(int ANoteID, int AItemID) {
  // Deletes for good, with everything below the item; the way into the recycle bin is a move with
  // CopyItems.
  if (!SetModifyMode()) return;
  const bool hasAttach = TableExists(Schema::kAttachTable);
  RunInTransaction([&] {
    QList<int> ids{AItemID};
    for (const QList<int>& below : ChildMap(ANoteID, AItemID)) ids.append(below);
    // Bookmarks are matched by GUID, and the GUIDs are read from the item rows, so this must come
    // before those rows are deleted.
    DeleteBookmarksOfItems(ANoteID, ids);
    // A few statements per batch of rows rather than per row: a subtree
    // may hold a whole note.
    constexpr qsizetype kRowsPerStatement = 500;
    // 1200 items take three turns with 500, 500 and 200 IDs; mid shortens the last batch by
    // itself.
    for (qsizetype from = 0; from < ids.size(); from += kRowsPerStatement) {
      QStringList batch;
      for (int id : ids.mid(from, kRowsPerStatement)) batch.append(QString::number(id));
      const QString idList = batch.join(u',');
      if (hasAttach)
        ExecSQL(QStringLiteral("DELETE FROM Attach WHERE PID = %1 and NID in (%2)").arg(ANoteID).arg(idList));
      ExecSQL(QStringLiteral("DELETE FROM Table%1 WHERE ID in (%2)").arg(ANoteID).arg(idList));
    }
  });
}

// The head record is read and written once for all of AItemIDs; their GUIDs
// are only looked up when the file has bookmarks at all.
void Tdm::DeleteBookmarksOfItems(int ANoteID, const QList<int>& AItemIDs) {
  qlx::THeadTagList tags = GetTagsInHeadTable();
  if (tags.Bookmarks().isEmpty()) return;
  const QSet<int> items(AItemIDs.begin(), AItemIDs.end());
  qsizetype removed = 0;
  // One pass over the note's table with a set lookup per row, instead of a query for each deleted
  // item.
  OpenQuery(Format("select ID, Guid from Table%d", {ANoteID}));
  {
    TQueryCloser closer(VelQuery);
    for (; !VelQuery.Eof(); VelQuery.Next()) {
      const QUuid guid = VelQuery.Fields(1).AsGuid();
      if (!guid.isNull() && items.contains(VelQuery.Fields(0).AsInteger())) removed += tags.RemoveBookmarksOf(guid);
    }
  }
  // The head record is rewritten only if a bookmark was really removed, and after the query has
  // been closed.
  if (removed > 0) WriteHeadTags(tags);
}
