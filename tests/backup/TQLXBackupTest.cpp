/*
 * Tests the backup rules and the copying and rotation of backups on real files in a temporary
 * folder. The static rules decide whether a backup is due and translate between a time and a
 * backup file name. A TQLXBackup object then lists the copies of its notes file, adds one with
 * Backup and trims the list with DeleteOldBackups, in that order. Both calls report failure as
 * text, where an empty string means success, so the failure tests check the text as well as the
 * files left on disk.
 */
#include "backup/TQLXBackup.h"

#include "config/AppFolders.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "support/FileSizeLimit.h"

namespace qlx {
namespace {

QDateTime At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// A notes file and a backup folder in a fresh temporary folder.
class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    ASSERT_TRUE(QDir(FTemp.path()).mkpath("backups"));
    // At 256 KiB the notes file is well above the 64 KiB limit set in the out-of-space test, so
    // that copy has to fail partway.
    WriteFile(NotesFile(), NotesBytes('a', 256 * 1024));
  }

  QString NotesFile() const { return FTemp.filePath("Work.qlx"); }
  // Ends with a slash because the tests append file names to it directly.
  QString BackupDir() const { return FTemp.filePath("backups") + '/'; }

  // Every 97th byte is replaced by its index modulo 251, for example 40 at index 291, so misplaced
  // blocks in a copy would show up, which a uniform fill would hide.
  static QByteArray NotesBytes(char fill, int size) {
    QByteArray bytes(size, fill);
    for (int i = 0; i < size; i += 97) bytes[i] = static_cast<char>(i % 251);
    return bytes;
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Hidden entries are included so that a leftover temporary file cannot go unnoticed.
  QStringList BackupFolderEntries() const {
    return QDir(BackupDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  static QStringList Names(const TQLXBackup& backup) {
    QStringList names;
    for (const TBackupFileInfo& info : backup.BackupFileList()) names << info.FileName;
    return names;
  }

  QTemporaryDir FTemp;
};

// The time elapsed is counted from the last backup to the midnight that begins the current day, so
// the present time of day does not matter. A backup made today or dated in the future gives a
// negative span and is not due, while interval 0 is due regardless.
TEST(BackupRules, IntervalRuleCountsWholeDaysBeforeTodaysMidnight) {
  struct Case {
    int interval;
    std::optional<QDateTime> last;
    QDateTime now;
    bool due;
  };
  const QDateTime today10 = At(2024, 3, 14, 10);
  const Case cases[] = {
      {0, At(2024, 3, 14, 9), today10, true},              // every time
      {1, std::nullopt, today10, true},                    // no backup yet
      {1, At(2024, 3, 13, 15), today10, false},            // 9 hours before midnight
      {1, At(2024, 3, 13, 15), At(2024, 3, 15, 9), true},  // the day after: 33 hours
      {1, At(2024, 3, 14, 8), At(2024, 3, 14, 20), false}, // already today
      {1, At(2024, 3, 13, 0), At(2024, 3, 14, 0, 30), true},   // exactly one day
      {7, At(2024, 3, 8, 0, 0, 1), today10, false},        // just under a week
      {7, At(2024, 3, 7, 0), today10, true},               // exactly a week
      {3, At(2024, 3, 20, 8), today10, false},             // backup dated in the future
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TQLXBackup::IsBackupDue(c.interval, c.last, c.now), c.due)
        << "interval " << c.interval << " last "
        << (c.last ? c.last->toString(Qt::ISODate).toStdString() : "none") << " now "
        << c.now.toString(Qt::ISODate).toStdString();
  }
}

TEST(BackupRules, NameCarriesFileNameAndLocalTimeAndIsRecognisedBack) {
  const QDateTime time = At(2024, 1, 31, 14, 5, 9);
  EXPECT_EQ(TQLXBackup::BackupFileName("/n/Work.qlx", time), "Work_Backup_2024-01-31_14-05-09.qlx");
  EXPECT_EQ(TQLXBackup::BackupFileName("/n/My.Notes.qlx", At(2024, 12, 1, 23, 59, 58)),
            "My.Notes_Backup_2024-12-01_23-59-58.qlx");

  // The notes file's own name must match in case, but the word "Backup" and the extension may be
  // in any case. The accepted names all encode the same moment, so one expected time serves for
  // each of them.
  const struct {
    const char* candidate;
    bool isBackup;
  } cases[] = {
      {"Work_Backup_2024-01-31_14-05-09.qlx", true},
      {"Work_backup_2024-01-31_14-05-09.qlx", true},
      {"Work_BACKUP_2024-01-31_14-05-09.QLX", true},
      {"Work_Copy_2024-01-31_14-05-09.qlx", false},
      {"Workbook_Backup_2024-01-31_14-05-09.qlx", false},  // another notes file
      {"work_Backup_2024-01-31_14-05-09.qlx", false},      // names are case-sensitive
      {"Work_Backup_2024-02-30_14-05-09.qlx", false},      // no such date
      {"Work_Backup_2024-01-31_14-0x-09.qlx", false},      // not a number
      {"Work_Backup_2024-01-31_14-05-09.qlx.Xy12Ab", false},  // a temporary copy
  };
  for (const auto& c : cases) {
    const auto found = TQLXBackup::BackupTimeOf("/n/Work.qlx", c.candidate);
    EXPECT_EQ(found.has_value(), c.isBackup) << c.candidate;
    if (found) {
      EXPECT_EQ(*found, time) << c.candidate;
    }
  }
}

TEST_F(BackupTest, ListsOnlyThisFilesBackupsOldestFirst) {
  for (const char* name :
       {"Work_Backup_2024-02-01_09-00-00.qlx", "Work_backup_2023-12-31_23-59-59.qlx",
        "Work_Backup_2024-01-15_12-30-00.qlx", "Other_Backup_2024-03-01_00-00-00.qlx",
        "Work_Copy_2024-03-01_00-00-00.qlx", "Work_Backup_2024-13-01_00-00-00.qlx"})
    WriteFile(BackupDir() + name, "x");
  // A folder with a perfectly valid backup name, dated later than the real copies; it must neither
  // be listed nor be taken for the last backup.
  ASSERT_TRUE(QDir(BackupDir()).mkdir("Work_Backup_2024-03-01_00-00-00.qlx"));

  const TQLXBackup backup(NotesFile(), BackupDir());
  EXPECT_EQ(Names(backup), QStringList({"Work_backup_2023-12-31_23-59-59.qlx",
                                        "Work_Backup_2024-01-15_12-30-00.qlx",
                                        "Work_Backup_2024-02-01_09-00-00.qlx"}));
  EXPECT_EQ(backup.GetLastBackupTime(), At(2024, 2, 1, 9));
  // A notes file without backups has no last time, which IsBackupDue treats as due.
  EXPECT_FALSE(TQLXBackup(FTemp.filePath("New.qlx"), BackupDir()).GetLastBackupTime());
}

TEST_F(BackupTest, EachCloseCopiesTheFileAndKeepsExactlyTheNewestCopies) {
  WriteFile(BackupDir() + "Other_Backup_2020-01-01_00-00-00.qlx", "other");
  constexpr int kCopies = 3;
  QStringList expected;
  for (int run = 0; run < 5; ++run) {
    const QByteArray contents = NotesBytes(static_cast<char>('a' + run), 100000 + run);
    WriteFile(NotesFile(), contents);
    // The runs fall on 1, 3, 5, 7 and 9 May. From 17:30 on one date to the midnight beginning the
    // next date is 30.5 hours, more than the one day required.
    const QDateTime time = At(2024, 5, 1 + 2 * run, 17, 30);  // due with interval 1

    // The new object knows the earlier copies only from the folder, as after a restart of the
    // program.
    TQLXBackup backup(NotesFile(), BackupDir());  // a new object per close
    ASSERT_TRUE(backup.NeedsBackup(1, time));
    ASSERT_EQ(backup.Backup(time), "");
    ASSERT_EQ(backup.DeleteOldBackups(kCopies), "");

    const QString name = TQLXBackup::BackupFileName(NotesFile(), time);
    EXPECT_EQ(ReadFile(BackupDir() + name), contents) << "run " << run;
    expected << name;
    // From the fourth run on the oldest name drops out, so the copies of 5, 7 and 9 May remain at
    // the end.
    if (expected.size() > kCopies) expected.removeFirst();
    EXPECT_EQ(Names(backup), expected) << "run " << run;
    // A second object reads the folder afresh, which shows that the list held in memory agrees
    // with the disk after the deletions.
    EXPECT_EQ(Names(TQLXBackup(NotesFile(), BackupDir())), expected) << "run " << run;
  }
  EXPECT_EQ(ReadFile(BackupDir() + "Other_Backup_2020-01-01_00-00-00.qlx"), "other");
  // The three kept copies plus the other notes file's backup, which the rotation must not touch.
  EXPECT_EQ(BackupFolderEntries().size(), kCopies + 1);
}

// Names have a resolution of one second, so the second copy gets the same name and replaces the
// first. If the list held that name twice it would have three entries, and keeping two would
// delete the April copy.
TEST_F(BackupTest, BackingUpTwiceInOneSecondReplacesTheCopyAndCountsOnce) {
  const QDateTime time = At(2024, 5, 1, 8);
  WriteFile(BackupDir() + "Work_Backup_2024-04-01_08-00-00.qlx", "older");
  TQLXBackup backup(NotesFile(), BackupDir());
  ASSERT_EQ(backup.Backup(time), "");
  WriteFile(NotesFile(), "changed");
  ASSERT_EQ(backup.Backup(time), "");
  ASSERT_EQ(backup.DeleteOldBackups(2), "");

  EXPECT_EQ(Names(backup).size(), 2);
  EXPECT_EQ(ReadFile(BackupDir() + TQLXBackup::BackupFileName(NotesFile(), time)), "changed");
  EXPECT_EQ(ReadFile(BackupDir() + "Work_Backup_2024-04-01_08-00-00.qlx"), "older");
}

TEST_F(BackupTest, ZeroCopiesStillKeepsTheBackupJustMade) {
  TQLXBackup backup(NotesFile(), BackupDir());
  ASSERT_EQ(backup.Backup(At(2024, 5, 1, 8)), "");
  ASSERT_EQ(backup.Backup(At(2024, 5, 2, 8)), "");
  // A limit of 0 is treated as 1: the copy of 1 May goes and the one of 2 May stays.
  ASSERT_EQ(backup.DeleteOldBackups(0), "");
  EXPECT_EQ(Names(backup), QStringList({"Work_Backup_2024-05-02_08-00-00.qlx"}));
  EXPECT_EQ(BackupFolderEntries(), Names(backup));
}


TEST_F(BackupTest, ACopyThatRunsOutOfSpaceLeavesNoFileAndKeepsTheOriginal) {
  WriteFile(BackupDir() + "Work_Backup_2024-04-01_08-00-00.qlx", "older");
  const QByteArray original = ReadFile(NotesFile());
  TQLXBackup backup(NotesFile(), BackupDir());
  const QStringList listed = Names(backup);
  const QStringList entries = BackupFolderEntries();

  QString error;
  {
    // The inner block confines the limit to the backup call, so that the checks afterwards run
    // without it.
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Applied());
    error = backup.Backup(At(2024, 5, 1, 8));
  }
  // The text is that of the system error for a file that exceeds the size limit.
  EXPECT_EQ(error, QString::fromLocal8Bit(strerror(EFBIG)));
  EXPECT_EQ(ReadFile(NotesFile()), original);
  EXPECT_EQ(BackupFolderEntries(), entries);  // no partial copy, no temporary file
  EXPECT_EQ(Names(backup), listed);
  // The failed copy must not count as a backup; if it did, keeping one would remove the April
  // copy, the only good one.
  ASSERT_EQ(backup.DeleteOldBackups(1), "");  // nothing new to make room for
  EXPECT_EQ(ReadFile(BackupDir() + "Work_Backup_2024-04-01_08-00-00.qlx"), "older");
}

TEST_F(BackupTest, AMissingFolderOrNotesFileIsReportedAndChangesNothing) {
  const QByteArray original = ReadFile(NotesFile());
  // Created while the folder still exists, so Backup has to cope with a folder that vanishes
  // later.
  TQLXBackup gone(NotesFile(), BackupDir());
  ASSERT_TRUE(QDir(BackupDir()).removeRecursively());  // e.g. an unplugged drive
  EXPECT_FALSE(gone.Backup(At(2024, 5, 1, 8)).isEmpty());
  EXPECT_TRUE(gone.BackupFileList().empty());
  EXPECT_EQ(ReadFile(NotesFile()), original);

  ASSERT_TRUE(QDir(FTemp.path()).mkpath("backups"));
  TQLXBackup missing(FTemp.filePath("Missing.qlx"), BackupDir());
  EXPECT_FALSE(missing.Backup(At(2024, 5, 1, 8)).isEmpty());
  // The missing source must be noticed without leaving an empty copy in the folder.
  EXPECT_TRUE(BackupFolderEntries().isEmpty());
}

TEST_F(BackupTest, AFailedDeletionIsReportedAndStopsTheRotation) {
  for (const char* name : {"Work_Backup_2024-01-01_00-00-00.qlx",
                           "Work_Backup_2024-01-02_00-00-00.qlx",
                           "Work_Backup_2024-01-03_00-00-00.qlx"})
    WriteFile(BackupDir() + name, "x");
  // The list is read here, while the oldest entry is still a file. Created after the swap below,
  // the object would skip the folder and never try to delete it.
  TQLXBackup backup(NotesFile(), BackupDir());
  // The oldest backup turns into a folder with contents, which cannot be
  // removed as a file.
  const QString oldest = BackupDir() + "Work_Backup_2024-01-01_00-00-00.qlx";
  ASSERT_TRUE(QFile::remove(oldest));
  // The inner folder makes the path non-empty, which is what produces the ENOTEMPTY expected in
  // the message.
  ASSERT_TRUE(QDir().mkpath(oldest + "/inside"));

  const QString error = backup.DeleteOldBackups(1);
  EXPECT_TRUE(error.startsWith(
      QStringLiteral("Delete old backup file \"%1\" failed. Error code: %2, Error message: ")
          .arg(oldest)
          .arg(ENOTEMPTY)))
      << error.toStdString();
  // All three entries stay listed: the failed one was not dropped, and the second was not tried
  // although keeping one copy would call for its removal too.
  EXPECT_EQ(Names(backup).size(), 3);
  EXPECT_TRUE(QFile::exists(BackupDir() + "Work_Backup_2024-01-02_00-00-00.qlx"));
}

TEST_F(BackupTest, CreateUsesTheSettingsFolderAndMakesIt) {
  const AppFolders folders = AppFolders::Resolve(
      {FTemp.filePath("prog/"), FTemp.filePath("config/"), FTemp.filePath("docs/"),
       std::optional<QString>(FTemp.filePath("volume"))});
  TGlobalCfg cfg(FTemp.filePath("Quillnest.ini"), folders.ProgramDir());
  TQLXSetting setting(cfg);
  // The folder does not exist yet and the path has no final slash; Create must make the folder,
  // parents included, and add the slash.
  setting.BackupDir = FTemp.filePath("saved/copies");

  const TQLXBackup backup = TQLXBackup::Create(NotesFile(), folders, setting, cfg);
  EXPECT_EQ(backup.BackupDir(), FTemp.filePath("saved/copies/"));
  EXPECT_TRUE(QDir(backup.BackupDir()).exists());
  EXPECT_EQ(backup.ConfirmQuestion(), "Do you want to backup file '" + NotesFile() + "'?");
}

}  // namespace
}  // namespace qlx
