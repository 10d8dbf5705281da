// A second start of the real program hands its file over to the running one
// or runs by itself, as the MultipleApp setting says.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/TInstanceLock.h"
#include "store/Tdm.h"

namespace {

class TProgram {
 public:
  TProgram(const QProcessEnvironment& AEnv, const QStringList& AArgs) {
    FProcess.setProcessEnvironment(AEnv);
    FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    FProcess.start(QStringLiteral(QLX_QUILLNEST_PATH), AArgs);
    EXPECT_TRUE(FProcess.waitForStarted()) << FProcess.errorString().toStdString();
  }
  ~TProgram() {
    if (FProcess.state() != QProcess::NotRunning) {
      ::kill(pid_t(FProcess.processId()), SIGKILL);
      FProcess.waitForFinished();
    }
  }
  // True when the program ended by itself within the wait, with exit code 0.
  bool EndsByItself() { return FProcess.waitForFinished(20000) && FProcess.exitCode() == 0; }
  bool IsRunning() const { return FProcess.state() == QProcess::Running; }

 private:
  QProcess FProcess;
};

// Waits until ACondition holds; false when it never did.
bool Eventually(const std::function<bool()>& ACondition) {
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired()) {
    if (ACondition()) return true;
    QThread::msleep(50);
  }
  return ACondition();
}

}  // namespace

class InstanceHandoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    const QString run = FDir.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir.filePath(QStringLiteral("config")));
    FEnv.insert(QStringLiteral("HOME"), FDir.path());
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& name : {QStringLiteral("a.qlx"), QStringLiteral("b.qlx")}) {
      Tdm store;
      store.CreateFile(FDir.filePath(name), QString());
      store.CloseFile();
    }
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", FOldRuntime); }

  void SetMultipleApp(bool AOn) {
    const QString folder = FDir.filePath(QStringLiteral("config/Quillnest/Quillnest"));
    QDir().mkpath(folder);
    QFile ini(folder + QStringLiteral("/Quillnest.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(AOn ? "[Options]\r\nMultipleApp=1\r\n" : "[Options]\r\nMultipleApp=0\r\n");
  }

  bool IsOpenSomewhere(const QString& AName) const {
    return qlx::TFileLock().IsLockedByAnyInstance(FDir.filePath(AName));
  }

  QString File(const QString& AName) const { return FDir.filePath(AName); }

  QTemporaryDir FDir;
  QByteArray FOldRuntime;
  QProcessEnvironment FEnv;
};

TEST_F(InstanceHandoverTest, SecondStartHandsOverOrRunsAsMultipleAppSays) {
  SetMultipleApp(false);
  TProgram first(FEnv, {File(QStringLiteral("a.qlx"))});
  ASSERT_TRUE(Eventually([&] { return IsOpenSomewhere(QStringLiteral("a.qlx")); }));

  // Without MultipleApp the second start gives its file to the first window.
  TProgram second(FEnv, {File(QStringLiteral("b.qlx"))});
  EXPECT_TRUE(second.EndsByItself());
  EXPECT_TRUE(Eventually([&] { return IsOpenSomewhere(QStringLiteral("b.qlx")); }));
  EXPECT_TRUE(Eventually([&] { return !IsOpenSomewhere(QStringLiteral("a.qlx")); }));

  // With MultipleApp a file that the first window holds is shown there ...
  SetMultipleApp(true);
  TProgram third(FEnv, {File(QStringLiteral("b.qlx")), QStringLiteral("{00000000-0000-0000-0000-000000000001}")});
  EXPECT_TRUE(third.EndsByItself());
  EXPECT_TRUE(first.IsRunning());

  // ... and any other file gets a window of its own.
  TProgram fourth(FEnv, {File(QStringLiteral("a.qlx"))});
  EXPECT_TRUE(Eventually([&] { return IsOpenSomewhere(QStringLiteral("a.qlx")); }));
  EXPECT_TRUE(fourth.IsRunning());
  EXPECT_TRUE(IsOpenSomewhere(QStringLiteral("b.qlx")));
}
