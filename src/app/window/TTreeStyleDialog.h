#pragma once

#include <QDialog>

#include "config/TTreeStyle.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TColorBox;

// "Tree Style": the look of item titles with a live sample, optionally saved
// as a named style.
class TTreeStyleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TTreeStyleDialog(const qlx::TTreeStyle& AStyle, QWidget* AParent = nullptr);

  void SetStyle(const qlx::TTreeStyle& AStyle);
  void SetSaveAs(bool ASave, const QString& AName);
  qlx::TTreeStyle Style() const;  // named by the "Save as:" field
  bool SaveAs() const;

 private:
  void UpdateSample();

  QCheckBox* FBold;
  QCheckBox* FStrike;
  TColorBox* FBGColor;
  TColorBox* FTextColor;
  QLabel* FSample;
  QCheckBox* FSaveAs;
  QLineEdit* FName;
};
