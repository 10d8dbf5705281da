/*
 * Links a filter box, a tag list and a result list: new filter text refills the tags, and a
 * changed selection looks up the items. Both lookups go through the callbacks given to SetSources,
 * which only stores them, so Refill has to be called afterwards to show anything.
 */
#include "search/widget/TTagsPage.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

#include "search/widget/TItemResultList.h"

TTagsPage::TTagsPage(QWidget* AParent)
    : QWidget(AParent), FFilter(new QLineEdit), FTags(new QListWidget), FResults(new TItemResultList) {
  FFilter->setPlaceholderText(QStringLiteral("Enter a filter string"));
  FFilter->setClearButtonEnabled(true);  // shown only while there is text
  FTags->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* lists = new QSplitter(Qt::Vertical);
  lists->addWidget(FTags);
  lists->addWidget(FResults);
  lists->setStretchFactor(0, 1);  // the tags take a third of the height
  lists->setStretchFactor(1, 2);
  // The layout makes this page the parent of the filter and the splitter, which owns both lists,
  // so all are deleted with it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FFilter);
  layout->addWidget(lists, 1);
  connect(FFilter, &QLineEdit::textChanged, this, &TTagsPage::Refill);
  connect(FTags, &QListWidget::itemSelectionChanged, this, &TTagsPage::ListItemsOfSelectedTags);
}

void TTagsPage::SetSources(TTagList ATags, TTaggedItems AItems) {
  FTagSource = std::move(ATags);
  FItemSource = std::move(AItems);
}

void TTagsPage::Refill() {
  Clear();
  if (FTagSource) FTags->addItems(FTagSource(FFilter->text()));
}

void TTagsPage::Clear() {
  // Keeps the emptied list from starting an item lookup through its selection signal; the results
  // are therefore emptied by hand.
  const QSignalBlocker block(FTags);
  FTags->clear();
  FResults->SetRecords({});
}

QStringList TTagsPage::SelectedTags() const {
  QStringList tags;
  // Going by row gives list order whatever order the tags were clicked in.
  for (int row = 0; row < FTags->count(); ++row)
    if (FTags->item(row)->isSelected()) tags << FTags->item(row)->text();
  return tags;
}

void TTagsPage::ListItemsOfSelectedTags() {
  const QStringList tags = SelectedTags();
  // With no tag selected the source is not asked at all.
  FResults->SetRecords(tags.isEmpty() || !FItemSource ? std::vector<TItemRecord>() : FItemSource(tags));
}
