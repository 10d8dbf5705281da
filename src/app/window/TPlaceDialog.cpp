#include "app/window/TPlaceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"

namespace {

constexpr int kNoteRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kLoadedRole = Qt::UserRole + 2;

}  // namespace

TPlaceDialog::TPlaceDialog(Tdm& ADm, bool AMove, const QString& APrompt, const std::vector<TNoteRecord>& ANotes,
                           int ACurrentNoteID, QWidget* AParent)
    : QDialog(AParent),
      FDm(ADm),
      FTree(new QTreeWidget(this)),
      FPositionLabel(new QLabel(tr("&Position:"), this)),
      FPosition(new QComboBox(this)) {
  setWindowTitle(AMove ? QStringLiteral("Move Items") : QStringLiteral("Copy Items"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(APrompt, this);
  prompt->setWordWrap(true);
  layout->addWidget(prompt);
  FTree->setHeaderHidden(true);
  FTree->setMinimumSize(360, 320);
  layout->addWidget(FTree, 1);
  FPosition->addItem(QStringLiteral("As Sibing (After)"), int(TAddItemType::atAfter));
  FPosition->addItem(QStringLiteral("As Sibing (Before)"), int(TAddItemType::atBefore));
  FPosition->addItem(QStringLiteral("As Child"), int(TAddItemType::atChild));
  FPositionLabel->setBuddy(FPosition);
  // The position row keeps its room while it is hidden: choosing a target
  // must not move the buttons under the pointer.
  for (QWidget* part : std::initializer_list<QWidget*>{FPositionLabel, FPosition}) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
  }
  auto* positionRow = new QHBoxLayout;
  positionRow->addWidget(FPositionLabel);
  positionRow->addWidget(FPosition, 1);
  layout->addLayout(positionRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  FOk->setText(AMove ? QStringLiteral("Move") : QStringLiteral("Copy"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  for (const TNoteRecord& note : ANotes) {
    auto* top = new QTreeWidgetItem(FTree, {note.Caption});
    top->setData(0, kNoteRole, note.ID);
    top->setData(0, kItemRole, 0);
    if (note.ImageIndex >= 0) top->setIcon(0, qlx::ItemIcon(note.ImageIndex));
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
    top->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (note.ID == ACurrentNoteID) FTree->setCurrentItem(top);
  }
  connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (item->data(0, kLoadedRole).toBool()) return;
    item->setData(0, kLoadedRole, true);
    AddChildren(item, item->data(0, kNoteRole).toInt(), item->data(0, kItemRole).toInt());
  });
  connect(FTree, &QTreeWidget::currentItemChanged, this, &TPlaceDialog::OnCurrentChanged);
  if (FTree->currentItem()) FTree->currentItem()->setExpanded(true);
  OnCurrentChanged();
}

void TPlaceDialog::AddChildren(QTreeWidgetItem* AParent, int ANoteID, int AParentID) {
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

void TPlaceDialog::OnCurrentChanged() {
  const bool onItem = TargetItemID() != 0;
  FPosition->setVisible(onItem && !FItemsOnly);
  FPositionLabel->setVisible(onItem && !FItemsOnly);
  FOk->setEnabled(onItem || !FItemsOnly);
}

void TPlaceDialog::SetItemsOnly() {
  FItemsOnly = true;
  OnCurrentChanged();
}

int TPlaceDialog::NoteID() const {
  QTreeWidgetItem* item = FTree->currentItem();
  return item ? item->data(0, kNoteRole).toInt() : 0;
}

int TPlaceDialog::TargetItemID() const {
  QTreeWidgetItem* item = FTree->currentItem();
  return item ? item->data(0, kItemRole).toInt() : 0;
}

TAddItemType TPlaceDialog::Mode() const {
  return TargetItemID() == 0 ? TAddItemType::atChild : TAddItemType(FPosition->currentData().toInt());
}
