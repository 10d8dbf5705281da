#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace qlx {

class AppFolders;
class TGlobalCfg;
class TQLXSetting;

// One backup of a notes file found in (or just written to) the backup folder.
struct TBackupFileInfo {
  QString FileName;  // without folder
  QDateTime DateTime;  // the local time encoded in the name
};

// Dated byte-for-byte copies of one notes file in the backup folder.
//
// A backup of Work.qlx made on 31 January 2024 at 14:05:09 is named
// Work_Backup_2024-01-31_14-05-09.qlx. Backups of different notes files share
// the folder and are told apart by that name.
//
// At close of a file that was written to, the window does:
//   TQLXBackup backup = TQLXBackup::Create(file, folders, setting, cfg);
//   if (backup.NeedsBackup(setting.BackupInterval) &&
//       (!setting.PromptBackup || <Yes to backup.ConfirmQuestion()>)) {
//     error = backup.Backup();            // shown as an error
//     if (error.isEmpty())
//       error = backup.DeleteOldBackups(setting.BackupCopies);  // a warning
//   }
class TQLXBackup {
 public:
  static constexpr QStringView kConfirmTitle = u"Confirm Backup";
  static constexpr QStringView kErrorTitle = u"Error";

  // ABackupDir must exist; a trailing separator is optional. Lists the
  // backups of AFileName already in it.
  TQLXBackup(const QString& AFileName, const QString& ABackupDir);

  // The backup manager for a notes file, with the backup folder of the
  // settings (folder macros expanded with AFileName, created when missing,
  // falling back to the default backup folder and then to Documents).
  static TQLXBackup Create(const QString& AFileName, const AppFolders& AFolders,
                           const TQLXSetting& ASetting, const TGlobalCfg& ACfg);

  // The backup name (without folder) of a notes file at a local time.
  static QString BackupFileName(const QString& AFileName, const QDateTime& ATime);
  // The time encoded in ACandidate (a name without folder) when it names a
  // backup of AFileName; nothing otherwise, also when the date is invalid.
  static std::optional<QDateTime> BackupTimeOf(const QString& AFileName,
                                               const QString& ACandidate);
  // The interval rule: interval 0 (or less) backs up every time, and so does
  // a file without backups. Otherwise the newest backup must lie before
  // today's midnight by at least ABackupInterval days.
  static bool IsBackupDue(int ABackupInterval, const std::optional<QDateTime>& ALastBackup,
                          const QDateTime& ANow);

  const QString& FileName() const { return FFileName; }
  const QString& BackupDir() const { return FBackupDir; }  // ends in "/"
  // Oldest first.
  const std::vector<TBackupFileInfo>& BackupFileList() const { return FBackupFileList; }
  std::optional<QDateTime> GetLastBackupTime() const;

  bool NeedsBackup(int ABackupInterval,
                   const QDateTime& ANow = QDateTime::currentDateTime()) const;
  // "Do you want to backup file '<full path>'?"
  QString ConfirmQuestion() const;

  // Copies the notes file to the backup name for ATime, replacing a backup
  // of that name. The copy is written under a temporary name in the backup
  // folder and renamed when complete, so a failure leaves neither a partial
  // backup nor a temporary file, and never touches the notes file. Returns
  // the system's error message, or empty on success.
  QString Backup(const QDateTime& ATime = QDateTime::currentDateTime());
  // Deletes the oldest backups until ABackupCopies remain (at least one: the
  // newest backup is never deleted). Stops at the first failure and returns
  // its message ("Delete old backup file ... failed. ..."), or empty.
  QString DeleteOldBackups(int ABackupCopies);

 private:
  void GetBackupFileList();
  void AddBackup(TBackupFileInfo AInfo);

  QString FFileName;
  QString FBackupDir;
  std::vector<TBackupFileInfo> FBackupFileList;
};

}  // namespace qlx
