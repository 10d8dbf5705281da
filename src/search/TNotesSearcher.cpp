/*
 * Walks the listed notes files note by note and batch by batch, and matches the pattern against
 * item titles, page text and attachments. Prepare() must have compiled the pattern before Run()
 * does anything. A hit first makes sure its item has a line (ItemLineFor), and page and attachment
 * hits then add their own line under it (AddHitLine); FCurrentItemLine ties the two together.
 * FinishItemLines() closes an item's line with its hit count, and FinishedLinesFrom() hands out
 * only lines closed this way.
 */
#include "search/TNotesSearcher.h"

#include <openssl/crypto.h>

#include <QFileInfo>
#include <QSet>

#include "common/ItemTags.h"
#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "engine/EVelException.h"
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"
#include "engine/VelSession.h"
#include "protection/ItemCipher.h"
#include "search/SearchDateFilter.h"
#include "search/SearchLines.h"
#include "search/SideConnection.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

using StoreSql::Format;

namespace {

const QString kDatabaseName = QStringLiteral("db2");

// Pages read with one batch of rows: a batch ends early when its pages reach
// this size, so a note of big pages is not held in memory all at once.
constexpr qsizetype kBatchPageBytes = 8 * 1024 * 1024;

// Runs ASql on the search's own connection; see SideConnection::ForEachRow.
void ForEachRow(const QString& ASession, const QString& ASql, const std::function<void(TVelQuery&)>& ARow,
                const std::function<bool()>& AStopped = {}) {
  SideConnection::ForEachRow(ASession, kDatabaseName, ASql, ARow, AStopped);
}

QString SkipReason(const EDatabaseError& AError) {
  const auto* engine = dynamic_cast<const EVelException*>(&AError);
  const int code = engine ? engine->NativeErrorCode() : 0;
  if (code == VelError::IncorrectPassword) return QStringLiteral("incorrect password");
  if (code == VelError::DatabaseLocked || code == VelError::FileInUse) return QStringLiteral("locked");
  if (code == VelError::InvalidFileFormat || code == VelError::InvalidDatabaseFormat)
    return QStringLiteral("not a notes file");
  return AError.Message();
}

}  // namespace

// What the run knows about the file it is searching.
struct TNotesSearcher::TFileState {
  int FileIndex = 0;
  QString FileName;
  QString Session;
  QByteArray ItemPass;  // accepted item password (UTF-8), empty while none
  // Starts from the option and is also set when no password is obtained, so that choice holds for
  // this file only.
  bool SkipEncryptItem = false;
  bool HasAttach = false;
  bool HasHit = false;
  QString DateCondition;  // empty: no date filter

  ~TFileState() {
    if (!ItemPass.isEmpty()) OPENSSL_cleanse(ItemPass.data(), size_t(ItemPass.size()));
  }
};

TNotesSearcher::TNotesSearcher(const QString& AText, const TFindOptions& AOptions) : FText(AText), FOptions(AOptions) {
  // With no scope chosen the page text is searched; otherwise a run would match nothing.
  if (FOptions.FindScopes.Empty()) FOptions.FindScopes.Include(fsContent);
}

TNotesSearcher::~TNotesSearcher() = default;

// An empty result means the pattern compiled. A failed call also clears FPatternReady, so Run()
// then does nothing.
std::optional<TSearchPattern::TError> TNotesSearcher::Prepare() {
  auto error = FPattern.Compile(FText, FOptions);
  FPatternReady = !error;
  return error;
}

void TNotesSearcher::Run() {
  if (!FPatternReady) return;
  for (int i = 0; i < FOptions.SearchFileList.size() && !StopRequested(); ++i) SearchFile(i);
  FinishItemLines();  // also the item a failure or a stop interrupted
}

void TNotesSearcher::SearchFile(int AFileIndex) {
  // Declared before the database so that it is destroyed after it: the connection uses this
  // session's name.
  TVelSession session;  // this run's own; the program's connections are not touched
  TFileState file;
  file.FileIndex = AFileIndex;
  file.FileName = FOptions.SearchFileList.at(AFileIndex);
  file.Session = session.SessionName();
  file.SkipEncryptItem = FOptions.SkipEncryptItem;
  if (FOptions.ModifiedDate) file.DateCondition = ModifiedDateCondition(FOptions.FindDate, Now());

  TVelDatabase database;
  database.SetSessionName(session.SessionName());
  // A failure after the file opened leaves it searched in part; say so.
  QString partly;
  try {
    SideConnection::Open(database, kDatabaseName, file.FileName, FilePassword);
    // Opening proves only that the engine can read the file; a notes file must also hold both of
    // these tables.
    if (!database.TableExists(Schema::kNoteTable) || !database.TableExists(Schema::kHeadTable)) {
      FSkipped.push_back({file.FileName, QStringLiteral("not a notes file")});
      return;
    }
    file.HasAttach = database.TableExists(Schema::kAttachTable);
    partly = QStringLiteral("searched in part: ");
    QList<int> notes;
    ForEachRow(file.Session, QStringLiteral("select ID from NoteTable"),
               [&](TVelQuery& q) { notes << q.Fields(0).AsInteger(); });
    // These three scopes stay within the note CurTabID; the others, tag search included, go
    // through all notes of the file.
    const bool oneNote = FOptions.FindPageScope == fpsCurrent || FOptions.FindPageScope == fpsSubItems ||
                         FOptions.FindPageScope == fpsItem;
    for (int noteID : notes) {
      if (StopRequested()) break;
      if (oneNote && noteID != CurTabID) continue;
      if (!database.TableExists(Schema::ItemTableName(noteID))) continue;
      SearchNote(file, noteID);
    }
  } catch (const EDatabaseError& error) {
    FSkipped.push_back({file.FileName, partly + SkipReason(error)});
  } catch (const std::exception& error) {
    // Whatever else goes wrong with one file (memory for a huge page) ends
    // that file only; on the worker thread it must never escape.
    FSkipped.push_back({file.FileName, partly + QString::fromLocal8Bit(error.what())});
  }
}


// Pages through the note by ID. lastID moves on before the scope test, so items out of scope are
// not read again. A batch that is not the last holds at least one row, so the loop gets further
// with each statement.
void TNotesSearcher::SearchNote(TFileState& AFile, int ANoteID) {
  int lastID = 0;
  for (;;) {
    const TItemBatch batch = ReadItemBatch(AFile, ANoteID, lastID);
    for (const TItemRow& item : batch.Rows) {
      if (StopRequested()) return;
      lastID = item.ID;
      if (!ItemInScope(item)) continue;
      SearchItem(AFile, ANoteID, item);
      // Must come before OnProgress: a listener that fetches finished lines would otherwise miss
      // the item just searched.
      FinishItemLines();
      if (OnProgress) OnProgress(FCounters);
    }
    if (batch.Last) return;
  }
}

// When every item of a note is searched, its pages come with its rows: one
// statement per batch instead of one per page. Scopes that search a few
// items read only the pages of those.
bool TNotesSearcher::PagesWithRows() const {
  const TFindPageScope scope = FOptions.FindPageScope;
  return FOptions.FindScopes.Contains(fsContent) && scope != fpsSubItems && scope != fpsItem && scope != fpsTags;
}

// Items in ID order, which is the order they were added in.
TNotesSearcher::TItemBatch TNotesSearcher::ReadItemBatch(TFileState& AFile, int ANoteID, int AAfterID) {
  const bool withPages = PagesWithRows();
  // Continuing after the last ID, not at a row offset, keeps the place when rows are added or
  // deleted between batches: after a batch ending at ID 57 the next statement asks for ID > 57.
  // RVFData comes last so that columns 0 to 4 are the same in both forms.
  QString sql = Format(withPages ? "select ID, Caption, ImageIndex, Tags, Encrypt, RVFData from Table%d where ID > %d"
                                 : "select ID, Caption, ImageIndex, Tags, Encrypt from Table%d where ID > %d",
                       {ANoteID, AAfterID});
  if (!AFile.DateCondition.isEmpty()) sql += QStringLiteral(" and ") + AFile.DateCondition;
  sql += QStringLiteral(" order by ID limit %1").arg(qMax(1, RowBatch));
  TItemBatch batch;
  qsizetype pageBytes = 0;
  ForEachRow(
      AFile.Session, sql,
      [&](TVelQuery& q) {
        TItemRow row;
        row.ID = q.Fields(0).AsInteger();
        row.Title = qlx::UnescapeText(q.Fields(1).AsString());
        row.Icon = qlx::IconFromStored(q.Fields(2).AsInteger(), BuiltInIconCount);
        row.Tags = qlx::UnescapeText(q.Fields(3).AsString());
        row.Encrypt = q.Fields(4).AsBoolean();
        if (withPages) {
          // Set even for an empty page, so ReadablePage() can tell a page already read from one it
          // must still fetch.
          row.Page = q.Fields(5).AsBytes();
          pageBytes += row.Page->size();
        }
        batch.Rows.push_back(std::move(row));
      },
      [&] { return pageBytes >= kBatchPageBytes; });
  // A full batch, or one that reached the page size, may have rows after it. With RowBatch 200,
  // exactly 200 rows give Last = false and the next, empty batch ends the note; 3 rows totalling 9
  // MB also give false.
  batch.Last = pageBytes < kBatchPageBytes && int(batch.Rows.size()) < qMax(1, RowBatch);
  return batch;
}

bool TNotesSearcher::ItemInScope(const TItemRow& AItem) const {
  switch (FOptions.FindPageScope) {
    case fpsSubItems:
    case fpsItem:
      // The commas on both sides keep IDs whole: ID 2 looks for ",2," and is not found in
      // ",12,25,".
      return ItemIDList.contains(QStringLiteral(",%1,").arg(AItem.ID));
    case fpsTags: {
      // Tags compare as the store compares them: split, without case.
      const QStringList tags = qlx::SplitItemTags(AItem.Tags);
      for (const QString& wanted : FOptions.SelTags)
        if (tags.contains(wanted.trimmed(), Qt::CaseInsensitive)) return true;
      return false;
    }
    default:
      return true;
  }
}

void TNotesSearcher::SearchItem(TFileState& AFile, int ANoteID, const TItemRow& AItem) {
  FCurrentItemLine = -1;
  if (FOptions.FindScopes.Contains(fsTitle)) {
    // The title is matched once, so it adds at most one to Count. It gets no hit line, because the
    // item line itself shows the hit.
    const TSearchPattern::TMatch hit = MatchOnce(AItem.Title, 0);
    if (hit.Status == TSearchPattern::TMatch::Found) {
      ItemLineFor(AFile, ANoteID, AItem, hit.Start, hit.Length);
      ++FCounters.Count;
    }
  }
  // The page goes first because its result decides about the attachments. When page text is not in
  // scope, attachments of an enciphered item are searched without asking for a password.
  if (FOptions.FindScopes.Contains(fsContent) && !SearchPage(AFile, ANoteID, AItem)) return;
  if (FOptions.FindScopes.Contains(fsAttach) && AFile.HasAttach) SearchAttachments(AFile, ANoteID, AItem);
}

// A page that could not be read or turned into text still returns true, so the item's attachments
// are searched all the same.
bool TNotesSearcher::SearchPage(TFileState& AFile, int ANoteID, const TItemRow& AItem) {
  if (AItem.Encrypt && (AFile.SkipEncryptItem || !HoldItemPassword(AFile))) return false;
  const std::optional<QByteArray> page = ReadablePage(AFile, ANoteID, AItem);
  if (!page) return true;
  bool ok = true;
  const QString text = page->isEmpty() ? QString() : qlx::PagePlainText(*page, &ok);
  if (!ok) {
    ++FCounters.SkippedPages;
    return true;
  }
  // Hits do not overlap: the next match starts where the last ended, so "aa" in "aaaa" hits at 0
  // and 2. Match() returns no empty hits, so start grows each turn. A failed match ends this page
  // but keeps the hits found before it.
  for (int start = 0; !StopRequested();) {
    const TSearchPattern::TMatch hit = MatchOnce(text, start);
    if (hit.Status != TSearchPattern::TMatch::Found) break;
    ItemLineFor(AFile, ANoteID, AItem);
    ++FCounters.Count;
    TSearchResultData line = SearchLines::PageHitLine(text, hit.Start, hit.Length);
    AddHitLine(AFile, std::move(line));
    start = hit.Start + hit.Length;
  }
  return true;
}

// The page bytes, deciphered; nothing when the page could not be read.
std::optional<QByteArray> TNotesSearcher::ReadablePage(TFileState& AFile, int ANoteID, const TItemRow& AItem) {
  // Stays empty when the row has gone since its batch was read; the page then counts as empty, not
  // as unreadable.
  QByteArray stored;
  try {
    if (AItem.Page)
      stored = *AItem.Page;
    else
      ForEachRow(AFile.Session, Format("select RVFData from Table%d where ID = %d", {ANoteID, AItem.ID}),
                 [&](TVelQuery& q) { stored = q.Fields(0).AsBytes(); });
  } catch (const EDatabaseError&) {
    ++FCounters.SkippedPages;
    return std::nullopt;
  }
  // An empty page is returned before deciphering, because below an empty result means that
  // deciphering failed.
  if (!AItem.Encrypt || stored.isEmpty()) return stored;
  QByteArray plain = qlx::DecryptBytes(stored, AFile.ItemPass);
  if (plain.isEmpty()) {
    ++FCounters.SkippedPages;
    return std::nullopt;
  }
  return plain;
}

// Asks for the item password once per file; a wrong one is asked again,
// Cancel leaves every further enciphered page of the file out.
bool TNotesSearcher::HoldItemPassword(TFileState& AFile) {
  if (!AFile.ItemPass.isEmpty()) return true;
  if (OnAskItemPassword) {
    TItemPasswordRequest request{AFile.FileName, Tdm::GetItemPassHint(kDatabaseName, AFile.Session), false};
    while (!StopRequested()) {
      QByteArray given = OnAskItemPassword(request);
      if (given.isEmpty()) break;
      if (Tdm::PassIsRight(given, kDatabaseName, AFile.Session)) {
        AFile.ItemPass = given;
        OPENSSL_cleanse(given.data(), size_t(given.size()));
        return true;
      }
      OPENSSL_cleanse(given.data(), size_t(given.size()));
      request.WasWrong = true;
    }
  }
  // Reached on Cancel, on a stop or without a handler. SearchPage() tests this flag before it asks
  // for a password.
  AFile.SkipEncryptItem = true;
  return false;
}

void TNotesSearcher::SearchAttachments(TFileState& AFile, int ANoteID, const TItemRow& AItem) {
  std::vector<TAttachRow> rows;
  ForEachRow(AFile.Session, Format("select AID, Name, Cmt from Attach where PID = %d and NID = %d", {ANoteID, AItem.ID}),
             [&](TVelQuery& q) {
               rows.push_back({q.Fields(0).AsInteger(), qlx::UnescapeText(q.Fields(1).AsString()),
                               qlx::UnescapeText(q.Fields(2).AsString())});
             });
  for (const TAttachRow& row : rows) {
    // The name first; the comment only when the name does not match.
    const QString* text = &row.Name;
    // An attachment gives at most one hit. A name match that fails, not just one that finds
    // nothing, also goes on to the comment.
    TSearchPattern::TMatch hit = MatchOnce(row.Name, 0);
    if (hit.Status != TSearchPattern::TMatch::Found) {
      text = &row.Cmt;
      hit = MatchOnce(row.Cmt, 0);
    }
    if (hit.Status != TSearchPattern::TMatch::Found) continue;
    ItemLineFor(AFile, ANoteID, AItem);
    ++FCounters.Count;
    TSearchResultData line = SearchLines::AttachHitLine(*text, hit.Start, hit.Length);
    line.AttachID = row.AID;
    AddHitLine(AFile, std::move(line));
  }
}

// Matching goes through here so that failures are counted in one place; callers treat Failed like
// no hit.
TSearchPattern::TMatch TNotesSearcher::MatchOnce(QStringView AText, int AStart) {
  TSearchPattern::TMatch hit = FPattern.Match(AText, AStart);
  if (hit.Status == TSearchPattern::TMatch::Failed) ++FCounters.MatchErrors;
  return hit;
}

// Makes the item's line when the item yields its first hit.
void TNotesSearcher::ItemLineFor(TFileState& AFile, int ANoteID, const TItemRow& AItem, int AHitStart,
                                 int AHitLength) {
  if (FCurrentItemLine >= 0) return;
  const bool withFile = FOptions.FindPageScope == fpsFolder;
  const QString shown = SearchLines::ItemLineTitle(AItem.Title, AFile.FileName, withFile);
  // Length of what stands before the title, by which the hit moves right; this counts on the shown
  // text ending with the title. If a title of 4 characters is shown as 10, prefix is 6 and a hit
  // at 1 is marked at 7.
  const int prefix = int(shown.size() - AItem.Title.size());
  TSearchResultData line = SearchLines::ItemLine(shown, AHitStart + prefix, AHitLength);
  line.ImageIndex = line.SelectedIndex = AItem.Icon;
  line.NoteID = ANoteID;
  line.NodeID = AItem.ID;
  line.FileIndex = AFile.FileIndex;
  // Index of the line about to be added. ItemLines, HitLines and FItemHitLines share it, so the
  // three must grow together.
  FCurrentItemLine = int(FResults.ItemLines.size());
  FResults.ItemLines.push_back(std::move(line));
  FResults.HitLines.emplace_back();
  FItemHitLines.push_back(0);
  ++FCounters.HitItemCount;
  if (!AFile.HasHit) {
    AFile.HasHit = true;
    ++FCounters.HitFileCount;
  }
}

void TNotesSearcher::AddHitLine(TFileState& AFile, TSearchResultData ALine) {
  // Counted before the limit is tested, so the number on the item line stays exact when hit lines
  // are dropped.
  ++FItemHitLines[size_t(FCurrentItemLine)];
  if (FCounters.HitLineCount >= MaxHitLines) {  // counted, not kept
    ++FCounters.DroppedHitLines;
    return;
  }
  const TSearchResultData& item = FResults.ItemLines[size_t(FCurrentItemLine)];
  ALine.NoteID = item.NoteID;
  ALine.NodeID = item.NodeID;
  ALine.FileIndex = AFile.FileIndex;
  // The hit's running number in the whole run, title hits included: after a title hit numbered 1,
  // two page hits get 2 and 3.
  ALine.Count = FCounters.Count;
  FResults.HitLines[size_t(FCurrentItemLine)].push_back(std::move(ALine));
  ++FCounters.HitLineCount;
}

// FFinishedItemLines moves past a line once its count is appended, so repeated calls do not append
// it twice.
void TNotesSearcher::FinishItemLines() {
  for (; FFinishedItemLines < int(FResults.ItemLines.size()); ++FFinishedItemLines)
    SearchLines::AppendHitCount(FResults.ItemLines[size_t(FFinishedItemLines)],
                                FItemHitLines[size_t(FFinishedItemLines)]);
}

TSearchResults TNotesSearcher::FinishedLinesFrom(int AFirstItem) const {
  TSearchResults lines;
  const auto first = size_t(qBound(0, AFirstItem, FFinishedItemLines));
  const auto end = size_t(FFinishedItemLines);
  lines.ItemLines.assign(FResults.ItemLines.begin() + first, FResults.ItemLines.begin() + end);
  lines.HitLines.assign(FResults.HitLines.begin() + first, FResults.HitLines.begin() + end);
  return lines;
}

QString TNotesSearcher::StatusText(bool AFinal) const {
  // One arg() call with every value, so a "%1" typed in the search text
  // stays as typed.
  QString text = FOptions.FindPageScope == fpsFolder
                     ? QStringLiteral("Search \"%1\" (%2 hits in %3 items/%4 files)")
                           .arg(FText, QString::number(FCounters.Count), QString::number(FCounters.HitItemCount),
                                QString::number(FCounters.HitFileCount))
                     : QStringLiteral("Search \"%1\" (%2 hits in %3 items)")
                           .arg(FText, QString::number(FCounters.Count), QString::number(FCounters.HitItemCount));
  if (!AFinal) return text;
  text += StopRequested() ? QStringLiteral(" stopped.") : QStringLiteral(" done.");
  // HitLineCount stops at the limit while Count goes on, so the text can show both numbers.
  if (FCounters.DroppedHitLines > 0)
    text += QStringLiteral(" Only the first %1 hits are listed.").arg(FCounters.HitLineCount);
  if (FCounters.SkippedPages > 0) text += QStringLiteral(" Pages not readable: %1.").arg(FCounters.SkippedPages);
  if (FCounters.MatchErrors > 0)
    text += QStringLiteral(" Texts given up (pattern too complex): %1.").arg(FCounters.MatchErrors);
  if (!FSkipped.empty()) {
    QStringList files;
    for (const TSkippedFile& skipped : FSkipped)
      files << QFileInfo(skipped.FileName).fileName() + QStringLiteral(" (") + skipped.Reason + u')';
    text += QStringLiteral(" Not searched: ") + files.join(QStringLiteral(", ")) + u'.';
  }
  return text;
}
