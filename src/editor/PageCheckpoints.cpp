/*
 * Finds, lists and changes names kept as a property of paragraph and table formats. One recursive
 * walk, VisitItems and VisitTable calling each other, hands named items to a callback that ends
 * the walk by returning true; listing and searching differ in that callback and in the table
 * order. No index is kept, so each lookup walks the live document. Setting, renaming and deleting
 * share WriteCheckpoint, which puts back the item's whole format with the property changed.
 */
#include "editor/PageCheckpoints.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>

namespace qlx {

namespace {

// Calls AVisit for every named checkpoint in the given order until it
// returns true; true when it did.
using TVisit = std::function<bool(const TCheckpointRef&)>;

bool VisitTable(QTextTable& ATable, TCheckpointOrder AOrder, const TVisit& AVisit);

// The paragraphs, frames and tables from AItem to the end of their frame or
// cell.
bool VisitItems(QTextFrame::iterator AItem, TCheckpointOrder AOrder, const TVisit& AVisit) {
  for (; !AItem.atEnd(); ++AItem) {
    if (QTextFrame* frame = AItem.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(frame);
      // A plain frame is only walked through, without a name of its own being looked up. A true
      // result passes up through every nesting level, which ends the whole walk.
      if (table ? VisitTable(*table, AOrder, AVisit) : VisitItems(frame->begin(), AOrder, AVisit)) return true;
      continue;
    }
    const QTextBlock block = AItem.currentBlock();
    const QString name = block.blockFormat().stringProperty(kCheckpointProperty);
    if (!name.isEmpty() && AVisit({name, block, nullptr})) return true;
  }
  return false;
}

bool VisitTable(QTextTable& ATable, TCheckpointOrder AOrder, const TVisit& AVisit) {
  auto own = [&] {
    const QString name = ATable.format().stringProperty(kCheckpointProperty);
    return !name.isEmpty() && AVisit({name, QTextBlock(), &ATable});
  };
  if (AOrder == TCheckpointOrder::TableFirst && own()) return true;
  for (int row = 0; row < ATable.rows(); ++row) {
    for (int column = 0; column < ATable.columns(); ++column) {
      // cellAt returns the same cell for every position it covers: with a cell spanning columns 0
      // and 1, cellAt(0, 1) reports column 0.
      const QTextTableCell cell = ATable.cellAt(row, column);
      // A merged cell is visited at its top-left grid position only.
      if (cell.row() != row || cell.column() != column) continue;
      if (VisitItems(cell.begin(), AOrder, AVisit)) return true;
    }
  }
  // With the same name on a table and on a paragraph inside it, this order finds the paragraph,
  // because the table is offered only after its last cell.
  return AOrder == TCheckpointOrder::CellsFirst && own();
}

// Sets (or, for an empty name, removes) the checkpoint as one undoable step.
void WriteCheckpoint(const TCheckpointRef& ACheckpoint, const QString& AName) {
  if (ACheckpoint.Table) {
    // Starts from the current format because setFormat replaces all of it; a format holding only
    // the name would drop the table's other properties.
    QTextTableFormat format = ACheckpoint.Table->format();
    if (AName.isEmpty()) format.clearProperty(kCheckpointProperty);
    else format.setProperty(kCheckpointProperty, AName);
    ACheckpoint.Table->setFormat(format);
    return;
  }
  QTextCursor cursor(ACheckpoint.Block);
  QTextBlockFormat format = ACheckpoint.Block.blockFormat();
  if (AName.isEmpty()) format.clearProperty(kCheckpointProperty);
  else format.setProperty(kCheckpointProperty, AName);
  // The cursor has no selection, so only this paragraph's format changes.
  cursor.setBlockFormat(format);
}

}  // namespace

QStringList CheckpointNames(const QTextDocument& ADocument) {
  QStringList names;
  VisitItems(ADocument.rootFrame()->begin(), TCheckpointOrder::TableFirst, [&](const TCheckpointRef& checkpoint) {
    names << checkpoint.Name;
    // Never stopping the walk keeps duplicate names in the list.
    return false;
  });
  return names;
}

std::optional<TCheckpointRef> FindCheckpoint(const QTextDocument& ADocument, const QString& AName,
                                             TCheckpointOrder AOrder) {
  std::optional<TCheckpointRef> found;
  if (AName.isEmpty()) return found;
  VisitItems(ADocument.rootFrame()->begin(), AOrder, [&](const TCheckpointRef& checkpoint) {
    if (checkpoint.Name != AName) return false;
    found = checkpoint;
    return true;
  });
  return found;
}

QString CheckpointAtCaret(const QTextCursor& ACursor) {
  return ACursor.blockFormat().stringProperty(kCheckpointProperty);
}

void SetCheckpointAtCaret(const QTextCursor& ACursor, const QString& AName) {
  // The name may stay empty here: WriteCheckpoint looks only at the table and the block.
  WriteCheckpoint({QString(), ACursor.block(), nullptr}, AName);
}

void DropCopiedCheckpoint(const QTextCursor& ACursor) {
  const QTextBlock block = ACursor.block();
  const QString name = block.blockFormat().stringProperty(kCheckpointProperty);
  // Only a name equal to the preceding paragraph's counts as a copy. For the document's first
  // block, previous() is invalid and yields an empty name, so nothing is removed.
  if (name.isEmpty() || block.previous().blockFormat().stringProperty(kCheckpointProperty) != name) return;
  QTextCursor cursor(block);
  QTextBlockFormat format = block.blockFormat();
  format.clearProperty(kCheckpointProperty);
  // Joins whichever edit came last, so the call has to follow the split before any other change.
  cursor.joinPreviousEditBlock();
  cursor.setBlockFormat(format);
  cursor.endEditBlock();
}

bool DeleteCheckpoint(QTextDocument& ADocument, const QString& AName) {
  const auto found = FindCheckpoint(ADocument, AName, TCheckpointOrder::CellsFirst);
  if (!found) return false;
  WriteCheckpoint(*found, QString());
  return true;
}

bool RenameCheckpoint(QTextDocument& ADocument, const QString& AOldName, const QString& ANewName) {
  const auto found = FindCheckpoint(ADocument, AOldName, TCheckpointOrder::CellsFirst);
  if (!found) return false;
  // An empty new name removes the checkpoint instead of renaming it.
  WriteCheckpoint(*found, ANewName);
  return true;
}

int CheckpointPosition(const TCheckpointRef& ACheckpoint) {
  return ACheckpoint.Table ? ACheckpoint.Table->firstPosition() : ACheckpoint.Block.position();
}

qreal CheckpointTop(const QTextDocument& ADocument, const TCheckpointRef& ACheckpoint) {
  // A document that has no layout yet gets Qt's default one through this call.
  QAbstractTextDocumentLayout* layout = ADocument.documentLayout();
  if (ACheckpoint.Table) return layout->frameBoundingRect(ACheckpoint.Table).top();
  return layout->blockBoundingRect(ACheckpoint.Block).top();
}

}  // namespace qlx
