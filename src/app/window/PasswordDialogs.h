#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLineEdit;
class QWidget;

// The dialogs that ask for, set and change the file password and the item
// password. Each dialog takes its texts from its own section of the program's
// language file, by the object names of its controls.

// Asks for the password of the notes file AFileName ("File Access Password").
// "Hint" shows the hint kept in the file's header.
class TFilePasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFilePasswordDialog(const QString& AFileName, QWidget* AParent = nullptr);
  QString Password() const;

 private:
  void ShowHint();

  QString FFileName;
  QLineEdit* FPassword = nullptr;
};

// Asks for the item password of the open file, showing its hint. OK with a
// password the file's verifier rejects says so, selects the typed text and
// keeps asking.
class TItemPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  // With AChecked, OK only closes on the open file's item password; without
  // it the caller checks what was typed (the search asks for other files).
  explicit TItemPasswordDialog(const QString& AHint, QWidget* AParent = nullptr, bool AChecked = true);
  QByteArray Password() const;  // UTF-8
  void accept() override;

 private:
  QLineEdit* FPassword = nullptr;
  bool FChecked = true;
};

// Sets, changes or removes the file password. It knows the password the file
// was opened with and closes only when the old box matches it and the two
// new boxes agree.
class TSetFilePasswordDialog : public QDialog {
  Q_OBJECT

 public:
  TSetFilePasswordDialog(const QString& ACurrentPassword, QWidget* AParent = nullptr);
  QString NewPassword() const;
  QString Hint() const;
  void accept() override;

 private:
  QString FCurrentPassword;
  QLineEdit* FOld = nullptr;
  QLineEdit* FNew = nullptr;
  QLineEdit* FConfirm = nullptr;
  QLineEdit* FHint = nullptr;
};

// Sets, changes or clears the item password. The old box is enabled only
// when the file has an item password; it must pass the file's verifier. An
// empty new password is confirmed as clearing the password.
class TSetItemPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  TSetItemPasswordDialog(bool AHasPassword, const QString& AHint, QWidget* AParent = nullptr);
  QByteArray OldPassword() const;  // UTF-8
  QByteArray NewPassword() const;  // UTF-8
  QString Hint() const;
  void accept() override;

 private:
  QLineEdit* FOld = nullptr;
  QLineEdit* FNew = nullptr;
  QLineEdit* FConfirm = nullptr;
  QLineEdit* FHint = nullptr;
};

// The file password of AFileName typed into TFilePasswordDialog; false on
// Cancel. After a refused password it first says so. Fits the store's
// OnAskFilePassword.
bool AskFilePassword(const QString& AFileName, bool AWasWrong, QString& APassword);

// The error every password prompt shows for a refused password.
void ShowIncorrectPassword(QWidget* AParent);

// The accepted item password (UTF-8), or empty for Cancel. Fits the store's
// OnAskItemPassword.
QByteArray AskItemPassword();
