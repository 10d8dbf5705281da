/*
 * Checks where the program puts its settings, notes and backups, and how folder macros are
 * expanded and collapsed. AppFolders::Resolve derives the standard paths from four base folders
 * and the portable flag. FolderForPurpose combines them with the settings, the last used folders
 * and the open file, and falls back to a default when a choice cannot be used. The fixtures build
 * on each other: the first makes the base folders, the second adds the settings objects.
 */
#include "config/AppFolders.h"

#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"

#include "ConfigTestFiles.h"

#include <memory>

namespace qlx {
namespace {

class AppFoldersTest : public ConfigFolderTest {
 protected:
  void SetUp() override {
    for (const char* dir : {"prog", "config", "docs", "volume"})
      ASSERT_TRUE(QDir(Folder()).mkpath(dir));
  }

  // Each call resolves afresh, so a test can change the files on disk and call again to see the
  // effect.
  AppFolders Resolve() const {
    return AppFolders::Resolve(
        {Path("prog"), Path("config"), Path("docs"), std::optional<QString>(Path("volume"))});
  }
};

TEST_F(AppFoldersTest, ThePortableFlagBesideTheProgramDecidesWhereSettingsLive) {
  const AppFolders installed = Resolve();
  EXPECT_FALSE(installed.IsPortable());
  EXPECT_EQ(installed.ProgramDir(), Folder() + "prog/");
  EXPECT_EQ(installed.SettingsDir(), Folder() + "config/Quillnest/");
  EXPECT_EQ(installed.SettingsFile(), Folder() + "config/Quillnest/Quillnest.ini");
  EXPECT_EQ(installed.DefaultNotesDir(), Folder() + "docs/Quillnest/");
  EXPECT_EQ(installed.DefaultBackupDir(), Folder() + "docs/Quillnest/Backups/");
  EXPECT_EQ(installed.LanguageDir(), Folder() + "prog/Language/");

  // An empty file is enough, as its presence is what counts. The flag was absent when installed
  // was resolved, hence the second Resolve.
  WriteBytes("prog/portable.flg", {});
  const AppFolders portable = Resolve();
  EXPECT_TRUE(portable.IsPortable());
  EXPECT_EQ(portable.SettingsDir(), Folder() + "prog/");
  EXPECT_EQ(portable.SettingsFile(), Folder() + "prog/Quillnest.ini");
  // In portable mode the notes move to the volume folder, while the default backup folder stays
  // under Documents.
  EXPECT_EQ(portable.DefaultNotesDir(), Folder() + "volume/");
  EXPECT_EQ(portable.DefaultBackupDir(), Folder() + "docs/Quillnest/Backups/");
  EXPECT_EQ(portable.UserDictionary(), Folder() + "prog/Dicts/customdic.txt");
}

TEST_F(AppFoldersTest, CreatesTheSettingsFolderWithItsLogFolder) {
  // Only config exists at this point, so both the Quillnest folder and log below it have to be
  // created.
  const AppFolders folders = Resolve();
  ASSERT_TRUE(folders.CreateSettingsFolders());
  EXPECT_TRUE(QFileInfo(folders.LogDir()).isDir());
  EXPECT_EQ(folders.LogDir(), Folder() + "config/Quillnest/log/");
}

TEST(FolderMacrosTest, ExpandsMacrosWithoutRegardToCase) {
  // The drive has no slash at its end, but the two folders do. That is why <APPDRIVE>/Backups
  // brings its own slash and <AppDir>Notes needs none.
  const TFolderMacros open{"/media/stick", "/media/stick/app/", "/home/u/notes/"};
  // The empty last entry means that no file is open; <FileDir> then stays in the text as it is.
  const TFolderMacros closed{"/media/stick", "/media/stick/app/", ""};
  struct Case {
    const char* Text;
    const TFolderMacros& Macros;
    const char* Expected;
  };
  // One slash or backslash right after a folder macro is absorbed, so <AppDir>/Notes does not get
  // two. A slash before a macro is kept, which gives the double slash in a//media.
  const Case cases[] = {
      {"<AppDir>Notes", open, "/media/stick/app/Notes"},
      {"<AppDir>/Notes", open, "/media/stick/app/Notes"},
      {"<appdir>\\Notes", open, "/media/stick/app/Notes"},
      {"<AppDir>", open, "/media/stick/app/"},
      {"<APPDRIVE>/Backups", open, "/media/stick/Backups"},
      {"<FileDir>attachments", open, "/home/u/notes/attachments"},
      {"<FileDir>/a/<AppDir>b", open, "/home/u/notes/a//media/stick/app/b"},
      {"<FileDir>attachments", closed, "<FileDir>attachments"},
      {"/plain/path", open, "/plain/path"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandFolderMacros(c.Text, c.Macros), QString(c.Expected)) << c.Text;
}

TEST(FolderMacrosTest, CollapsingUsesTheDeepestFolderAndExpandsBack) {
  // The folders are nested, so a path below notes fits all three. The deepest must win:
  // notes/files/ becomes <FileDir>files/ and not <AppDir>notes/files/.
  const TFolderMacros macros{"/media/stick", "/media/stick/app/", "/media/stick/app/notes/"};
  struct Case {
    const char* Path;
    const char* Collapsed;
  };
  // The stickier path begins with the same characters as the drive but is a different folder, so a
  // match has to end at a folder boundary.
  const Case cases[] = {
      {"/media/stick/app/Language/", "<AppDir>Language/"},
      {"/media/stick/app/notes/files/", "<FileDir>files/"},
      {"/media/stick/other/", "<AppDrive>/other/"},
      {"/media/stickier/x/", "/media/stickier/x/"},
      {"/home/u/", "/home/u/"},
  };
  for (const Case& c : cases) {
    const QString collapsed = CollapseFolderMacros(c.Path, macros);
    EXPECT_EQ(collapsed, QString(c.Collapsed));
    EXPECT_EQ(ExpandFolderMacros(collapsed, macros), QString(c.Path));
  }
  // On the root volume there is no drive to stand for.
  const TFolderMacros root{"", "/opt/app/", ""};
  EXPECT_EQ(CollapseFolderMacros("/home/u/", root), QStringLiteral("/home/u/"));
  EXPECT_EQ(CollapseFolderMacros("/opt/app/x", root), QStringLiteral("<AppDir>x"));
}

class FolderForPurposeTest : public AppFoldersTest {
 protected:
  void SetUp() override {
    AppFoldersTest::SetUp();
    FFolders = Resolve();
    FCfg = std::make_unique<TGlobalCfg>(Path("config/settings.ini"), FFolders.ProgramDir());
    FSetting = std::make_unique<TQLXSetting>(*FCfg);
  }

  void TearDown() override {
    // FSetting was constructed from *FCfg, so it is released first.
    FSetting.reset();
    FCfg.reset();
  }

  // Leaving out openFile stands for no open file.
  QString For(TFolderPurpose purpose, const QString& openFile = {}) const {
    return FolderForPurpose(purpose, FFolders, *FSetting, *FCfg, openFile);
  }

  AppFolders FFolders;
  std::unique_ptr<TGlobalCfg> FCfg;
  std::unique_ptr<TQLXSetting> FSetting;
};

TEST_F(FolderForPurposeTest, ChoosesTheLastFolderOnlyWhileNoDefaultFolderIsSet) {
  const QString notes = Folder() + "docs/Quillnest/";
  // Nothing is configured yet, so the default notes folder is the answer, and asking for it also
  // creates it.
  EXPECT_EQ(For(TFolderPurpose::fpSaveDialog), notes);
  EXPECT_TRUE(QFileInfo(notes).isDir());

  // Each dialog has its own last folder, and fpDefault uses neither.
  FCfg->LastSavePath = Path("saved");
  FCfg->LastOpenPath = Path("opened");
  EXPECT_EQ(For(TFolderPurpose::fpSaveDialog), Folder() + "saved/");
  EXPECT_EQ(For(TFolderPurpose::fpOpenDialog), Folder() + "opened/");
  EXPECT_EQ(For(TFolderPurpose::fpDefault), notes);

  // Once a default folder is set, it wins over both last folders for these three purposes; its
  // macro is expanded and the folder created.
  FSetting->DefaultDir = "<AppDir>Notes";
  for (const TFolderPurpose purpose :
       {TFolderPurpose::fpSaveDialog, TFolderPurpose::fpOpenDialog, TFolderPurpose::fpDefault})
    EXPECT_EQ(For(purpose), Folder() + "prog/Notes/");
  EXPECT_TRUE(QFileInfo(Folder() + "prog/Notes").isDir());
}

TEST_F(FolderForPurposeTest, BackupsGoToTheirOwnFolder) {
  EXPECT_EQ(For(TFolderPurpose::fpBackup), Folder() + "docs/Quillnest/Backups/");
  FSetting->BackupDir = "<FileDir>backups";
  // <FileDir> is the folder of the file passed in, so work/file.qlx leads to work/backups/.
  EXPECT_EQ(For(TFolderPurpose::fpBackup, Path("work/file.qlx")), Folder() + "work/backups/");
  // Without an open file the macro cannot be resolved: the default backup folder.
  EXPECT_EQ(For(TFolderPurpose::fpBackup), Folder() + "docs/Quillnest/Backups/");
}

TEST_F(FolderForPurposeTest, FallsBackWhenAFolderCannotBeCreated) {
  // No folder can be created below a plain file, so every path under blocker is sure to fail.
  WriteBytes("blocker", "a file, not a folder");
  FSetting->DefaultDir = Path("blocker/notes");
  EXPECT_EQ(For(TFolderPurpose::fpDefault), Folder() + "docs/Quillnest/");
  FSetting->BackupDir = Path("blocker/backups");
  EXPECT_EQ(For(TFolderPurpose::fpBackup), Folder() + "docs/Quillnest/Backups/");
  // A relative path also leads to the default folder instead of being resolved against the working
  // directory.
  FSetting->DefaultDir = "relative/notes";
  EXPECT_EQ(For(TFolderPurpose::fpDefault), Folder() + "docs/Quillnest/");

  // The default folders themselves cannot be made: the Documents folder.
  ASSERT_TRUE(QDir(Path("docs")).removeRecursively());
  // With a file in place of docs, docs/Quillnest/ cannot be made either. DefaultDir still holds
  // the relative path, so the call passes through both fallbacks and returns docs/ although that
  // is no folder here.
  WriteBytes("docs", "a file where Documents was");
  const AppFolders blocked = Resolve();
  EXPECT_EQ(FolderForPurpose(TFolderPurpose::fpDefault, blocked, *FSetting, *FCfg, {}),
            Folder() + "docs/");
}

}  // namespace
}  // namespace qlx
