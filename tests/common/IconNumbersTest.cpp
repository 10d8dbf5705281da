/*
 * Checks the mapping between icon indexes and stored icon numbers, where custom icons are stored
 * from 100000 up.
 */
#include "common/IconNumbers.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

struct TIconCase {
  int Icon;
  int Stored;
};

TEST(IconNumbersTest, MainProgramStoresCustomIconsFromBase) {
  // Built-in icons are 0 to 33, so 134 is stored as 100000 + (134 - 34) = 100100; -1 passes
  // through unchanged.
  const TIconCase kCases[] = {
      {-1, -1}, {0, 0}, {33, 33}, {34, 100000}, {35, 100001}, {134, 100100},
  };
  for (const TIconCase& c : kCases) {
    EXPECT_EQ(StoredIconNumber(c.Icon, kMainBuiltInIcons), c.Stored) << c.Icon;
    EXPECT_EQ(IconFromStored(c.Stored, kMainBuiltInIcons), c.Icon) << c.Stored;
  }
}

TEST(IconNumbersTest, ReadsStoredValues) {
  struct TReadCase {
    int Stored;
    int BuiltIn;
    int Icon;
  };
  // The result depends on the reading program's built-in count: 100001 is 34 + 1 = 35 or 31 + 1 =
  // 32.
  const TReadCase kCases[] = {
      {50, kMainBuiltInIcons, 50},        // never written, kept as it is
      {99999, kMainBuiltInIcons, 99999},
      {100001, kMainBuiltInIcons, 35},
      {100001, kReaderBuiltInIcons, 32},  // reader: custom icon 1 follows its 31 icons
      {100000, kReaderBuiltInIcons, 31},
      {30, kReaderBuiltInIcons, 30},
  };
  for (const TReadCase& c : kCases)
    EXPECT_EQ(IconFromStored(c.Stored, c.BuiltIn), c.Icon) << c.Stored << " " << c.BuiltIn;
}

}  // namespace
}  // namespace qlx
