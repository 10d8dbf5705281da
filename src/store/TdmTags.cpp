// The file's tag list and bookmarks (head record) and the tags of items.
#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "common/ItemTags.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "store/TdmShared.h"

using qlx::THeadTagList;
using StoreSql::Esc;
using StoreSql::Format;
using StoreSql::TEscaped;
using TdmShared::TDatabaseNameSwitch;
using TdmShared::TQueryCloser;

namespace {

// The head list holds one entry per line, so a line break inside a tag or
// bookmark name would split it into two entries; it becomes a space.
QString OneLine(QString name) {
  // Each break character becomes its own space, so the length is kept: "a\r\nb" turns into "a",
  // two spaces, "b". Lookups must pass through here as well, or they would miss a name stored in
  // this form.
  name.replace(u'\r', u' ');
  name.replace(u'\n', u' ');
  return name;
}

QStringList OneLine(const QStringList& names) {
  QStringList lines;
  for (const QString& name : names) lines.append(OneLine(name));
  return lines;
}

// The engine's LIKE is case-insensitive and treats "%" as a wildcard, so the
// pattern "%,tag,%" finds every item with the tag and possibly more: the tag
// list itself decides, with the same disregard of case.
bool HasTag(const QStringList& tags, const QString& tag) {
  return std::any_of(tags.begin(), tags.end(),
                     [&](const QString& t) { return t.compare(tag, Qt::CaseInsensitive) == 0; });
}

// Drops every spelling that differs only in case, so "Work" and "work" both go in one call.
void RemoveTag(QStringList& tags, const QString& tag) {
  tags.removeIf([&](const QString& t) { return t.compare(tag, Qt::CaseInsensitive) == 0; });
}

// Item tag lists are kept sorted like the file's list.
void SortTags(QStringList& tags) {
  // The order follows the default locale's collation rather than character codes. Names that
  // compare equal keep their relative order because the sort is stable.
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(tags.begin(), tags.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

// The column text is unescaped as a whole before it is split into tags.
QStringList StoredTags(TVelField& field) { return qlx::SplitItemTags(qlx::UnescapeText(field.AsString())); }

// The pattern is wrapped as TEscaped without passing through Esc, so it has to arrive ready for
// use inside a quoted SQL literal.
TEscaped TagPattern(const QString& tag) { return {qlx::ItemTagLikePattern(tag)}; }

// Replaces the item's whole Tags column, so the caller passes the complete list and not just the
// tags that changed.
QString TagUpdate(int noteID, int itemID, const QStringList& tags) {
  return Format("UPDATE Table%d SET Tags = '%s' where ID = %d", {noteID, Esc(qlx::JoinItemTags(tags)), itemID});
}

}  // namespace

// --- The file's tag list ----------------------------------------------------------

THeadTagList Tdm::GetTagsInHeadTable(const QString& ADBName) {
  // Declared before the closer, so it is destroyed after it: the shared query is closed first and
  // only then gets its previous database name back.
  TDatabaseNameSwitch onDatabase(VelQuery, ADBName);
  OpenQuery(QStringLiteral("select Tags from HeadTable"));
  TQueryCloser closer(VelQuery);
  if (VelQuery.Eof()) return THeadTagList();
  return THeadTagList::FromText(qlx::UnescapeText(VelQuery.Fields(0).AsString()));
}

// Tags and bookmarks share this one column, so the text written must come from a list that was
// read with both; a list built from tags alone would erase the bookmarks. There is no where clause
// because the head table is treated as a single record.
void Tdm::WriteHeadTags(const THeadTagList& AList) {
  ExecSQL(Format("UPDATE HeadTable SET Tags = '%s'", {Esc(AList.ToText())}));
}

QStringList Tdm::GetTagList(const QString& AFilterStr) { return GetTagsInHeadTable().Tags(AFilterStr); }

void Tdm::AddToTagList(const QString& ATag) { AddToTagList(QStringList{ATag}); }

void Tdm::AddToTagList(const QStringList& AList) {
  // Read, change, write back: the update is skipped when AddSorted reports nothing to store.
  THeadTagList list = GetTagsInHeadTable();
  if (list.AddSorted(OneLine(AList))) WriteHeadTags(list);
}

// --- Tags of items ---------------------------------------------------------------------

void Tdm::SetItemTags(int ANoteID, int AItemID, const QStringList& ATags) {
  if (!SetModifyMode()) return;
  // The item and the file's list change together or not at all. The head list only gains names
  // here: a tag taken off the item stays in it.
  RunInTransaction([&] {
    ExecSQL(TagUpdate(ANoteID, AItemID, ATags));
    AddToTagList(ATags);
  });
}

void Tdm::DeleteTag(const QString& ATag) {
  if (!SetModifyMode()) return;
  const QString tag = OneLine(ATag);
  THeadTagList list = GetTagsInHeadTable();
  list.RemoveTag(tag);
  // Updates are collected while the shared query walks the rows and run only after the last query
  // is closed, since ExecSQL in the loop would disturb the walk. The head update comes first, so
  // the batch is never empty.
  QStringList statements{Format("UPDATE HeadTable SET Tags = '%s'", {Esc(list.ToText())})};
  for (int noteID : OrdinaryNoteIDs()) {
    if (!TableExists(Schema::ItemTableName(noteID))) continue;
    OpenQuery(Format("select ID, Tags from Table%d where Tags like '%s'", {noteID, TagPattern(tag)}));
    TQueryCloser closer(VelQuery);
    for (; !VelQuery.Eof(); VelQuery.Next()) {
      QStringList tags = StoredTags(VelQuery.Fields(1));
      // The LIKE pattern may select an item that lacks the tag; such a row is left unwritten.
      if (!HasTag(tags, tag)) continue;
      RemoveTag(tags, tag);
      statements << TagUpdate(noteID, VelQuery.Fields(0).AsInteger(), tags);
    }
  }
  RunInTransaction([&] { ExecSQL(statements.join(u';')); });
}

void Tdm::RenameTag(const QString& AOldTag, const QString& ANewTag) {
  if (!SetModifyMode()) return;
  const QString oldTag = OneLine(AOldTag), newTag = OneLine(ANewTag);
  THeadTagList list = GetTagsInHeadTable();
  // The old name goes before the new one is added, so a change of case alone, "work" to "Work", is
  // not mistaken for a tag already present.
  list.RemoveTag(oldTag);
  list.AddSorted(newTag);
  QStringList statements{Format("UPDATE HeadTable SET Tags = '%s'", {Esc(list.ToText())})};
  QList<int> notes;
  // With true the list takes in the templates and the recycle bin too, so their items are renamed
  // as well.
  GetTabIDList(notes, true);
  for (int noteID : notes) {
    if (!TableExists(Schema::ItemTableName(noteID))) continue;
    OpenQuery(Format("select ID, Tags from Table%d where Tags like '%s'", {noteID, TagPattern(oldTag)}));
    TQueryCloser closer(VelQuery);
    for (; !VelQuery.Eof(); VelQuery.Next()) {
      QStringList tags = StoredTags(VelQuery.Fields(1));
      if (!HasTag(tags, oldTag)) continue;
      RemoveTag(tags, oldTag);
      // The new name is added only if the item lacks it: renaming "work" to "Home" on an item
      // tagged "home, work" leaves just "home". A blank new name adds nothing, so the item simply
      // loses the old tag.
      if (!newTag.trimmed().isEmpty() && !HasTag(tags, newTag.trimmed())) tags.append(newTag.trimmed());
      SortTags(tags);
      statements << TagUpdate(noteID, VelQuery.Fields(0).AsInteger(), tags);
    }
  }
  RunInTransaction([&] { ExecSQL(statements.join(u';')); });
}

// The result runs parallel to ATagList, with 0 for a tag no item carries. Each tag costs one query
// per existing item table, so 3 tags over 4 notes take 12 queries.
QList<int> Tdm::GetTagCount(const QStringList& ATagList) {
  QList<int> counts;
  if (ATagList.isEmpty()) return counts;
  const QList<int> notes = OrdinaryNoteIDs();
  for (const QString& tag : ATagList) {
    int count = 0;
    for (int noteID : notes) {
      if (!TableExists(Schema::ItemTableName(noteID))) continue;
      OpenQuery(Format("select Tags from table%d where tags like '%s'", {noteID, TagPattern(tag)}));
      TQueryCloser closer(VelQuery);
      for (; !VelQuery.Eof(); VelQuery.Next()) count += HasTag(StoredTags(VelQuery.Fields(0)), tag) ? 1 : 0;
    }
    counts.append(count);
  }
  return counts;
}

QStringList Tdm::GetItemTagList(int ANoteID, int AItemID) {
  // A missing item gives an empty list, not an error.
  OpenQuery(Format("select Tags from Table%d where ID = %d", {ANoteID, AItemID}));
  TQueryCloser closer(VelQuery);
  return VelQuery.Eof() ? QStringList() : StoredTags(VelQuery.Fields(0));
}

std::vector<TItemRecord> Tdm::GetItemsWithTag(const QString& ATag) { return GetItemsWithTags(QStringList{ATag}); }

std::vector<TItemRecord> Tdm::GetItemsWithTags(const QStringList& ATags) {
  std::vector<TItemRecord> items;
  if (!ATags.isEmpty()) AppendTaggedItems(ATags, items);
  return items;
}

// Items of every ordinary note that carry all of ATags.
void Tdm::AppendTaggedItems(const QStringList& ATags, std::vector<TItemRecord>& AResult) {
  // For the tags a and b this builds " tags like '%,a,%' and tags like '%,b,%'". An empty ATags
  // would leave a bare "where" and an invalid statement, which is why GetItemsWithTags tests for
  // it first.
  QString condition;
  for (const QString& tag : ATags)
    condition += Format(condition.isEmpty() ? " tags like '%s'" : " and tags like '%s'", {TagPattern(tag)});
  for (int noteID : OrdinaryNoteIDs()) {
    if (!TableExists(Schema::ItemTableName(noteID))) continue;
    OpenQuery(Format("select * from Table%d where", {noteID}) + condition);
    TQueryCloser closer(VelQuery);
    // The columns hold pointers to the fields of the query just opened, so they are looked up
    // again for each note and must not outlive its pass.
    const TdmShared::TItemColumns columns(VelQuery);
    TVelField& tagsField = VelQuery.FieldByName(QStringLiteral("Tags"));
    for (; !VelQuery.Eof(); VelQuery.Next()) {
      const QStringList tags = StoredTags(tagsField);
      if (std::all_of(ATags.begin(), ATags.end(), [&](const QString& tag) { return HasTag(tags, tag); }))
        AResult.push_back(columns.Read(noteID));
    }
  }
}

// --- Bookmarks -----------------------------------------------------------------------------

void Tdm::AddBookmark(const QUuid& AGuid, const QString& ABKName) {
  THeadTagList list = GetTagsInHeadTable();
  if (list.AddBookmark(AGuid, OneLine(ABKName))) WriteHeadTags(list);
}

bool Tdm::EditBookmark(const QUuid& AGuid, const QString& AOldBKName, const QString& ANewBKName) {
  THeadTagList list = GetTagsInHeadTable();
  // False means the list did not accept the edit, and the file is then left unwritten.
  if (!list.EditBookmark(AGuid, OneLine(AOldBKName), OneLine(ANewBKName))) return false;
  WriteHeadTags(list);
  return true;
}

void Tdm::DelBookmark(const QUuid& AGuid, const QString& ABKName) {
  THeadTagList list = GetTagsInHeadTable();
  // The name is flattened just as AddBookmark does before storing it, so both sides compare the
  // same form.
  if (list.DeleteBookmark(AGuid, OneLine(ABKName))) WriteHeadTags(list);
}

void Tdm::DeleteItemBookmark(const QUuid& AGuid) {
  // A null GUID identifies no particular item, so it must not be used to select bookmarks for
  // removal.
  if (AGuid.isNull()) return;
  THeadTagList list = GetTagsInHeadTable();
  if (list.RemoveBookmarksOf(AGuid) > 0) WriteHeadTags(list);
}

QList<THeadTagList::TBookmark> Tdm::GetBookmarkList() { return GetTagsInHeadTable().Bookmarks(); }
