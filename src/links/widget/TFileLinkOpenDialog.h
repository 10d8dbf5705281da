#pragma once

#include <QFileDialog>

class QCheckBox;

// The file dialog of the link commands: files (or a folder) to link to, with
// the check box "Use relative path" (unchecked when shown).
class TFileLinkOpenDialog : public QFileDialog {
  Q_OBJECT

 public:
  TFileLinkOpenDialog(QWidget* AParent, const QString& ATitle, const QString& AStartFolder, bool AFolders,
                      bool AMultiple);

  bool FRelative = false;  // the check box's state after the dialog closed

  void done(int AResult) override;

 private:
  QCheckBox* FRelativeBox;
};
