#pragma once

#include <QString>
#include <QUuid>
#include <functional>

namespace qlx {

// The link targets the program writes.
QString ItemLinkTarget(const QUuid& AGuid);                           // "qlx://{GUID}"
QString ItemBookmarkTarget(const QUuid& AGuid, const QString& AName);  // "qlx://{GUID}#name"
QString AttachmentLinkTarget(int AAttachID);                           // "qlx://A12"
// The item link of the item clipboard payload: "QLX://{GUID}".
QString ClipboardItemLinkTarget(const QUuid& AGuid);
// A link into a notes file from outside it: "qlx://" + absolute path + "/{GUID}".
QString ExternalItemLinkTarget(const QString& ANotesFile, const QUuid& AGuid);
// A file or folder: relative to ANotesFolder when ARelative (and the notes
// file has a folder), else the full path ("file://" URL for files).
QString FileLinkTarget(const QString& APath, const QString& ANotesFolder, bool ARelative);
QString FolderLinkTarget(const QString& APath, const QString& ANotesFolder, bool ARelative);
// The local file or folder a target names ("file:" URL, absolute path, or a
// path relative to ANotesFolder); empty for anything else.
QString LocalPathOfTarget(const QString& ATarget, const QString& ANotesFolder);

// What a link shows on hover when it has no tooltip of its own: its target,
// with a leading "qlx://{GUID}" read as the title of that item (through
// ACaptionOf, which gives an empty text for an unknown GUID).
QString LinkHint(const QString& ATarget, const std::function<QString(const QUuid&)>& ACaptionOf);

}  // namespace qlx
