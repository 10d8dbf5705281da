#include "engine/FileLocks.h"

#include "engine/EVelException.h"

#include <QHash>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileLocks {
namespace {

constexpr int kRetryMilliseconds = 1000;
constexpr int kRetryStep = 20;

struct Entry {
  int fd = -1;
  int shared = 0;
  int exclusive = 0;
};

std::mutex gMutex;
QHash<QString, Entry> gEntries;

int OpenForLock(const QString& path) {
  return ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
}

// Whether `fd` is still the file that `path` names. A rebuild replaces the
// file by renaming a new one over it; a lock taken on the replaced file
// guards nothing, since everyone who opens the name gets the new file.
bool NamesSameFile(int fd, const QString& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.toLocal8Bit().constData(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

enum class LockResult { Locked, Busy, Replaced };

// Takes the lock on `fd`, waiting a while for other holders. Replaced: the
// lock was got but the name now belongs to another file.
LockResult LockWithRetry(int fd, int operation, const QString& path) {
  for (int waited = 0;; waited += kRetryStep) {
    if (flock(fd, operation | LOCK_NB) == 0) return NamesSameFile(fd, path) ? LockResult::Locked : LockResult::Replaced;
    if (errno != EWOULDBLOCK && errno != EINTR) return LockResult::Busy;
    if (waited >= kRetryMilliseconds) return LockResult::Busy;
    QThread::msleep(kRetryStep);
  }
}

// Opens the file and locks it, following the name to the new file when a
// rebuild replaced the one that was opened. Returns the descriptor, or -1
// with `busy` telling a lock held elsewhere from a file that cannot be opened.
int OpenLocked(const QString& path, int operation, bool& busy) {
  busy = false;
  for (int replaced = 0; replaced < kRetryMilliseconds / kRetryStep; ++replaced) {
    const int fd = OpenForLock(path);
    if (fd < 0) return -1;
    const LockResult result = LockWithRetry(fd, operation, path);
    if (result == LockResult::Locked) return fd;
    ::close(fd);
    if (result == LockResult::Busy) break;
  }
  busy = true;
  return -1;
}

}  // namespace

void Acquire(const QString& path, bool exclusive, int maxConnections) {
  std::lock_guard lock(gMutex);
  Entry& e = gEntries[path];
  if (e.shared + e.exclusive >= std::max(1, maxConnections)) throw VelErrors::FileInUse(path);
  const int operation = exclusive ? LOCK_EX : LOCK_SH;
  if (e.fd < 0) {
    bool busy = false;
    e.fd = OpenLocked(path, operation, busy);
    if (e.fd < 0) {
      const int error = errno;
      gEntries.remove(path);
      if (busy) throw VelErrors::DatabaseLocked();
      throw VelErrors::CannotOpenFile(path, error, QString::fromLocal8Bit(std::strerror(error)));
    }
  } else if (exclusive && e.exclusive == 0) {
    // Converting a shared lock is not atomic: another process may take the
    // file in between, and even replace it.
    if (LockWithRetry(e.fd, LOCK_EX, path) != LockResult::Locked) {
      flock(e.fd, LOCK_SH | LOCK_NB);
      throw VelErrors::DatabaseLocked();
    }
  }
  ++(exclusive ? e.exclusive : e.shared);
}

void Release(const QString& path, bool exclusive) {
  std::lock_guard lock(gMutex);
  auto it = gEntries.find(path);
  if (it == gEntries.end()) return;
  Entry& e = *it;
  int& count = exclusive ? e.exclusive : e.shared;
  if (count > 0) --count;
  if (e.shared + e.exclusive == 0) {
    ::close(e.fd);  // closing the descriptor releases the lock
    gEntries.erase(it);
  } else if (exclusive && e.exclusive == 0) {
    flock(e.fd, LOCK_SH);  // only readers remain: let other readers in again
  }
}

bool IsOpenHere(const QString& path) {
  std::lock_guard lock(gMutex);
  return gEntries.contains(path);
}

}  // namespace FileLocks
