/*
 * Checks how TQLXSetting loads options, date formats and named styles from an ini file and saves
 * them again. Each test opens a TGlobalCfg and a TQLXSetting on top of it, changes fields or calls
 * setters, and then looks at the keys through the same cfg, through a fresh reader, or through a
 * second Open. The rule behind most expectations is that a value equal to its default has no key
 * in the file. Plain fields reach the file through SaveToFile, while the date picker and default
 * date setters write at once.
 */
#include "config/TQLXSetting.h"

#include "config/TGlobalCfg.h"

#include "ConfigTestFiles.h"

#include <functional>
#include <memory>

namespace qlx {
namespace {

// Stands in for the formats of the system. The first one is also the expected default date, and
// all four must lead the default format list in this order.
const QStringList kSystemFormats = {"dddd, mmmm d, yyyy", "m/d/yy", "h:nn:ss ampm", "h:nn ampm"};

class TQLXSettingTest : public ConfigFolderTest {
 protected:
  // A settings object over Quillnest.ini in the test folder, with fixed
  // system fonts and date formats.
  struct TOpened {
    // Declared before Setting because Setting is built on *Cfg: members are destroyed in reverse
    // order, so Cfg outlives it. Swapping the two would also swap the names in the structured
    // bindings below.
    std::unique_ptr<TGlobalCfg> Cfg;
    std::unique_ptr<TQLXSetting> Setting;
  };

  // Fonts and date formats are set before LoadFromFile because they are the defaults that absent
  // or unusable keys fall back to. With no TabFontName in the file, for example, the tab font is
  // the message font given here.
  TOpened Open(bool load = true) const {
    TOpened opened;
    opened.Cfg = std::make_unique<TGlobalCfg>(Path("Quillnest.ini"), "/opt/quillnest/");
    opened.Setting = std::make_unique<TQLXSetting>(*opened.Cfg);
    opened.Setting->SetMessageFont("Message Sans", 9);
    opened.Setting->SetFormDefaultFont("Form Sans", 8);
    opened.Setting->SetSystemDateFormats(kSystemFormats);
    if (load) opened.Setting->LoadFromFile();
    return opened;
  }

  // The entries of a section as a fresh reader of the file sees them, without
  // the check date every TGlobalCfg writes when it closes.
  QStringList KeysOnDisk(const char16_t* section) const {
    // Builds its own IniFile on each call, so it shows what has reached the disk even while a test
    // still holds its cfg open.
    QStringList entries = IniFile(Path("Quillnest.ini")).ReadSectionValues(section);
    entries.removeIf([](const QString& entry) { return entry.startsWith(u"LastCheckDate="); });
    return entries;
  }
};

TEST_F(TQLXSettingTest, SavingUnchangedDefaultsWritesNoOption) {
  auto [cfg, setting] = Open();
  setting->SaveToFile();
  // Has to run while cfg is still open, since closing it writes the check date and the file would
  // then have a section.
  EXPECT_TRUE(IniFile(Path("Quillnest.ini")).ReadSections().isEmpty())
      << ReadBytes("Quillnest.ini").toStdString();
}

// One row per option: change it away from its default, save, and find the
// key spelled and encoded as the settings file has it.
TEST_F(TQLXSettingTest, EveryOptionIsSavedUnderItsKey) {
  // Change must move the option off its default, otherwise no key is written and the comparison
  // with Expected fails. Expected is the text after the equals sign.
  struct Case {
    const char* Key;
    std::function<void(TQLXSetting&)> Change;
    const char* Section;
    const char* Expected;
  };
  // Key spellings are part of the file format and can differ from the field names, as
  // Defaulfontname does from DefaultFontName and BKLine from BookmarkLine. Booleans are stored as
  // 0 or 1, enums as their number, and colours as signed decimals: 0x0000FF becomes 255, and
  // kColorWindow becomes a negative number. LangFile is the one option here that lives in the ui
  // section.
  const Case cases[] = {
      {"Openlastfile", [](TQLXSetting& s) { s.Openlastfile = 2; }, "Options", "2"},
      {"MultipleApp", [](TQLXSetting& s) { s.MultipleApp = false; }, "Options", "0"},
      {"StartMin", [](TQLXSetting& s) { s.StartMin = true; }, "Options", "1"},
      {"AutoCheck", [](TQLXSetting& s) { s.AutoCheck = false; }, "Options", "0"},
      {"CheckDay", [](TQLXSetting& s) { s.CheckDay = 7; }, "Options", "7"},
      {"CheckBeta", [](TQLXSetting& s) { s.CheckBeta = true; }, "Options", "1"},
      {"MinToTray", [](TQLXSetting& s) { s.MinToTray = true; }, "Options", "1"},
      {"CloseToMin", [](TQLXSetting& s) { s.CloseToMin = true; }, "Options", "1"},
      {"UseHotkey", [](TQLXSetting& s) { s.UseHotkey = true; }, "Options", "1"},
      {"Hotkey", [](TQLXSetting& s) { s.Hotkey = 16465; }, "Options", "16465"},
      {"HotkeyWin", [](TQLXSetting& s) { s.HotkeyWin = true; }, "Options", "1"},
      {"WindowTitle", [](TQLXSetting& s) { s.WindowTitle = 2; }, "Options", "2"},
      {"DefaultPasting",
       [](TQLXSetting& s) { s.DefaultPasting = TDefaultPastingAs::dpaText; }, "Options", "2"},
      {"MeasureUnit", [](TQLXSetting& s) { s.MeasureUnit = 5; }, "Options", "5"},
      {"LangFile", [](TQLXSetting& s) { s.Lang = "Deutsch"; }, "ui", "Deutsch"},
      {"TreeRowSelect", [](TQLXSetting& s) { s.TreeRowSelect = false; }, "Options", "0"},
      {"BackupDir", [](TQLXSetting& s) { s.BackupDir = "<AppDir>Backups"; }, "Options",
       "<AppDir>Backups"},
      {"AutoSave", [](TQLXSetting& s) { s.AutoSave = true; }, "Options", "1"},
      {"AutoSaveValue", [](TQLXSetting& s) { s.AutoSaveValue = 10; }, "Options", "10"},
      {"DefaultDir", [](TQLXSetting& s) { s.DefaultDir = "/notes"; }, "Options", "/notes"},
      {"AutoSaveClose", [](TQLXSetting& s) { s.AutoSaveClose = true; }, "Options", "1"},
      {"AutoSaveSwitchNode", [](TQLXSetting& s) { s.AutoSaveSwitchNode = false; }, "Options",
       "0"},
      {"AutoBackup", [](TQLXSetting& s) { s.AutoBackup = false; }, "Options", "0"},
      {"BackupInterval", [](TQLXSetting& s) { s.BackupInterval = 7; }, "Options", "7"},
      {"PromptBackup", [](TQLXSetting& s) { s.PromptBackup = true; }, "Options", "1"},
      {"BackupCopies", [](TQLXSetting& s) { s.BackupCopies = 9; }, "Options", "9"},
      {"Defaulfontname", [](TQLXSetting& s) { s.DefaultFontName = "Serif"; }, "Options", "Serif"},
      {"Defaulfontsize", [](TQLXSetting& s) { s.DefaultFontSize = 12; }, "Options", "12"},
      {"DefaulTreeFontName", [](TQLXSetting& s) { s.TreeFontName = "Tree"; }, "Options", "Tree"},
      {"DefaulTreeFontSize", [](TQLXSetting& s) { s.TreeFontSize = 11; }, "Options", "11"},
      {"TabFontName", [](TQLXSetting& s) { s.TabFontName = "Tab"; }, "Options", "Tab"},
      {"TabFontSize", [](TQLXSetting& s) { s.TabFontSize = 13; }, "Options", "13"},
      {"AtFontName", [](TQLXSetting& s) { s.AtFontName = "List"; }, "Options", "List"},
      {"AtFontSize", [](TQLXSetting& s) { s.AtFontSize = 14; }, "Options", "14"},
      {"DlgFontName", [](TQLXSetting& s) { s.DlgFontName = "Dialog"; }, "Options", "Dialog"},
      {"DlgFontSize", [](TQLXSetting& s) { s.DlgFontSize = 15; }, "Options", "15"},
      {"MainFontName", [](TQLXSetting& s) { s.MainFontName = "Pane"; }, "Options", "Pane"},
      {"MainFontSize", [](TQLXSetting& s) { s.MainFontSize = 16; }, "Options", "16"},
      {"DefaulTreeWidth", [](TQLXSetting& s) { s.DefaultTreeWidth = 240; }, "Options", "240"},
      {"DefaultTreeColor", [](TQLXSetting& s) { s.DefaultTreeColor = 0xFFFFFF; }, "Options",
       "16777215"},
      {"TreeFontColor", [](TQLXSetting& s) { s.TreeFontColor = kColorWindow; }, "Options",
       "-16777211"},
      {"DefaultEditorColor", [](TQLXSetting& s) { s.DefaultEditorColor = kNoColor; }, "Options",
       "536870911"},
      {"MultiLineTab", [](TQLXSetting& s) { s.MultiLineTab = true; }, "Options", "1"},
      {"BoldTab", [](TQLXSetting& s) { s.BoldTab = false; }, "Options", "0"},
      {"TabPos", [](TQLXSetting& s) { s.TabPos = 1; }, "Options", "1"},
      {"TabFontColor", [](TQLXSetting& s) { s.TabFontColor = 0x0000FF; }, "Options", "255"},
      {"TabColor", [](TQLXSetting& s) { s.TabColor = kColorBtnHighlight; }, "Options",
       "-16777196"},
      {"TabHeight", [](TQLXSetting& s) { s.TabHeight = 40; }, "Options", "40"},
      {"WordWrap", [](TQLXSetting& s) { s.WordWrap = TQLXWordWrap::wwRuler; }, "Options", "1"},
      {"BKLine", [](TQLXSetting& s) { s.BookmarkLine = false; }, "Options", "0"},
      {"LiveSpell", [](TQLXSetting& s) { s.LiveSpell = true; }, "Options", "1"},
      {"AtIcon", [](TQLXSetting& s) { s.AtIcon = false; }, "Options", "0"},
      {"AtGrid", [](TQLXSetting& s) { s.AtGrid = true; }, "Options", "1"},
      {"FirstDayIsSunday", [](TQLXSetting& s) { s.FirstDayIsSunday = false; }, "Options", "0"},
      {"StyleShortcut", [](TQLXSetting& s) { s.StyleShortcut = "Ctrl+Alt"; }, "Options",
       "Ctrl+Alt"},
      {"AutoDetectURL", [](TQLXSetting& s) { s.AutoDetectURL = false; }, "Options", "0"},
      {"WebBrowser", [](TQLXSetting& s) { s.WebBrowser = "/usr/bin/firefox"; }, "Options",
       "/usr/bin/firefox"},
      {"DblClickURL", [](TQLXSetting& s) { s.DblClickURL = false; }, "Options", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    // Each case starts without a file, because the comparisons below expect the section to hold
    // exactly one line and a key left by the previous case would break them.
    QFile::remove(Path("Quillnest.ini"));
    {
      auto [cfg, setting] = Open();
      c.Change(*setting);
      setting->SaveToFile();
      // Compares the whole section, so it also fails if changing one option makes SaveToFile write
      // another. The block then ends, which closes this cfg before the file is opened again.
      EXPECT_EQ(cfg->ReadSectionValues(QString::fromLatin1(c.Section)),
                QStringList(QString::fromLatin1(c.Key) + u'=' + QString::fromUtf8(c.Expected)));
    }
    // Loaded again, the option keeps the new value: saving writes the same line.
    auto [cfg, setting] = Open();
    // Both sections are emptied after loading, including anything the first cfg added on closing.
    // The line found after the next save can therefore come only from the value that was loaded
    // into the field.
    cfg->EraseSection(u"Options");
    cfg->EraseSection(u"ui");
    setting->SaveToFile();
    EXPECT_EQ(cfg->ReadSectionValues(QString::fromLatin1(c.Section)),
              QStringList(QString::fromLatin1(c.Key) + u'=' + QString::fromUtf8(c.Expected)));
  }
}

TEST_F(TQLXSettingTest, DamagedValuesReadAsDefaults) {
  // Each value is damaged in its own way: a number outside the accepted range, an enum number with
  // no meaning, a font size of zero or far too large, a blank name, and text where a number
  // belongs. MeasureUnit shows the edge: 6 falls back to 0 here, while 5 is saved and loaded in
  // the table above. A bad value is replaced by the default, not moved to the nearest valid one,
  // so AutoSaveValue=3 reads as 30.
  WriteBytes("Quillnest.ini",
             "[Options]\r\nAutoSaveValue=3\r\nDefaultPasting=9\r\nWordWrap=-1\r\nMeasureUnit=6\r\n"
             "Defaulfontsize=0\r\nDlgFontSize=100000\r\nTabFontName=  \r\nCheckDay=often\r\n");
  auto [cfg, setting] = Open();
  EXPECT_EQ(setting->AutoSaveValue, 30);
  EXPECT_EQ(setting->DefaultPasting, TDefaultPastingAs::dpaFormat);
  EXPECT_EQ(setting->WordWrap, TQLXWordWrap::wwWindow);
  EXPECT_EQ(setting->MeasureUnit, 0);
  // The two sizes fall back to different fonts: the editor to the message font's 9 and the dialogs
  // to the form font's 8.
  EXPECT_EQ(setting->DefaultFontSize, 9);
  EXPECT_EQ(setting->DlgFontSize, 8);
  EXPECT_EQ(setting->TabFontName, QStringLiteral("Message Sans"));
  EXPECT_EQ(setting->CheckDay, 30);
}

TEST_F(TQLXSettingTest, FontsDefaultToTheMessageAndFormFonts) {
  // With no file there are no font keys, so each font shows its source: editor, tree and At fonts
  // follow the message font, dialog and main fonts the form font.
  auto [cfg, setting] = Open();
  EXPECT_EQ(setting->DefaultFontName, QStringLiteral("Message Sans"));
  EXPECT_EQ(setting->TreeFontName, QStringLiteral("Message Sans"));
  EXPECT_EQ(setting->AtFontSize, 9);
  EXPECT_EQ(setting->DlgFontName, QStringLiteral("Form Sans"));
  EXPECT_EQ(setting->MainFontSize, 8);
}

TEST_F(TQLXSettingTest, SomeOptionsAreNeverWrittenBySave) {
  WriteBytes("Quillnest.ini", "[Options]\r\nStartTask=0\r\n");
  auto [cfg, setting] = Open();
  EXPECT_FALSE(setting->StartTask);
  // StartTask is loaded but not saved. The field now differs from the stored 0, and the file must
  // still say 0 after SaveToFile.
  setting->StartTask = true;
  setting->SaveToFile();
  EXPECT_EQ(KeysOnDisk(u"Options"), QStringList({"StartTask=0"}));
}

TEST_F(TQLXSettingTest, DatePickerAndDefaultDateAreWrittenAtOnce) {
  auto [cfg, setting] = Open();
  EXPECT_TRUE(setting->UseDatePicker());
  EXPECT_EQ(setting->DateDefault(), kSystemFormats[0]);
  // No SaveToFile follows, so the keys found next were written by the setters themselves.
  setting->SetUseDatePicker(false);
  setting->SetDateDefault("yyyy-mm-dd");
  EXPECT_EQ(KeysOnDisk(u"Options"), QStringList({"UseDatePicker=0", "DateDefault=yyyy-mm-dd"}));
  {
    // A second pair on the same file, while the first is still open, proves that the values can be
    // loaded from disk. Its block closes it before the first pair writes again.
    auto reopened = Open();
    EXPECT_FALSE(reopened.Setting->UseDatePicker());
    EXPECT_EQ(reopened.Setting->DateDefault(), QStringLiteral("yyyy-mm-dd"));
  }
  // Setting a value back to its default removes the key instead of storing the default. KeysOnDisk
  // leaves out the check date that the reopened pair wrote on closing.
  setting->SetUseDatePicker(true);
  setting->SetDateDefault(kSystemFormats[0]);
  EXPECT_TRUE(KeysOnDisk(u"Options").isEmpty());
}

TEST_F(TQLXSettingTest, DateFormatsAreStoredOnlyWhenChanged) {
  auto [cfg, setting] = Open();
  const QStringList defaults = setting->DefaultDateFormats();
  EXPECT_EQ(setting->DateFormats, defaults);
  // The default list starts with the four system formats and continues with built-in ones, so only
  // its beginning and its last entry are compared.
  EXPECT_EQ(defaults.mid(0, 4), kSystemFormats);
  EXPECT_EQ(defaults.last(), QStringLiteral("hh:nn:ss ampm"));

  // Saving stops at the first empty entry: Date0 is written, and the third format is lost although
  // it is not empty.
  setting->DateFormats = {"yyyy", "", "after an empty entry"};
  setting->SaveToFile();
  EXPECT_EQ(KeysOnDisk(u"Options"), QStringList({"Date0=yyyy"}));
  EXPECT_EQ(Open().Setting->DateFormats, QStringList({"yyyy"}));

  // A list equal to the defaults is not stored, and the Date0 left by the previous save must go
  // too, or the next load would return only that one format.
  setting->DateFormats = defaults;
  setting->SaveToFile();
  EXPECT_TRUE(KeysOnDisk(u"Options").isEmpty());

  // Stored formats are read while the keys last, empty ones included.
  WriteBytes("Quillnest.ini", "[Options]\r\nDate0=d\r\nDate1=\r\nDate2=m\r\nDate4=gap\r\n");
  // Loading treats empty entries differently from saving: Date1 is empty and is kept as an entry.
  // The list ends because Date3 is missing, so Date4 is not reached.
  EXPECT_EQ(Open().Setting->DateFormats, QStringList({"d", "", "m"}));
}

TEST_F(TQLXSettingTest, NamedStylesRoundTripWithTheirEditorKeys) {
  // StyleType 17 makes a style for both text and paragraph, 16 for paragraph only, and a section
  // without the key counts as a text style. QLXStyle3 is missing, which ends the reading before
  // QLXStyle4 and leaves three styles.
  WriteBytes("Quillnest.ini",
             "[QLXStyle0]\r\nStyleName=Heading\r\nStyleType=17\r\nFontName=Serif\r\n"
             "FontSize=14\r\nApplyToPara=1\r\nFontProps=3\r\nParaAlign=2\r\n"
             "[QLXStyle1]\r\nFontBold=1\r\n"
             "[QLXStyle2]\r\nStyleType=16\r\n"
             "[QLXStyle4]\r\nStyleName=after a gap\r\n");
  auto [cfg, setting] = Open();
  ASSERT_EQ(setting->StyleList.size(), 3u);
  // Refers to an element inside StyleList, so the list must not be reassigned, or lose this
  // element, while heading is in use.
  const TQLXStyle& heading = setting->StyleList[0];
  EXPECT_EQ(heading.Name, QStringLiteral("Heading"));
  EXPECT_TRUE(heading.TextStyle);
  EXPECT_TRUE(heading.ParaStyle);
  EXPECT_TRUE(heading.ApplyToPara);
  EXPECT_EQ(heading.FontProps, 3);
  // Keys are kept without their Font or Para prefix, so FontName=Serif becomes the pair Name and
  // Serif. FontProps has a field of its own and must not show up among these pairs.
  const std::vector<std::pair<QString, QString>> font = {{"Name", "Serif"}, {"Size", "14"}};
  const std::vector<std::pair<QString, QString>> para = {{"Align", "2"}};
  EXPECT_EQ(heading.FontValues, font);
  EXPECT_EQ(heading.ParaValues, para);
  // An unnamed style is named after its position counted from one, so the section QLXStyle1 yields
  // Style2.
  EXPECT_EQ(setting->StyleList[1].Name, QStringLiteral("Style2"));
  EXPECT_TRUE(setting->StyleList[1].TextStyle);
  EXPECT_FALSE(setting->StyleList[2].TextStyle);
  EXPECT_TRUE(setting->StyleList[2].ParaStyle);

  // A copy, because the list itself is shortened on the next line and the reloaded styles are
  // compared with its first two entries.
  const std::vector<TQLXStyle> loaded = setting->StyleList;
  setting->StyleList.pop_back();
  setting->SaveToFile();
  // The generated name is now stored like a given one. StyleType stays out, since a text style is
  // what its absence means.
  EXPECT_EQ(cfg->ReadSectionValues(u"QLXStyle1"), QStringList({"StyleName=Style2", "FontBold=1"}));
  // Saving a shorter list has to delete the section of the dropped style, or the next load would
  // bring it back.
  EXPECT_FALSE(cfg->SectionExists(u"QLXStyle2"));
  EXPECT_EQ(Open().Setting->StyleList,
            std::vector<TQLXStyle>(loaded.begin(), loaded.begin() + 2));
}

TEST_F(TQLXSettingTest, AReadOnlySettingsFileLoadsEverythingAndSavesNothing) {
  const QByteArray original =
      "[Options]\r\nCheckDay=5\r\nDate0=yyyy\r\n[ui]\r\nLangFile=Deutsch\r\n"
      "[QLXStyle0]\r\nStyleName=Kept\r\nFontName=Serif\r\n";
  // The file is written first and made read-only afterwards, before any cfg opens it.
  WriteBytes("Quillnest.ini", original);
  MakeReadOnly("Quillnest.ini");
  {
    auto [cfg, setting] = Open();
    EXPECT_EQ(setting->CheckDay, 5);
    EXPECT_EQ(setting->Lang, QStringLiteral("Deutsch"));
    EXPECT_EQ(setting->DateFormats, QStringList({"yyyy"}));
    ASSERT_EQ(setting->StyleList.size(), 1u);
    EXPECT_EQ(setting->StyleList[0].FontValues.size(), 1u);
    // Three kinds of change are tried: an option back to its default, a cleared style list, and a
    // setter that writes at once. The block then closes cfg, so the check date written on closing
    // is covered by the byte comparison as well.
    setting->CheckDay = 30;
    setting->StyleList.clear();
    setting->SaveToFile();
    setting->SetUseDatePicker(false);
  }
  EXPECT_EQ(ReadBytes("Quillnest.ini"), original);
}

}  // namespace
}  // namespace qlx
