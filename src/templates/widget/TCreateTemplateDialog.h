#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Create Template": the name of a new template file and whether it is made
// from the selected text or from the whole page. OK is enabled only while the
// trimmed name is not empty. When a template of that name exists, OK asks
// before overwriting it; No keeps the dialog open so that another name can
// be chosen, and the old file is left alone.
class TCreateTemplateDialog : public QDialog {
  Q_OBJECT

 public:
  // ATitle is the focused item's title; the name starts as that title with
  // the characters a file name cannot hold replaced. AHasSelection presets
  // "Selected text", else "Full text of active note".
  TCreateTemplateDialog(const QString& AFolder, const QString& ATitle, bool AHasSelection,
                        QWidget* AParent = nullptr);

  QString Name() const;  // trimmed
  bool FromSelection() const;
  // The file to write, known once the dialog was accepted.
  const QString& FilePath() const { return FFilePath; }

  void accept() override;

 private:
  bool ConfirmOverwrite(const QString& APath);

  QString FFolder;
  QString FFilePath;
  QLineEdit* FName = nullptr;
  QRadioButton* FSelected = nullptr;
  QRadioButton* FFullText = nullptr;
  QPushButton* FOk = nullptr;
};
