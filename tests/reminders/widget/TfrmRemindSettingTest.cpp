// The checks and results of "Reminder Setting".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "reminders/widget/TfrmRemindSetting.h"

using TPage = TfrmRemindSetting::TPage;

namespace {

// Thursday 14 May 2026: the second Thursday of the month.
const QDate kToday(2026, 5, 14);

// A reminder with only a subject and a start; the other fields keep their defaults, so a test has
// to choose recurrence in the dialog itself.
qlx::TRemindItem OnceAt(const QDateTime& AStart) {
  qlx::TRemindItem item;
  item.Subject = QStringLiteral("Call the bank");
  item.StartDateTime = AStart;
  return item;
}

// Each case brings a new dialog into one state and compares the box that InvalidBox returns with
// the expected one, where nullptr means that all input is valid. A new dialog per case keeps the
// input of one case out of the next.
TEST(TfrmRemindSettingTest, OkRefusesInvalidInputAndNamesTheBox) {
  struct TCase {
    const char* Name;
    std::function<void(TfrmRemindSetting&)> Prepare;
    // A function instead of a pointer, because the widget exists only once the loop has built the
    // dialog of the case.
    std::function<QWidget*(TfrmRemindSetting&)> Expected;
  };
  // Returns a preparing step that switches recurrence on and then opens the page. APage is
  // captured by value, since the step runs long after this call has returned.
  auto recurring = [](TPage APage) {
    return [APage](TfrmRemindSetting& d) {
      d.SetRecurring(true);
      d.ShowPage(APage);
    };
  };
  // Joins two steps into one, run in order, so that a case can first open its page and then spoil
  // one box on it. Both are copied into the result because the arguments are temporaries.
  auto then = [](std::function<void(TfrmRemindSetting&)> AFirst, std::function<void(TfrmRemindSetting&)> ANext) {
    return [AFirst, ANext](TfrmRemindSetting& d) {
      AFirst(d);
      ANext(d);
    };
  };
  auto none = [](TfrmRemindSetting&) -> QWidget* { return nullptr; };
  const std::vector<TCase> cases = {
      {"a valid time", [](TfrmRemindSetting&) {}, none},
      {"a time with seconds", [](TfrmRemindSetting& d) { d.TimeBox()->setEditText(QStringLiteral("10:30:00")); },
       [](TfrmRemindSetting& d) -> QWidget* { return d.TimeBox(); }},
      {"hour 24", [](TfrmRemindSetting& d) { d.TimeBox()->setEditText(QStringLiteral("24:00")); },
       [](TfrmRemindSetting& d) -> QWidget* { return d.TimeBox(); }},
      {"hourly 0", then(recurring(TPage::Hourly), [](TfrmRemindSetting& d) { d.CountBox(TPage::Hourly)->setText("0"); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.CountBox(TPage::Hourly); }},
      {"daily 1.5", then(recurring(TPage::Daily), [](TfrmRemindSetting& d) { d.CountBox(TPage::Daily)->setText("1.5"); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.CountBox(TPage::Daily); }},
      {"weekly without a day", then(recurring(TPage::Weekly), [](TfrmRemindSetting& d) {
         // All seven are cleared because the page starts with today's weekday checked. With no day
         // chosen there is no single wrong box, and the first day box is the one reported.
         for (int day = 0; day < 7; ++day) d.DayBox(day)->setChecked(false);
       }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.DayBox(0); }},
      {"weekly -2 weeks", then(recurring(TPage::Weekly), [](TfrmRemindSetting& d) { d.CountBox(TPage::Weekly)->setText("-2"); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.CountBox(TPage::Weekly); }},
      {"monthly day empty", then(recurring(TPage::Monthly), [](TfrmRemindSetting& d) { d.MonthDayBox()->clear(); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.MonthDayBox(); }},
      {"monthly day 32", then(recurring(TPage::Monthly), [](TfrmRemindSetting& d) { d.MonthDayBox()->setText("32"); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.MonthDayBox(); }},
      {"monthly: the unused weekday count is checked too", then(recurring(TPage::Monthly), [](TfrmRemindSetting& d) {
         d.MonthWeekdayCountBox()->setText("x");
       }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.MonthWeekdayCountBox(); }},
      {"yearly day 0", then(recurring(TPage::Yearly), [](TfrmRemindSetting& d) { d.YearDayBox()->setText("0"); }),
       [](TfrmRemindSetting& d) -> QWidget* { return d.YearDayBox(); }},
      {"yearly day 31", then(recurring(TPage::Yearly), [](TfrmRemindSetting& d) { d.YearDayBox()->setText("31"); }), none},
  };
  for (const TCase& c : cases) {
    TfrmRemindSetting dialog(OnceAt(QDateTime(kToday, QTime(10, 30))), false, kToday);
    c.Prepare(dialog);
    EXPECT_EQ(dialog.InvalidBox(), c.Expected(dialog)) << c.Name;
  }
}

// A failed accept shows a modal message box and returns only after it is closed. The test
// therefore arranges for the box to be read and closed before it calls accept.
TEST(TfrmRemindSettingTest, TheMessageOfAFailedCheckAndTheFocus) {
  TfrmRemindSetting dialog(OnceAt(QDateTime(kToday, QTime(10, 30))), false, kToday);
  dialog.show();
  dialog.SetRecurring(true);
  dialog.ShowPage(TPage::Hourly);
  dialog.CountBox(TPage::Hourly)->setText(QStringLiteral("none"));
  QString shown;
  // Scheduled before accept, since accept blocks in the message box. The box's own event loop
  // fires the timer, which records title and text joined by "|" and then closes the box so that
  // accept can return.
  QTimer::singleShot(20, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->windowTitle() + QLatin1Char('|') + box->text();
    box->accept();
  });
  dialog.accept();
  EXPECT_EQ(shown, QStringLiteral("Invalid Parameter|The recurrence pattern is not valid."));
  EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
  // Asks the dialog for its own focus child, which does not require the window to be the active
  // one on the desktop.
  EXPECT_EQ(dialog.focusWidget(), dialog.CountBox(TPage::Hourly));
}

// One dialog is taken through the pages in turn, and Item() is read after each step; it gives the
// pattern of the page shown at that moment, not of those visited before.
TEST(TfrmRemindSettingTest, PagesArePresetFromTodayAndGiveThePattern) {
  TfrmRemindSetting dialog(OnceAt(QDateTime(kToday, QTime(10, 30))), true, kToday);
  // Uses isHidden because this dialog is never shown: isVisible would be false for every child,
  // whether hidden on purpose or not.
  EXPECT_FALSE(dialog.ClearButton()->isHidden());
  dialog.SetRecurring(true);

  dialog.ShowPage(TPage::Weekly);
  EXPECT_TRUE(dialog.DayBox(4)->isChecked()) << "today is a Thursday";
  dialog.DayBox(1)->setChecked(true);
  EXPECT_EQ(dialog.Item().Pattern, 4);
  // One bit per day box, with bit 0 for box 0. Monday is box 1 and Thursday box 4, so the mask is
  // 2 + 16 = 18.
  EXPECT_EQ(dialog.Item().Value2, (1 << 1) | (1 << 4));

  dialog.ShowPage(TPage::Monthly);
  dialog.MonthByWeekdayChoice()->setChecked(true);
  // The 14th lies in days 8 to 14, hence week 2. Value3 counts weekdays from 1, so Thursday is 5
  // here although its day box on the weekly page has index 4.
  const qlx::TRemindItem monthly = dialog.Item();
  EXPECT_EQ(monthly.Pattern, 6);
  EXPECT_EQ(monthly.Value2, 2) << "the second week";
  EXPECT_EQ(monthly.Value3, 5) << "Thursday";

  dialog.ShowPage(TPage::Yearly);
  // For a yearly reminder Value1 is the month and Value2 the day, both preset from 14 May.
  const qlx::TRemindItem yearly = dialog.Item();
  EXPECT_EQ(yearly.Pattern, 7);
  EXPECT_EQ(yearly.Value1, 5);
  EXPECT_EQ(yearly.Value2, 14);
  EXPECT_EQ(yearly.StartDateTime, QDateTime(kToday, QTime(10, 30)));

  // The end date stays invalid, meaning no end, until the end-by choice is checked; then the
  // preset date counts.
  EXPECT_FALSE(yearly.EndDate.isValid());
  dialog.EndByChoice()->setChecked(true);
  EXPECT_EQ(dialog.Item().EndDate, QDate(2026, 6, 14)) << "one month from today";
}

// 23:45 plus 30 minutes gives 00:15 on the same date, so only the time of day wraps. Text that is
// no time is left as typed instead of being replaced by a computed one.
TEST(TfrmRemindSettingTest, MinuteButtonsWrapPastMidnightAndSkipInvalidTimes) {
  TfrmRemindSetting dialog(OnceAt(QDateTime(kToday, QTime(23, 45))), false, kToday);
  // Finds the buttons by their exact caption, so a changed caption in the dialog has to be changed
  // here too.
  auto click = [&](const QString& ACaption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == ACaption) button->click();
  };
  click(QStringLiteral("+30min"));
  EXPECT_EQ(dialog.TimeBox()->currentText(), QStringLiteral("00:15"));
  EXPECT_EQ(dialog.Item().StartDateTime, QDateTime(kToday, QTime(0, 15))) << "the date does not change";
  dialog.TimeBox()->setEditText(QStringLiteral("later"));
  click(QStringLiteral("+5min"));
  EXPECT_EQ(dialog.TimeBox()->currentText(), QStringLiteral("later"));
}

}  // namespace
