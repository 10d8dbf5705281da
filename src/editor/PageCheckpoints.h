#pragma once

#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextFormat>
#include <optional>

class QTextCursor;
class QTextDocument;
class QTextTable;

// Named checkpoints of a page (document bookmarks).
//
// A paragraph's checkpoint is the name held in the kCheckpointProperty user
// property of its block format; a table's own checkpoint is the same
// property of its table format. Both are stored with the page like every
// other format property. Names compare exactly; where several checkpoints
// share a name, every operation acts on the first in the order it searches.
namespace qlx {

inline constexpr int kCheckpointProperty = QTextFormat::UserProperty + 0x4B50;

// Order of the search through a table: its own checkpoint before its cells
// (listing, going to a name), or the cells first (deleting, renaming).
enum class TCheckpointOrder { TableFirst, CellsFirst };

// One checkpoint: on a paragraph (Table null) or on a table itself.
struct TCheckpointRef {
  QString Name;
  QTextBlock Block;
  QTextTable* Table = nullptr;
};

// The non-empty checkpoint names of the page in document order: paragraphs
// from first to last, a table's own checkpoint before its cells, cells row
// by row, left to right, nested tables depth first.
QStringList CheckpointNames(const QTextDocument& ADocument);

// The first checkpoint named AName in the given order.
std::optional<TCheckpointRef> FindCheckpoint(const QTextDocument& ADocument, const QString& AName,
                                             TCheckpointOrder AOrder);

// The checkpoint name of the caret's paragraph, empty when it has none.
QString CheckpointAtCaret(const QTextCursor& ACursor);
// Gives the caret's paragraph the checkpoint AName (one undoable step).
void SetCheckpointAtCaret(const QTextCursor& ACursor, const QString& AName);

// A paragraph just split off the caret's (Enter) copies its block format,
// checkpoint included: takes the copy off the caret's paragraph again, in
// the same undoable step as the split.
void DropCopiedCheckpoint(const QTextCursor& ACursor);

// Removes (renames) the first checkpoint named AName, table cells searched
// before the table's own checkpoint; false when there is none. Each is one
// undoable step.
bool DeleteCheckpoint(QTextDocument& ADocument, const QString& AName);
bool RenameCheckpoint(QTextDocument& ADocument, const QString& AOldName, const QString& ANewName);

// The document position where the checkpoint's item starts: its paragraph,
// or the table's first cell.
int CheckpointPosition(const TCheckpointRef& ACheckpoint);
// The checkpoint's top in document coordinates (laid out by the document's
// layout; a cell's offset within its table included).
qreal CheckpointTop(const QTextDocument& ADocument, const TCheckpointRef& ACheckpoint);

}  // namespace qlx
