#pragma once

#include <QList>

#include "clipboard/ClipBrdObjects.h"

class Tdm;

namespace qlx {

// The items payload of AItemIDs of note ANoteID (in tree order) with their
// subtrees: depth first, each selected item (IsRoot) before its descendants
// in sibling order, each with its page and attachments as stored.
//
// Pasted items are never enciphered, so the pages and attachment contents
// of enciphered items are deciphered here with the session's item password;
// without one it is asked for through Tdm::OnAskItemPassword and checked.
// Raises EClipBrdError when it is not given or wrong; nothing is built then.
TQLXClipBrdData BuildClipBrdData(Tdm& ADm, int ANoteID, const QList<int>& AItemIDs);

}  // namespace qlx
