#pragma once

#include <QDialog>
#include <vector>

#include "app/window/NoteChoices.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The dialog of New Tab and Rename Tab: the note's name, its icon and its
// default template.
class TNoteDialog : public QDialog {
  Q_OBJECT

 public:
  // AIconCount icons are offered (at least the note's own).
  TNoteDialog(const QString& ATitle, int AIconCount, const std::vector<TTemplateChoice>& ATemplates,
              QWidget* AParent = nullptr);

  void SetValues(const QString& AName, int AIconNumber, int ATemplateID);
  QString Name() const;
  int IconNumber() const;  // -1: no icon
  int TemplateID() const;  // 0: none

 private:
  QLineEdit* FName;
  QComboBox* FIcon;
  QComboBox* FTemplate;
  QDialogButtonBox* FButtons;
};
