/*
 * Edits one reminder as a dialog. The constructor builds all widgets, then Fill copies the item
 * into them and opens the page of its pattern; ShowPage presets what that page still lacks from
 * FToday. OK runs accept, which closes the dialog only when InvalidBox finds nothing wrong, and
 * Item then turns the widgets back into a reminder. Fill and Item mirror each other, so a change
 * to how one maps Value1 to Value3 must be made in the other too.
 */
#include "reminders/widget/TfrmRemindSetting.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <algorithm>
#include <climits>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "reminders/RemindPattern.h"
#include "reminders/TimeText.h"

using qlx::TRemindPattern;

namespace {

// The positions in these arrays carry meaning: a week or weekday is stored as its index plus 1,
// and a day's index is also its bit in the weekly mask. Reordering them would change what existing
// reminders mean.
const char* const kWeekNames[] = {"first", "second", "third", "fourth", "last"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kPageNames[] = {"Hourly", "Daily", "Weekly", "Monthly", "Yearly"};

// The separator between hours and minutes in the locale's short time format.
QChar LocaleTimeSeparator() {
  // Takes the first character after the hour letters that is not a letter: "h:mm AP" gives ":" and
  // "HH.mm" gives ".". Anything before the hours is skipped, so a leading AM/PM marker and its
  // space do not count.
  const QString format = QLocale().timeFormat(QLocale::ShortFormat);
  bool inHours = false;
  for (const QChar c : format) {
    if (c == u'h' || c == u'H') inHours = true;
    else if (inHours && !c.isLetter()) return c;
  }
  return QChar(u':');
}

// Starts at 1, so an interval the user never touches already passes CountIn.
QLineEdit* NumberBox() {
  auto* box = new QLineEdit(QStringLiteral("1"));
  box->setMaximumWidth(60);
  return box;
}

QComboBox* ListBox(const char* const* ANames, int ACount) {
  auto* box = new QComboBox;
  for (int i = 0; i < ACount; ++i) box->addItem(QString::fromLatin1(ANames[i]));
  // A combo box selects its first entry by itself when items are added. Going back to -1 keeps
  // "not chosen yet" visible to SetIfUnchosen, which would otherwise never preset anything.
  box->setCurrentIndex(-1);
  return box;
}

QComboBox* MonthBox() {
  auto* box = new QComboBox;
  for (int month = 1; month <= 12; ++month) box->addItem(QLocale().standaloneMonthName(month));
  box->setCurrentIndex(-1);
  return box;
}

// A row of widgets and captions, left-aligned.
QWidget* Row(std::initializer_list<QWidget*> AParts) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* part : AParts) layout->addWidget(part);
  layout->addStretch();
  return row;
}

QLabel* Caption(const char* AText) { return new QLabel(QString::fromUtf8(AText)); }

// A whole number above 0 (and at most AMax) in a box.
bool CountIn(const QLineEdit* ABox, int AMax = INT_MAX) {
  bool ok = false;
  const int value = ABox->text().trimmed().toInt(&ok);
  return ok && value > 0 && value <= AMax;
}

// Gives 0 for text that is not a number, so the result is meaningful only after CountIn has
// accepted the box.
int Count(const QLineEdit* ABox) { return ABox->text().trimmed().toInt(); }

void SetIfEmpty(QLineEdit* ABox, int AValue) {
  if (ABox->text().trimmed().isEmpty()) ABox->setText(QString::number(AValue));
}

void SetIfUnchosen(QComboBox* ABox, int AIndex) {
  if (ABox->currentIndex() < 0) ABox->setCurrentIndex(AIndex);
}

}  // namespace

// The order matters at the end: every page and group must exist, and the toggled connections must
// be made, before Fill sets values that rely on them.
TfrmRemindSetting::TfrmRemindSetting(const qlx::TRemindItem& AItem, bool AShowClear, const QDate& AToday,
                                     QWidget* AParent)
    : QDialog(AParent), FToday(AToday), FTimeSeparator(LocaleTimeSeparator()) {
  setWindowTitle(QStringLiteral("Reminder Setting"));
  setObjectName(QStringLiteral("frmRemindSetting"));

  FSubject = new QLineEdit;
  FSubject->setReadOnly(true);
  FMemo = new QPlainTextEdit;
  FMemo->setMaximumHeight(70);
  FOnce = new QRadioButton(QStringLiteral("Only once"));
  FRecurrence = new QRadioButton(QStringLiteral("Recurrence"));
  FRemindDate = new QDateEdit;
  FRemindDate->setCalendarPopup(true);
  FTime = new QComboBox;
  FTime->setEditable(true);
  // The list uses the same separator that ChosenTime parses with, so each entry is a valid time.
  FTime->addItems(qlx::RemindTimeList(FTimeSeparator));
  FTime->setMinimumWidth(80);

  auto* top = new QFormLayout;
  top->addRow(QStringLiteral("Subject:"), FSubject);
  top->addRow(QStringLiteral("Memo:"), FMemo);
  top->addRow(QStringLiteral("Type:"), Row({FOnce, FRecurrence}));
  QWidget* timeRow = Row({FRemindDate, FTime});
  // These buttons are added after the stretch that Row puts at its end, so they sit at the right
  // edge of the line.
  for (const int minutes : {1, 5, 10, 30}) {
    auto* button = new QPushButton(QStringLiteral("+%1min").arg(minutes));
    connect(button, &QPushButton::clicked, this, [this, minutes] { AddMinutes(minutes); });
    timeRow->layout()->addWidget(button);
  }
  top->addRow(QStringLiteral("Remind on:"), timeRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  FClear = buttons->addButton(QStringLiteral("Clear"), QDialogButtonBox::ResetRole);
  FClear->setVisible(AShowClear);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmRemindSetting::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmRemindSetting::reject);
  // Leaves through done and not accept, so a reminder can be cleared even while the boxes hold
  // invalid input. The caller tells the cases apart by the result code.
  connect(FClear, &QPushButton::clicked, this, [this] { done(kClear); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(BuildPatternGroup());
  layout->addWidget(BuildRangeGroup());
  layout->addStretch();
  layout->addWidget(buttons);

  connect(FRecurrence, &QRadioButton::toggled, this, [this] { UpdateTypeGroups(); });
  Fill(AItem);
  FMemo->setFocus();
}

QWidget* TfrmRemindSetting::BuildPatternGroup() {
  FPatternGroup = new QGroupBox(QStringLiteral("Recurrence pattern"));
  FPageChoice = new QButtonGroup(this);
  FPages = new QStackedWidget;
  auto* choices = new QVBoxLayout;
  // The button id is the page number. kPageNames, the addWidget calls below and TPage must
  // therefore keep the same order, because ShowPage uses one index for both the button and the
  // stack.
  for (int page = 0; page < 5; ++page) {
    auto* choice = new QRadioButton(QString::fromLatin1(kPageNames[page]));
    FPageChoice->addButton(choice, page);
    choices->addWidget(choice);
  }
  choices->addStretch();
  FPages->addWidget(BuildPageHourly());
  FPages->addWidget(BuildPageDaily());
  FPages->addWidget(BuildPageWeekly());
  FPages->addWidget(BuildPageMonthly());
  FPages->addWidget(BuildPageYearly());
  // idClicked is emitted for user clicks only, so the setChecked in ShowPage does not call back
  // into it.
  connect(FPageChoice, &QButtonGroup::idClicked, this, [this](int APage) { ShowPage(static_cast<TPage>(APage)); });

  auto* layout = new QHBoxLayout(FPatternGroup);
  layout->addLayout(choices);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::VLine);
  layout->addWidget(line);
  layout->addWidget(FPages, 1);
  return FPatternGroup;
}

QWidget* TfrmRemindSetting::BuildPageHourly() {
  FHours = NumberBox();
  return Row({Caption("Every"), FHours, Caption("hour(s)")});
}

QWidget* TfrmRemindSetting::BuildPageDaily() {
  FDaysEvery = NumberBox();
  return Row({Caption("Every"), FDaysEvery, Caption("day(s)")});
}

QWidget* TfrmRemindSetting::BuildPageWeekly() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FWeeks = NumberBox();
  layout->addWidget(Row({Caption("Recur every"), FWeeks, Caption("week(s) on:")}));
  auto* grid = new QGridLayout;
  for (int day = 0; day < 7; ++day) {
    FDays[day] = new QCheckBox(QString::fromLatin1(kDayNames[day]));
    // Four days to a row: Sunday to Wednesday on top, then Thursday (4 / 4 = 1, 4 % 4 = 0) starts
    // the second row.
    grid->addWidget(FDays[day], day / 4, day % 4);
  }
  layout->addLayout(grid);
  layout->addStretch();
  return page;
}

QWidget* TfrmRemindSetting::BuildPageMonthly() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FMonthByDay = new QRadioButton(QStringLiteral("Day"));
  FMonthByWeekday = new QRadioButton(QStringLiteral("The"));
  // Left empty, unlike the interval boxes, so that PresetPage can put in today's day of the month.
  FMonthDay = new QLineEdit;
  FMonthDay->setMaximumWidth(60);
  FMonthDayEvery = NumberBox();
  FMonthWeek = ListBox(kWeekNames, 5);
  FMonthWeekday = ListBox(kDayNames, 7);
  FMonthWeekdayEvery = NumberBox();
  layout->addWidget(Row({FMonthByDay, FMonthDay, Caption("of every"), FMonthDayEvery, Caption("month(s)")}));
  layout->addWidget(
      Row({FMonthByWeekday, FMonthWeek, FMonthWeekday, Caption("of every"), FMonthWeekdayEvery, Caption("month(s)")}));
  layout->addStretch();
  // The two choices sit in different rows: a group keeps them exclusive.
  auto* choice = new QButtonGroup(page);
  choice->addButton(FMonthByDay);
  choice->addButton(FMonthByWeekday);
  // One choice is on from the start, since Item takes "not by day" to mean "by weekday".
  FMonthByDay->setChecked(true);
  return page;
}

QWidget* TfrmRemindSetting::BuildPageYearly() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  FYearByDate = new QRadioButton(QStringLiteral("Every"));
  FYearByWeekday = new QRadioButton(QStringLiteral("The"));
  FYearMonth = MonthBox();
  FYearDay = new QLineEdit;
  FYearDay->setMaximumWidth(60);
  FYearWeek = ListBox(kWeekNames, 5);
  FYearWeekday = ListBox(kDayNames, 7);
  // A month box of its own, apart from FYearMonth, so each of the two yearly choices keeps its
  // month when the user switches between them.
  FYearWeekdayMonth = MonthBox();
  layout->addWidget(Row({FYearByDate, FYearMonth, FYearDay}));
  layout->addWidget(Row({FYearByWeekday, FYearWeek, FYearWeekday, Caption("of"), FYearWeekdayMonth}));
  layout->addStretch();
  auto* choice = new QButtonGroup(page);
  choice->addButton(FYearByDate);
  choice->addButton(FYearByWeekday);
  FYearByDate->setChecked(true);
  return page;
}

QWidget* TfrmRemindSetting::BuildRangeGroup() {
  FRangeGroup = new QGroupBox(QStringLiteral("Range of recurrence"));
  FStartDate = new QDateEdit;
  FStartDate->setCalendarPopup(true);
  FNoEnd = new QRadioButton(QStringLiteral("No end date"));
  FEndBy = new QRadioButton(QStringLiteral("End by:"));
  FEndDate = new QDateEdit;
  FEndDate->setCalendarPopup(true);
  // Blank until a date is chosen: the box's lowest date shows as nothing.
  FEndDate->setMinimumDate(QDate(1752, 9, 14));
  FEndDate->setSpecialValueText(QStringLiteral(" "));
  FEndDate->setDate(FEndDate->minimumDate());
  auto* layout = new QFormLayout(FRangeGroup);
  layout->addRow(QStringLiteral("Start:"), Row({FStartDate}));
  layout->addRow(QStringLiteral("End:"), Row({FNoEnd, FEndBy, FEndDate}));
  // The first switch to "End by" proposes a month from today; from January 31 that is the last day
  // of February, as addMonths stays within the month. FEndDateSet makes this happen once, so a
  // date picked earlier survives switching to "No end date" and back.
  connect(FEndBy, &QRadioButton::toggled, this, [this](bool AOn) {
    if (AOn && !FEndDateSet) {
      FEndDate->setDate(FToday.addMonths(1));
      FEndDateSet = true;
    }
    FEndDate->setEnabled(AOn);
  });
  return FRangeGroup;
}

void TfrmRemindSetting::Fill(const qlx::TRemindItem& AItem) {
  FSubject->setText(AItem.Subject);
  FMemo->setPlainText(AItem.Memo);
  const QDate startDate = AItem.StartDateTime.date();
  // Both date boxes get the start date, because only one of them is visible at a time and Item
  // reads the one that belongs to the chosen type.
  FRemindDate->setDate(startDate);
  FStartDate->setDate(startDate);
  FTime->setEditText(qlx::RemindTimeText(AItem.StartDateTime.time(), FTimeSeparator));
  if (AItem.EndDate.isValid()) {
    // The date and FEndDateSet are set before the button is checked; in the other order the
    // toggled handler would take the end date as unset and put its own proposal in.
    FEndDate->setDate(AItem.EndDate);
    FEndDateSet = true;
    FEndBy->setChecked(true);
  } else {
    FNoEnd->setChecked(true);
    // Checking FNoEnd does not toggle FEndBy, which is still off here, so its handler does not run
    // and the box has to be disabled by hand.
    FEndDate->setEnabled(false);
  }

  const QString value1 = QString::number(AItem.Value1);
  // A reminder that occurs only once keeps this page, so switching it to "Recurrence" opens on
  // Daily.
  TPage page = TPage::Daily;
  switch (static_cast<TRemindPattern>(AItem.Pattern)) {
    case TRemindPattern::Hourly:
      page = TPage::Hourly;
      FHours->setText(value1);
      break;
    case TRemindPattern::Daily:
      FDaysEvery->setText(value1);
      break;
    case TRemindPattern::Weekly:
      page = TPage::Weekly;
      FWeeks->setText(value1);
      // Bit 0 is Sunday. A Value2 of 42 (2 + 8 + 32) ticks Monday, Wednesday and Friday.
      for (int day = 0; day < 7; ++day) FDays[day]->setChecked(AItem.Value2 & (1 << day));
      break;
    case TRemindPattern::MonthlyByDay:
      page = TPage::Monthly;
      FMonthByDay->setChecked(true);
      FMonthDay->setText(QString::number(AItem.Value2));
      FMonthDayEvery->setText(value1);
      break;
    case TRemindPattern::MonthlyByWeekday:
      page = TPage::Monthly;
      FMonthByWeekday->setChecked(true);
      // Stored values count from 1 and combo boxes from 0: a Value2 of 5 selects index 4, "last",
      // and a Value3 of 1 selects Sunday.
      FMonthWeek->setCurrentIndex(AItem.Value2 - 1);
      FMonthWeekday->setCurrentIndex(AItem.Value3 - 1);
      FMonthWeekdayEvery->setText(value1);
      break;
    case TRemindPattern::YearlyByDate:
      page = TPage::Yearly;
      FYearByDate->setChecked(true);
      // For both yearly patterns Value1 is the month, not an interval as in the other recurring
      // patterns.
      FYearMonth->setCurrentIndex(AItem.Value1 - 1);
      FYearDay->setText(QString::number(AItem.Value2));
      break;
    case TRemindPattern::YearlyByWeekday:
      page = TPage::Yearly;
      FYearByWeekday->setChecked(true);
      FYearWeekdayMonth->setCurrentIndex(AItem.Value1 - 1);
      FYearWeek->setCurrentIndex(AItem.Value2 - 1);
      FYearWeekday->setCurrentIndex(AItem.Value3 - 1);
      break;
    case TRemindPattern::Once:
      break;
  }
  const bool recurring = AItem.Pattern != static_cast<int>(TRemindPattern::Once);
  // Comes after the item's values are in, so the presets fill only what the item left blank.
  ShowPage(page);
  SetRecurring(recurring);
}

void TfrmRemindSetting::SetRecurring(bool ARecurring) {
  (ARecurring ? FRecurrence : FOnce)->setChecked(true);
  // Called directly because the toggled signal of FRecurrence is not enough: choosing "Only once"
  // in a new dialog leaves FRecurrence unchecked as before, and no signal is sent.
  UpdateTypeGroups();
}

void TfrmRemindSetting::UpdateTypeGroups() {
  const bool recurring = FRecurrence->isChecked();
  FPatternGroup->setVisible(recurring);
  FRangeGroup->setVisible(recurring);
  // A recurring reminder takes its date from "Start" in the range group, so this box would show a
  // second, unused date. The time box stays, as both types need it.
  FRemindDate->setVisible(!recurring);
  adjustSize();
}

void TfrmRemindSetting::ShowPage(TPage APage) {
  const int index = static_cast<int>(APage);
  FPageChoice->button(index)->setChecked(true);
  FPages->setCurrentIndex(index);
  PresetPage(APage);
}

// Opening a page fills what is still empty from today.
void TfrmRemindSetting::PresetPage(TPage APage) {
  // Qt counts Monday as 1 and Sunday as 7, while the lists here begin with Sunday, hence the
  // conversion and the "weekday - 1" below.
  const int weekday = qlx::SundayBasedWeekday(FToday.dayOfWeek());
  // The 15th gives 14 / 7 + 1 = 3, "third". Days 29 to 31 give 5, which is the entry "last".
  const int week = (FToday.day() - 1) / 7 + 1;
  switch (APage) {
    case TPage::Weekly:
      // Today's weekday is ticked only when no day is, so days chosen earlier stay as they are
      // when the page is opened again.
      if (std::none_of(FDays.begin(), FDays.end(), [](const QCheckBox* ABox) { return ABox->isChecked(); }))
        FDays[weekday - 1]->setChecked(true);
      break;
    case TPage::Monthly:
      SetIfEmpty(FMonthDay, FToday.day());
      SetIfUnchosen(FMonthWeek, week - 1);
      SetIfUnchosen(FMonthWeekday, weekday - 1);
      break;
    case TPage::Yearly:
      SetIfUnchosen(FYearMonth, FToday.month() - 1);
      SetIfEmpty(FYearDay, FToday.day());
      SetIfUnchosen(FYearWeek, week - 1);
      SetIfUnchosen(FYearWeekday, weekday - 1);
      SetIfUnchosen(FYearWeekdayMonth, FToday.month() - 1);
      break;
    case TPage::Hourly:
    case TPage::Daily:
      break;
  }
}

void TfrmRemindSetting::AddMinutes(int AMinutes) {
  // Works on the typed text, not on the list selection. Text that does not parse as a time is left
  // alone for the user to correct.
  if (const auto text = qlx::AddMinutesToTimeText(FTime->currentText(), AMinutes, FTimeSeparator))
    FTime->setEditText(*text);
}

TfrmRemindSetting::TPage TfrmRemindSetting::CurrentPage() const { return static_cast<TPage>(FPages->currentIndex()); }

// Returns an invalid QTime when the text is not a time; InvalidBox depends on that to refuse it.
QTime TfrmRemindSetting::ChosenTime() const {
  return qlx::ParseRemindTime(FTime->currentText(), FTimeSeparator).value_or(QTime());
}

QLineEdit* TfrmRemindSetting::CountBox(TPage APage) const {
  switch (APage) {
    case TPage::Hourly:
      return FHours;
    case TPage::Daily:
      return FDaysEvery;
    case TPage::Weekly:
      return FWeeks;
    case TPage::Monthly:
      return FMonthDayEvery;
    case TPage::Yearly:
      break;
  }
  return nullptr;
}

// Returns the first box that keeps the dialog from closing, or null when all is well. Only the
// time and the visible page are checked, so bad text on another page does not block OK.
QWidget* TfrmRemindSetting::InvalidBox() const {
  if (!ChosenTime().isValid()) return FTime;
  if (!FRecurrence->isChecked()) return nullptr;
  switch (CurrentPage()) {
    case TPage::Hourly:
      return CountIn(FHours) ? nullptr : FHours;
    case TPage::Daily:
      return CountIn(FDaysEvery) ? nullptr : FDaysEvery;
    case TPage::Weekly:
      if (!CountIn(FWeeks)) return FWeeks;
      // No single check box is at fault here; the first one is returned to give the focus a place
      // to go.
      if (std::none_of(FDays.begin(), FDays.end(), [](const QCheckBox* ABox) { return ABox->isChecked(); }))
        return FDays[0];
      return nullptr;
    case TPage::Monthly:
      // Both month counts are checked whichever choice is made; a day above
      // 31 is refused as well, since no month has it.
      if (!CountIn(FMonthDay, 31)) return FMonthDay;
      if (!CountIn(FMonthDayEvery)) return FMonthDayEvery;
      if (!CountIn(FMonthWeekdayEvery)) return FMonthWeekdayEvery;
      return nullptr;
    case TPage::Yearly:
      // The day is checked for the weekday choice too. PresetPage has already filled an empty one,
      // so it fails only if the user changed it to something invalid.
      return CountIn(FYearDay, 31) ? nullptr : FYearDay;
  }
  return nullptr;
}

// OK arrives here. Returning without calling QDialog::accept keeps the dialog open with everything
// the user has entered.
void TfrmRemindSetting::accept() {
  if (QWidget* box = InvalidBox()) {
    QMessageBox::warning(this, QStringLiteral("Invalid Parameter"), QStringLiteral("The recurrence pattern is not valid."));
    box->setFocus();
    return;
  }
  QDialog::accept();
}

// Expects input that accept has passed, since Count and ChosenTime do not report bad text. Times
// come back without seconds, as the time box holds only hours and minutes.
qlx::TRemindItem TfrmRemindSetting::Item() const {
  qlx::TRemindItem item;
  item.Subject = FSubject->text();
  item.Memo = FMemo->toPlainText();
  const QTime time = ChosenTime();
  // Returns before any pattern, value or end date is set, so what is left on the hidden pages does
  // not reach a one-time reminder.
  if (!FRecurrence->isChecked()) {
    item.StartDateTime = QDateTime(FRemindDate->date(), time);
    return item;
  }
  item.StartDateTime = QDateTime(FStartDate->date(), time);
  if (FEndBy->isChecked()) item.EndDate = FEndDate->date();
  // Values a pattern does not use are written as 0.
  auto set = [&](TRemindPattern APattern, int AValue1, int AValue2 = 0, int AValue3 = 0) {
    item.Pattern = static_cast<int>(APattern);
    item.Value1 = AValue1;
    item.Value2 = AValue2;
    item.Value3 = AValue3;
  };
  switch (CurrentPage()) {
    case TPage::Hourly:
      set(TRemindPattern::Hourly, Count(FHours));
      break;
    case TPage::Daily:
      set(TRemindPattern::Daily, Count(FDaysEvery));
      break;
    case TPage::Weekly: {
      // The reverse of the loop in Fill: Tuesday and Thursday give 4 + 16 = 20. InvalidBox has
      // made sure that at least one bit is set.
      int days = 0;
      for (int day = 0; day < 7; ++day)
        if (FDays[day]->isChecked()) days |= 1 << day;
      set(TRemindPattern::Weekly, Count(FWeeks), days);
      break;
    }
    case TPage::Monthly:
      // The interval comes from the row of the chosen option, as each has its own box. Adding 1 to
      // the list indexes undoes the subtraction in Fill.
      if (FMonthByDay->isChecked())
        set(TRemindPattern::MonthlyByDay, Count(FMonthDayEvery), Count(FMonthDay));
      else
        set(TRemindPattern::MonthlyByWeekday, Count(FMonthWeekdayEvery), FMonthWeek->currentIndex() + 1,
            FMonthWeekday->currentIndex() + 1);
      break;
    case TPage::Yearly:
      // The month goes into Value1, where the other patterns hold their interval; the yearly page
      // has no interval to store.
      if (FYearByDate->isChecked())
        set(TRemindPattern::YearlyByDate, FYearMonth->currentIndex() + 1, Count(FYearDay));
      else
        set(TRemindPattern::YearlyByWeekday, FYearWeekdayMonth->currentIndex() + 1, FYearWeek->currentIndex() + 1,
            FYearWeekday->currentIndex() + 1);
      break;
  }
  return item;
}
