/*
 * Finds or creates the folder that running instances share, falling back to the temporary folder
 * when the session has no runtime location.
 */
#include "platform/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qlx {

QString RuntimeFolder::Default() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (base.isEmpty())
    base = QDir::tempPath();
  return Ensure(base + u'/' + kSubfolder.toString());
}

QString RuntimeFolder::Ensure(const QString& AFolder) {
  QDir dir(AFolder);
  // Permissions are set just after creation; an existing folder keeps its own.
  if (!dir.exists() && dir.mkpath(QStringLiteral(".")))
    QFile::setPermissions(AFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return QDir::cleanPath(AFolder);
}

}  // namespace qlx
