/*
 * Checks how files opened from attachments are watched for changes. Register records a file for an
 * attachment ID; each Check compares the files with what was recorded, asks through the first
 * callback and, on a yes, updates through the second. A change is asked about once, whatever the
 * answer or the outcome of the update.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "attachments/TOpenAttachTracker.h"

namespace {

// Sets the modification time explicitly, so the tests need not wait for the clock to move.
void Write(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

TEST(TOpenAttachTrackerTest, AsksOncePerChangeAndForgetsDeletedAttachments) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt"));
  const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
  Write(a, "a", t0);
  Write(b, "b", t0);
  TOpenAttachTracker tracker;
  tracker.Register(1, a);
  tracker.Register(2, b);
  QList<int> asked, updated;
  bool answer = false;
  // Clears both lists first, so they show one round at a time. The answer is captured by reference
  // and can be changed between rounds.
  const auto check = [&] {
    asked.clear();
    updated.clear();
    tracker.Check([&](int id, const QString&) { asked << id; return answer; },
                  [&](int id, const QString&) { updated << id; });
  };
  check();
  EXPECT_TRUE(asked.isEmpty());

  Write(a, "a2", t0.addSecs(10));
  check();  // answered No
  EXPECT_EQ(asked, QList<int>{1});
  EXPECT_TRUE(updated.isEmpty());
  check();
  EXPECT_TRUE(asked.isEmpty()) << "asked twice about one change";

  // The same time but another size still counts as a change.
  Write(a, "a22", t0.addSecs(10));
  answer = true;
  check();
  EXPECT_EQ(updated, QList<int>{1});

  Write(b, "b2", t0.addSecs(20));
  // The file has changed, but its entry is gone before the next check, so there is no question.
  tracker.Forget(2);
  check();
  EXPECT_TRUE(asked.isEmpty());

  // A deleted file is skipped and its entry kept.
  QFile::remove(a);
  check();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_NE(tracker.Entry(1), nullptr);
}

TEST(TOpenAttachTrackerTest, AFailedUpdateIsNotAskedAgainUntilOpenedAnew) {
  QTemporaryDir dir;
  const QString a = dir.filePath(QStringLiteral("a.txt"));
  const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
  Write(a, "a", t0);
  TOpenAttachTracker tracker;
  tracker.Register(1, a);
  Write(a, "changed", t0.addSecs(5));
  int asks = 0;
  const auto ask = [&](int, const QString&) { ++asks; return true; };
  EXPECT_THROW(tracker.Check(ask, [](int, const QString&) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  // The flag survives the exception, which is what keeps the next check from asking again; the
  // file still counts as changed.
  EXPECT_TRUE(tracker.Entry(1)->PromptFlag);
  tracker.Check(ask, [](int, const QString&) {});
  EXPECT_EQ(asks, 1);
  EXPECT_EQ(tracker.ChangedIDs(), QList<int>{1});
  // Registering again takes the file's present state as the new baseline and clears the flag.
  tracker.Register(1, a);  // opened anew
  EXPECT_TRUE(tracker.ChangedIDs().isEmpty());
  EXPECT_FALSE(tracker.Entry(1)->PromptFlag);
}
