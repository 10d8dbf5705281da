/*
 * Guards changes of the current node with a veto and keeps the selection under one parent.
 * FRefused links the two overrides: setCurrentIndex sets it on a refusal, and select then drops
 * its calls until the flag is cleared.
 */
#include "tree/TItemSelectionModel.h"

TItemSelectionModel::TItemSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}

// Each change of the current node is put to the veto anew; a refusal also
// blocks the selection change that follows it in the same gesture.
void TItemSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
  FRefused = false;
  const bool asks = index.isValid() && index != currentIndex() && Veto;
  if (asks && !Veto(currentIndex(), index)) {
    FRefused = true;
    return;
  }
  QItemSelectionModel::setCurrentIndex(index, command);
}

void TItemSelectionModel::select(const QItemSelection& items, QItemSelectionModel::SelectionFlags command) {
  if (FRefused) return;
  // An empty selection has no first range to take a parent from, yet its command may still clear
  // the old selection.
  if (items.isEmpty()) {
    QItemSelectionModel::select(items, command);
    return;
  }
  const QModelIndex anchor = items.contains(currentIndex()) ? currentIndex() : QModelIndex(items.first().topLeft());
  const QModelIndex parent = anchor.parent();
  QItemSelection kept;
  for (const QItemSelectionRange& range : items)
    if (range.parent() == parent) kept.append(range);
  const bool adds = command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle);
  // Only commands that add nodes replace the old selection; a plain deselect leaves it alone.
  if (adds && hasSelection() && selection().first().parent() != parent) command |= QItemSelectionModel::Clear;
  QItemSelectionModel::select(kept, command);
}

void TItemSelectionModel::SetCurrentUnasked(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
  // Must come first, because the base method calls select, which would do nothing while a refusal
  // stands.
  FRefused = false;
  QItemSelectionModel::setCurrentIndex(index, command);
}
