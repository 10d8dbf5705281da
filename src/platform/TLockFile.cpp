/*
 * Ties an flock lock to the life of one descriptor. FHandle is either -1 or a descriptor whose
 * lock was granted, so closing it is all that Unlock needs.
 */
#include "platform/TLockFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace qlx {

TLockFile::~TLockFile() { Unlock(); }

// The source is left with -1, so its destructor cannot close the descriptor that moved here.
TLockFile::TLockFile(TLockFile&& AOther) noexcept
    : FHandle(std::exchange(AOther.FHandle, -1)), FPath(std::move(AOther.FPath)) {}

TLockFile& TLockFile::operator=(TLockFile&& AOther) noexcept {
  if (this != &AOther) {
    Unlock();
    FHandle = std::exchange(AOther.FHandle, -1);
    FPath = std::move(AOther.FPath);
  }
  return *this;
}

bool TLockFile::TryLock(const QString& APath) {
  Unlock();
  FLastBusy = false;
  const QByteArray native = QFile::encodeName(APath);
  int fd;
  do {
    fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return false;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Read before close, which may change errno. Other errors leave the flag false, so IsHeld
    // reports not held.
    FLastBusy = errno == EWOULDBLOCK;
    ::close(fd);
    return false;
  }
  FHandle = fd;
  FPath = APath;
  return true;
}

bool TLockFile::IsHeld(const QString& APath) {
  // A separate descriptor conflicts even with this process's own lock; a lock the probe gets ends
  // with its destructor.
  TLockFile probe;
  if (probe.TryLock(APath))
    return false;
  return probe.FLastBusy;
}

void TLockFile::Unlock() {
  if (FHandle >= 0) {
    ::close(FHandle);  // closing the last descriptor drops the lock
    FHandle = -1;
  }
  FPath.clear();
}

}  // namespace qlx
