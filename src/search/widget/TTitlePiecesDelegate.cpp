/*
 * Paints a caption in two passes. The style first draws the item with its text emptied, then the
 * pieces from the model's PiecesRole are drawn from left to right in the style's text rectangle,
 * whose left edge moves past each piece until no width is left.
 */
#include "search/widget/TTitlePiecesDelegate.h"

#include <QApplication>
#include <QPainter>

#include "search/widget/TAllItemsModel.h"

void TTitlePiecesDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                 const QModelIndex& AIndex) const {
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  const QList<TTitlePiece> pieces = AIndex.data(TAllItemsModel::PiecesRole).value<QList<TTitlePiece>>();
  option.text.clear();
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);

  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  // The text starts after the icon the style drew.
  QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget).adjusted(margin, 1, -margin, -1);
  const bool selected = (option.state & QStyle::State_Selected) && (option.state & QStyle::State_HasFocus);
  const QColor normal = option.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
  APainter->save();
  APainter->setFont(option.font);
  for (const TTitlePiece& piece : pieces) {
    if (room.width() <= 0) break;
    // Each piece is elided to the width still free: with 100 pixels of room and a first piece 70
    // wide, the second gets at most 30.
    const QString text = option.fontMetrics.elidedText(piece.Text, Qt::ElideRight, room.width());
    const QRect used(room.topLeft(), QSize(option.fontMetrics.horizontalAdvance(text), room.height()));
    if (piece.Marked) {
      APainter->fillRect(used, Qt::yellow);
      // HighlightedText is meant for the selection's background, so marked text keeps the ordinary
      // colour on yellow even in a selected row.
      APainter->setPen(option.palette.color(QPalette::WindowText));
    } else {
      APainter->setPen(normal);
    }
    APainter->drawText(used, Qt::AlignLeft | Qt::AlignVCenter, text);
    room.setLeft(used.right() + 1);
  }
  APainter->restore();
}
