/*
 * Checks that tree styles are stored in numbered ini sections and read back equal. SaveToIni takes
 * the lowest number without a section and returns it, and LoadFromIni reads a style by its section
 * name.
 */
#include "config/TTreeStyle.h"

#include "ConfigTestFiles.h"
#include "config/IniFile.h"

namespace qlx {
namespace {

class TTreeStyleTest : public ConfigFolderTest {};

TEST_F(TTreeStyleTest, SavesIntoTheFirstFreeSectionAndReadsBack) {
  WriteBytes("styles.ini",
             "[TreeStyle0]\r\nName=Existing\r\nBold=1\r\n"
             "[TreeStyle2]\r\nName=Behind a gap\r\n");
  IniFile ini(Path(QStringLiteral("styles.ini")));
  // Only strikethrough and background colour differ from an empty style, so together with the name
  // three keys are expected below.
  const TTreeStyle red{QStringLiteral("Red"), false, true, 0x0000FF, kNoColor};
  EXPECT_EQ(red.SaveToIni(ini), 1);
  // TreeStyle1 was added last but is listed by number, and the gap did not hide TreeStyle2.
  EXPECT_EQ(TTreeStyle::SectionNames(ini),
            (QStringList{QStringLiteral("TreeStyle0"), QStringLiteral("TreeStyle1"), QStringLiteral("TreeStyle2")}));
  EXPECT_EQ(TTreeStyle::LoadFromIni(ini, u"TreeStyle1"), red);
  // Only what differs from an empty style is written, the name always.
  EXPECT_EQ(ini.ReadSection(u"TreeStyle1"),
            (QStringList{QStringLiteral("Name"), QStringLiteral("Strikethrough"), QStringLiteral("BGColor")}));
  const TTreeStyle existing = TTreeStyle::LoadFromIni(ini, u"TreeStyle0");
  EXPECT_EQ(existing.Name, QStringLiteral("Existing"));
  EXPECT_TRUE(existing.Bold);
  EXPECT_EQ(existing.TextColor, kNoColor);
}

TEST_F(TTreeStyleTest, AnUnnamedEmptyStyleStillMakesItsSection) {
  IniFile ini(Path(QStringLiteral("empty.ini")));
  EXPECT_EQ(TTreeStyle::Create().SaveToIni(ini), 0);
  // Gets number 1 because the first save left a section behind, even though its style was empty.
  EXPECT_EQ(TTreeStyle::Create().SaveToIni(ini), 1);
  EXPECT_EQ(TTreeStyle::SectionNames(ini).size(), 2);
  EXPECT_EQ(TTreeStyle::LoadFromIni(ini, u"TreeStyle1"), TTreeStyle::Create());
}

}  // namespace
}  // namespace qlx
