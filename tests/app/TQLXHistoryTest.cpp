/*
 * Checks the list of visited places: stepping back and forth, dropping the places ahead, skipping
 * unusable ones and the limit of twenty. The tests build places with Place and mostly compare item
 * IDs and the current index, which is -1 when the history is empty.
 */
#include "app/TQLXHistory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TqlxLocation Place(int itemID) { return {1, itemID, QStringLiteral("Item %1").arg(itemID), 0}; }

std::vector<int> ItemIDs(const TQLXHistory& history) {
  std::vector<int> ids;
  for (const TqlxLocation& place : history.History()) ids.push_back(place.ItemID);
  return ids;
}

TEST(TQLXHistory, StepsBackAndForthWithinTheRecordedPlaces) {
  TQLXHistory history;
  EXPECT_EQ(history.Index(), -1);
  EXPECT_FALSE(history.GoBack());
  history.Add(Place(1));
  // A single place: nowhere to go either way.
  EXPECT_EQ(history.Index(), 0);
  EXPECT_FALSE(history.CanGoBack());
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_FALSE(history.GoForward());

  history.Add(Place(2));
  history.Add(Place(3));
  EXPECT_TRUE(history.CanGoBack());
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.GoBack()->ItemID, 2);
  EXPECT_EQ(history.GoBack()->ItemID, 1);
  // Already at the first place: the step fails and the index stays at 0.
  EXPECT_FALSE(history.GoBack());
  EXPECT_EQ(history.Index(), 0);
  EXPECT_EQ(history.GoForward()->ItemID, 2);
  // Index 1 of three places, so item 3 is still ahead.
  EXPECT_TRUE(history.CanGoForward());
}

TEST(TQLXHistory, ShowingAnItemAfterGoingBackDropsThePlacesAhead) {
  TQLXHistory history;
  for (int id : {1, 2, 3, 4}) history.Add(Place(id));
  history.GoBack();
  history.GoBack();
  // Two steps back from 4 lead to 2; recording 9 there drops 3 and 4.
  history.Add(Place(9));
  EXPECT_EQ(ItemIDs(history), (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(history.Index(), 2);
  EXPECT_FALSE(history.CanGoForward());
  // The current place shown again is not recorded twice in a row; it takes
  // the new title. Shown again after another place, it is recorded again.
  TqlxLocation renamed = Place(9);
  renamed.Caption = QStringLiteral("Renamed");
  history.Add(renamed);
  EXPECT_EQ(ItemIDs(history), (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(history.History().back().Caption, QStringLiteral("Renamed"));
  // 2 is in the list already, but it is not the current place, so it is added again.
  history.Add(Place(2));
  history.Add(Place(9));
  EXPECT_EQ(ItemIDs(history), (std::vector<int>{1, 2, 9, 2, 9}));
}

TEST(TQLXHistory, StepsToUsablePassOverPlacesThatAreGone) {
  TQLXHistory history;
  for (int id : {1, 2, 3, 4, 5}) history.Add(Place(id));
  // Copying an initializer_list does not copy its elements, so the predicate is valid just within
  // the expression that calls without(). Do not store it in a variable.
  const auto without = [](std::initializer_list<int> gone) {
    return [gone](const TqlxLocation& place) { return std::find(gone.begin(), gone.end(), place.ItemID) == gone.end(); };
  };
  EXPECT_EQ(history.StepsToUsable(false, without({})), 1);
  // Counted from 5: 4 and 3 are passed over, and 2 is three steps back. With nothing usable in
  // that direction the answer is 0.
  EXPECT_EQ(history.StepsToUsable(false, without({4, 3})), 3);
  EXPECT_EQ(history.StepsToUsable(false, without({1, 2, 3, 4})), 0);
  EXPECT_EQ(history.StepsToUsable(true, without({})), 0);
  history.GoBack();
  history.GoBack();  // at 3
  // From 3 going forward, 4 is passed over and 5 is two steps away.
  EXPECT_EQ(history.StepsToUsable(true, without({4})), 2);
  EXPECT_EQ(history.StepsToUsable(true, without({4, 5})), 0);
}

TEST(TQLXHistory, KeepsOnlyTheNewestTwentyPlaces) {
  TQLXHistory history;
  for (int id = 1; id <= 21; ++id) history.Add(Place(id));
  // ASSERT stops the test on a wrong size, since the lines below access elements.
  ASSERT_EQ(history.History().size(), 20u);
  EXPECT_EQ(history.History().front().ItemID, 2);
  EXPECT_EQ(history.Index(), 19);
  EXPECT_EQ(history.History()[history.Index()].ItemID, 21);

  // Going back and recording keeps the limit and the current place right.
  history.GoBack();
  history.Add(Place(30));
  EXPECT_EQ(history.History().size(), 20u);
  EXPECT_EQ(history.History()[history.Index()].ItemID, 30);

  history.Clear();
  EXPECT_EQ(history.Index(), -1);
  EXPECT_TRUE(history.History().empty());
}

}  // namespace
