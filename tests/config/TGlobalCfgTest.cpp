/*
 * Checks the settings object built on the ini file. Its public fields are loaded on construction
 * and written back on destruction, so tests change them in an inner block and inspect the file
 * afterwards. Other settings go through Read, Write and the Load and Save methods, whose effect
 * can be read back from the same object at once. A setting equal to its default normally leaves no
 * key; toolbar states are the exception.
 */
#include "config/TGlobalCfg.h"

#include "ConfigTestFiles.h"

#include <memory>

namespace qlx {
namespace {

class TGlobalCfgTest : public ConfigFolderTest {
 protected:
  std::unique_ptr<TGlobalCfg> Open() const {
    return std::make_unique<TGlobalCfg>(Path("Quillnest.ini"), kProgramDir);
  }

  // The default sound file path is this folder plus ding.wav, as the first test checks.
  static inline const QString kProgramDir = QStringLiteral("/opt/quillnest/");
};

TEST_F(TGlobalCfgTest, AFreshStartUsesTheDefaultsAndWritesOnlyTheCheckDate) {
  // A fresh start takes the current time as LastCheckDate. The second taken off leaves room for a
  // value cut to whole seconds.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  {
    auto cfg = Open();
    EXPECT_TRUE(cfg->PlaySound);
    EXPECT_EQ(cfg->SoundFile, QStringLiteral("/opt/quillnest/ding.wav"));
    EXPECT_FALSE(cfg->ShowSpecChars);
    EXPECT_EQ(cfg->LastTextColor, kColorWindowText);
    EXPECT_EQ(cfg->LastTextBackColor, kNoColor);
    EXPECT_TRUE(cfg->LastOpenPath.isEmpty());
    EXPECT_FALSE(cfg->AlwaysOnTop);
    EXPECT_TRUE(cfg->TreeIcons);
    EXPECT_TRUE(cfg->RulerVisible);
    EXPECT_EQ(cfg->AttachShow, TAttachShow::asHide);
    EXPECT_FALSE(cfg->PasteSourceURL);
    EXPECT_GE(cfg->LastCheckDate, before);
  }
  const QByteArray bytes = ReadBytes("Quillnest.ini");
  EXPECT_TRUE(bytes.startsWith("[Options]\r\nLastCheckDate=")) << bytes.toStdString();
  // One = sign in the whole file proves that LastCheckDate is the only key and that no default was
  // written.
  EXPECT_EQ(bytes.count('='), 1) << bytes.toStdString();
}

TEST_F(TGlobalCfgTest, FieldsRoundTripAndGoBackToDefaultsByRemovingTheirKeys) {
  const QDateTime checked(QDate(2023, 5, 6), QTime(7, 8, 9));
  {
    auto cfg = Open();
    cfg->PlaySound = false;
    cfg->SoundFile = "/sounds/bell.wav";
    cfg->ShowSpecChars = true;
    cfg->LastTextColor = 0x00123456;
    cfg->LastTextBackColor = kColorWindowText;
    cfg->LastOpenPath = "/open/";
    cfg->LastSavePath = "/save/";
    cfg->AlwaysOnTop = true;
    cfg->TreeIcons = false;
    cfg->RulerVisible = false;
    cfg->AttachShow = TAttachShow::asVisible;
    cfg->PasteSourceURL = true;
    cfg->LastCheckDate = checked;
  }
  const QByteArray bytes = ReadBytes("Quillnest.ini");
  // Colours are stored as signed decimals: 0x00123456 is 1193046, and kColorWindowText comes out
  // as the negative number -16777208.
  for (const char* line : {"[Remind]\r\nSound=0\r\nSoundFile=/sounds/bell.wav\r\n",
                           "SpecChar=1\r\n", "GLastTextColor=1193046\r\n",
                           "GLastTextBackColor=-16777208\r\n", "OnTop=1\r\n", "TreeIcon=0\r\n",
                           "RulerVisible=0\r\n", "AttachShow=1\r\n", "[paste]\r\nSrcUrl=1\r\n",
                           "LastCheckDate=2023-05-06 07:08:09\r\n"})
    EXPECT_TRUE(bytes.contains(line)) << line;
  {
    auto cfg = Open();
    EXPECT_FALSE(cfg->PlaySound);
    EXPECT_EQ(cfg->SoundFile, QStringLiteral("/sounds/bell.wav"));
    EXPECT_TRUE(cfg->ShowSpecChars);
    EXPECT_EQ(cfg->LastTextColor, 0x00123456u);
    EXPECT_EQ(cfg->LastTextBackColor, kColorWindowText);
    EXPECT_EQ(cfg->LastOpenPath, QStringLiteral("/open/"));
    EXPECT_EQ(cfg->LastSavePath, QStringLiteral("/save/"));
    EXPECT_TRUE(cfg->AlwaysOnTop);
    EXPECT_FALSE(cfg->TreeIcons);
    EXPECT_FALSE(cfg->RulerVisible);
    EXPECT_EQ(cfg->AttachShow, TAttachShow::asVisible);
    EXPECT_TRUE(cfg->PasteSourceURL);
    EXPECT_EQ(cfg->LastCheckDate, checked);

    // Every field set above except LastCheckDate goes back to its default, so the save at the end
    // of the block has to delete the keys stored before.
    cfg->PlaySound = true;
    cfg->SoundFile = cfg->DefaultSoundFile();
    cfg->ShowSpecChars = false;
    cfg->LastTextColor = kColorWindowText;
    cfg->LastTextBackColor = kNoColor;
    cfg->LastOpenPath.clear();
    cfg->LastSavePath.clear();
    cfg->AlwaysOnTop = false;
    cfg->TreeIcons = true;
    cfg->RulerVisible = true;
    cfg->AttachShow = TAttachShow::asHide;
    cfg->PasteSourceURL = false;
  }
  auto cfg = Open();
  // Sections that lost their last key, such as Remind and paste, must vanish too instead of
  // staying behind empty.
  EXPECT_EQ(cfg->ReadSections(), QStringList({"Options"}));
  EXPECT_EQ(cfg->ReadSection(u"Options"), QStringList({"LastCheckDate"}));
  EXPECT_FALSE(cfg->SectionExists(u"ui"));
}

TEST_F(TGlobalCfgTest, OutOfRangeEnumerationReadsAsTheDefault) {
  WriteBytes("Quillnest.ini", "[ui]\r\nAttachShow=7\r\n");
  // 7 matches no TAttachShow value, so the number must be checked before it becomes the
  // enumeration.
  EXPECT_EQ(Open()->AttachShow, TAttachShow::asHide);
}

TEST_F(TGlobalCfgTest, AReadOnlySettingsFileStillGivesItsValuesAndIsNeverWritten) {
  const QByteArray original = "[ui]\r\nOnTop=1\r\nLastOpenPath=/docs/\r\n[Find]\r\nFind0='x'\r\n";
  WriteBytes("Quillnest.ini", original);
  MakeReadOnly("Quillnest.ini");
  {
    auto cfg = Open();
    EXPECT_TRUE(cfg->IsReadOnly());
    EXPECT_TRUE(cfg->AlwaysOnTop);
    EXPECT_EQ(cfg->LastOpenPath, QStringLiteral("/docs/"));
    EXPECT_EQ(cfg->Read(keys::Find::History), QStringList({"x"}));
    // Changes are made through a field, through keyed writes and through the Save methods, since
    // each takes another route and none may reach the disk.
    cfg->AlwaysOnTop = false;
    cfg->WriteDefault(keys::ui::Left, 300);
    cfg->Write(keys::Find::History, {"y", "z"});
    cfg->SaveCustomColors({1, 2, 3});
    cfg->SaveToolbarState(u"tbMain", {false, {}, 3, 4});
  }
  EXPECT_EQ(ReadBytes("Quillnest.ini"), original);
  EXPECT_EQ(FolderEntries(), QStringList({"Quillnest.ini"}));
}

TEST_F(TGlobalCfgTest, CustomColorsKeepTheirSlots) {
  TCustomColors colors;
  colors.fill(kUnusedCustomColor);
  colors[0] = 0x0000FF;
  colors[2] = 0xABCDEF;
  {
    auto cfg = Open();
    cfg->SaveCustomColors(colors);
    // A used slot is written as six hex digits and an unused one as an empty field, which keeps
    // the third colour in its place. Unused slots at the end are left out.
    EXPECT_EQ(cfg->Read(keys::ui::CustomColors_Text), QStringLiteral("0000FF,,ABCDEF"));
    EXPECT_EQ(cfg->LoadCustomColors(), colors);

    colors.fill(kUnusedCustomColor);
    cfg->SaveCustomColors(colors);
    // With no slot in use there is nothing to store, so the key itself is removed.
    EXPECT_FALSE(cfg->ValueExists(u"ui", u"CustomColors_Text"));
  }
  // Foreign text: more than 16 fields, blanks and damage.
  WriteBytes("Quillnest.ini",
             "[ui]\r\nCustomColors_Text= ff ,zz,,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F,10\r\n");
  // Blanks around ff are ignored, and both zz and the empty field count as unused. These three
  // fill slots 0 to 2, so 1 lands in slot 3 and D in slot 15; E, F and 10 are beyond the sixteen
  // slots and are dropped.
  const TCustomColors loaded = Open()->LoadCustomColors();
  EXPECT_EQ(loaded[0], 0xFFu);
  EXPECT_EQ(loaded[1], kUnusedCustomColor);
  EXPECT_EQ(loaded[2], kUnusedCustomColor);
  EXPECT_EQ(loaded[3], 1u);
  EXPECT_EQ(loaded[15], 0xDu);
}

TEST_F(TGlobalCfgTest, UserToolbarItemsRoundTrip) {
  const std::vector<TToolbarEntry> entries = {
      {"actNew", true}, {"Separator", true}, {"odd, \"name\"", false}, {"actSave", false}};
  {
    auto cfg = Open();
    cfg->SaveCustomToolbar(u"TB_tbCustom", entries);
    // Visibility is a separate list matched to Items by position, so both must keep the same
    // order.
    EXPECT_EQ(cfg->ReadString(u"TB_tbCustom", u"Items.Visible"),
              QStringLiteral("True,True,False,False"));
  }
  EXPECT_EQ(Open()->LoadCustomToolbar(u"TB_tbCustom"), entries);

  // Fewer visibility entries than items: the rest stay visible.
  WriteBytes("Quillnest.ini", "[TB_tbCustom2]\r\nItems=a, b,c\r\nItems.Visible=False\r\n");
  const std::vector<TToolbarEntry> expected = {{"a", false}, {"b", true}, {"c", true}};
  EXPECT_EQ(Open()->LoadCustomToolbar(u"TB_tbCustom2"), expected);
  EXPECT_TRUE(Open()->LoadCustomToolbar(u"TB_tbCustom3").empty());
}

TEST_F(TGlobalCfgTest, ToolbarStatesHaveTheirOwnDefaultsAndAreAlwaysWritten) {
  struct Case {
    const char16_t* Toolbar;
    TToolbarState Expected;
  };
  // The state's values are visibility, dock name, position and row, in that order.
  const Case cases[] = {
      {u"tbMain", {true, "DockMain", 0, 1}},    {u"tbTree", {true, "DockTree", 0, 0}},
      {u"tbFormat", {true, "DockEditor", 0, 0}}, {u"tbInsert", {true, "DockEditor", 0, 0}},
      {u"tbTable", {false, "DockMain", 0, 1}},   {u"tbStyle", {false, "DockMain", 0, 1}},
      {u"tbCustom", {false, "DockMain", 0, 1}},  {u"tbCustom3", {false, "DockMain", 0, 1}},
  };
  auto cfg = Open();
  for (const Case& c : cases) EXPECT_EQ(cfg->LoadToolbarState(c.Toolbar), c.Expected);

  // Saving the defaults still writes all four keys, unlike the other settings here.
  cfg->SaveToolbarState(u"tbMain", TGlobalCfg::DefaultToolbarState(u"tbMain"));
  EXPECT_EQ(cfg->ReadSectionValues(u"TB_tbMain"),
            QStringList({"Visible=1", "CurrentDock=DockMain", "DockPos=0", "DockRow=1"}));
  // A floating toolbar stays floating next time.
  cfg->SaveToolbarState(u"tbTree", {true, {}, 120, 0});
  // An empty dock name means floating. It has to be stored as such, because a missing key would
  // bring back the default DockTree.
  EXPECT_EQ(cfg->LoadToolbarState(u"tbTree"), (TToolbarState{true, {}, 120, 0}));
}

TEST_F(TGlobalCfgTest, InsertDefaultsAreWrittenOnlyWhereTheyDiffer) {
  auto cfg = Open();
  EXPECT_EQ(cfg->LoadHLineProperties(), THLineProperties{});
  const TTableProperties defaults = TGlobalCfg::DefaultTableProperties();
  EXPECT_EQ(cfg->LoadTableProperties(), defaults);
  EXPECT_EQ(defaults.Columns, 2);
  EXPECT_EQ(defaults.BorderLightColor, kColorBtnHighlight);
  EXPECT_EQ(defaults.CellBorderStyle, 2);

  cfg->SaveTableProperties(defaults);
  cfg->SaveHLineProperties({});
  EXPECT_FALSE(cfg->SectionExists(u"Table"));
  EXPECT_FALSE(cfg->SectionExists(u"Options") && cfg->ValueExists(u"Options", u"LineWidth"));

  TTableProperties changed = defaults;
  changed.Rows = 7;
  changed.HRuleColor = 0x00FF00;
  cfg->SaveTableProperties(changed);
  cfg->SaveHLineProperties({3, 1, kColorWindowText});
  // Only the two changed fields get keys; 65280 is 0x00FF00 in decimal.
  EXPECT_EQ(cfg->ReadSectionValues(u"Table"), QStringList({"Rows=7", "HRuleColor=65280"}));
  EXPECT_EQ(cfg->LoadTableProperties(), changed);
  EXPECT_EQ(cfg->LoadHLineProperties(), (THLineProperties{3, 1, kColorWindowText}));
  // The colour saved above equals its default, so it has no key even though the other line
  // properties were changed.
  EXPECT_FALSE(cfg->ValueExists(u"Options", u"LineColor"));
}

TEST(DelimitedTextTest, SplitsWhatItJoins) {
  const QStringList lists[] = {
      {"a", "b"}, {"with, comma", "\"quoted\"", " padded "}, {"", "x"}, {"single"}};
  // Fields with commas, quotes or outer blanks need quoting when joined, or splitting would cut or
  // trim them.
  for (const QStringList& list : lists)
    EXPECT_EQ(TGlobalCfg::SplitDelimited(TGlobalCfg::JoinDelimited(list)), list);
  // Outside quotes, blanks before a field are skipped but those after it are kept, so b comes back
  // with its trailing blank. The comma inside quotes does not split.
  EXPECT_EQ(TGlobalCfg::SplitDelimited(u"a, b ,\"c,d\""), QStringList({"a", "b ", "c,d"}));
  EXPECT_TRUE(TGlobalCfg::SplitDelimited(u"  ").isEmpty());
}

}  // namespace
}  // namespace qlx
