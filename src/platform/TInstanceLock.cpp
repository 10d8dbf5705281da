/*
 * Two kinds of lock share one scheme: TLockFile on a path inside the folder fixed at construction.
 * One uses a single fixed name, the other a name hashed from the notes file's path, so instances
 * see each other's locks only when they use the same folder.
 */
#include "platform/TInstanceLock.h"

#include "platform/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace qlx {

namespace {

QString FolderOrDefault(const QString& AFolder) {
  return AFolder.isEmpty() ? RuntimeFolder::Default() : RuntimeFolder::Ensure(AFolder);
}

}  // namespace

TInstanceLock::TInstanceLock(const QString& AFolder) : FFolder(FolderOrDefault(AFolder)) {}

QString TInstanceLock::LockPath() const { return FFolder + u'/' + kLockName.toString(); }

bool TInstanceLock::Acquire() {
  if (!FTried) {
    // Set before the attempt, so a failed try is final: a later instance stays one even after the
    // first ends.
    FTried = true;
    FLock.TryLock(LockPath());
  }
  return FLock.IsLocked();
}

TFileLock::TFileLock(const QString& AFolder) : FFolder(FolderOrDefault(AFolder)) {}

QString TFileLock::LockNameFor(const QString& AFilePath) {
  const QString full = QFileInfo(AFilePath).absoluteFilePath();
  const QByteArray digest =
      QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QStringLiteral("file-") + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

QString TFileLock::LockPathFor(const QString& AFilePath) const {
  return FFolder + u'/' + LockNameFor(AFilePath);
}

bool TFileLock::Acquire(const QString& AFilePath) {
  // Comes first, so after a false return nothing is held and FilePath is empty.
  Release();
  if (!FLock.TryLock(LockPathFor(AFilePath)))
    return false;
  FFilePath = AFilePath;
  return true;
}

void TFileLock::Release() {
  FLock.Unlock();
  FFilePath.clear();
}

bool TFileLock::IsLockedByAnyInstance(const QString& AFilePath) const {
  return TLockFile::IsHeld(LockPathFor(AFilePath));
}

}  // namespace qlx
