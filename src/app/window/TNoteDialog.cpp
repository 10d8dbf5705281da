/*
 * Edits a note's name, icon and default template in one form. The constructor fills the two boxes,
 * SetValues() selects the starting entries, and the caller reads the getters after the dialog is
 * accepted. Icon and template are identified by the data stored with each entry, not by its row.
 */
#include "app/window/TNoteDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>


TNoteDialog::TNoteDialog(const QString& ATitle, int AIconCount, const std::vector<TTemplateChoice>& ATemplates,
                         QWidget* AParent)
    : QDialog(AParent),
      FName(new QLineEdit(this)),
      FIcon(new QComboBox(this)),
      FTemplate(new QComboBox(this)),
      FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(ATitle);
  FillNoteIconBox(*FIcon, AIconCount);
  FillTemplateBox(*FTemplate, ATemplates);

  auto* form = new QFormLayout(this);
  form->addRow(tr("&Name:"), FName);
  form->addRow(tr("&Icon:"), FIcon);
  form->addRow(tr("Default &Template:"), FTemplate);
  form->addRow(FButtons);
  FName->setMinimumWidth(260);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The text is trimmed for this test, so a name of spaces alone disables OK. Name() still returns
  // the text as typed, with any outer spaces.
  connect(FName, &QLineEdit::textChanged, this, [this](const QString& text) {
    FButtons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
  });
}

void TNoteDialog::SetValues(const QString& AName, int AIconNumber, int ATemplateID) {
  FName->setText(AName);
  // Typing at once replaces the whole old name.
  FName->selectAll();
  // findData() gives -1 for a number that is not in the box; the first entry is then selected
  // instead of none.
  FIcon->setCurrentIndex(std::max(0, FIcon->findData(AIconNumber)));
  FTemplate->setCurrentIndex(std::max(0, FTemplate->findData(ATemplateID)));
}

QString TNoteDialog::Name() const { return FName->text(); }
int TNoteDialog::IconNumber() const { return FIcon->currentData().toInt(); }
int TNoteDialog::TemplateID() const { return FTemplate->currentData().toInt(); }
