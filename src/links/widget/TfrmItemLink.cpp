/*
 * Asks for an item in the note tree and a display text for the link to it. The tree holds the
 * selection, and an item id of 0 means that no item is chosen; OK and the double click both depend
 * on that test. After acceptance the caller reads the ids and the text from the dialog.
 */
#include "links/widget/TfrmItemLink.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tree/TNoteItemTree.h"

TfrmItemLink::TfrmItemLink(Tdm& ADm, const std::vector<TNoteRecord>& ANotes, int AStartNoteID,
                           const QString& ADisplayText, QWidget* AParent)
    : QDialog(AParent), FText(new QLineEdit(ADisplayText, this)), FTree(new TNoteItemTree(ADm, ANotes, AStartNoteID, this)) {
  setWindowTitle(tr("Link to Item"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(tr("Display Text:"), this);
  label->setBuddy(FText);
  layout->addWidget(label);
  layout->addWidget(FText);
  layout->addWidget(FTree, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Has to be set before the tree's signals are connected, as their handler uses it.
  FOk = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { FOk->setEnabled(ItemID() != 0); });
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (ItemID() != 0) accept();
  });
  // The tree was built before the connection, so its initial current item is checked here.
  FOk->setEnabled(ItemID() != 0);
  FTree->setFocus();
}

QString TfrmItemLink::DisplayText() const {
  return FText->text().isEmpty() ? FTree->ItemTitle() : FText->text();
}

int TfrmItemLink::NoteID() const { return FTree->NoteID(); }

int TfrmItemLink::ItemID() const { return FTree->ItemID(); }
