/*
 * Paints a result line in two passes: the style draws background, selection and icon from an
 * option whose text was emptied, then the three text parts are laid side by side from the left of
 * the text rectangle. The parts come from the model's own roles, while the size hint measures the
 * joined display text. Both take their margin from the same helper.
 */
#include "search/widget/TSearchResultDelegate.h"

#include <QApplication>
#include <QPainter>

#include "search/widget/TSearchResultModel.h"

namespace {

const QColor kHitBackground(Qt::yellow);

// An option without a widget falls back to the application's style. A frame margin of 2 gives 3
// pixels here.
int TextMargin(const QStyleOptionViewItem& AOption) {
  const QStyle* style = AOption.widget ? AOption.widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AOption.widget) + 1;
}

}  // namespace

void TSearchResultDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                  const QModelIndex& AIndex) const {
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  option.text.clear();  // the style draws background, selection and icon; the texts come below
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);

  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
                             .adjusted(TextMargin(option), 0, 0, 0);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  const QColor textColor = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  const QFontMetrics metrics(option.font);

  // The painter is shared with the other lines of the view, so clip, font and pen must be put back
  // at the end.
  APainter->save();
  APainter->setClipRect(textRect);
  APainter->setFont(option.font);
  int x = textRect.left();
  // Each part starts where the last one ended: from a left edge of 10, widths of 30 and 20 put the
  // parts at 10, 40 and 60. An empty part leaves x alone.
  const auto drawPart = [&](const QString& AText, bool AHit) {
    if (AText.isEmpty()) return;
    const int width = metrics.horizontalAdvance(AText);
    const QRect part(x, textRect.top(), width, textRect.height());
    if (AHit) {
      APainter->fillRect(part, kHitBackground);
      // The yellow does not follow the palette, so the pen is black even on a selected line.
      APainter->setPen(Qt::black);
    } else {
      APainter->setPen(textColor);
    }
    APainter->drawText(part, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, AText);
    x += width;
  };
  drawPart(AIndex.data(TSearchResultModel::BeforeRole).toString(), false);
  drawPart(AIndex.data(TSearchResultModel::MiddleRole).toString(), true);
  drawPart(AIndex.data(TSearchResultModel::AfterRole).toString(), false);
  APainter->restore();
}

QSize TSearchResultDelegate::sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const {
  QStyleOptionViewItem option = AOption;
  initStyleOption(&option, AIndex);
  const QFontMetrics metrics(option.font);
  const int margin = TextMargin(option);
  const int textWidth = metrics.horizontalAdvance(AIndex.data(Qt::DisplayRole).toString());
  // With a margin of 3, a 16 pixel icon and 100 pixels of text, the width is 19 + 100 + 6 = 125.
  const int iconWidth = option.features & QStyleOptionViewItem::HasDecoration ? option.decorationSize.width() + margin : 0;
  const int height = qMax(metrics.height() + margin, option.features & QStyleOptionViewItem::HasDecoration
                                                         ? option.decorationSize.height()
                                                         : 0);
  return {iconWidth + textWidth + 2 * margin, height};
}
