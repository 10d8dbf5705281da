#include "app/window/TItemBatchDialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TItemBatchDialog::TItemBatchDialog(QWidget* AParent) : QDialog(AParent), FText(new QPlainTextEdit(this)) {
  setWindowTitle(tr("Add Item Batch"));
  FText->setTabChangesFocus(false);
  FText->setLineWrapMode(QPlainTextEdit::NoWrap);
  FText->setMinimumSize(420, 280);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* help = buttons->addButton(tr("Learn more"), QDialogButtonBox::HelpRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FText);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    QMessageBox::information(this, tr("Help"),
                             tr("Enter multi-line text to create multiple items.\r\n") +
                                 tr("Each line represents a item, and use TAB key to represent the item hierarchy."));
  });
}

QString TItemBatchDialog::Text() const { return FText->toPlainText(); }

void TItemBatchDialog::SetText(const QString& AText) { FText->setPlainText(AText); }
