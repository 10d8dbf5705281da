/*
 * Works out the program's folders once from a few input paths and then picks a usable folder for
 * each purpose. Resolve fixes the portable or installed layout, and the default folders and macros
 * derive from it. FolderForPurpose combines these with the user's settings, expands macros,
 * creates the folder and steps through fallbacks when that fails.
 */
#include "config/AppFolders.h"

#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace qlx {

namespace {

QString VolumeRootOf(const QString& folder) {
  // The root "/" becomes an empty string, so code that appends "/" to the drive gets "/" and not
  // "//".
  QString root = QStorageInfo(folder).rootPath();
  while (root.endsWith(u'/')) root.chop(1);
  return root;
}

// An absolute folder that exists now, created with its parents when missing.
bool EnsureFolder(const QString& folder) {
  // A relative path would be created under whatever the current directory is, so it is refused, as
  // is an empty one.
  if (folder.isEmpty() || QDir::isRelativePath(folder)) return false;
  const QFileInfo info(folder);
  // A plain file with this name also exists, and then no folder can be made there.
  if (info.exists()) return info.isDir();
  return QDir().mkpath(folder);
}

}  // namespace

AppFolders AppFolders::Resolve(const TInputs& inputs) {
  AppFolders folders;
  folders.FProgramDir = WithTrailingSeparator(inputs.ProgramDir);
  folders.FDocumentsDir = WithTrailingSeparator(inputs.DocumentsDir);
  // FProgramDir already ends in a separator, so the flag name can be appended directly. This
  // result decides the settings folder below and later the default notes folder.
  folders.FPortable = QFileInfo::exists(folders.FProgramDir + kPortableFlagFile.toString());
  folders.FSettingsDir = folders.FPortable
                             ? folders.FProgramDir
                             : WithTrailingSeparator(inputs.AppConfigDir) + QStringLiteral("Quillnest/");
  if (inputs.ProgramVolumeRoot) {
    folders.FProgramDrive = *inputs.ProgramVolumeRoot;
    while (folders.FProgramDrive.endsWith(u'/')) folders.FProgramDrive.chop(1);
  } else {
    folders.FProgramDrive = VolumeRootOf(folders.FProgramDir);
  }
  return folders;
}

AppFolders AppFolders::ForThisProcess() {
  return Resolve({QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                  std::nullopt});
}

QString AppFolders::DefaultNotesDir() const {
  if (FPortable) return FProgramDrive + u'/';
  return FDocumentsDir + QStringLiteral("Quillnest/");
}

QString AppFolders::DefaultBackupDir() const {
  return FDocumentsDir + QStringLiteral("Quillnest/Backups/");
}

bool AppFolders::CreateSettingsFolders() const {
  // The log folder lies inside the settings folder and is not tried when that one fails.
  return EnsureFolder(FSettingsDir) && EnsureFolder(LogDir());
}

TFolderMacros AppFolders::Macros(const QString& openFileName) const {
  TFolderMacros macros;
  macros.AppDrive = FProgramDrive;
  macros.AppDir = FProgramDir;
  // Without an open file, FileDir keeps its initial value.
  if (!openFileName.isEmpty())
    macros.FileDir = WithTrailingSeparator(QFileInfo(openFileName).absolutePath());
  return macros;
}

QString DefaultFolder(const AppFolders& folders, const TQLXSetting& setting) {
  return setting.DefaultDir.isEmpty() ? folders.DefaultNotesDir() : setting.DefaultDir;
}

QString FolderForPurpose(TFolderPurpose purpose, const AppFolders& folders,
                         const TQLXSetting& setting, const TGlobalCfg& cfg,
                         const QString& openFileName) {
  QString folder;
  switch (purpose) {
    case TFolderPurpose::fpSaveDialog:
    case TFolderPurpose::fpOpenDialog: {
      const QString& last =
          purpose == TFolderPurpose::fpSaveDialog ? cfg.LastSavePath : cfg.LastOpenPath;
      // The last folder is used just when DefaultDir is empty and a last folder is known; a set
      // DefaultDir wins over it.
      folder = !setting.DefaultDir.isEmpty() || last.isEmpty() ? DefaultFolder(folders, setting)
                                                               : last;
      break;
    }
    case TFolderPurpose::fpDefault:
      folder = DefaultFolder(folders, setting);
      break;
    case TFolderPurpose::fpBackup:
      folder = setting.BackupDir.isEmpty() ? folders.DefaultBackupDir() : setting.BackupDir;
      break;
  }
  // Macros must be expanded before the check, because a path that starts with a macro becomes
  // absolute only through its expansion.
  folder = WithTrailingSeparator(folders.ExpandMacros(folder, openFileName));
  if (EnsureFolder(folder)) return folder;
  folder = purpose == TFolderPurpose::fpBackup ? folders.DefaultBackupDir()
                                               : folders.DefaultNotesDir();
  if (EnsureFolder(folder)) return folder;
  // Last resort, returned without checking or creating it.
  return folders.DocumentsDir();
}

}  // namespace qlx
