/*
 * Searches captions in two stages: an SQL condition narrows the rows of each table, then the
 * unescaped title is tested again in memory before an entry is kept. Run splits the text into
 * words, opens the connection if needed, and queries the note tables, the attachments and the tabs
 * in turn, all through one shared helper that cuts the title for display. The set of existing
 * tables is found once in Open and reused by later runs.
 */
#include "search/GoToQuery.h"

#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"
#include "engine/VelSession.h"
#include "search/SideConnection.h"
#include "store/Schema.h"

namespace {

// Open registers the connection under this name and ForEachRow finds it by the same name together
// with the session name, so both must use it.
const QString kDatabaseName = QStringLiteral("goto");

// An empty condition adds no clause, so all rows are read and the title check alone decides. The
// leading space lets the result be appended straight to a select.
QString Where(const QString& ACondition) {
  return ACondition.isEmpty() ? QString() : QStringLiteral(" where ") + ACondition;
}

}  // namespace

TGoToQuery::TGoToQuery(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs,
                       int ABuiltInIconCount)
    : FFileName(AFileName), FPassword(APassword), FNoteIDs(ANoteIDs), FBuiltInIconCount(ABuiltInIconCount) {}

TGoToQuery::~TGoToQuery() {
  // The database works under the session's name, so it is closed and destroyed before the session.
  // It is null if no run ever opened it.
  if (FDatabase) FDatabase->Close();
  FDatabase.reset();
  FSession.reset();
}

void TGoToQuery::Open() {
  if (FDatabase) return;
  FSession = std::make_unique<TVelSession>();
  FDatabase = std::make_unique<TVelDatabase>();
  // Has to come before the opening, so that the connection belongs to this object's own session.
  FDatabase->SetSessionName(FSession->SessionName());
  SideConnection::Open(*FDatabase, kDatabaseName, FFileName, FPassword);
  FHasAttach = FDatabase->TableExists(Schema::kAttachTable);
  // Selecting from a missing table would fail, so notes without one are left out here. The order
  // of FNoteIDs is kept and becomes the order of the item entries.
  for (int noteID : FNoteIDs)
    if (FDatabase->TableExists(Schema::ItemTableName(noteID))) FNotesWithTable << noteID;
}

void TGoToQuery::ForEachRow(const QString& ASql, const std::function<bool()>& AStopped,
                            const std::function<void(TVelQuery&)>& ARow) {
  SideConnection::ForEachRow(FSession->SessionName(), kDatabaseName, ASql, ARow, AStopped);
}

std::vector<TItemData> TGoToQuery::Run(const TGoToRequest& ARequest, const std::function<bool()>& AStopped) {
  std::vector<TItemData> entries;
  const QStringList words = GoToWords(ARequest.Text);
  // Checked before Open, so an empty box never opens the file.
  if (words.isEmpty()) return entries;
  Open();
  const TGoToMatch& match = ARequest.Match;
  // Rows passed by the SQL condition are checked again on the plain title.
  const auto add = [&](const QString& AStored, TItemData AEntry) {
    // The SQL condition sees the stored, escaped text, while the words must match the title as it
    // is read.
    const QString title = qlx::UnescapeText(AStored);
    if (!GoToTitleMatches(title, words, match)) return;
    AEntry.StrList = CutTitle(title, words.first(), match);
    entries.push_back(std::move(AEntry));
  };
  // With rtTab, for instance, both the item and the attachment queries are skipped.
  const auto wanted = [&](TResultType AType) { return ARequest.Type == rtAll || ARequest.Type == AType; };

  if (wanted(rtItem)) {
    const QString condition = Where(GoToCondition(QStringLiteral("Caption"), words, match));
    for (int noteID : FNotesWithTable) {
      // Stops before the next note's query is started; ForEachRow only watches the rows of one
      // table. AStopped may be empty, so it is tested before the call.
      if (AStopped && AStopped()) return entries;
      // arg() is applied before the condition is appended; the other way round, a "%1" arising
      // from the typed words would be replaced by the note number.
      ForEachRow(QStringLiteral("select ID, Caption, ImageIndex from Table%1").arg(noteID) + condition, AStopped,
                 [&](TVelQuery& q) {
                   TItemData entry;
                   entry.ID = q.Fields(0).AsInteger();
                   entry.TabID = noteID;
                   entry.ResultType = rtItem;
                   entry.ImageIndex = qlx::IconFromStored(q.Fields(2).AsInteger(), FBuiltInIconCount);
                   add(q.Fields(1).AsString(), std::move(entry));
                 });
    }
  }
  if (wanted(rtAttachment) && FHasAttach) {
    ForEachRow(QStringLiteral("select AID, PID, NID, Name from Attach") +
                   Where(GoToCondition(QStringLiteral("Name"), words, match)),
               AStopped, [&](TVelQuery& q) {
                 // The table holds attachments of all notes, so those of notes outside the given
                 // list are dropped here. PID is compared as the note and becomes TabID, NID
                 // becomes the item's ID.
                 if (!FNoteIDs.contains(q.Fields(1).AsInteger())) return;
                 TItemData entry;
                 entry.AttachID = q.Fields(0).AsInteger();
                 entry.TabID = q.Fields(1).AsInteger();
                 entry.ID = q.Fields(2).AsInteger();
                 entry.ResultType = rtAttachment;
                 entry.ImageIndex = kGoToAttachmentIcon;
                 add(q.Fields(3).AsString(), std::move(entry));
               });
  }
  if (wanted(rtTab)) {
    ForEachRow(QStringLiteral("select ID, Caption from NoteTable") +
                   Where(GoToCondition(QStringLiteral("Caption"), words, match)),
               AStopped, [&](TVelQuery& q) {
                 // Same filter for tabs: NoteTable also lists notes that are not to be searched.
                 // ID keeps its default, as a tab entry points to no item.
                 if (!FNoteIDs.contains(q.Fields(0).AsInteger())) return;
                 TItemData entry;
                 entry.TabID = q.Fields(0).AsInteger();
                 entry.ResultType = rtTab;
                 entry.ImageIndex = kGoToTabIcon;
                 add(q.Fields(1).AsString(), std::move(entry));
               });
  }
  return entries;
}
