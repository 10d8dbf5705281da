#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

// The bookmark dialog: a name and whether to pin it. OK is enabled only while
// the name holds more than blanks; the name is returned as typed.
class TfrmBookmark : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmBookmark(const QString& AName, QWidget* AParent = nullptr);

  QString Name() const;
  bool Pinned() const;
  QLineEdit* NameBox() const { return FName; }
  QCheckBox* PinnedBox() const { return FPinned; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  QLineEdit* FName;
  QCheckBox* FPinned;
  QDialogButtonBox* FButtons;
};
