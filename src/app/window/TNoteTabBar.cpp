#include "app/window/TNoteTabBar.h"

#include <QPainter>

namespace {
constexpr int kBandHeight = 3;
}  // namespace

TNoteTabBar::TNoteTabBar(QWidget* AParent) : QTabBar(AParent) {}

// The colour travels with its tab when tabs are moved: it is kept in the
// tab's what's-this text, which the note tabs do not otherwise use.
void TNoteTabBar::SetTabColor(int AIndex, const QColor& AColor) {
  setTabWhatsThis(AIndex, AColor.isValid() ? AColor.name() : QString());
  update(tabRect(AIndex));
}

QColor TNoteTabBar::TabColor(int AIndex) const {
  const QString name = tabWhatsThis(AIndex);
  return name.isEmpty() ? QColor() : QColor(name);
}

void TNoteTabBar::paintEvent(QPaintEvent* AEvent) {
  QTabBar::paintEvent(AEvent);
  QPainter painter(this);
  for (int i = 0; i < count(); ++i) {
    const QColor color = TabColor(i);
    if (!color.isValid()) continue;
    const QRect rect = tabRect(i).adjusted(2, 2, -2, 0);
    QColor wash = color;
    wash.setAlpha(i == currentIndex() ? 70 : 45);
    painter.fillRect(rect, wash);
    const bool south = shape() == QTabBar::RoundedSouth || shape() == QTabBar::TriangularSouth;
    const QRect band = south ? QRect(rect.left(), rect.bottom() - kBandHeight + 1, rect.width(), kBandHeight)
                             : QRect(rect.left(), rect.top(), rect.width(), kBandHeight);
    painter.fillRect(band, color);
  }
}
