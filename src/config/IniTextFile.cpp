/*
 * Moves whole INI files between disk and memory: loading checks the size, decodes the bytes and
 * hands the text to TMemIniText, while saving always writes UTF-8, whatever encoding the file had
 * before.
 */
#include "config/IniTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace qlx {

QString DecodeIniBytes(const QByteArray& bytes) {
  if (const auto bom = QStringConverter::encodingForData(bytes)) {
    // The decoder skips the byte-order mark itself.
    QStringDecoder decoder(*bom);
    return decoder.decode(bytes);
  }
  // Stateless makes a sequence cut off at the end of the bytes count as an error instead of being
  // held for a further call, so such a file falls back to Latin-1.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

TIniLoadResult LoadIniTextFile(const QString& fileName, TMemIniText& into) {
  into.Clear();
  const QFileInfo info(fileName);
  if (!info.exists()) return TIniLoadResult::ilMissing;
  if (!info.isFile() || info.size() > kMaxIniFileSize) return TIniLoadResult::ilUnreadable;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return TIniLoadResult::ilUnreadable;
  // Asking for one byte past the limit reveals a file that has grown since the size check.
  const QByteArray bytes = file.read(kMaxIniFileSize + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxIniFileSize)
    return TIniLoadResult::ilUnreadable;
  into.SetText(DecodeIniBytes(bytes));
  return TIniLoadResult::ilLoaded;
}

bool SaveIniTextFileAtomically(const QString& fileName, const QString& text) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  // Only commit puts the new content in place, so its result decides whether the save succeeded.
  return file.commit();
}

bool IsReadOnlyFile(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return false;
  return !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();
}

}  // namespace qlx
