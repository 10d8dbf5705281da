#pragma once

#include <QString>

namespace qlx {

// An exclusive advisory lock (flock) on a file. The system drops it when the
// descriptor closes, so a lock of a process that ends, even by a crash, is
// free again at once. The descriptor is not inherited by child processes.
// The lock file itself stays on disk: deleting it would let two processes
// lock two different files of the same name.
class TLockFile {
 public:
  TLockFile() = default;
  ~TLockFile();
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  TLockFile(TLockFile&& AOther) noexcept;
  TLockFile& operator=(TLockFile&& AOther) noexcept;

  // Takes the lock on APath without waiting. Returns false when another
  // descriptor (in any process, this one included) holds it or the file
  // cannot be created. A lock already held by this object is released first.
  bool TryLock(const QString& APath);
  void Unlock();

  // True when some descriptor holds the lock on APath. A file that cannot be
  // opened (missing folder, no rights) counts as not held.
  static bool IsHeld(const QString& APath);

  bool IsLocked() const { return FHandle >= 0; }
  const QString& Path() const { return FPath; }

 private:
  int FHandle = -1;
  QString FPath;
  bool FLastBusy = false;  // the last TryLock failed because of another holder
};

}  // namespace qlx
