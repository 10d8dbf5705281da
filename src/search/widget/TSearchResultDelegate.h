#pragma once

#include <QStyledItemDelegate>

// Draws a result line as its text before the hit, the hit on a yellow
// background and the text after it, on one line.
class TSearchResultDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
};
