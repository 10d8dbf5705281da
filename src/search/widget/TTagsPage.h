#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "store/StoreRecords.h"

class QLineEdit;
class QListWidget;
class TItemResultList;

// The task pane's Tags page: the file's tags under a filter; choosing tags
// lists the items that carry every one of them.
class TTagsPage : public QWidget {
  Q_OBJECT

 public:
  // The file's tags whose lower-case form contains the filter (all for an
  // empty one); nothing while no file is open.
  using TTagList = std::function<QStringList(const QString& AFilter)>;
  // The items carrying every tag.
  using TTaggedItems = std::function<std::vector<TItemRecord>(const QStringList& ATags)>;

  explicit TTagsPage(QWidget* AParent = nullptr);

  void SetSources(TTagList ATags, TTaggedItems AItems);
  // Lists the tags again under the filter box's text (empty: every tag).
  void Refill();
  // Empties both lists (the file closed).
  void Clear();
  // The tags selected in the tag list, in list order.
  QStringList SelectedTags() const;

  QLineEdit* FilterBox() const { return FFilter; }
  QListWidget* TagList() const { return FTags; }
  TItemResultList* ResultList() const { return FResults; }

 private:
  void ListItemsOfSelectedTags();

  QLineEdit* FFilter;
  QListWidget* FTags;
  TItemResultList* FResults;
  TTagList FTagSource;
  TTaggedItems FItemSource;
};
