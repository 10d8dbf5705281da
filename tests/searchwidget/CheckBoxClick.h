#pragma once

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

// A mouse click on the check box of the entry drawn in ARow of AView, where
// the style puts it, as the user makes it.
inline void ClickCheckBox(QAbstractItemView& AView, const QRect& ARow) {
  QStyleOptionViewItem option;
  option.initFrom(AView.viewport());
  option.rect = ARow;
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = AView.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &AView);
  QTest::mouseClick(AView.viewport(), Qt::LeftButton, {}, box.center());
}
