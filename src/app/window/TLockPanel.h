#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

// Stands in the place of the page editor while an enciphered item is locked:
// the item-password hint, a masked password box and "Unlock". Enter in the
// box is the same as the button. The window checks the password.
class TLockPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TLockPanel(QWidget* AParent = nullptr);

  void ShowHint(const QString& AHint);
  QString Password() const;
  // After a wrong password: the text selected, the focus in the box.
  void SelectPassword();
  void ClearPassword();

 signals:
  void UnlockRequested();

 private:
  QLineEdit* FHint = nullptr;
  QLineEdit* FPassword = nullptr;
};
