#pragma once

namespace qlx {

// Category icons: the built-in icons come first, then the custom icons of the
// open file. Stored icon numbers put custom icon k (row k of ImageTable) at
// kCustomIconBase + k, so files stay readable by a program with a different
// number of built-in icons.
constexpr int kMainBuiltInIcons = 34;
constexpr int kReaderBuiltInIcons = 31;
constexpr int kCustomIconBase = 100000;

// The icon of a note made by the program (a new tab, an imported file).
constexpr int kNewNoteIcon = 16;

// In-program icon number -> stored value: built-in icons (and negative "no
// icon" values) as they are, custom icons moved up to kCustomIconBase + k.
constexpr int StoredIconNumber(int icon, int builtInCount) {
  return icon < builtInCount ? icon : icon + (kCustomIconBase - builtInCount);
}

// Stored value -> in-program icon number. Values below kCustomIconBase are
// kept as they are, even when they are not a built-in icon.
constexpr int IconFromStored(int stored, int builtInCount) {
  return stored >= kCustomIconBase ? stored - (kCustomIconBase - builtInCount) : stored;
}

}  // namespace qlx
