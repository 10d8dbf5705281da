#include "app/window/TBookmarksPage.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr int kGuidRole = Qt::UserRole;

}  // namespace

TBookmarksPage::TBookmarksPage(QWidget* AParent)
    : QWidget(AParent),
      FPinnedLabel(new QLabel(tr("Pinned bookmarks"), this)),
      FDocLabel(new QLabel(tr("Document bookmarks"), this)),
      FPinned(new QListWidget(this)),
      FDoc(new QListWidget(this)),
      FLayout(new QVBoxLayout(this)) {
  FPinned->setObjectName(QStringLiteral("lbBookmarks"));
  FDoc->setObjectName(QStringLiteral("lbDocBookmarks"));
  for (QListWidget* list : {FPinned, FDoc}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
  }
  for (QLabel* label : {FPinnedLabel, FDocLabel}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
  }
  FLayout->setContentsMargins(2, 2, 2, 2);
  FLayout->addWidget(FPinnedLabel);
  FLayout->addWidget(FPinned);
  FLayout->addWidget(FDocLabel);
  FLayout->addWidget(FDoc);
  ShowLists(true, true);

  connect(FPinned, &QListWidget::itemClicked, this, &TBookmarksPage::PinnedChosen);
  connect(FDoc, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit DocBookmarkChosen(item->text()); });
  BuildMenus();
}

void TBookmarksPage::BuildMenus() {
  auto* pinnedMenu = new QMenu(this);
  pinnedMenu->addAction(tr("Unpin"), this, &TBookmarksPage::UnpinRequested);
  connect(FPinned, &QWidget::customContextMenuRequested, this,
          [this, pinnedMenu](const QPoint& pos) { pinnedMenu->exec(FPinned->viewport()->mapToGlobal(pos)); });

  auto* docMenu = new QMenu(this);
  docMenu->addAction(tr("Pin"), this, &TBookmarksPage::PinRequested);
  docMenu->addAction(tr("Add..."), this, &TBookmarksPage::AddRequested);
  docMenu->addAction(tr("Delete"), this, &TBookmarksPage::DeleteRequested);
  docMenu->addAction(tr("Rename"), this, &TBookmarksPage::RenameRequested);
  docMenu->addAction(tr("Refresh"), this, &TBookmarksPage::RefreshRequested);
  connect(FDoc, &QWidget::customContextMenuRequested, this,
          [this, docMenu](const QPoint& pos) { docMenu->exec(FDoc->viewport()->mapToGlobal(pos)); });
}

void TBookmarksPage::SetPinned(const QList<TBookmark>& ABookmarks) {
  FPinned->clear();
  for (const TBookmark& bookmark : ABookmarks) {
    auto* item = new QListWidgetItem(bookmark.Name, FPinned);
    item->setData(kGuidRole, bookmark.Guid);
  }
}

void TBookmarksPage::SetDocBookmarks(const QStringList& ANames) {
  FDoc->clear();
  FDoc->addItems(ANames);
}

TBookmarksPage::TBookmark TBookmarksPage::BookmarkOf(const QListWidgetItem& AItem) {
  return {AItem.data(kGuidRole).toUuid(), AItem.text()};
}

QList<QListWidgetItem*> TBookmarksPage::SelectedLastFirst(const QListWidget& AList) {
  QList<QListWidgetItem*> items;
  for (int row = AList.count() - 1; row >= 0; --row)
    if (AList.item(row)->isSelected()) items << AList.item(row);
  return items;
}

// While both lists show, a label click hides the other list; otherwise both
// show again. The pinned list takes a third of the height when both show;
// alone it fills the page, the document label below it at the bottom.
void TBookmarksPage::ClickLabel(bool APinnedLabel) {
  const bool bothShown = !FPinned->isHidden() && !FDoc->isHidden();
  if (!bothShown) ShowLists(true, true);
  else if (APinnedLabel) ShowLists(true, false);
  else ShowLists(false, true);
}

void TBookmarksPage::ShowLists(bool APinned, bool ADoc) {
  FPinned->setVisible(APinned);
  FDoc->setVisible(ADoc);
  FLayout->setStretchFactor(FPinned, APinned ? 1 : 0);
  FLayout->setStretchFactor(FDoc, ADoc ? (APinned ? 2 : 1) : 0);
}

bool TBookmarksPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::MouseButtonRelease && (AWatched == FPinnedLabel || AWatched == FDocLabel)) {
    ClickLabel(AWatched == FPinnedLabel);
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}
