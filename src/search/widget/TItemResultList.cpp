/*
 * Shows records as list lines and reports the line chosen or double-clicked by its note and item
 * numbers. FRecords holds the shown order, and each line carries its index there, so any change to
 * FRecords must be followed by Refill, as SetRecords and SortLines do. Sorting happens on a menu
 * choice or a call to SortLines, not when records are set.
 */
#include "search/widget/TItemResultList.h"

#include <QActionGroup>
#include <QMenu>

#include "common/SqlText.h"

TItemResultList::TItemResultList(QWidget* AParent) : QListWidget(AParent), FSortMenu(new QMenu(this)) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // QActionGroup is exclusive by default, so just one of the three keys stays ticked.
  auto* keys = new QActionGroup(this);
  FByTitle = FSortMenu->addAction(QStringLiteral("By Title"));
  FByCreated = FSortMenu->addAction(QStringLiteral("By Created Date"));
  FByModified = FSortMenu->addAction(QStringLiteral("By Modified Date"));
  for (QAction* action : {FByTitle, FByCreated, FByModified}) {
    action->setCheckable(true);
    keys->addAction(action);
  }
  FByTitle->setChecked(true);
  FSortMenu->addSeparator();
  FAscending = FSortMenu->addAction(QStringLiteral("Ascending"));
  FDescending = FSortMenu->addAction(QStringLiteral("Descending"));
  FAscending->setCheckable(true);
  FDescending->setCheckable(true);
  FAscending->setChecked(true);
  // Checking one direction unchecks the other; both may end up unchecked,
  // which sorts ascending.
  connect(FAscending, &QAction::toggled, this, [this](bool AOn) {
    if (AOn) FDescending->setChecked(false);
  });
  connect(FDescending, &QAction::toggled, this, [this](bool AOn) {
    if (AOn) FAscending->setChecked(false);
  });
  // The menu reports a click after the action's tick has changed, so SortLines reads the new
  // choice.
  connect(FSortMenu, &QMenu::triggered, this, &TItemResultList::SortLines);

  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& APos) { FSortMenu->exec(viewport()->mapToGlobal(APos)); });
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* ACurrent) {
    // Clearing and filling can change the current line, which is no choice by the user.
    if (FFilling) return;
    if (const TItemRecord* record = RecordOf(ACurrent)) emit ItemChosen(record->NoteID, record->ID);
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* AItem) {
    if (const TItemRecord* record = RecordOf(AItem)) emit ItemDoubleClicked(record->NoteID, record->ID);
  });
}

void TItemResultList::SetRecords(std::vector<TItemRecord> ARecords) {
  FRecords = std::move(ARecords);
  Refill();
}

void TItemResultList::SortLines() {
  const TItemSortKey key = FByCreated->isChecked()    ? TItemSortKey::Created
                           : FByModified->isChecked() ? TItemSortKey::Modified
                                                      : TItemSortKey::Title;
  SortItemRecords(FRecords, key, FDescending->isChecked() && !FAscending->isChecked());
  Refill();
}

void TItemResultList::Refill() {
  FFilling = true;
  clear();
  for (size_t i = 0; i < FRecords.size(); ++i) {
    const TItemRecord& record = FRecords[i];
    // Passing the list as parent appends the line at once.
    auto* line = new QListWidgetItem(qlx::UnescapeText(record.Caption), this);
    if (FIconProvider) line->setIcon(FIconProvider(record.ImageIndex));
    line->setData(Qt::UserRole, int(i));
  }
  FFilling = false;
}

// The pointer goes into FRecords and is good only until the records are replaced or sorted; a null
// line or an index out of range gives null.
const TItemRecord* TItemResultList::RecordOf(const QListWidgetItem* AItem) const {
  if (!AItem) return nullptr;
  const int index = AItem->data(Qt::UserRole).toInt();
  return index >= 0 && index < int(FRecords.size()) ? &FRecords[size_t(index)] : nullptr;
}
