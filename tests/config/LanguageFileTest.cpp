/*
 * Checks the lookup of translated texts: a LanguageFile finds them by section and key, and the
 * caller's English text comes back whenever something is missing. TLangSection binds one section
 * and builds the key names for a dialog's controls, while LangText asks the one program-wide
 * LanguageFile. SetUp writes the same small German file before each test.
 */
#include "config/LanguageFile.h"

#include "ConfigTestFiles.h"

namespace qlx {
namespace {

class LanguageFileTest : public ConfigFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(Folder()).mkpath("Language"));
    WriteBytes("Language/Deutsch.lng",
               "[Strings]\r\nstrOK=Weiter\r\nstrCancel=Abbrechen\r\n"
               "[Options]\r\nCaption=Optionen\r\ncbAutoSave=Automatisch speichern\r\n"
               "cbAutoSave_Hint=Speichert regelmäßig\r\nrgUnit_Item1=Zentimeter\r\n"
               "lvList_Column0=Name\r\npcPages_Tab2=Sicherung\r\n"
               "[Main]\r\nFileOpen=Ö&ffnen\r\n");
  }
};

TEST_F(LanguageFileTest, LooksUpTextsAndFallsBackToEnglish) {
  LanguageFile language;
  EXPECT_EQ(language.Text(u"strOK", "OK"), QStringLiteral("OK"));  // nothing open yet

  ASSERT_TRUE(language.OpenByName(Path("Language"), "Deutsch"));
  EXPECT_TRUE(language.IsOpen());
  struct Case {
    const char16_t* Section;
    const char16_t* Key;
    const char* English;
    QString Expected;
  };
  const Case cases[] = {
      {u"Strings", u"strOK", "OK", "Weiter"},
      {u"strings", u"STROK", "OK", "Weiter"},
      {u"Strings", u"strClose", "Close", "Close"},               // missing key
      {u"Options", u"Caption", "Options", "Optionen"},
      {u"Options", u"strOK", "OK", "OK"},                        // key of another section
      {u"Bookmark", u"Caption", "Bookmark", "Bookmark"},         // dialog without a section
      {u"Main", u"FileOpen", "&Open", QStringLiteral("Ö&ffnen")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(language.Text(c.Key, c.English, c.Section), c.Expected);
  EXPECT_FALSE(language.HasSection(u"Bookmark"));

  language.Close();
  EXPECT_EQ(language.Text(u"strOK", "OK"), QStringLiteral("OK"));
}

TEST_F(LanguageFileTest, AMissingOrUnusableFileLeavesEnglish) {
  LanguageFile language;
  ASSERT_TRUE(QDir(Folder()).mkpath("Language/Folder.lng"));
  WriteBytes("Deutsch.lng", "[Strings]\r\nstrOK=outside the language folder\r\n");
  // Folder.lng exists but is a directory. ../Deutsch would lead to the real file written above,
  // outside the language folder, so names with path parts have to be refused rather than looked
  // up.
  for (const char* name : {"Missing", "Folder", "", "../Deutsch", "..", "a/b"}) {
    EXPECT_FALSE(language.OpenByName(Path("Language"), name)) << name;
    EXPECT_FALSE(language.IsOpen());
    EXPECT_EQ(language.Text(u"strOK", "OK"), QStringLiteral("OK"));
  }
  // An open file is closed by a failed open: the user chose another language.
  ASSERT_TRUE(language.OpenByName(Path("Language"), "Deutsch"));
  EXPECT_FALSE(language.OpenByName(Path("Language"), "Missing"));
  EXPECT_EQ(language.Text(u"strOK", "OK"), QStringLiteral("OK"));
}

TEST_F(LanguageFileTest, ListsTheLanguagesOfTheFolder) {
  WriteBytes("Language/English (UK).lng", "");
  WriteBytes("Language/notes.txt", "");
  WriteBytes("Language/Alt.LNG", "");
  // Names ending in .lng count in either case, and the list holds them sorted and without the
  // ending. An empty language file is listed too, while notes.txt is not.
  EXPECT_EQ(LanguageFile::Available(Path("Language")),
            QStringList({"Alt", "Deutsch", "English (UK)"}));
  EXPECT_TRUE(LanguageFile::Available(Path("nowhere")).isEmpty());
}

TEST_F(LanguageFileTest, DialogSectionsFindTheirControlsTexts) {
  LanguageFile language;
  ASSERT_TRUE(language.Open(Path("Language/Deutsch.lng")));
  const TLangSection options(language, "Options");
  EXPECT_EQ(options.Caption("Options"), QStringLiteral("Optionen"));
  // Text uses the control's name alone as the key. The calls below add a suffix and the index as
  // passed: Item with rgUnit and 1 reads rgUnit_Item1, and Column with lvList and 0 reads
  // lvList_Column0.
  EXPECT_EQ(options.Text(u"cbAutoSave", "Auto save"), QStringLiteral("Automatisch speichern"));
  EXPECT_EQ(options.Hint("cbAutoSave", "Saves periodically"), QStringLiteral("Speichert regelmäßig"));
  EXPECT_EQ(options.Item("rgUnit", 1, "Centimetres"), QStringLiteral("Zentimeter"));
  EXPECT_EQ(options.Item("rgUnit", 0, "Inches"), QStringLiteral("Inches"));
  EXPECT_EQ(options.Column("lvList", 0, "Caption"), QStringLiteral("Name"));
  EXPECT_EQ(options.Tab("pcPages", 2, "Backup"), QStringLiteral("Sicherung"));
  // The button texts come from strOK and strCancel in Strings, although this object is bound to
  // Options, so dialogs need no copies of them.
  EXPECT_EQ(options.OkButton("OK"), QStringLiteral("Weiter"));
  EXPECT_EQ(options.CancelButton("Cancel"), QStringLiteral("Abbrechen"));

  // A leading mi is dropped, so miFileOpen gives FileOpen, the key used under [Main]. Mine with
  // its capital M stays whole, and mi alone leaves an empty key.
  const std::pair<const char*, const char*> menuKeys[] = {
      {"miFileOpen", "FileOpen"}, {"tbNew", "tbNew"}, {"mi", ""}, {"Mine", "Mine"}};
  for (const auto& [name, key] : menuKeys)
    EXPECT_EQ(TLangSection::MenuItemKey(name), QString(key));
}

TEST_F(LanguageFileTest, TheProgramLanguageServesLangText) {
  EXPECT_EQ(LangText(u"strOK", "OK"), QStringLiteral("OK"));
  ASSERT_TRUE(ProgramLanguage().OpenByName(Path("Language"), "Deutsch"));
  // No section is passed, so the key is looked up in Strings.
  EXPECT_EQ(LangText(u"strOK", "OK"), QStringLiteral("Weiter"));
  EXPECT_EQ(LangText(u"Caption", "Options", u"Options"), QStringLiteral("Optionen"));
  // The program language outlives this test, so it is closed again here; otherwise German texts
  // would leak into later tests in the same process.
  ProgramLanguage().Close();
  EXPECT_EQ(LangText(u"strOK", "OK"), QStringLiteral("OK"));
}

}  // namespace
}  // namespace qlx
