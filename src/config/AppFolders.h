#pragma once

#include "config/FolderMacros.h"

#include <QString>
#include <optional>

namespace qlx {

class TGlobalCfg;
class TQLXSetting;

// Where the program keeps its files. Decided once at start-up: portable mode
// when a file "portable.flg" lies beside the executable (settings beside the
// program, notes on its volume), installed mode otherwise (settings in the
// user's configuration folder). Every folder path ends in "/".
class AppFolders {
 public:
  static constexpr QStringView kPortableFlagFile = u"portable.flg";
  static constexpr QStringView kSettingsFileName = u"Quillnest.ini";

  struct TInputs {
    QString ProgramDir;    // the executable's folder
    QString AppConfigDir;  // the per-user application configuration folder
    QString DocumentsDir;  // the user's documents folder
    // The root of the volume that holds the program; found from ProgramDir
    // when not given.
    std::optional<QString> ProgramVolumeRoot;
  };

  // Pure: looks only for the portable flag in inputs.ProgramDir.
  static AppFolders Resolve(const TInputs& inputs);
  // For the running program (needs the application object): the executable's
  // folder and the standard locations.
  static AppFolders ForThisProcess();

  bool IsPortable() const { return FPortable; }
  const QString& ProgramDir() const { return FProgramDir; }
  const QString& SettingsDir() const { return FSettingsDir; }
  const QString& DocumentsDir() const { return FDocumentsDir; }
  // The program's volume root without a trailing separator ("" for "/").
  const QString& ProgramDrive() const { return FProgramDrive; }

  QString SettingsFile() const { return FSettingsDir + kSettingsFileName.toString(); }
  QString LogDir() const { return FSettingsDir + QStringLiteral("log/"); }
  QString DictsDir() const { return FSettingsDir + QStringLiteral("Dicts/"); }
  QString UserDictionary() const { return DictsDir() + QStringLiteral("customdic.txt"); }
  QString TemplatesDir() const { return FSettingsDir + QStringLiteral("templates/"); }
  QString SyntaxDir() const { return FSettingsDir + QStringLiteral("syntax/"); }
  QString LanguageDir() const { return FProgramDir + QStringLiteral("Language/"); }

  // Installed: Documents/Quillnest/; portable: the root of the program's volume.
  QString DefaultNotesDir() const;
  // Documents/Quillnest/Backups/ in both modes.
  QString DefaultBackupDir() const;

  // Creates the settings folder and its log/ folder when missing.
  bool CreateSettingsFolders() const;

  // The macros of this run; openFileName is the open notes file, or empty.
  TFolderMacros Macros(const QString& openFileName) const;
  QString ExpandMacros(const QString& text, const QString& openFileName) const {
    return ExpandFolderMacros(text, Macros(openFileName));
  }

 private:
  bool FPortable = false;
  QString FProgramDir;
  QString FSettingsDir;
  QString FDocumentsDir;
  QString FProgramDrive;
};

// What a folder is asked for.
enum class TFolderPurpose { fpSaveDialog = 0, fpOpenDialog = 1, fpDefault = 2, fpBackup = 3 };

// DefaultDir when set, else the default notes folder (macros not expanded).
QString DefaultFolder(const AppFolders& folders, const TQLXSetting& setting);

// The folder for a purpose: for the save and open dialogs the last folder
// used unless DefaultDir is set or there is none, then the default folder;
// for backups BackupDir or the default backup folder. Macros are expanded
// with the open notes file, and the folder is created when missing. When it
// is not an absolute path or cannot be created, the default notes folder
// (backups: the default backup folder) is used instead, and when that cannot
// be created either, the Documents folder. The result ends in "/".
QString FolderForPurpose(TFolderPurpose purpose, const AppFolders& folders,
                         const TQLXSetting& setting, const TGlobalCfg& cfg,
                         const QString& openFileName);

}  // namespace qlx
