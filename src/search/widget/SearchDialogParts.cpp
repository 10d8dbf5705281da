/*
 * Builds the button row and the yes-or-no question that the search dialogs use.
 */
#include "search/widget/SearchDialogParts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "app/WindowTexts.h"
#include "config/LanguageFile.h"

namespace SearchDialogParts {

QDialogButtonBox* OkCancelButtons(QDialog& ADialog, const qlx::TLangSection& ATexts) {
  // The dialog is the parent and so deletes the box; the caller only has to place it in a layout.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ADialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(ATexts.OkButton(QStringLiteral("OK")));
  ok->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(ATexts.CancelButton(QStringLiteral("Cancel")));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &ADialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &ADialog, &QDialog::reject);
  return buttons;
}

bool AskYesNo(QWidget* AParent, const QString& ATitle, const QString& AText) {
  QMessageBox question(QMessageBox::Information, qlx::kProgramName, ATitle, QMessageBox::Yes | QMessageBox::No,
                       AParent);
  question.setInformativeText(AText);
  question.setDefaultButton(QMessageBox::No);
  // Only Yes gives true, so closing the box with Escape counts as No.
  return question.exec() == QMessageBox::Yes;
}

}  // namespace SearchDialogParts
