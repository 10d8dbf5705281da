/*
 * Keeps dated copies of one notes file in a backup folder, tells when the next copy is due and
 * removes the oldest ones. The constructor scans the folder once and turns the matching names into
 * a list sorted by the time in the name. The interval check, the copy and the pruning then work
 * from that list and not from the disk. A successful copy enters itself in the list, so pruning
 * straight afterwards counts it without a new scan. Files that others add to the folder after the
 * scan go unnoticed by this object.
 */
#include "backup/TQLXBackup.h"

#include "config/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qlx {

namespace {

// 1 MiB for each read, so the memory a copy needs does not grow with the notes file.
constexpr qint64 kCopyChunkSize = 1 << 20;
// Names are both written and parsed with this format, and the pattern in BackupTimeOf spells out
// the same digits and separators. Changing one without the other makes existing backups
// unrecognisable.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Strips only the last suffix: Work.2024.qlx gives Work.2024.
QString NotesBaseName(const QString& fileName) { return QFileInfo(fileName).completeBaseName(); }

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A short write carries no error of its own; writing the rest brings out the
// system's reason (a full disk, a file size limit).
QString WriteAll(QSaveFile& target, QByteArrayView bytes) {
  while (!bytes.isEmpty()) {
    const qint64 written = target.write(bytes.data(), bytes.size());
    // Zero ends the loop too, since a write without progress would repeat forever.
    if (written <= 0) return target.errorString();
    bytes = bytes.sliced(written);
  }
  return {};
}

// Reads source into target in chunks; returns the first error message.
QString CopyContents(QFile& source, QSaveFile& target) {
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kCopyChunkSize);
    // An empty chunk can mean a failed read as well as the end, so the error state is what
    // decides.
    if (source.error() != QFileDevice::NoError) return source.errorString();
    if (QString error = WriteAll(target, chunk); !error.isEmpty()) return error;
  }
  return {};
}

}  // namespace

TQLXBackup::TQLXBackup(const QString& AFileName, const QString& ABackupDir)
    : FFileName(AFileName), FBackupDir(WithTrailingSlash(ABackupDir)) {
  GetBackupFileList();
}

TQLXBackup TQLXBackup::Create(const QString& AFileName, const AppFolders& AFolders,
                              const TQLXSetting& ASetting, const TGlobalCfg& ACfg) {
  return TQLXBackup(AFileName, FolderForPurpose(TFolderPurpose::fpBackup, AFolders, ASetting,
                                                ACfg, AFileName));
}

QString TQLXBackup::BackupFileName(const QString& AFileName, const QDateTime& ATime) {
  return NotesBaseName(AFileName) + QStringLiteral("_Backup_") + ATime.toString(kTimeFormat) +
         QStringLiteral(".qlx");
}

std::optional<QDateTime> TQLXBackup::BackupTimeOf(const QString& AFileName,
                                                  const QString& ACandidate) {
  // The notes file's name is matched exactly (file names are case-sensitive
  // here); the word "backup" and the extension in any letter case.
  const QRegularExpression pattern(
      QStringLiteral("^%1(?i:_backup_)(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?i:\\.qlx)$")
          .arg(QRegularExpression::escape(NotesBaseName(AFileName))));
  // For Work.qlx this accepts Work_BACKUP_2024-01-31_14-05-09.QLX but neither work_Backup_... nor
  // Work2_Backup_...; escaping the base name keeps a dot or bracket in it literal.
  const QRegularExpressionMatch match = pattern.match(ACandidate);
  if (!match.hasMatch()) return std::nullopt;
  const QDateTime time = QDateTime::fromString(match.captured(1), kTimeFormat);
  // The pattern only counts digits, so a month 13 gets past it and is turned down here.
  if (!time.isValid()) return std::nullopt;
  return time;
}

bool TQLXBackup::IsBackupDue(int ABackupInterval, const std::optional<QDateTime>& ALastBackup,
                             const QDateTime& ANow) {
  if (ABackupInterval <= 0 || !ALastBackup) return true;
  const QDateTime midnight = ANow.date().startOfDay();
  if (*ALastBackup >= midnight) return false;
  constexpr double kMsecsPerDay = 24.0 * 60 * 60 * 1000;
  // With interval 1 and a last backup on 9 March at 18:00, 10 March gives 6 hours to midnight, or
  // 0.25 days, and is not due; 11 March gives 30 hours, or 1.25 days, and is.
  return ALastBackup->msecsTo(midnight) / kMsecsPerDay >= ABackupInterval;
}

std::optional<QDateTime> TQLXBackup::GetLastBackupTime() const {
  if (FBackupFileList.empty()) return std::nullopt;
  return FBackupFileList.back().DateTime;
}

bool TQLXBackup::NeedsBackup(int ABackupInterval, const QDateTime& ANow) const {
  return IsBackupDue(ABackupInterval, GetLastBackupTime(), ANow);
}

QString TQLXBackup::ConfirmQuestion() const {
  return QStringLiteral("Do you want to backup file '%1'?").arg(QDir::toNativeSeparators(FFileName));
}

QString TQLXBackup::Backup(const QDateTime& ATime) {
  const QString name = BackupFileName(FFileName, ATime);
  QFile source(FFileName);
  // The source is opened first, so an unreadable notes file ends the call before anything is
  // created in the backup folder.
  if (!source.open(QIODevice::ReadOnly)) return source.errorString();
  QSaveFile target(FBackupDir + name);
  if (!target.open(QIODevice::WriteOnly)) return target.errorString();
  // An uncommitted target discards its temporary file when it goes.
  if (const QString error = CopyContents(source, target); !error.isEmpty()) return error;
  if (!target.commit()) return target.errorString();
  AddBackup({name, ATime});
  return {};
}

QString TQLXBackup::DeleteOldBackups(int ABackupCopies) {
  // The lower limit is applied before the cast, because a negative count would turn into a huge
  // unsigned one and nothing would be deleted.
  const auto keep = static_cast<std::size_t>(std::max(ABackupCopies, 1));
  while (FBackupFileList.size() > keep) {
    const QString path = FBackupDir + FBackupFileList.front().FileName;
    std::error_code error;
    // A file that is already gone is not an error here; its entry is simply dropped below.
    std::filesystem::remove(QFile::encodeName(path).toStdString(), error);
    if (error) {
      return QStringLiteral("Delete old backup file \"%1\" failed. Error code: %2, Error message: %3")
          .arg(QDir::toNativeSeparators(path))
          .arg(error.value())
          .arg(QString::fromStdString(error.message()));
    }
    // The entry goes after its file, so a failed deletion stays listed and is tried again by the
    // next call.
    FBackupFileList.erase(FBackupFileList.begin());
  }
  return {};
}

void TQLXBackup::GetBackupFileList() {
  FBackupFileList.clear();
  // Hidden files are included because a notes file whose name starts with a dot has backups that
  // do too.
  const QStringList names = QDir(FBackupDir).entryList(QDir::Files | QDir::Hidden);
  for (const QString& name : names) {
    if (const auto time = BackupTimeOf(FFileName, name)) FBackupFileList.push_back({name, *time});
  }
  std::stable_sort(FBackupFileList.begin(), FBackupFileList.end(),
                   [](const TBackupFileInfo& a, const TBackupFileInfo& b) {
                     return a.DateTime < b.DateTime;
                   });
}

// A backup made again within the same second replaces the file of that name,
// so it replaces its entry too instead of counting twice.
void TQLXBackup::AddBackup(TBackupFileInfo AInfo) {
  std::erase_if(FBackupFileList,
                [&](const TBackupFileInfo& entry) { return entry.FileName == AInfo.FileName; });
  // ATime comes from the caller and may be older than the newest entry, so the place is searched
  // for to keep the list sorted.
  const auto position = std::upper_bound(
      FBackupFileList.begin(), FBackupFileList.end(), AInfo.DateTime,
      [](const QDateTime& time, const TBackupFileInfo& entry) { return time < entry.DateTime; });
  FBackupFileList.insert(position, std::move(AInfo));
}

}  // namespace qlx
