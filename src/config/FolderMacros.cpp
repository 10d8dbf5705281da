/*
 * Swaps folder macros in a settings text for real folders, and the folders in a path back for
 * macros. Both directions rely on AppDir and FileDir ending in "/", which WithTrailingSeparator
 * provides.
 */
#include "config/FolderMacros.h"

#include <QDir>

namespace qlx {

namespace {

constexpr QStringView kAppDrive = u"<AppDrive>";
constexpr QStringView kAppDir = u"<AppDir>";
constexpr QStringView kFileDir = u"<FileDir>";

void ReplaceFolderMacro(QString& text, QStringView macro, const QString& folder) {
  // The forms with a separator go first: with the folder "C:/App/", replacing the bare macro first
  // would turn "<AppDir>/Notes" into "C:/App//Notes".
  for (QStringView separator : {QStringView(u"\\"), QStringView(u"/")})
    text.replace(macro.toString() + separator.toString(), folder, Qt::CaseInsensitive);
  text.replace(macro.toString(), folder, Qt::CaseInsensitive);
}

}  // namespace

QString ExpandFolderMacros(const QString& text, const TFolderMacros& macros) {
  QString result = text;
  result.replace(kAppDrive.toString(), macros.AppDrive, Qt::CaseInsensitive);
  ReplaceFolderMacro(result, kAppDir, macros.AppDir);
  if (!macros.FileDir.isEmpty()) ReplaceFolderMacro(result, kFileDir, macros.FileDir);
  return result;
}

QString CollapseFolderMacros(const QString& path, const TFolderMacros& macros) {
  struct TCandidate {
    QStringView Macro;
    QString Base;  // what the macro expands to, as a prefix of the path
  };
  const TCandidate candidates[] = {
      {kAppDir, macros.AppDir},
      {kFileDir, macros.FileDir},
      // The drive has no trailing separator; only a path below it matches.
      {kAppDrive, macros.AppDrive.isEmpty() ? QString() : macros.AppDrive + u'/'},
  };
  const TCandidate* best = nullptr;
  for (const TCandidate& candidate : candidates) {
    if (candidate.Base.isEmpty() || !path.startsWith(candidate.Base)) continue;
    // Only a strictly longer base wins, so when the program and the notes file share a folder, the
    // earlier candidate <AppDir> is kept.
    if (!best || candidate.Base.size() > best->Base.size()) best = &candidate;
  }
  if (!best) return path;
  // The base compared had a "/" added, so only the drive itself is cut: with "C:", "C:/Data"
  // becomes "<AppDrive>/Data".
  if (best->Macro == kAppDrive)
    return kAppDrive.toString() + path.mid(macros.AppDrive.size());
  return best->Macro.toString() + path.mid(best->Base.size());
}

QString WithTrailingSeparator(const QString& folder) {
  if (folder.isEmpty()) return folder;
  QString cleaned = QDir::cleanPath(folder);
  // cleanPath drops a trailing separator except on a root such as "/", which must not get a second
  // one.
  if (!cleaned.endsWith(u'/')) cleaned += u'/';
  return cleaned;
}

}  // namespace qlx
