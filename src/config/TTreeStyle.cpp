/*
 * Stores tree styles as numbered sections of the settings file. SaveToIni adds a section,
 * SectionNames lists the existing ones, and LoadFromIni turns one of those names back into a
 * style.
 */
#include "config/TTreeStyle.h"

#include "config/IniFile.h"
#include "config/SettingKeys.h"

namespace qlx {

namespace style = keys::TreeStyle;

TTreeStyle TTreeStyle::LoadFromIni(const IniFile& ini, QStringView section) {
  TTreeStyle result;
  result.Name = ini.Read(InSection(style::Name, section));
  result.Bold = ini.Read(InSection(style::Bold, section));
  result.Strikethrough = ini.Read(InSection(style::Strikethrough, section));
  result.BGColor = ini.Read(InSection(style::BGColor, section));
  result.TextColor = ini.Read(InSection(style::TextColor, section));
  return result;
}

int TTreeStyle::SaveToIni(IniFile& ini) const {
  // The first free number is taken, so a gap is filled: with sections 0 and 2 present, the new
  // style becomes 1.
  int number = 0;
  while (ini.SectionExists(SectionName(number))) ++number;
  const QString section = SectionName(number);
  // Writing the name unconditionally gives even an all-default style a section; without one, the
  // returned number would still count as free.
  ini.WriteString(section, style::Name.Name, Name);
  ini.WriteDefault(InSection(style::Bold, section), Bold);
  ini.WriteDefault(InSection(style::Strikethrough, section), Strikethrough);
  ini.WriteDefault(InSection(style::BGColor, section), BGColor);
  ini.WriteDefault(InSection(style::TextColor, section), TextColor);
  return number;
}

QString TTreeStyle::SectionName(int number) { return style::kSectionPrefix.toString() + QString::number(number); }

QStringList TTreeStyle::SectionNames(const IniFile& ini) {
  QStringList names;
  for (int number = 0; ini.SectionExists(SectionName(number)); ++number) names << SectionName(number);
  return names;
}

}  // namespace qlx
