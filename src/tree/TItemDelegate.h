#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the nodes of an item tree: the focused node with its selected icon,
// a title background fading from the item's colour into the tree's
// background, and, unless whole rows are selected, the selection only behind
// icon and title.
class TItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TItemDelegate(QAbstractItemView* view);

  void SetRowSelect(bool on) { FRowSelect = on; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QAbstractItemView* FView;
  bool FRowSelect = false;
};
