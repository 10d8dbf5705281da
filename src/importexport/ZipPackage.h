#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

struct zip;

namespace qlx {

// Limits on what a ZIP package may make us hold in memory.
struct TZipLimits {
  int MaxEntries = 10000;
  qint64 MaxEntryBytes = 64LL << 20;   // one entry, uncompressed
  qint64 MaxTotalBytes = 256LL << 20;  // every entry read, uncompressed
};

// A ZIP package held in memory whose entries are read into memory by name,
// never extracted to disk. Names are normalised ("\" as "/", "." dropped,
// compared without case); an absolute name or one with a ".." part names no
// entry. The sizes the package claims are checked before an entry is read and
// the bytes actually inflated while it is read, so a package that lies about
// its sizes still stops at the limits.
class TZipPackage {
 public:
  explicit TZipPackage(TZipLimits ALimits = {});
  ~TZipPackage();
  TZipPackage(const TZipPackage&) = delete;
  TZipPackage& operator=(const TZipPackage&) = delete;

  // False with a message when ABytes are not a ZIP archive or hold more
  // entries than the limit.
  bool Open(const QByteArray& ABytes, QString* AError);

  bool Contains(const QString& AName) const;
  // The entry's bytes; nothing (with a message) when it is missing, larger
  // than the limits or damaged.
  std::optional<QByteArray> Read(const QString& AName, QString* AError);

  // The normalised form of an entry name, empty for one that is absolute or
  // leaves the package's root.
  static QString NormalisedName(const QString& AName);
  // ARelative (a link target inside the package) resolved against the folder
  // of the entry AFrom, normalised; empty when it leaves the package.
  static QString ResolvedName(const QString& AFrom, const QString& ARelative);

 private:
  TZipLimits FLimits;
  QByteArray FBytes;  // libzip reads the archive from here
  zip* FArchive = nullptr;
  QHash<QString, qint64> FIndexByName;  // lower-cased normalised name -> entry index
  qint64 FBytesRead = 0;
};

}  // namespace qlx
