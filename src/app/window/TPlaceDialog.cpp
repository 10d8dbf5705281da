/*
 * Lets the user pick a note or an item in a tree, and for an item the position relative to it.
 * Each change of the current entry runs OnCurrentChanged(), which sets the position row and the
 * confirm button from TargetItemID() and FItemsOnly. After the dialog is accepted the caller
 * combines NoteID(), TargetItemID() and Mode().
 */
#include "app/window/TPlaceDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "tree/TNoteItemTree.h"

TPlaceDialog::TPlaceDialog(Tdm& ADm, bool AMove, const QString& APrompt, const std::vector<TNoteRecord>& ANotes,
                           int ACurrentNoteID, QWidget* AParent)
    : QDialog(AParent),
      FTree(new TNoteItemTree(ADm, ANotes, ACurrentNoteID, this)),
      FPositionLabel(new QLabel(tr("&Position:"), this)),
      FPosition(new QComboBox(this)) {
  setWindowTitle(AMove ? QStringLiteral("Move Items") : QStringLiteral("Copy Items"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(APrompt, this);
  prompt->setWordWrap(true);
  layout->addWidget(prompt);
  layout->addWidget(FTree, 1);
  // The enum value is stored with each entry, so Mode() does not depend on the order of the rows.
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

  connect(FTree, &QTreeWidget::currentItemChanged, this, &TPlaceDialog::OnCurrentChanged);
  // Sets the starting state by hand, since a current entry chosen while the tree was constructed
  // would have come before the connection.
  OnCurrentChanged();
}

// An item as target enables the button and shows the position row, unless only items are allowed.
// A note as target hides the row, and can be confirmed unless only items are allowed.
void TPlaceDialog::OnCurrentChanged() {
  const bool onItem = TargetItemID() != 0;
  FPosition->setVisible(onItem && !FItemsOnly);
  FPositionLabel->setVisible(onItem && !FItemsOnly);
  FOk->setEnabled(onItem || !FItemsOnly);
}

void TPlaceDialog::SetItemsOnly() {
  FItemsOnly = true;
  // Applies the stricter rule at once to the entry that is already current.
  OnCurrentChanged();
}

int TPlaceDialog::NoteID() const { return FTree->NoteID(); }

int TPlaceDialog::TargetItemID() const { return FTree->ItemID(); }

TAddItemType TPlaceDialog::Mode() const {
  // For a note itself the hidden box is ignored, because a note can only take items as children.
  return TargetItemID() == 0 ? TAddItemType::atChild : TAddItemType(FPosition->currentData().toInt());
}
