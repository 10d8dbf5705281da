/*
 * Adjusts what the standard delegate paints and edits. The base class calls initStyleOption while
 * painting and measuring, so the icon and background chosen there also count in the sizeHint that
 * paint uses to narrow the cell.
 */
#include "tree/TItemDelegate.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QLinearGradient>

#include "tree/TItemInfo.h"
#include "tree/TItemTreeModel.h"

TItemDelegate::TItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), FView(view) {}

void TItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (index == FView->currentIndex()) {
    const QVariant selectedIcon = index.data(TItemTreeModel::kSelectedIconRole);
    if (selectedIcon.isValid()) option->icon = qvariant_cast<QIcon>(selectedIcon);
  }
  if (option->backgroundBrush.style() == Qt::SolidPattern) {
    QLinearGradient fade(0, 0, 1, 0);
    // Coordinates 0 to 1 span the filled rectangle, so the fade fits whatever width the cell has.
    fade.setCoordinateMode(QGradient::ObjectBoundingMode);
    fade.setColorAt(0, option->backgroundBrush.color());
    fade.setColorAt(1, FView->palette().color(QPalette::Base));
    option->backgroundBrush = QBrush(fade);
  }
}

void TItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  // The minimum keeps a title wider than the column inside its cell.
  if (!FRowSelect) cell.rect.setWidth(std::min(cell.rect.width(), sizeHint(option, index).width()));
  QStyledItemDelegate::paint(painter, cell, index);
}

QWidget* TItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // The editor stops at the length InitItemInfo cuts captions to, so typed text is not shortened
  // later.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setMaxLength(TItemInfo::kMaxCaption);
  return editor;
}
