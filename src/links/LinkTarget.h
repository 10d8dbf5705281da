#pragma once

#include <QString>
#include <QUuid>

namespace qlx {

// The parts of an internal link target ("#name", "qlb://note/item" or
// "qlx://piece/piece/..."). Every part starts empty, -1 or the null GUID.
struct TLinkTarget {
  QString File;  // another notes file (absolute path), or an e-book to start
  int AttachID = -1;
  QString Bookmark;
  QUuid Guid;
  int ItemID = -1;
  int NoteID = -1;

  bool operator==(const TLinkTarget&) const = default;
};

inline constexpr QStringView kItemLinkScheme = u"qlx://";
inline constexpr QStringView kNumberedLinkScheme = u"qlb://";

// Splits a link target into its parts. True for the internal forms ("#",
// "qlb://" and "qlx://", the schemes in any letter case), false for every
// other target, for an empty one and for an internal one whose numbers or
// GUID are not valid (such a target is not followed).
//
// A "qlx://" target names another notes file either by an absolute path
// running up to the pieces that follow it ("qlx:///home/me/a b.qlx/{GUID}")
// or, as its first piece, by a file name relative to ANotesFolder. The file is
// set only when it exists; otherwise the link points into the open file.
bool ParseLinkTarget(const QString& ATarget, const QString& ANotesFolder, TLinkTarget& AResult);

// "http://", "https://" (any case) or "www." at the start.
bool IsWebAddress(const QString& ATarget);
// The address to open: "http://" put in front of one without a scheme.
QString WebAddressUrl(const QString& ATarget);

}  // namespace qlx
