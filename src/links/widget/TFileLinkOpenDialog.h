#pragma once

#include <QFileDialog>
#include <optional>

class QCheckBox;

// The file dialog of the link commands: files (or a folder) to link to, with
// the check box "Use relative path" (unchecked when shown).
class TFileLinkOpenDialog : public QFileDialog {
  Q_OBJECT

 public:
  // Starts in the documents folder, or the home folder when there is none.
  TFileLinkOpenDialog(QWidget* AParent, const QString& ATitle, bool AFolders, bool AMultiple);

  // One file (or folder) as a link target: relative to ANotesFolder when
  // "Use relative path" was checked. Nothing when cancelled.
  static std::optional<QString> PickTarget(QWidget* AParent, bool AFolder, const QString& ANotesFolder);

  bool FRelative = false;  // the check box's state after the dialog closed

  void done(int AResult) override;

 private:
  QCheckBox* FRelativeBox;
};
