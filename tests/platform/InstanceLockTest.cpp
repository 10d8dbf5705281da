/*
 * Two kinds of lock are tested here: one that tells the first program instance from later ones,
 * and one that marks a notes file as in use. Peers and the objects in this process share one
 * runtime folder and so compete for the same locks. Each peer's printed answer is awaited before
 * the next contender starts, which fixes the order. Killing a peer shows that its lock ends with
 * the process.
 */
#include "PeerProcess.h"
#include "platform/TInstanceLock.h"

#include <QDir>
#include <QTemporaryDir>

using qlx::TFileLock;
using qlx::TInstanceLock;

namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FRuntime.isValid()); }
  // The folder the peer derives from XDG_RUNTIME_DIR.
  QString Folder() const { return FRuntime.path() + QStringLiteral("/quillnest"); }

  QTemporaryDir FRuntime;
};

TEST_F(InstanceLockTest, FirstAndLaterInstanceAcrossProcesses) {
  PeerProcess first(FRuntime.path(), {QStringLiteral("lock")});
  ASSERT_EQ(first.NextLine(), QStringLiteral("first"));

  TInstanceLock mine(Folder());
  EXPECT_FALSE(mine.Acquire());
  EXPECT_FALSE(mine.IsFirstInstance());

  // The refused attempt above must not have disturbed the first holder.
  PeerProcess third(FRuntime.path(), {QStringLiteral("lock")});
  EXPECT_EQ(third.NextLine(), QStringLiteral("later"));

  // The lock goes with the process, also when it is killed.
  first.Kill();
  TInstanceLock next(Folder());
  EXPECT_TRUE(next.Acquire());
  PeerProcess fourth(FRuntime.path(), {QStringLiteral("lock")});
  EXPECT_EQ(fourth.NextLine(), QStringLiteral("later"));
}

TEST_F(InstanceLockTest, AnswerOfTheFirstAcquireStays) {
  TInstanceLock lock(Folder());
  ASSERT_TRUE(lock.Acquire());
  EXPECT_TRUE(lock.Acquire());
  // The lock belongs to the object, not the process. A lock owned by the process as a whole would
  // let this second one in.
  TInstanceLock second(Folder());  // same process, another holder
  EXPECT_FALSE(second.Acquire());
}

TEST_F(InstanceLockTest, FileLockHeldByAnotherProcess) {
  const QString notes = FRuntime.path() + QStringLiteral("/Notes/a.qlx");
  PeerProcess holder(FRuntime.path(), {QStringLiteral("filelock"), notes});
  ASSERT_EQ(holder.NextLine(), QStringLiteral("locked"));

  TFileLock mine(Folder());
  EXPECT_TRUE(mine.IsLockedByAnyInstance(notes));
  EXPECT_FALSE(mine.Acquire(notes));
  EXPECT_FALSE(mine.IsHeld());

  // Another file, and the same name in another case, are other files.
  const QString upper = FRuntime.path() + QStringLiteral("/Notes/A.qlx");
  EXPECT_FALSE(mine.IsLockedByAnyInstance(upper));
  EXPECT_TRUE(mine.Acquire(upper));

  holder.Kill();
  EXPECT_FALSE(mine.IsLockedByAnyInstance(notes));
  // One TFileLock holds one file at a time, so taking this lock gives up the previous one.
  EXPECT_TRUE(mine.Acquire(notes));  // releases the lock of A.qlx
  EXPECT_EQ(mine.FilePath(), notes);
  EXPECT_FALSE(mine.IsLockedByAnyInstance(upper));

  PeerProcess late(FRuntime.path(), {QStringLiteral("filelock"), notes});
  EXPECT_EQ(late.NextLine(), QStringLiteral("busy"));
  // Frees the file while the object lives on; the next peer can then lock it.
  mine.Release();
  PeerProcess later(FRuntime.path(), {QStringLiteral("filelock"), notes});
  EXPECT_EQ(later.NextLine(), QStringLiteral("locked"));
}

TEST_F(InstanceLockTest, ProbeLeavesTheFileFree) {
  const QString notes = FRuntime.path() + QStringLiteral("/b.qlx");
  TFileLock probe(Folder());
  // Asking must not leave a lock behind, or the owner below would be refused.
  EXPECT_FALSE(probe.IsLockedByAnyInstance(notes));
  TFileLock owner(Folder());
  EXPECT_TRUE(owner.Acquire(notes));
  EXPECT_TRUE(probe.IsLockedByAnyInstance(notes));  // two windows of one process
}

TEST_F(InstanceLockTest, LockNamesAreSafeAndKeepCase) {
  // At 609 characters this path is far over the 100 allowed for a name, so its name has to be
  // shortened and still stay distinct.
  const QString longPath = QStringLiteral("/n/") + QString(600, u'x') + QStringLiteral("/a.qlx");
  const QStringList paths = {QStringLiteral("/Notes/a.qlx"), QStringLiteral("/notes/a.qlx"),
                             QStringLiteral("/Notes/a b|c\\d.qlx"), longPath};
  QSet<QString> names;
  for (const QString& path : paths) {
    const QString name = qlx::TFileLock::LockNameFor(path);
    SCOPED_TRACE(path.left(40).toStdString());
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_LE(name.size(), 100);
    names.insert(name);
  }
  // The set drops duplicates, so four names for four paths means that none collide, not even the
  // two that differ only in case.
  EXPECT_EQ(names.size(), paths.size());
}

TEST_F(InstanceLockTest, LockInAFolderThatCannotBeMadeIsNoHolder) {
  const QString blocker = FRuntime.path() + QStringLiteral("/file");
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TFileLock lock(blocker);  // a file where the folder should be
  // When the lock cannot be made, the question is answered with "not locked", yet taking it fails.
  EXPECT_FALSE(lock.IsLockedByAnyInstance(QStringLiteral("/n/a.qlx")));
  EXPECT_FALSE(lock.Acquire(QStringLiteral("/n/a.qlx")));
}

}  // namespace
