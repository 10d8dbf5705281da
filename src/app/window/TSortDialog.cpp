/*
 * Collects the settings of a tree sort and hands them out as one TSortOptions. Options() reads the
 * boxes by row number, so the order in which the constructor adds the entries is part of the
 * logic. Case sensitivity belongs to the alphabetical sort and is left out of a sort by date.
 */
#include "app/window/TSortDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

TSortDialog::TSortDialog(QWidget* AParent)
    : QDialog(AParent),
      FOrder(new QComboBox(this)),
      FType(new QComboBox(this)),
      FScope(new QComboBox(this)),
      FCaseSensitive(new QCheckBox(QStringLiteral("Case sensitive"), this)) {
  setWindowTitle(QStringLiteral("Sort Options"));
  FOrder->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
  FType->addItems({QStringLiteral("Sort by alphabet"), QStringLiteral("Sort by date modified")});
  // The row number is cast to TScope in Options(), so these entries must stay in the order of that
  // enum: "Sort subtree" is row 2 and yields the value 2.
  FScope->addItems({QStringLiteral("Sort current level"), QStringLiteral("Sort current level (Folder first)"),
                    QStringLiteral("Sort subtree"), QStringLiteral("Sort full tree")});
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Sort Order"), FOrder);
  form->addRow(QStringLiteral("Sort Type"), FType);
  form->addRow(QStringLiteral("Sort Scope"), FScope);
  form->addRow(QString(), FCaseSensitive);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Row 0 is the alphabetical sort, which is also the starting entry, so the check box rightly
  // begins enabled.
  connect(FType, &QComboBox::currentIndexChanged, this, [this](int index) { FCaseSensitive->setEnabled(index == 0); });
}

TItemTreeOps::TSortOptions TSortDialog::Options() const {
  TItemTreeOps::TSortOptions options;
  options.Descending = FOrder->currentIndex() == 1;
  options.ByDate = FType->currentIndex() == 1;
  options.Scope = TItemTreeOps::TSortOptions::TScope(FScope->currentIndex());
  // Disabling the box does not clear its check. Ticking it and then changing to sort by date
  // leaves isChecked() true, and the second test turns the option off.
  options.CaseSensitive = FCaseSensitive->isChecked() && !options.ByDate;
  return options;
}
