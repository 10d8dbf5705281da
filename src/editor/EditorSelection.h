#pragma once

#include <QtGlobal>

namespace qlx {

// The editor's selection as kept with an item between two visits: anchor and
// caret as linear positions in the document's character sequence (the
// positions QTextCursor uses). A selection spanning table cells is restored
// from the same two positions, which makes the editor select the cell range
// again. Seven 32-bit values (28 bytes), so the record stays a plain value.
struct TEditorSelection {
  qint32 Anchor = 0;
  qint32 Position = 0;
  qint32 VerticalScroll = 0;  // scroll position of the view when it was left
  qint32 Reserved[4] = {0, 0, 0, 0};

  bool operator==(const TEditorSelection&) const = default;
};
static_assert(sizeof(TEditorSelection) == 28);

}  // namespace qlx
