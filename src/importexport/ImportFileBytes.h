#pragma once

#include <QByteArray>
#include <QString>

namespace qlx {

// The whole of a file to import, refused with EImportError when it cannot be
// read or is larger than AMaxSize.
QByteArray ReadImportFile(const QString& APath, qint64 AMaxSize);

// The lines of ABytes split at LF, each without its CR.
class TByteLines {
 public:
  explicit TByteLines(QByteArrayView ABytes) : FBytes(ABytes) {}
  bool AtEnd() const { return FPos >= FBytes.size(); }
  // The next line; an empty view at the end.
  QByteArrayView Next();
  qsizetype Position() const { return FPos; }
  void Seek(qsizetype APos) { FPos = APos; }

 private:
  QByteArrayView FBytes;
  qsizetype FPos = 0;
};

}  // namespace qlx
