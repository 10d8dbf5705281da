#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "common/IconNumbers.h"
#include "search/SearchTypes.h"
#include "search/TSearchPattern.h"

class TVelDatabase;

// Searches one or more notes files for a text and collects the result lines.
// It runs on the caller's thread (TSearchThread runs it on a worker) and
// reads every file through a read-only connection of its own session, in
// short batches, so the program can keep writing the file meanwhile.
//
// A file that cannot be opened (wrong password, locked, not a notes file) is
// skipped and listed in SkippedFiles; the run goes on with the next one.
class TNotesSearcher {
 public:
  static constexpr int kDefaultMaxHitLines = 100'000;
  static constexpr int kDefaultRowBatch = 200;

  struct TItemPasswordRequest {
    QString FileName;  // full path of the file being searched
    QString Hint;      // the file's item-password hint
    bool WasWrong = false;
  };
  // Asks for a file's item password; an empty answer means Cancel.
  using TAskItemPassword = std::function<QByteArray(const TItemPasswordRequest&)>;

  TNotesSearcher(const QString& AText, const TFindOptions& AOptions);
  ~TNotesSearcher();
  TNotesSearcher(const TNotesSearcher&) = delete;
  TNotesSearcher& operator=(const TNotesSearcher&) = delete;

  // Compiles the pattern; a run needs a pattern that compiled.
  std::optional<TSearchPattern::TError> Prepare();

  // --- Settings, before Run -------------------------------------------------
  int CurTabID = 0;          // the note of fpsCurrent, fpsSubItems, fpsItem
  QString ItemIDList;        // ",id,id,...," for fpsSubItems and fpsItem
  QString FilePassword;      // tried on every file of the list
  int BuiltInIconCount = qlx::kMainBuiltInIcons;
  int MaxHitLines = kDefaultMaxHitLines;  // hits beyond it are counted only
  // Item rows read per statement. The statement is closed between batches,
  // so the file is never held by the search for longer than one batch takes.
  int RowBatch = kDefaultRowBatch;
  TAskItemPassword OnAskItemPassword;
  std::function<void(const TSearchCounters&)> OnProgress;  // after each item
  std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
  TSearchPattern& Pattern() { return FPattern; }

  // --- Running ----------------------------------------------------------------
  void Run();
  // Safe from any thread; the run ends within one item's matching.
  void RequestStop() { FStop.store(true); }
  bool StopRequested() const { return FStop.load(); }

  // --- Outcome ----------------------------------------------------------------
  const TSearchResults& Results() const { return FResults; }
  // Item lines finished so far (their hit counts appended), from item line
  // AFirstItem on, with their hit lines: the part of Results() a result
  // list has not shown yet. Call on the thread that runs the search.
  TSearchResults FinishedLinesFrom(int AFirstItem) const;
  int FinishedItemLines() const { return FFinishedItemLines; }
  TSearchCounters Counters() const { return FCounters; }
  const std::vector<TSkippedFile>& SkippedFiles() const { return FSkipped; }
  const QString& Text() const { return FText; }
  const TFindOptions& Options() const { return FOptions; }
  // The status label's text: running counts, or with AFinal the closing
  // word and what was left out.
  QString StatusText(bool AFinal) const;

 private:
  struct TFileState;
  struct TItemRow {
    int ID = 0;
    QString Title;  // unescaped
    int Icon = -1;
    QString Tags;   // unescaped
    bool Encrypt = false;
    std::optional<QByteArray> Page;  // the stored page, when read with the row
  };
  struct TItemBatch {
    std::vector<TItemRow> Rows;
    bool Last = false;  // no rows of the note after these
  };
  struct TAttachRow {
    int AID = 0;
    QString Name;
    QString Cmt;
  };

  void SearchFile(int AFileIndex);
  void SearchNote(TFileState& AFile, int ANoteID);
  TItemBatch ReadItemBatch(TFileState& AFile, int ANoteID, int AAfterID);
  bool PagesWithRows() const;
  bool ItemInScope(const TItemRow& AItem) const;
  void SearchItem(TFileState& AFile, int ANoteID, const TItemRow& AItem);
  // Searches the page; false when the item's page was left out because of
  // its encryption (its attachments are then left out too).
  bool SearchPage(TFileState& AFile, int ANoteID, const TItemRow& AItem);
  std::optional<QByteArray> ReadablePage(TFileState& AFile, int ANoteID, const TItemRow& AItem);
  bool HoldItemPassword(TFileState& AFile);
  void SearchAttachments(TFileState& AFile, int ANoteID, const TItemRow& AItem);
  TSearchPattern::TMatch MatchOnce(QStringView AText, int AStart);
  void ItemLineFor(TFileState& AFile, int ANoteID, const TItemRow& AItem, int AHitStart = 0, int AHitLength = 0);
  void AddHitLine(TFileState& AFile, TSearchResultData ALine);
  void FinishItemLines();

  QString FText;
  TFindOptions FOptions;
  TSearchPattern FPattern;
  bool FPatternReady = false;
  std::atomic<bool> FStop{false};

  TSearchResults FResults;
  std::vector<int> FItemHitLines;  // exact hit-line count per item line
  TSearchCounters FCounters;
  std::vector<TSkippedFile> FSkipped;
  int FCurrentItemLine = -1;  // item line of the item being searched
  int FFinishedItemLines = 0; // item lines before it carry their counts
};
