#include "app/window/TNoteTabBar.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include "tree/TItemTreeModel.h"

namespace {
constexpr int kBandHeight = 3;
}  // namespace

TNoteTabBar::TNoteTabBar(QWidget* AParent) : QTabBar(AParent) { setAcceptDrops(true); }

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

// Items of the active note's tree may go to another tab or to the empty part
// of the bar, never onto their own tab.
bool TNoteTabBar::AcceptsDrop(QDropEvent* AEvent) const {
  if (!FAcceptItemDrops || !AEvent->mimeData()->hasFormat(QString::fromLatin1(TItemTreeModel::kDragMimeType)))
    return false;
  return tabAt(AEvent->position().toPoint()) != currentIndex();
}

void TNoteTabBar::dragEnterEvent(QDragEnterEvent* AEvent) {
  if (!AcceptsDrop(AEvent)) {
    QTabBar::dragEnterEvent(AEvent);
    return;
  }
  AEvent->setDropAction(AEvent->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  AEvent->accept();
}

void TNoteTabBar::dragMoveEvent(QDragMoveEvent* AEvent) {
  if (!AcceptsDrop(AEvent)) {
    AEvent->ignore();
    return;
  }
  AEvent->setDropAction(AEvent->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
  AEvent->accept();
}

void TNoteTabBar::dropEvent(QDropEvent* AEvent) {
  if (!AcceptsDrop(AEvent)) {
    AEvent->ignore();
    return;
  }
  const bool copy = AEvent->modifiers() & Qt::ControlModifier;
  AEvent->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  AEvent->accept();
  emit ItemsDropped(tabAt(AEvent->position().toPoint()), copy);
}
