#pragma once

#include <QtGlobal>

namespace qlx {

// Colour columns hold 32-bit colour values: a plain colour as 0x00BBGGRR (red
// in the low byte), kNoColor for "use the default", and a system colour as its
// index with the top bit set. The columns are signed integers; cast to quint32.
constexpr quint32 kNoColor = 0x1FFFFFFF;
constexpr quint32 kSystemColorFlag = 0x80000000;

struct TRgbTriple {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

constexpr bool IsNoColor(quint32 value) { return value == kNoColor; }

constexpr bool IsSystemColor(quint32 value) { return (value & kSystemColorFlag) != 0; }

// The index lives in the low bits; the high byte (0x80 or 0xFF) only marks
// the value as a system colour.
constexpr int SystemColorIndex(quint32 value) { return int(value & 0x00FFFFFF); }

constexpr quint32 ColorValueFromRgb(int red, int green, int blue) {
  return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// Only meaningful for plain colours (neither kNoColor nor a system colour).
constexpr TRgbTriple RgbFromColorValue(quint32 value) {
  return TRgbTriple{int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

}  // namespace qlx
