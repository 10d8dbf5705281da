/*
 * Loads a file to import in one go, within a size limit, and splits bytes into lines. The lines
 * are views into those bytes, so the bytes must outlive them.
 */
#include "importexport/ImportFileBytes.h"

#include <QFile>
#include <QFileInfo>

#include "importexport/EImportError.h"

namespace qlx {

QByteArray ReadImportFile(const QString& APath, qint64 AMaxSize) {
  QFile file(APath);
  const QString name = QFileInfo(APath).fileName();
  if (!file.open(QIODevice::ReadOnly))
    throw EImportError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, file.errorString()));
  if (file.size() > AMaxSize)
    throw EImportError(QStringLiteral("The file \"%1\" is too large to import (%2 MB at most).")
                           .arg(name)
                           .arg(AMaxSize / (1024 * 1024)));
  QByteArray bytes = file.readAll();
  // readAll returns what it got before a failure, so the error is checked afterwards.
  if (file.error() != QFileDevice::NoError)
    throw EImportError(QStringLiteral("The file \"%1\" cannot be read: %2").arg(name, file.errorString()));
  return bytes;
}

QByteArrayView TByteLines::Next() {
  if (AtEnd()) return {};
  const qsizetype start = FPos;
  qsizetype end = FBytes.indexOf('\n', start);
  if (end < 0) end = FBytes.size();
  // After a last line without LF this is one past the end, which AtEnd accepts.
  FPos = end + 1;
  QByteArrayView line = FBytes.sliced(start, end - start);
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

}  // namespace qlx
