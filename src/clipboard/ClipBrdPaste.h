#pragma once

#include <QList>

#include "clipboard/ClipBrdObjects.h"

class Tdm;

namespace qlx {

// Inserts the items of AData into note ANoteID below the item ATargetID (0:
// at the top level), all in one transaction, and returns in order the new
// IDs of the items placed directly below the target: the root records, and
// any other record whose parent did not come before it. The items get new IDs and GUIDs, creation and
// modification time now, and are neither locked nor enciphered; each
// record's parent is the new copy of its source parent when that came
// earlier in the payload, else the target. Order values continue after the
// target's children.
//
// The payload may come from any program. Attachment texts are unescaped and
// escaped again before they reach SQL, and the packed contents of an
// embedded attachment must be a complete zlib stream that unpacks to
// exactly its carried size (checked in pieces: a crafted stream never
// expands in memory). Raises EClipBrdError, with nothing written, for
// the recycle bin, a read-only file, a missing target or a bad attachment;
// engine errors also leave the file as it was.
QList<int> PasteClipBrdData(Tdm& ADm, int ANoteID, int ATargetID, const TQLXClipBrdData& AData);

}  // namespace qlx
