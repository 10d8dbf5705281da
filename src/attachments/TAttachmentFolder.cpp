/*
 * Hands out unused file paths, making a temporary folder for them at the first request. Remove
 * deletes the folder with its contents and returns the object to its initial state, so a later
 * request makes a new one; the destructor does the same.
 */
#include "attachments/TAttachmentFolder.h"

#include <QDir>
#include <QFileInfo>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachments.h"

TAttachmentFolder::TAttachmentFolder() = default;
TAttachmentFolder::~TAttachmentFolder() { Remove(); }

QString TAttachmentFolder::Path() const { return FDir ? FDir->path() : QString(); }

QString TAttachmentFolder::FreeFilePath(const QString& AStoredName) {
  if (!FDir) {
    // QTemporaryDir makes the folder with mode 0700.
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qlx-XXXXXX"));
    if (!dir->isValid())
      throw EAttachmentError(QStringLiteral("Cannot make a temporary folder: %1").arg(dir->errorString()));
    // Kept only once it is valid, so after a failure the next call tries again.
    FDir = std::move(dir);
  }
  return FreePathIn(FDir->path(), TAttachments::SafeFileName(AStoredName));
}

// Only looks for a free name and creates nothing: the file must be written before the next call,
// or the same path comes back.
QString TAttachmentFolder::FreePathIn(const QString& AFolder, const QString& AName) {
  const QDir dir(AFolder);
  if (!QFileInfo::exists(dir.filePath(AName))) return dir.filePath(AName);
  const QFileInfo info(AName);
  // The extension is the part after the last dot: "a.tar.gz" gives "a.tar_1.gz".
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  // For "b.txt" the base is "b" and the first candidate "b_1.txt"; for ".profile" the base is
  // empty, which gives "_1.profile".
  const QString base = AName.left(AName.size() - suffix.size());
  for (int n = 1;; ++n) {
    const QString candidate = dir.filePath(QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix));
    if (!QFileInfo::exists(candidate)) return candidate;
  }
}

void TAttachmentFolder::Remove() {
  if (FDir) FDir->remove();
  FDir.reset();
}
