#pragma once

#include "platform/TLockFile.h"

#include <QString>

namespace qlx {

// The lock that tells the first running instance of the main program from
// later ones. Taken once, before anything else at start-up, and held until
// the process ends. A process that does not get it is a later instance and
// holds nothing; when the first instance ends, the next one to start becomes
// the first.
class TInstanceLock {
 public:
  static constexpr QStringView kLockName = u"PREVINST-Quillnest.lock";

  // AFolder: where the lock file lives; the user's runtime folder when empty.
  explicit TInstanceLock(const QString& AFolder = QString());

  // Tries to take the lock; true when this process is the first instance.
  // Later calls return the first answer.
  bool Acquire();
  bool IsFirstInstance() const { return FLock.IsLocked(); }
  QString LockPath() const;

 private:
  QString FFolder;
  TLockFile FLock;
  bool FTried = false;
};

// The lock of one open notes file: held while a window has the file open, so
// other instances can tell that it is open. At most one file is locked at a
// time per object.
class TFileLock {
 public:
  explicit TFileLock(const QString& AFolder = QString());

  // Lock-file name for a notes file: derived from its full path with case
  // kept (file names are case-sensitive), hashed so any path gives a short,
  // safe name.
  static QString LockNameFor(const QString& AFilePath);

  // Takes the lock of AFilePath, releasing any lock held before. False when
  // another instance has the file open.
  bool Acquire(const QString& AFilePath);
  void Release();
  bool IsHeld() const { return FLock.IsLocked(); }
  const QString& FilePath() const { return FFilePath; }

  // True when some instance (this process included) holds the lock of
  // AFilePath: the file is open there. Takes and releases a probe lock.
  bool IsLockedByAnyInstance(const QString& AFilePath) const;

 private:
  QString LockPathFor(const QString& AFilePath) const;

  QString FFolder;
  TLockFile FLock;
  QString FFilePath;
};

}  // namespace qlx
