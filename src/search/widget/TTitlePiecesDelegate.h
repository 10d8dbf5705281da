#pragma once

#include <QStyledItemDelegate>

// Draws a caption's pieces one after another on one line, the marked ones on
// a yellow background.
class TTitlePiecesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
};
