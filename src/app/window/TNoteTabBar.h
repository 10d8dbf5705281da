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

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
};
