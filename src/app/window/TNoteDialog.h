#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// The dialog of New Tab and Rename Tab: the note's name, its icon and its
// default template.
class TNoteDialog : public QDialog {
  Q_OBJECT

 public:
  // A top-level item of the templates note offered as default template.
  struct TTemplateChoice {
    QString Title;
    int IconNumber = -1;
    int ItemID = 0;
  };

  TNoteDialog(const QString& ATitle, int AIconCount, const std::function<QIcon(int)>& AIcon,
              const std::vector<TTemplateChoice>& ATemplates, QWidget* AParent = nullptr);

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
