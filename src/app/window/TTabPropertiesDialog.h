#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "app/window/TNoteDialog.h"
#include "store/StoreRecords.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TColorBox;

// "Tab Properties": every note of the file in a check list (checked =
// visible) with the name, icon, tree visibility, colours and default template
// of the selected one. The dialog edits its own copies of the note records;
// the caller writes them back.
class TTabPropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  // ANotes: all notes, hidden ones included, in their tab order. The note
  // ACurrentNoteID is selected first (the first note when it is not listed).
  TTabPropertiesDialog(std::vector<TNoteRecord> ANotes, int ACurrentNoteID,
                       std::vector<TTemplateChoice> ATemplates, QWidget* AParent = nullptr);

  // The notes in the dialog's order, with every edit applied.
  std::vector<TNoteRecord> Notes() const { return FNotes; }

  // Keeps at least one note visible: when every note is hidden, the first one
  // is shown again.
  void accept() override;

 private:
  QWidget* NewNoteList();
  QWidget* NewNoteFields(const std::vector<TTemplateChoice>& ATemplates);
  void FillIconChoices();
  void FillTemplateChoices(const std::vector<TTemplateChoice>& ATemplates);
  void ConnectFields();

  int SelectedRow() const;
  void ShowRow(int ARow);
  void ShowSelectedNote();
  // Applies AEdit to the selected note's record and shows the result.
  void EditSelectedNote(const std::function<void(TNoteRecord&)>& AEdit);
  void MoveSelectedNote(int AStep);
  void UpdateButtons();
  void ShowTemplateHelp();

  std::vector<TNoteRecord> FNotes;
  QListWidget* FList = nullptr;
  QPushButton* FUp = nullptr;
  QPushButton* FDown = nullptr;
  QLineEdit* FName = nullptr;
  QComboBox* FIcon = nullptr;
  QCheckBox* FShowTree = nullptr;
  TColorBox* FTabColor = nullptr;
  TColorBox* FTreeColor = nullptr;
  TColorBox* FEditorColor = nullptr;
  QComboBox* FTemplate = nullptr;
  QDialogButtonBox* FButtons = nullptr;
};
