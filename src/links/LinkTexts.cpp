/*
 * Writes link targets for items, attachments, files and folders, resolves a target back to a local
 * path, and composes the hover text of a link. The item and attachment targets must stay in the
 * form ParseLinkTarget reads, so both sides share the scheme constant. Relative paths are written
 * against the notes folder and have to be resolved against the same one.
 */
#include "links/LinkTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "common/GuidText.h"
#include "links/LinkTarget.h"

namespace qlx {

QString ItemLinkTarget(const QUuid& AGuid) { return kItemLinkScheme.toString() + GuidToText(AGuid); }

QString ItemBookmarkTarget(const QUuid& AGuid, const QString& AName) {
  return ItemLinkTarget(AGuid) + u'#' + AName;
}

QString AttachmentLinkTarget(int AAttachID) { return kItemLinkScheme.toString() + u'A' + QString::number(AAttachID); }

// The GUID text is appended after the change of case, so only the scheme is affected, and
// ParseLinkTarget accepts it in any case.
QString ClipboardItemLinkTarget(const QUuid& AGuid) { return kItemLinkScheme.toString().toUpper() + GuidToText(AGuid); }

QString ExternalItemLinkTarget(const QString& ANotesFile, const QUuid& AGuid) {
  return kItemLinkScheme.toString() + QFileInfo(ANotesFile).absoluteFilePath() + u'/' + GuidToText(AGuid);
}

namespace {

QString RelativeOrFull(const QString& APath, const QString& ANotesFolder, bool ARelative) {
  const QString full = QFileInfo(APath).absoluteFilePath();
  // From the folder "/home/me/notes", the file "/home/me/pics/a.png" becomes "../pics/a.png".
  return ARelative && !ANotesFolder.isEmpty() ? QDir(ANotesFolder).relativeFilePath(full) : full;
}

}  // namespace

QString FileLinkTarget(const QString& APath, const QString& ANotesFolder, bool ARelative) {
  if (ARelative && !ANotesFolder.isEmpty()) return RelativeOrFull(APath, ANotesFolder, true);
  // Encoding turns "a b.txt" into "a%20b.txt"; LocalPathOfTarget undoes it through QUrl.
  return QUrl::fromLocalFile(QFileInfo(APath).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

QString FolderLinkTarget(const QString& APath, const QString& ANotesFolder, bool ARelative) {
  return RelativeOrFull(APath, ANotesFolder, ARelative);
}

QString LocalPathOfTarget(const QString& ATarget, const QString& ANotesFolder) {
  if (ATarget.isEmpty()) return {};
  if (ATarget.startsWith(u"file:", Qt::CaseInsensitive)) {
    const QUrl url(ATarget);
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
  }
  // A colon at index 1 passes as a drive letter, as in "C:/x". One after a slash belongs to a file
  // name, so "docs/a:b.txt" stays a path.
  const qsizetype colon = ATarget.indexOf(u':');
  // Another scheme ("mailto:", "ftp:", ...) is no local path.
  if (colon > 1 && !ATarget.left(colon).contains(u'/')) return {};
  if (QDir::isAbsolutePath(ATarget)) return QDir::cleanPath(ATarget);
  if (ANotesFolder.isEmpty()) return {};
  return QDir::cleanPath(QDir(ANotesFolder).filePath(ATarget));
}

QString LinkHint(const QString& ATarget, const std::function<QString(const QUuid&)>& ACaptionOf) {
  const qsizetype guidStart = kItemLinkScheme.size();
  // Makes sure a full GUID's length follows the scheme before that slice is parsed.
  if (ATarget.size() <= guidStart + kGuidTextLength - 1 || !ATarget.startsWith(kItemLinkScheme, Qt::CaseInsensitive))
    return ATarget;
  QUuid guid;
  if (!TextToGuid(QStringView(ATarget).mid(guidStart, kGuidTextLength), guid)) return ATarget;
  const QString caption = ACaptionOf(guid);
  // Whatever follows the GUID is kept, so a bookmark link shows as the caption followed by
  // "#name".
  return caption.isEmpty() ? ATarget : caption + ATarget.mid(guidStart + kGuidTextLength);
}

}  // namespace qlx
