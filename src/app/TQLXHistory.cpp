/*
 * Keeps a browsing history as one vector with a cursor, FIndex, which is -1 while the vector is
 * empty and a valid index otherwise. Add, Clear and a successful GoBack or GoForward can move the
 * cursor; StepsToUsable only looks along the vector from it.
 */
#include "app/TQLXHistory.h"

bool TQLXHistory::CanGoBack() const { return FIndex > 0 && FHistory.size() > 1; }

bool TQLXHistory::CanGoForward() const { return FHistory.size() > 1 && FIndex < int(FHistory.size()) - 1; }

std::optional<TqlxLocation> TQLXHistory::GoBack() {
  if (!CanGoBack()) return std::nullopt;
  return FHistory[--FIndex];
}

std::optional<TqlxLocation> TQLXHistory::GoForward() {
  if (!CanGoForward()) return std::nullopt;
  return FHistory[++FIndex];
}

int TQLXHistory::StepsToUsable(bool AForward, const std::function<bool(const TqlxLocation&)>& AUsable) const {
  const int direction = AForward ? 1 : -1;
  for (int steps = 1;; ++steps) {
    const int index = FIndex + direction * steps;
    if (index < 0 || index >= int(FHistory.size())) return 0;
    if (AUsable(FHistory[index])) return steps;
  }
}

void TQLXHistory::Add(const TqlxLocation& ALocation) {
  if (FIndex >= 0) {
    TqlxLocation& current = FHistory[FIndex];
    if (current.NoteID == ALocation.NoteID && current.ItemID == ALocation.ItemID) {
      current = ALocation;
      return;
    }
  }
  ++FIndex;
  // With 5 places and FIndex just raised from 2 to 3, this drops indexes 3 and 4, and the new
  // place lands at 3.
  FHistory.resize(FIndex);
  FHistory.push_back(ALocation);
  while (int(FHistory.size()) > kMaxCount) {
    FHistory.erase(FHistory.begin());
    --FIndex;
  }
}

void TQLXHistory::Clear() {
  FHistory.clear();
  FIndex = -1;
}
