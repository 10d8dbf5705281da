#pragma once

#include <QItemSelectionModel>
#include <functional>

// The selection model of an item tree.
//
// A change of the current node is first put to `Veto`; when refused, the
// change and every selection change of the same user action are dropped,
// until the view calls ClearRefusal. The selection is kept to the siblings of
// one parent: the parent of the current node when it is among the nodes
// being selected, else the parent of the first of them; selecting under
// another parent replaces the old selection.
class TItemSelectionModel : public QItemSelectionModel {
  Q_OBJECT

 public:
  TItemSelectionModel(QAbstractItemModel* model, QObject* parent);

  std::function<bool(const QModelIndex& from, const QModelIndex& to)> Veto;

  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  void select(const QItemSelection& items, QItemSelectionModel::SelectionFlags command) override;
  using QItemSelectionModel::select;

  // A programmatic change of the current node that is not put to the veto.
  void SetCurrentUnasked(const QModelIndex& index, QItemSelectionModel::SelectionFlags command);

  bool Refused() const { return FRefused; }
  void ClearRefusal() { FRefused = false; }

 private:
  bool FRefused = false;
};
