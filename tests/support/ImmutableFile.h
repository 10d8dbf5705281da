#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

// Marks a file immutable, which keeps even the superuser from writing it.
inline bool SetImmutable(const QString& path, bool on) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// Takes write access to a file away from everybody, the superuser included
// (the file is also marked immutable when its permission bits are not
// enough), and gives it back to the owner at destruction.
class TReadOnlyFile {
 public:
  explicit TReadOnlyFile(QString path) : FPath(std::move(path)) {
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFileInfo(FPath).isWritable()) FImmutable = SetImmutable(FPath, true);
  }
  ~TReadOnlyFile() {
    if (FImmutable) SetImmutable(FPath, false);
    QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
  }
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
  // Whether the file is read-only now (some file systems refuse both ways).
  bool Made() const { return !QFileInfo(FPath).isWritable(); }

 private:
  QString FPath;
  bool FImmutable = false;
};
