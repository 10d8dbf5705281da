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

void TQLXHistory::Add(const TqlxLocation& ALocation) {
  ++FIndex;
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
