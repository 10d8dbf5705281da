#pragma once

#include <QIcon>
#include <QListWidget>
#include <functional>
#include <vector>

#include "search/ItemFilters.h"
#include "store/StoreRecords.h"

class QMenu;

// The item lists of the Filters and Tags pages: one line per item (title
// and icon), sorted on demand through the list's pop-up menu ("By Title",
// "By Created Date", "By Modified Date", "Ascending", "Descending"). A
// selected line asks for its item; a double-click on it too.
class TItemResultList : public QListWidget {
  Q_OBJECT

 public:
  explicit TItemResultList(QWidget* AParent = nullptr);

  // Icons by the stored icon number of an item.
  void SetIconProvider(std::function<QIcon(int AStoredIcon)> AProvider) { FIconProvider = std::move(AProvider); }
  // Shows the records in the order given.
  void SetRecords(std::vector<TItemRecord> ARecords);
  // Sorts the lines by the menu's choice.
  void SortLines();
  const std::vector<TItemRecord>& Records() const { return FRecords; }
  QMenu* SortMenu() const { return FSortMenu; }

 signals:
  void ItemChosen(int ANoteID, int AItemID);
  void ItemDoubleClicked(int ANoteID, int AItemID);

 private:
  void Refill();
  const TItemRecord* RecordOf(const QListWidgetItem* AItem) const;

  std::vector<TItemRecord> FRecords;
  std::function<QIcon(int)> FIconProvider;
  QMenu* FSortMenu;
  QAction* FByTitle;
  QAction* FByCreated;
  QAction* FByModified;
  QAction* FAscending;
  QAction* FDescending;
  bool FFilling = false;
};
