#pragma once

#include <QString>
#include <QStringList>

#include "config/SettingKey.h"

namespace qlx {

class IniFile;

// A named look for item titles: bold, struck through and the two colours.
// Styles are kept in the settings file, one section each: TreeStyle0,
// TreeStyle1, ... up to the first missing one.
struct TTreeStyle {
  QString Name;  // empty for an unnamed style
  bool Bold = false;
  bool Strikethrough = false;
  TColorRef BGColor = kNoColor;
  TColorRef TextColor = kNoColor;

  // An unnamed style that changes nothing: no bold, no strike-through, no colours.
  static TTreeStyle Create() { return {}; }

  // Reads a style section; missing keys give the values of Create().
  static TTreeStyle LoadFromIni(const IniFile& ini, QStringView section);
  // Writes the style as a new section TreeStyle<n>, n the first number
  // without a section, and returns n. Name is always written, the other keys
  // only when they differ from Create().
  int SaveToIni(IniFile& ini) const;

  // "TreeStyle" followed by the number.
  static QString SectionName(int number);
  // The style sections TreeStyle0, TreeStyle1, ... up to the first missing one.
  static QStringList SectionNames(const IniFile& ini);

  friend bool operator==(const TTreeStyle&, const TTreeStyle&) = default;
};

}  // namespace qlx
