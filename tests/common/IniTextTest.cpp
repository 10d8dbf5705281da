/*
 * Exercises TMemIniText, an INI text held in memory, by writing, parsing, reading and erasing.
 * Section and key names match without regard to case but keep their first spelling and position.
 * ToText ends lines with CRLF and adds a blank line after each section.
 */
#include "common/IniText.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

TEST(IniTextTest, WritesSectionsAndKeysInInsertionOrder) {
  TMemIniText ini;
  ini.WriteString("Second", "b", "2");
  ini.WriteString("First", "z", "last");
  ini.WriteString("Second", "a", "1");
  ini.WriteString("Empty", "k", "");
  ini.WriteString("second", "B", "changed");  // names match without regard to case
  EXPECT_EQ(ini.ToText(), QStringLiteral("[Second]\r\nb=changed\r\na=1\r\n\r\n"
                                         "[First]\r\nz=last\r\n\r\n"
                                         "[Empty]\r\nk=\r\n\r\n"));
}

// Quotes and blanks in a value are not interpreted, and only the first equals sign splits a line,
// so a=b survives.
TEST(IniTextTest, ParsesWhatItWrites) {
  TMemIniText ini;
  ini.WriteString("S", "quoted", "'  spaced ''x''  '");
  ini.WriteString("S", "eq", "a=b");
  ini.WriteString("T", "1", "");
  TMemIniText copy;
  copy.SetText(ini.ToText());
  EXPECT_EQ(copy.ToText(), ini.ToText());
  EXPECT_EQ(copy.ReadString(u"s", u"QUOTED"), QStringLiteral("'  spaced ''x''  '"));
  EXPECT_EQ(copy.ReadString(u"S", u"eq"), QStringLiteral("a=b"));
  EXPECT_TRUE(copy.ValueExists(u"T", u"1"));
}

TEST(IniTextTest, ParsesLooseText) {
  TMemIniText ini;
  // Lines before the first section, comments and lines without an equals sign are dropped. The
  // first value of a repeated key wins, and [MAIN] continues [Main] instead of starting a new
  // section.
  ini.SetText(u"orphan=ignored\n"
              "; comment\n"
              "  [Main]  \r"
              "  key = value with spaces  \r\n"
              "no equals sign\n"
              "\n"
              "key=second value ignored\n"
              "[Other]\n"
              "x=1\n"
              "[MAIN]\n"
              "extra=yes");
  EXPECT_EQ(ini.Sections(), QStringList({"Main", "Other"}));
  EXPECT_EQ(ini.SectionKeys(u"main"), QStringList({"key", "extra"}));
  // The blanks around the key and at the line's end are gone, but the one after the equals sign
  // belongs to the value.
  EXPECT_EQ(ini.ReadString(u"Main", u"key"), QStringLiteral(" value with spaces"));
  EXPECT_EQ(ini.SectionValues(u"Main"),
            QStringList({"key= value with spaces", "extra=yes"}));
  EXPECT_EQ(ini.ReadString(u"Other", u"x"), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(u"Other", u"missing", "default"), QStringLiteral("default"));
  EXPECT_EQ(ini.ReadString(u"Nowhere", u"x", "default"), QStringLiteral("default"));
}

TEST(IniTextTest, ErasesSectionsAndKeys) {
  TMemIniText ini;
  ini.SetText(u"[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n");
  // The names are given in the other case on purpose: a, X and b must find A, x and B.
  ini.DeleteKey(u"a", u"X");
  ini.EraseSection(u"b");
  EXPECT_EQ(ini.ToText(), QStringLiteral("[A]\r\ny=2\r\n\r\n"));
  EXPECT_FALSE(ini.SectionExists(u"B"));
  EXPECT_TRUE(ini.SectionKeys(u"B").isEmpty());
  ini.EraseSection(u"A");
  EXPECT_TRUE(ini.IsEmpty());
  EXPECT_TRUE(ini.ToText().isEmpty());
}

}  // namespace
}  // namespace qlx
