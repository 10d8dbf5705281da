#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "search/ItemFilters.h"
#include "store/StoreRecords.h"

class QComboBox;
class TItemResultList;

// The task pane's Filters page: a choice of fixed item filters, "Refresh",
// and the items of the chosen filter over every ordinary note.
class TFiltersPage : public QWidget {
  Q_OBJECT

 public:
  // The items of a filter; nothing while no file is open.
  using TRunFilter = std::function<std::vector<TItemRecord>(TItemFilter)>;

  explicit TFiltersPage(QWidget* AParent = nullptr);

  void SetRunFilter(TRunFilter ARun) { FRun = std::move(ARun); }
  // -1 chooses nothing. The list is not run by this.
  void SetFilterIndex(int AIndex);
  int FilterIndex() const;
  // Runs the chosen filter again.
  void Refresh();
  void Clear();
  TItemResultList* ResultList() const { return FResults; }
  QComboBox* FilterBox() const { return FFilter; }

 signals:
  // A double-click on a line of the filter AFilter.
  void ItemDoubleClicked(int ANoteID, int AItemID, TItemFilter AFilter);

 private:
  QComboBox* FFilter;
  TItemResultList* FResults;
  TRunFilter FRun;
  bool FSettingIndex = false;
};
