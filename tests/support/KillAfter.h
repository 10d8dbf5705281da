#pragma once

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

// Lets a started tool run for at most ADelayMs, then kills it with SIGKILL.
// Returns whether it was killed; a tool that finished by itself must have
// succeeded.
inline bool KillAfter(QProcess& ATool, int ADelayMs) {
  EXPECT_TRUE(ATool.waitForStarted());
  const bool finished = ATool.waitForFinished(ADelayMs);
  if (!finished) ::kill(pid_t(ATool.processId()), SIGKILL);
  ATool.waitForFinished();
  if (finished) {
    EXPECT_EQ(ATool.exitCode(), 0) << ATool.readAllStandardError().toStdString();
  }
  return !finished;
}
