/*
 * Gives the entries of an in-memory ZIP archive as byte arrays, using libzip. Open comes first and
 * fills FIndexByName; Contains and Read look names up there after the same normalising and
 * lower-casing. FBytesRead grows with each successful read over the object's life, so every read
 * leaves less of the total for the next.
 */
#include "importexport/ZipPackage.h"

#include <QStringList>

#include <zip.h>

namespace qlx {

TZipPackage::TZipPackage(TZipLimits ALimits) : FLimits(ALimits) {}

TZipPackage::~TZipPackage() {
  // Runs before the members are destroyed, while FBytes still backs the archive.
  if (FArchive) zip_discard(FArchive);
}

QString TZipPackage::NormalisedName(const QString& AName) {
  QString name = AName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Tested after the backslashes are turned, so "\x" counts as absolute too; the second test
  // refuses drive names such as "C:/x".
  if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name[1] == QLatin1Char(':'))) return {};
  QStringList parts;
  for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    // Refused even where the path would stay inside, as in "a/../b". Links that need ".." go
    // through ResolvedName, which works it out first.
    if (part == QLatin1String("..")) return {};
    parts << part;
  }
  return parts.join(QLatin1Char('/'));
}

QString TZipPackage::ResolvedName(const QString& AFrom, const QString& ARelative) {
  QString target = ARelative;
  target.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QStringList parts;
  // A leading slash means the package root, so the folder of AFrom is left out. From
  // "word/document.xml", "../media/a.png" starts with "word", drops it and gives "media/a.png";
  // one more ".." would find no part left and give an empty name.
  if (!target.startsWith(QLatin1Char('/'))) {
    parts = NormalisedName(AFrom).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty()) parts.removeLast();  // the folder of AFrom
  }
  for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (parts.isEmpty()) return {};
      parts.removeLast();
      continue;
    }
    parts << part;
  }
  return NormalisedName(parts.join(QLatin1Char('/')));
}

bool TZipPackage::Open(const QByteArray& ABytes, QString* AError) {
  const auto fail = [AError](const QString& AMessage) {
    if (AError) *AError = AMessage;
    return false;
  };
  // The source is created without taking over or copying the buffer, so this member keeps the
  // bytes alive as long as the archive.
  FBytes = ABytes;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(FBytes.constData(), zip_uint64_t(FBytes.size()), 0, &error);
  if (source) FArchive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!FArchive) {
    // A successful open hands the source to the archive; after a failed one it still belongs to
    // us.
    if (source) zip_source_free(source);
    zip_error_fini(&error);
    return fail(QStringLiteral("It is not a ZIP archive."));
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(FArchive, 0);
  if (count > FLimits.MaxEntries)
    return fail(QStringLiteral("It holds %1 entries, more than the %2 allowed.").arg(count).arg(FLimits.MaxEntries));
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(FArchive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) continue;
    const QString name = NormalisedName(QString::fromUtf8(raw)).toLower();
    // Where names differ only in case or slashes, the first entry wins. Refused names are empty
    // here and stay unreachable.
    if (!name.isEmpty() && !FIndexByName.contains(name)) FIndexByName.insert(name, i);
  }
  return true;
}

bool TZipPackage::Contains(const QString& AName) const {
  return FIndexByName.contains(NormalisedName(AName).toLower());
}

std::optional<QByteArray> TZipPackage::Read(const QString& AName, QString* AError) {
  const auto fail = [&](const QString& AMessage) -> std::optional<QByteArray> {
    if (AError) *AError = QStringLiteral("%1: %2").arg(AName, AMessage);
    return std::nullopt;
  };
  const auto found = FIndexByName.constFind(NormalisedName(AName).toLower());
  if (found == FIndexByName.constEnd()) return fail(QStringLiteral("no such entry"));
  // With the default limits, 200 MiB already read leave 56 MiB for this entry instead of 64.
  const qint64 limit = qMin(FLimits.MaxEntryBytes, FLimits.MaxTotalBytes - FBytesRead);
  const QString tooLarge = QStringLiteral("larger than the %1 bytes allowed").arg(limit);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(FArchive, zip_uint64_t(*found), 0, &stat) != 0) return fail(QStringLiteral("damaged entry"));
  // The qMax keeps a negative limit from turning into a huge unsigned number.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(qMax<qint64>(limit, 0))) return fail(tooLarge);

  zip_file_t* file = zip_fopen_index(FArchive, zip_uint64_t(*found), 0);
  if (!file) return fail(QString::fromUtf8(zip_error_strerror(zip_get_error(FArchive))));
  QByteArray bytes;
  char chunk[65536];
  for (;;) {
    const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
    if (got < 0) {
      const QString message = QString::fromUtf8(zip_file_strerror(file));
      zip_fclose(file);
      return fail(message);
    }
    if (got == 0) break;
    // Checked before appending, so the array stays within the limit whatever size the directory
    // states.
    if (bytes.size() + got > limit) {  // the claimed size was a lie
      zip_fclose(file);
      return fail(tooLarge);
    }
    bytes.append(chunk, qsizetype(got));
  }
  zip_fclose(file);
  // Failed reads cost nothing; reading the same entry twice counts twice.
  FBytesRead += bytes.size();
  return bytes;
}

}  // namespace qlx
