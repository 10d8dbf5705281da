/*
 * Pairs a stack of pages with a tab strip by index, so page n belongs to tab n, and passes each
 * switch through ShowPage, which also sets the caption.
 */
#include "app/window/TTaskPane.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TTaskPane::TTaskPane(QWidget* AParent) : QDockWidget(AParent), FPages(new QStackedWidget), FTabs(new QTabBar) {
  setObjectName(QStringLiteral("TaskPane"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FTabs->setShape(QTabBar::RoundedSouth);
  FTabs->setDocumentMode(true);
  FTabs->setExpanding(false);
  layout->addWidget(FPages, 1);
  layout->addWidget(FTabs);
  body->setMinimumWidth(220);  // room for the page labels and list entries
  setWidget(body);
  connect(FTabs, &QTabBar::currentChanged, this, qOverload<int>(&TTaskPane::ShowPage));
}

// The page goes in before its tab, because the first tab becomes current at once and its signal
// already asks ShowPage for that index.
void TTaskPane::AddPage(QWidget* APage, const QString& ACaption) {
  FPages->addWidget(APage);
  FTabs->addTab(ACaption);
  FTabs->updateGeometry();  // a strip laid out while it had no tab keeps no height otherwise
  ShowPage(FTabs->currentIndex());
}

void TTaskPane::ShowPage(int AIndex) {
  // Setting the tab below can call this method again through currentChanged; the nested call finds
  // everything in place and ends there.
  if (AIndex < 0 || AIndex >= FPages->count()) return;
  FPages->setCurrentIndex(AIndex);
  FTabs->setCurrentIndex(AIndex);
  setWindowTitle(FTabs->tabText(AIndex));
}

// A widget that is not a page has index -1, which ShowPage ignores.
void TTaskPane::ShowPage(QWidget* APage) { ShowPage(FPages->indexOf(APage)); }

int TTaskPane::CurrentPage() const { return FPages->currentIndex(); }
