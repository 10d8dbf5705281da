#pragma once

#include "engine/ContainerFormat.h"

#include <QByteArray>

// The SQLite VFS that stores a database in the container layout: the
// 380-byte prefix, then pages that each begin with a 40-byte page header.
// SQLite keeps those 40 bytes as reserved space at the end of each page; the
// VFS moves them to the front on disk and fills them with the page's check
// data (CRC-32 for plain files; IV and authentication tag for enciphered
// ones). Page images in the rollback journal of an enciphered file are
// enciphered as well, so no page content reaches the disk in clear.
namespace ContainerVfs {

// Registers the VFS on first use and returns its name.
const char* Name();

// Makes `password` the one used by main-database opens on this thread while
// the object lives (opening a connection or attaching a file).
class PasswordScope {
 public:
  explicit PasswordScope(const QByteArray& password);
  ~PasswordScope();
  PasswordScope(const PasswordScope&) = delete;
  PasswordScope& operator=(const PasswordScope&) = delete;

 private:
  const QByteArray* FPrevious;
};

// The container-level reason of the last failed open on this thread, if the
// failure came from the container (bad signature, sizes, password).
bool TakeLastError(Container::ContainerError& error);

// Reads and checks the prefix of the database in the file at `path`.
// Returns false with `error` set when it is not a valid container.
bool ReadPrefix(const QString& path, Container::Prefix& prefix, qint64& headerOffset,
                Container::ContainerError& error);

// Rewrites the 76-byte file header at `headerOffset` (everything else stays).
bool WriteHeader(const QString& path, qint64 headerOffset, const Container::FileHeader& header);

}  // namespace ContainerVfs
