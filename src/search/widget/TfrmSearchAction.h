#pragma once

#include <QDialog>
#include <optional>

class QButtonGroup;
class QRadioButton;

// The question that sets the search button's default action: the six search
// actions as choices, the current one chosen.
class TfrmSearchAction : public QDialog {
  Q_OBJECT

 public:
  // ACurrent: the action number now in use; a number that names no action
  // chooses the first.
  explicit TfrmSearchAction(int ACurrent, QWidget* AParent = nullptr);

  // Runs the dialog: the chosen action number on OK, nothing on Cancel.
  static std::optional<int> Choose(int ACurrent, QWidget* AParent = nullptr);

  int Chosen() const;
  QRadioButton* Choice(int AAction) const;

 private:
  QButtonGroup* FChoices;
};
