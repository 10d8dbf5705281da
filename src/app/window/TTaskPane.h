#pragma once

#include <QDockWidget>

class QStackedWidget;
class QTabBar;

// The right-hand task panel: pages chosen by a tab strip at its bottom; the
// panel's caption is the name of the page shown.
class TTaskPane : public QDockWidget {
  Q_OBJECT

 public:
  explicit TTaskPane(QWidget* AParent = nullptr);

  // Adds a page under ACaption.
  void AddPage(QWidget* APage, const QString& ACaption);
  void ShowPage(QWidget* APage);
  void ShowPage(int AIndex);
  int CurrentPage() const;

 private:

  QStackedWidget* FPages;
  QTabBar* FTabs;
};
