#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// One visited place: an item of a note, with its title and icon at the time.
struct TqlxLocation {
  int NoteID = 0;
  int ItemID = 0;
  QString Caption;
  int ImgIdx = 0;
};

// The navigation history of shown items: oldest first, with the position of
// the current one. Showing an item after going back drops the places ahead;
// only the newest kMaxCount places are kept. Showing the current place again
// records nothing: a step back always leads somewhere else.
class TQLXHistory {
 public:
  static constexpr int kMaxCount = 20;

  int Index() const { return FIndex; }  // -1 when empty
  const std::vector<TqlxLocation>& History() const { return FHistory; }

  bool CanGoBack() const;
  bool CanGoForward() const;
  // One step back (or ahead): the place there, or nothing (and no change)
  // when there is no such step.
  std::optional<TqlxLocation> GoBack();
  std::optional<TqlxLocation> GoForward();
  // Steps from the current place to the nearest place before (after) it that
  // AUsable accepts, such as one whose item still exists; 0 when none does.
  int StepsToUsable(bool AForward, const std::function<bool(const TqlxLocation&)>& AUsable) const;
  // Records a place after the current one, replacing everything ahead. The
  // current place itself (same note and item) only takes the new title and
  // icon.
  void Add(const TqlxLocation& ALocation);
  void Clear();

 private:
  std::vector<TqlxLocation> FHistory;
  int FIndex = -1;
};
