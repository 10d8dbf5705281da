/*
 * The launcher is tested by starting the peer as the program and reading back the parameters it
 * recorded, and by starting a program that does not exist.
 */
#include "platform/LaunchInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The peer started with QLX_PEER_RECORD writes its parameters to that file.
QStringList LaunchAndRecord(const QString& AFolder, const QString& AFile, bool AIsNew) {
  const QString record = AFolder + QStringLiteral("/args.txt");
  // Both launches use the same folder; an old record would be read as the new answer.
  QFile::remove(record);
  // The child inherits this variable, so it must be set before the launch.
  qputenv("QLX_PEER_RECORD", QFile::encodeName(record));
  qlx::LaunchInstance(AFile, AIsNew, QStringLiteral(QLX_PLATFORM_PEER));
  qunsetenv("QLX_PEER_RECORD");
  const QDeadlineTimer patience(20000);
  QFile in(record);
  while (!patience.hasExpired()) {
    // The peer writes the file in one go and closes it; wait until it is full.
    if (in.exists() && in.size() > 0 && in.open(QIODevice::ReadOnly))
      return QString::fromUtf8(in.readAll()).split(u'\n');
    QThread::msleep(20);
  }
  return {QStringLiteral("the launched process wrote nothing")};
}

TEST(LaunchInstanceTest, StartsTheProgramWithTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.path() + QStringLiteral("/My Notes.qlx");
  EXPECT_EQ(LaunchAndRecord(dir.path(), file, false), QStringList{file});
  // The switch precedes the file, and the blank in the path does not split it.
  EXPECT_EQ(LaunchAndRecord(dir.path(), file, true), (QStringList{QStringLiteral("/N"), file}));
}

TEST(LaunchInstanceTest, FailureCarriesTheSystemReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  try {
    // The error must come out of the call itself.
    qlx::LaunchInstance(QStringLiteral("/n/a.qlx"), false, dir.path() + QStringLiteral("/no-such-program"));
    FAIL() << "a missing program was started";
  } catch (const qlx::ELaunchError& e) {
    EXPECT_STRNE(e.what(), "");
  }
}

}  // namespace
