/*
 * Builds the dialog that edits a bookmark's name and its pinned mark. The constructor sets up the
 * widgets with texts from the language file, and from then on signals do the work: each edit of
 * the name switches OK on or off. The result stays in the widgets, so the caller reads Name and
 * Pinned after the dialog has closed and while it still exists.
 */
#include "app/window/TfrmBookmark.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "config/LanguageFile.h"

TfrmBookmark::TfrmBookmark(const QString& AName, QWidget* AParent)
    : QDialog(AParent),
      FName(new QLineEdit(this)),
      FPinned(new QCheckBox(this)),
      FButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), QStringLiteral("Bookmark"));
  setWindowTitle(texts.Caption(QStringLiteral("Bookmark")));
  FName->setObjectName(QStringLiteral("edName"));
  FName->setMinimumWidth(280);
  FPinned->setObjectName(QStringLiteral("chkPinned"));
  FPinned->setText(texts.Text(FPinned->objectName(), QStringLiteral("Pinned")));
  QPushButton* ok = FButtons->button(QDialogButtonBox::Ok);
  ok->setText(texts.OkButton(ok->text()));
  QPushButton* cancel = FButtons->button(QDialogButtonBox::Cancel);
  cancel->setText(texts.CancelButton(cancel->text()));

  auto* form = new QFormLayout(this);
  form->addRow(texts.Text(u"lblName", QStringLiteral("&Name:")), FName);
  form->addRow(FPinned);
  form->addRow(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only the test trims: "  a " enables OK and is returned with its blanks, while "   " disables
  // it.
  connect(FName, &QLineEdit::textChanged, this,
          [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
  FName->setText(AName);
  FName->selectAll();
  // Setting an empty name on a new edit box changes nothing and sends no textChanged, so the first
  // state of OK has to be set here.
  ok->setEnabled(!AName.trimmed().isEmpty());
}

QString TfrmBookmark::Name() const { return FName->text(); }

bool TfrmBookmark::Pinned() const { return FPinned->isChecked(); }
