#include "engine/FileLocks.h"

#include "engine/EVelException.h"

#include <QHash>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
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

bool LockWithRetry(int fd, int operation) {
  for (int waited = 0;; waited += kRetryStep) {
    if (flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (waited >= kRetryMilliseconds) return false;
    QThread::msleep(kRetryStep);
  }
}

}  // namespace

void Acquire(const QString& path, bool exclusive, int maxConnections) {
  std::lock_guard lock(gMutex);
  Entry& e = gEntries[path];
  if (e.shared + e.exclusive >= std::max(1, maxConnections)) throw VelErrors::FileInUse(path);
  if (e.fd < 0) {
    e.fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (e.fd < 0) {
      const int error = errno;
      gEntries.remove(path);
      throw VelErrors::CannotOpenFile(path, error, QString::fromLocal8Bit(std::strerror(error)));
    }
  }
  const bool held = e.shared + e.exclusive > 0;
  const bool needExclusive = exclusive && e.exclusive == 0;
  if (!held || needExclusive) {
    if (!LockWithRetry(e.fd, exclusive ? LOCK_EX : LOCK_SH)) {
      if (held) {
        flock(e.fd, LOCK_SH | LOCK_NB);  // a failed conversion may have dropped the shared lock
      } else {
        ::close(e.fd);
        gEntries.remove(path);
      }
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
