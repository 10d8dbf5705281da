#pragma once

#include <QDialog>
#include <optional>

#include "search/SearchTypes.h"

class QButtonGroup;
class QDateEdit;
class QRadioButton;

// "When was it modified?": the modified-date range of a search. The chosen
// range shows in bold; the two date pickers work only for "Specify dates";
// a double click on one of the other choices confirms it.
class TfrmDateRange : public QDialog {
  Q_OBJECT

 public:
  // Starts with ACurrent's choice; the pickers show its dates when it holds
  // specified dates, else today.
  explicit TfrmDateRange(const TFindDate& ACurrent, QWidget* AParent = nullptr);

  // Runs the dialog just below AAnchor: the chosen range on OK, nothing on
  // Cancel.
  static std::optional<TFindDate> Ask(const TFindDate& ACurrent, QWidget* AAnchor);

  // The choice ("This week" when none is made) and the picked days, from
  // 00:00:00 of the earlier to 23:59:59 of the later one.
  TFindDate FindDate() const;

  // Moves the dialog just below AAnchor, 10 pixels inside its screen.
  void PlaceBelow(const QWidget& AAnchor);

  QRadioButton* Choice(TDateRange ARange) const;
  QDateEdit* FromPicker() const { return FFrom; }
  QDateEdit* ToPicker() const { return FTo; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void ChoiceToggled();

  QButtonGroup* FChoices;
  QDateEdit* FFrom;
  QDateEdit* FTo;
};
