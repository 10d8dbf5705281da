#pragma once

#include <QColor>
#include <QTabBar>

// The tab bar of the notes. A note's colour is drawn as a band along the
// tab's edge (and a light wash of the tab), so coloured notes stand out
// under every widget style.
class TNoteTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit TNoteTabBar(QWidget* AParent = nullptr);

  // An invalid colour shows the style's own tab.
  void SetTabColor(int AIndex, const QColor& AColor);
  QColor TabColor(int AIndex) const;

  // Whether dragged tree items may be dropped here now (a writable file).
  void SetAcceptItemDrops(bool AAccept) { FAcceptItemDrops = AAccept; }

 signals:
  // Tree items were dropped on the tab AIndex, or on the empty part of the
  // bar (AIndex -1); ACopy when Ctrl was held.
  void ItemsDropped(int AIndex, bool ACopy);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  bool AcceptsDrop(QDropEvent* AEvent) const;

  bool FAcceptItemDrops = false;
};
