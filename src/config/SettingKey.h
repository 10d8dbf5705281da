#pragma once

#include "common/ColorValue.h"

#include <QStringView>
#include <QtGlobal>

namespace qlx {

// A colour setting holds the 32-bit colour value of common/ColorValue.h
// (0x00BBGGRR, kNoColor, or a system colour with the top bit set). It is
// stored as that value read as a signed decimal integer.
using TColorRef = quint32;

// System colours as settings store them: the system colour index with 0xFF in
// the top byte.
constexpr TColorRef kColorWindow = 0xFF000005;        // written -16777211
constexpr TColorRef kColorWindowText = 0xFF000008;    // written -16777208
constexpr TColorRef kColorBtnHighlight = 0xFF000014;  // written -16777196

// Typed descriptions of one setting: where it lives and the default used both
// when reading it and when deciding whether writing it is needed. Keeping the
// two defaults in one place is what lets the write-if-different rule work.
struct TBoolKey {
  QStringView Section;
  QStringView Name;
  bool Default;
};

struct TIntKey {
  QStringView Section;
  QStringView Name;
  int Default;
};

struct TColorKey {
  QStringView Section;
  QStringView Name;
  TColorRef Default;
};

struct TFloatKey {
  QStringView Section;
  QStringView Name;
  double Default;
};

struct TStringKey {
  QStringView Section;
  QStringView Name;
  QStringView Default;
};

// A date-time setting; it defaults to the current time.
struct TDateTimeKey {
  QStringView Section;
  QStringView Name;
};

// A string list stored as the keys <Prefix>0, <Prefix>1, ... of one section.
struct TListKey {
  QStringView Section;
  QStringView Prefix;
};

// The same key in another section, for settings kept one section per object
// ("TreeStyle0", "TreeStyle1", ...). The section text must outlive the result.
template <typename Key>
constexpr Key InSection(Key key, QStringView section) {
  key.Section = section;
  return key;
}

}  // namespace qlx
