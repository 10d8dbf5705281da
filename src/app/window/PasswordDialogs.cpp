/*
 * Builds the dialogs that ask for and set the file and item passwords, and the functions that run
 * the asking ones for the store. Each constructor makes named controls with English texts, lays
 * them out and then has TranslateDialog find them by name. Where a dialog overrides accept, its
 * checks sit there, and a failed check leaves the dialog open with what was typed. Callers read
 * the values through the getters once exec has returned Accepted; the dialogs themselves write
 * nothing to the file.
 */
#include "app/window/PasswordDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WindowTexts.h"
#include "config/LanguageFile.h"
#include "protection/PasswordHint.h"
#include "store/Tdm.h"

namespace {

constexpr int kItemHintLength = 32;

// The parent owns the label and deletes it. AName is also the key of the label's text in the
// language file, so changing it cuts the label off from its translation.
QLabel* NewLabel(const char* AName, const QString& AText, QWidget* AParent) {
  auto* label = new QLabel(AText, AParent);
  label->setObjectName(QString::fromLatin1(AName));
  label->setWordWrap(true);
  return label;
}

QLineEdit* NewBox(const char* AName, bool AMasked, QWidget* AParent) {
  auto* box = new QLineEdit(AParent);
  box->setObjectName(QString::fromLatin1(AName));
  if (AMasked) box->setEchoMode(QLineEdit::Password);
  return box;
}

// OK (the default button) and Cancel, wired to accept and reject.
QDialogButtonBox* NewButtons(QDialog* ADialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, ADialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  // Makes Enter in one of the edit boxes press OK.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  // QDialog::accept is virtual, so OK runs the override of a derived dialog, checks included, and
  // not just the base version that closes.
  QObject::connect(buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
  return buttons;
}

// Replaces the caption and the texts of the named labels and buttons with
// those of the language-file section ASection.
void TranslateDialog(QDialog& ADialog, const QString& ASection) {
  // Works on the controls that exist at the time of the call, so the constructors call it after
  // the last label and button is made. Edit boxes are not touched; a text put into one of them
  // stays.
  const qlx::TLangSection texts(qlx::ProgramLanguage(), ASection);
  ADialog.setWindowTitle(texts.Caption(ADialog.windowTitle()));
  for (QLabel* label : ADialog.findChildren<QLabel*>()) {
    if (!label->objectName().isEmpty()) label->setText(texts.Text(label->objectName(), label->text()));
  }
  for (QPushButton* button : ADialog.findChildren<QPushButton*>()) {
    const QString name = button->objectName();
    // OK and Cancel have lookups of their own; other buttons, such as "btnHint", are found by
    // object name, and those without a name keep their text.
    if (name == u"btnOK") button->setText(texts.OkButton(button->text()));
    else if (name == u"btnCancel") button->setText(texts.CancelButton(button->text()));
    else if (!name.isEmpty()) button->setText(texts.Text(name, button->text()));
  }
}

// An error as a task dialog: the asking dialog's caption as its title.
void ShowError(QWidget* ADialog, const QString& AText) {
  QMessageBox box(QMessageBox::Critical, qlx::kProgramName, ADialog->windowTitle(), QMessageBox::Ok, ADialog);
  box.setInformativeText(AText);
  box.exec();
}

// Only the text colour changes: a copy of the box's palette is altered and set back, so the other
// colours stay as they were.
void ShowHintAsGrey(QLineEdit* ABox) {
  QPalette palette = ABox->palette();
  palette.setColor(QPalette::Text, Qt::gray);
  ABox->setPalette(palette);
}

}  // namespace

// --- File password at opening -----------------------------------------------------------

TFilePasswordDialog::TFilePasswordDialog(const QString& AFileName, QWidget* AParent)
    : QDialog(AParent), FFileName(AFileName) {
  setObjectName(QStringLiteral("frmPassword"));
  setWindowTitle(QStringLiteral("File Access Password"));
  auto* prompt = NewLabel("lblPassword", QStringLiteral("Please enter the password to access this file:"), this);
  FPassword = NewBox("edtPassword", true, this);
  prompt->setBuddy(FPassword);
  QDialogButtonBox* buttons = NewButtons(this);
  // With the help role a click neither accepts nor rejects, so the dialog stays open while the
  // hint is shown.
  QPushButton* hint = buttons->addButton(QStringLiteral("Hint"), QDialogButtonBox::HelpRole);
  hint->setObjectName(QStringLiteral("btnHint"));
  // Buttons in a dialog are auto-default in Qt, and Enter presses such a button when it has the
  // focus. Turned off here, Enter keeps meaning OK.
  hint->setAutoDefault(false);
  connect(hint, &QPushButton::clicked, this, &TFilePasswordDialog::ShowHint);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(FPassword);
  layout->addWidget(buttons);
  setMinimumWidth(380);

  TranslateDialog(*this, QStringLiteral("Password"));
  // Has to follow TranslateDialog, which sets the whole caption. For a file "/notes/Home.dat" the
  // English caption becomes "File Access Password (Home.dat)".
  setWindowTitle(windowTitle() + QStringLiteral(" (") + QFileInfo(AFileName).fileName() + QLatin1Char(')'));
  FPassword->setFocus();
}

QString TFilePasswordDialog::Password() const { return FPassword->text(); }

void TFilePasswordDialog::ShowHint() {
  // Read from the file at each click, before any password has been accepted; an empty result gets
  // a message of its own.
  const QString hint = qlx::ReadPasswordHint(FFileName);
  QMessageBox::information(this, qlx::kProgramName,
                           hint.isEmpty() ? QStringLiteral("No password hint is set for this file.") : hint);
}

void ShowIncorrectPassword(QWidget* AParent) {
  QMessageBox::critical(AParent, qlx::kProgramName, QStringLiteral("Incorrect password!"));
}

bool AskFilePassword(const QString& AFileName, bool AWasWrong, QString& APassword) {
  // Every attempt builds a new dialog with an empty box, so the refusal of the previous password
  // is reported before the next one opens.
  if (AWasWrong) ShowIncorrectPassword(QApplication::activeWindow());
  // With no active window the parent is null, and the dialog opens as a window of its own.
  TFilePasswordDialog dialog(AFileName, QApplication::activeWindow());
  // On Cancel APassword keeps the value the caller gave it.
  if (dialog.exec() != QDialog::Accepted) return false;
  APassword = dialog.Password();
  return true;
}

// --- Item password when needed --------------------------------------------------------------

TItemPasswordDialog::TItemPasswordDialog(const QString& AHint, QWidget* AParent, bool AChecked)
    : QDialog(AParent), FChecked(AChecked) {
  setObjectName(QStringLiteral("frmGetNotePass"));
  setWindowTitle(QStringLiteral("Item Password Required"));
  auto* hintLabel = NewLabel("lblHint", QStringLiteral("Password hint:"), this);
  auto* hint = NewBox("edtHint", false, this);
  // Read-only rather than disabled, so the hint can still be selected and copied.
  hint->setReadOnly(true);
  hint->setText(AHint);
  ShowHintAsGrey(hint);
  auto* prompt = NewLabel("lblPassword", QStringLiteral("Please enter the password here:"), this);
  FPassword = NewBox("edtPassword", true, this);
  prompt->setBuddy(FPassword);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hintLabel);
  layout->addWidget(hint);
  layout->addWidget(prompt);
  layout->addWidget(FPassword);
  layout->addWidget(NewButtons(this));
  setMinimumWidth(340);

  TranslateDialog(*this, QStringLiteral("GetNotePass"));
  FPassword->setFocus();
}

QByteArray TItemPasswordDialog::Password() const { return FPassword->text().toUtf8(); }

void TItemPasswordDialog::accept() {
  // An unchecked dialog closes on whatever was typed, an empty text included.
  if (!FChecked) {
    QDialog::accept();
    return;
  }
  // The verdict is stored first, because fill(0) overwrites the bytes that the check reads. The
  // edit box keeps its text, which the caller fetches through Password after the dialog has
  // closed.
  QByteArray typed = Password();
  const bool right = Tdm::PassIsRight(typed);
  typed.fill(0);
  if (right) {
    QDialog::accept();
    return;
  }
  ShowIncorrectPassword(this);
  // With the text selected, the next key typed replaces the refused password.
  FPassword->selectAll();
  FPassword->setFocus();
}

QByteArray AskItemPassword() {
  // AChecked keeps its default of true, so a password returned after OK has passed
  // Tdm::PassIsRight.
  TItemPasswordDialog dialog(Tdm::GetItemPassHint(), QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? dialog.Password() : QByteArray();
}

// --- Setting the file password ----------------------------------------------------------------

TSetFilePasswordDialog::TSetFilePasswordDialog(const QString& ACurrentPassword, QWidget* AParent)
    : QDialog(AParent), FCurrentPassword(ACurrentPassword) {
  setObjectName(QStringLiteral("frmSetPassword"));
  setWindowTitle(QStringLiteral("File Password"));
  FOld = NewBox("edtOldPass", true, this);
  FNew = NewBox("edtNewPass", true, this);
  FConfirm = NewBox("edtConfirmPass", true, this);
  FHint = NewBox("edtHint", false, this);
  FHint->setMaxLength(qlx::kPasswordHintBytes);

  // Made without a parent; addLayout below hands it to the dialog's main layout, which then owns
  // it.
  auto* form = new QFormLayout;
  form->addRow(NewLabel("lblOldPass", QStringLiteral("First type old password:"), this), FOld);
  form->addRow(NewLabel("lblNewPass", QStringLiteral("New password:"), this), FNew);
  form->addRow(NewLabel("lblConfirmPass", QStringLiteral("Retype new password:"), this), FConfirm);
  form->addRow(NewLabel("lblHint", QStringLiteral("Password hint:"), this), FHint);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(NewLabel(
      "lblNote1", QStringLiteral("Note: Please remember your password, if you forget, there will be no way to recover."),
      this));
  layout->addWidget(NewLabel("lblNote2",
                             QStringLiteral("To change a password, the old password is required. If old password not "
                                            "set, please leave the old password box blank."),
                             this));
  layout->addWidget(NewButtons(this));
  setMinimumWidth(420);

  TranslateDialog(*this, QStringLiteral("SetPass"));
  (FCurrentPassword.isEmpty() ? FNew : FOld)->setFocus();
}

QString TSetFilePasswordDialog::NewPassword() const { return FNew->text(); }

QString TSetFilePasswordDialog::Hint() const { return FHint->text(); }

void TSetFilePasswordDialog::accept() {
  // An empty FCurrentPassword matches only a blank old box. The comparison is exact, upper and
  // lower case included.
  if (FOld->text() != FCurrentPassword) {
    ShowError(this, qlx::LangText(u"strOldPassError", QStringLiteral("The old password you entered is incorrect!"),
                                  u"SetPass"));
    FOld->setFocus();
    return;
  }
  // Two blank boxes agree as well; NewPassword then returns an empty text, which stands for
  // removing the password.
  if (FNew->text() != FConfirm->text()) {
    ShowError(this, qlx::LangText(u"strPassDiff",
                                  QStringLiteral("The new password and confirm password you entered are different. "
                                                 "Please retry!"),
                                  u"SetPass"));
    FNew->setFocus();
    return;
  }
  // The base version closes the dialog; a plain accept() here would call this method again without
  // end.
  QDialog::accept();
}

// --- Setting the item password ----------------------------------------------------------------

TSetItemPasswordDialog::TSetItemPasswordDialog(bool AHasPassword, const QString& AHint, QWidget* AParent)
    : QDialog(AParent) {
  setObjectName(QStringLiteral("frmSetNotePass"));
  setWindowTitle(QStringLiteral("Item Password"));
  FOld = NewBox("edtOldPass", true, this);
  // While disabled the box stays blank, so OldPassword gives an empty array, and accept still
  // passes that to the verifier.
  FOld->setEnabled(AHasPassword);
  // The present hint appears only as this tooltip. The hint box starts blank, so Hint returns just
  // what the user types now.
  FOld->setToolTip(QStringLiteral("Hint: ") + AHint);
  FNew = NewBox("edtNewPass", true, this);
  FConfirm = NewBox("edtConfirmPass", true, this);
  FHint = NewBox("edtHint", false, this);
  FHint->setMaxLength(kItemHintLength);

  auto* form = new QFormLayout;
  form->addRow(NewLabel("lblOldPass", QStringLiteral("First type old password:"), this), FOld);
  form->addRow(NewLabel("lblNewPass", QStringLiteral("New password:"), this), FNew);
  form->addRow(NewLabel("lblConfirmPass", QStringLiteral("Retype New password:"), this), FConfirm);
  form->addRow(NewLabel("lblHint", QStringLiteral("Password hint:"), this), FHint);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  // Names and texts are paired by index; a new line needs an entry in both arrays and a higher
  // loop bound.
  const char* noteNames[] = {"lblNote1", "lblNote2", "lblNote3", "lblNote4", "lblNote5"};
  const QString notes[] = {
      QStringLiteral("Note: Item password is used to encrypt item, after set item password, use"),
      QStringLiteral("Tree->Encrypt to encrypt an item with this password."),
      QStringLiteral("1.First set item password, just input new password."),
      QStringLiteral("2.To change item password, input old password and new password."),
      QStringLiteral("3.To clear item password, just input old password, leave the new password box blank.")};
  for (int line = 0; line < 5; ++line) layout->addWidget(NewLabel(noteNames[line], notes[line], this));
  layout->addWidget(NewButtons(this));
  setMinimumWidth(440);

  TranslateDialog(*this, QStringLiteral("SetNotePass"));
  (AHasPassword ? FOld : FNew)->setFocus();
}

QByteArray TSetItemPasswordDialog::OldPassword() const { return FOld->text().toUtf8(); }

QByteArray TSetItemPasswordDialog::NewPassword() const { return FNew->text().toUtf8(); }

QString TSetItemPasswordDialog::Hint() const { return FHint->text(); }

void TSetItemPasswordDialog::accept() {
  // This dialog is told only whether a password exists, not what it is, so the store's verifier
  // decides, unlike the direct comparison in TSetFilePasswordDialog.
  QByteArray old = OldPassword();
  const bool oldIsRight = Tdm::PassIsRight(old);
  old.fill(0);
  if (!oldIsRight) {
    ShowError(this, QStringLiteral("Incorrect old password!"));
    FOld->setFocus();
    return;
  }
  if (FNew->text() != FConfirm->text()) {
    QMessageBox::warning(this, qlx::kProgramName, QStringLiteral("Password is not same!"));
    FNew->setFocus();
    return;
  }
  // Asked last, when the old password is right and both new boxes are known to be blank. Any
  // answer but Yes returns to the open dialog.
  if (FNew->text().isEmpty() &&
      QMessageBox::question(this, qlx::kProgramName, QStringLiteral("Do you want to clear item password?"),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  QDialog::accept();
}
