/*
 * Runs the chosen filter through FRun and hands its records to the result list, which sorts them
 * by its own menu's choice. Choosing in the box runs the filter at once, while SetFilterIndex only
 * moves the choice.
 */
#include "search/widget/TFiltersPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "search/widget/TItemResultList.h"

TFiltersPage::TFiltersPage(QWidget* AParent)
    : QWidget(AParent), FFilter(new QComboBox), FResults(new TItemResultList) {
  for (int i = 0; i < kItemFilterCount; ++i) FFilter->addItem(ItemFilterCaption(TItemFilter(i)));
  // The first addItem made entry 0 current; this undoes it before the signal is connected, so
  // building the page runs nothing.
  FFilter->setCurrentIndex(-1);
  auto* refresh = new QPushButton(QStringLiteral("Refresh"));
  auto* row = new QHBoxLayout;
  row->addWidget(FFilter, 1);
  row->addWidget(refresh);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(row);
  layout->addWidget(FResults, 1);
  connect(refresh, &QPushButton::clicked, this, &TFiltersPage::Refresh);
  connect(FFilter, &QComboBox::currentIndexChanged, this, [this] {
    if (!FSettingIndex) Refresh();
  });
  connect(FResults, &TItemResultList::ItemDoubleClicked, this, [this](int ANoteID, int AItemID) {
    if (FilterIndex() >= 0) emit ItemDoubleClicked(ANoteID, AItemID, TItemFilter(FilterIndex()));
  });
}

void TFiltersPage::SetFilterIndex(int AIndex) {
  FSettingIndex = true;
  FFilter->setCurrentIndex(AIndex >= 0 && AIndex < kItemFilterCount ? AIndex : -1);
  FSettingIndex = false;
}

int TFiltersPage::FilterIndex() const { return FFilter->currentIndex(); }

void TFiltersPage::Refresh() {
  // An unset choice or runner empties the list instead of leaving the lines of an earlier filter.
  if (FilterIndex() < 0 || !FRun) {
    Clear();
    return;
  }
  FResults->SetRecords(FRun(TItemFilter(FilterIndex())));
  FResults->SortLines();
}

void TFiltersPage::Clear() { FResults->SetRecords({}); }
