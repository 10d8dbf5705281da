/*
 * Checks how colour values are built from red, green and blue, split again, and classified as
 * plain, system or no colour.
 */
#include "common/ColorValue.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

TEST(ColorValueTest, PlainColourIsRedInLowByte) {
  const quint32 value = ColorValueFromRgb(0x12, 0x34, 0x56);
  // The bytes 0x12, 0x34, 0x56 end up in reverse order, so mixing up red and blue fails here.
  EXPECT_EQ(value, 0x00563412u);
  const TRgbTriple rgb = RgbFromColorValue(value);
  EXPECT_EQ(rgb.Red, 0x12);
  EXPECT_EQ(rgb.Green, 0x34);
  EXPECT_EQ(rgb.Blue, 0x56);
  EXPECT_FALSE(IsNoColor(value));
  EXPECT_FALSE(IsSystemColor(value));
}

TEST(ColorValueTest, ClassifiesStoredValues) {
  struct TCase {
    qint32 Stored;  // as read from the signed column
    bool NoColor;
    bool System;
    int Index;
  };
  const TCase kCases[] = {
      {0x1FFFFFFF, true, false, 0},
      {0x00FFFFFF, false, false, 0},           // white
      {qint32(0x80000005), false, true, 5},    // system colour 5
      {qint32(0xFF00000F), false, true, 15},   // same form with a full high byte
  };
  for (const TCase& c : kCases) {
    // The cast keeps the bits: the negative qint32(0x80000005) becomes 0x80000005 again.
    const quint32 value = quint32(c.Stored);
    EXPECT_EQ(IsNoColor(value), c.NoColor) << std::hex << value;
    EXPECT_EQ(IsSystemColor(value), c.System) << std::hex << value;
    // Index is only a filler 0 in the rows that are not system colours.
    if (c.System) {
      EXPECT_EQ(SystemColorIndex(value), c.Index) << std::hex << value;
    }
  }
}

}  // namespace
}  // namespace qlx
