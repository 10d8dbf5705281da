#pragma once

// Starts the test peer (qlx_platform_peer) as a real second process whose
// runtime folder is the test's folder, and reads the lines it prints.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>

class PeerProcess {
 public:
  PeerProcess(const QString& ARuntimeDir, const QStringList& AArgs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), ARuntimeDir);
    env.remove(QStringLiteral("QLX_PEER_RECORD"));
    FProcess.setProcessEnvironment(env);
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FProcess.start(QStringLiteral(QLX_PLATFORM_PEER), AArgs);
    EXPECT_TRUE(FProcess.waitForStarted()) << FProcess.errorString().toStdString();
  }
  ~PeerProcess() { Kill(); }

  // The next line the peer prints; empty when it printed nothing more within
  // a generous wait (the peer then has failed).
  QString NextLine() {
    while (!FProcess.canReadLine()) {
      if (!FProcess.waitForReadyRead(20000))
        return QString();
    }
    return QString::fromUtf8(FProcess.readLine()).trimmed();
  }

  // Ends the peer at once, as a crash would: nothing of its own clean-up runs.
  void Kill() {
    if (FProcess.state() != QProcess::NotRunning) {
      ::kill(pid_t(FProcess.processId()), SIGKILL);
      FProcess.waitForFinished();
    }
  }

  qint64 Pid() const { return FProcess.processId(); }

 private:
  QProcess FProcess;
};
