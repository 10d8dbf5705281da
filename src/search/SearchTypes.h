#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Values the search hands between the window, its worker and the result tree.

enum TFindScope { fsContent, fsTitle, fsAttach };

// A set of TFindScope held as bits: fsContent = 1, fsTitle = 2, fsAttach = 4.
class TFindScopes {
 public:
  constexpr TFindScopes() = default;
  constexpr TFindScopes(std::initializer_list<TFindScope> scopes) {
    for (TFindScope s : scopes) FBits |= Bit(s);
  }
  constexpr bool Contains(TFindScope s) const { return (FBits & Bit(s)) != 0; }
  constexpr void Include(TFindScope s) { FBits |= Bit(s); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint8_t Bits() const { return FBits; }

 private:
  static constexpr std::uint8_t Bit(TFindScope s) { return std::uint8_t(1u << int(s)); }
  std::uint8_t FBits = 0;
};

enum TFindPageScope { fpsAll, fpsCurrent, fpsSubItems, fpsItem, fpsTags, fpsFolder };

enum TDateRange { drToday, drYesterday, drThisWeek, drThisMonth, drSpecify };

enum TLXSearchKind : std::uint8_t { skNode, skCaption, skAttach };

struct TFindDate {
  TDateRange ModifiedRange = drThisWeek;
  QDateTime ModifiedDateFrom;  // drSpecify: only the day counts
  QDateTime ModifiedDateTo;    // drSpecify: the whole of this day is included
};

// What a run searches for and where.
struct TFindOptions {
  TFindPageScope FindPageScope = fpsAll;
  QStringList SearchFileList;  // full paths, searched in this order
  QStringList SelTags;         // fpsTags
  bool WholeWord = false;      // ignored when RegularExp is set
  bool MatchCase = false;
  bool RegularExp = false;
  bool SkipEncryptItem = false;
  TFindScopes FindScopes{fsContent};  // an empty set searches the content
  bool ModifiedDate = false;
  TFindDate FindDate;
};

// One line of the result tree. The texts are QStrings cut to kMaxText
// characters (the line is drawn from them without further look-ups).
struct TSearchResultData {
  static constexpr int kMaxText = 100;

  QString Before;
  QString Middle;
  QString After;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  int NoteID = 0;
  int NodeID = 0;
  int AttachID = -1;
  TLXSearchKind Kind = skCaption;
  int MatchPos = 0;  // 1-based position of a page hit in the page's plain text
  int MatchLen = 0;
  int Count = 0;  // running hit number when a hit line was made
  int FileIndex = 0;
};

// The lines of a run: one item line per item with a hit, and under the
// same index the hit lines of that item.
struct TSearchResults {
  std::vector<TSearchResultData> ItemLines;
  std::vector<std::vector<TSearchResultData>> HitLines;
};

// Running counts of a run.
struct TSearchCounters {
  int Count = 0;           // every hit, title hits included
  int HitItemCount = 0;    // items with at least one hit
  int HitFileCount = 0;    // files with at least one hit
  int HitLineCount = 0;    // hit lines kept (at most the result cap)
  int DroppedHitLines = 0; // hit lines beyond the cap, counted only
  int SkippedPages = 0;    // pages that could not be read
  int MatchErrors = 0;     // pages or texts whose matching hit an engine limit
};

// A file of the list that was not searched, with the reason.
struct TSkippedFile {
  QString FileName;
  QString Reason;  // why it was not searched, or not searched to the end
};
