#pragma once

#include <QDateTime>
#include <QDialog>
#include <array>

#include "reminders/TRemindItem.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Reminder Setting": when an item's reminder comes, once or by a recurrence
// pattern, with its memo. OK checks the input and gives Item(); "Clear"
// (shown when the item already has a reminder) ends with kClear.
class TfrmRemindSetting : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClear = 2;
  enum class TPage { Hourly, Daily, Weekly, Monthly, Yearly };

  // AToday decides the presets of the pattern pages and of "End by:".
  TfrmRemindSetting(const qlx::TRemindItem& AItem, bool AShowClear, const QDate& AToday, QWidget* AParent = nullptr);

  // The reminder as set in the dialog (after OK).
  qlx::TRemindItem Item() const;
  // The first box whose input the checks of OK refuse, or null.
  QWidget* InvalidBox() const;

  // Parts for tests.
  void SetRecurring(bool ARecurring);
  void ShowPage(TPage APage);
  QComboBox* TimeBox() const { return FTime; }
  QLineEdit* CountBox(TPage APage) const;
  QLineEdit* MonthDayBox() const { return FMonthDay; }
  QLineEdit* MonthWeekdayCountBox() const { return FMonthWeekdayEvery; }
  QLineEdit* YearDayBox() const { return FYearDay; }
  QCheckBox* DayBox(int ASundayBased0) const { return FDays[ASundayBased0]; }
  QRadioButton* MonthByWeekdayChoice() const { return FMonthByWeekday; }
  QRadioButton* YearByWeekdayChoice() const { return FYearByWeekday; }
  QRadioButton* EndByChoice() const { return FEndBy; }
  QDateEdit* EndDateBox() const { return FEndDate; }
  QPushButton* ClearButton() const { return FClear; }

  void accept() override;

 private:
  QWidget* BuildPatternGroup();
  QWidget* BuildRangeGroup();
  QWidget* BuildPageHourly();
  QWidget* BuildPageDaily();
  QWidget* BuildPageWeekly();
  QWidget* BuildPageMonthly();
  QWidget* BuildPageYearly();
  void Fill(const qlx::TRemindItem& AItem);
  void PresetPage(TPage APage);
  void UpdateTypeGroups();
  void AddMinutes(int AMinutes);
  TPage CurrentPage() const;
  QTime ChosenTime() const;

  QDate FToday;
  QChar FTimeSeparator;
  QLineEdit* FSubject = nullptr;
  QPlainTextEdit* FMemo = nullptr;
  QRadioButton* FOnce = nullptr;
  QRadioButton* FRecurrence = nullptr;
  QDateEdit* FRemindDate = nullptr;
  QComboBox* FTime = nullptr;
  QGroupBox* FPatternGroup = nullptr;
  QGroupBox* FRangeGroup = nullptr;
  QButtonGroup* FPageChoice = nullptr;
  QStackedWidget* FPages = nullptr;
  QLineEdit* FHours = nullptr;
  QLineEdit* FDaysEvery = nullptr;
  QLineEdit* FWeeks = nullptr;
  std::array<QCheckBox*, 7> FDays{};
  QRadioButton* FMonthByDay = nullptr;
  QRadioButton* FMonthByWeekday = nullptr;
  QLineEdit* FMonthDay = nullptr;
  QLineEdit* FMonthDayEvery = nullptr;
  QComboBox* FMonthWeek = nullptr;
  QComboBox* FMonthWeekday = nullptr;
  QLineEdit* FMonthWeekdayEvery = nullptr;
  QRadioButton* FYearByDate = nullptr;
  QRadioButton* FYearByWeekday = nullptr;
  QComboBox* FYearMonth = nullptr;
  QLineEdit* FYearDay = nullptr;
  QComboBox* FYearWeek = nullptr;
  QComboBox* FYearWeekday = nullptr;
  QComboBox* FYearWeekdayMonth = nullptr;
  QDateEdit* FStartDate = nullptr;
  QRadioButton* FNoEnd = nullptr;
  QRadioButton* FEndBy = nullptr;
  QDateEdit* FEndDate = nullptr;
  bool FEndDateSet = false;
  QPushButton* FClear = nullptr;
};
