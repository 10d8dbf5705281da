/*
 * Fills a tree with one bold top row per note and reads the items below a row from the store when
 * that row is first expanded. Each row carries its note ID and item ID as data, which the
 * expansion handler uses to find the children and the accessors use to report the choice. The Tdm
 * is kept by reference and must outlive the tree, since reads happen on later expansions.
 */
#include "tree/TNoteItemTree.h"

#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"

namespace {

constexpr int kNoteRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
// Unset, and so false, until the children of the row were requested.
constexpr int kLoadedRole = Qt::UserRole + 2;

}  // namespace

TNoteItemTree::TNoteItemTree(Tdm& ADm, const std::vector<TNoteRecord>& ANotes, int ACurrentNoteID, QWidget* AParent)
    : QTreeWidget(AParent), FDm(ADm) {
  setHeaderHidden(true);
  setMinimumSize(360, 320);
  for (const TNoteRecord& note : ANotes) {
    auto* top = new QTreeWidgetItem(this, {note.Caption});
    top->setData(0, kNoteRole, note.ID);
    top->setData(0, kItemRole, 0);
    if (note.ImageIndex >= 0) top->setIcon(0, qlx::ItemIcon(note.ImageIndex));
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    // Whether there are children is not known before they are read, so the expand mark is shown at
    // once; AddChildren takes it away if none are found.
    top->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (note.ID == ACurrentNoteID) setCurrentItem(top);
  }
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (item->data(0, kLoadedRole).toBool()) return;
    // Without this mark, closing and reopening a row would add its children a second time.
    item->setData(0, kLoadedRole, true);
    AddChildren(item, item->data(0, kNoteRole).toInt(), item->data(0, kItemRole).toInt());
  });
  // Has to follow the connect: the signal from this expansion is what loads the items of the
  // current note.
  if (currentItem()) currentItem()->setExpanded(true);
}

void TNoteItemTree::AddChildren(QTreeWidgetItem* AParent, int ANoteID, int AParentID) {
  // A note may have no item table yet; the query is then not attempted.
  if (!FDm.TableExists(Schema::ItemTableName(ANoteID))) return;
  for (const TItemRecord& row : FDm.GetChildItems(ANoteID, AParentID)) {
    auto* item = new QTreeWidgetItem(AParent, {qlx::UnescapeText(row.Caption)});
    item->setData(0, kNoteRole, ANoteID);
    item->setData(0, kItemRole, row.ID);
    item->setIcon(0, qlx::ItemIcon(qlx::IconFromStored(row.ImageIndex, FDm.BuiltInIconCount)));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  if (AParent->childCount() == 0) AParent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

int TNoteItemTree::NoteID() const {
  QTreeWidgetItem* item = currentItem();
  return item ? item->data(0, kNoteRole).toInt() : 0;
}

int TNoteItemTree::ItemID() const {
  QTreeWidgetItem* item = currentItem();
  return item ? item->data(0, kItemRole).toInt() : 0;
}

QString TNoteItemTree::ItemTitle() const {
  // A nonzero item ID implies a current row, so currentItem() is not null here.
  return ItemID() != 0 ? currentItem()->text(0) : QString();
}
