// "When was it modified?": the preset choice in bold, the date pickers, the
// range OK gives, the double click, and where the dialog opens.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "ModalAnswer.h"
#include "search/widget/BelowPlacement.h"
#include "search/widget/TfrmDateRange.h"

namespace {

// Follows the date range dialog from the value it is opened with to the value OK gives back, and
// checks separately where it is placed on the screen. The five ranges serve both as start values
// and as keys to the radio buttons, so each test can compare the chosen button with the other
// four. Placement is calculated by PlaceBelow from plain rectangles, which allows screens to be
// tested that the machine does not have. One last test opens the dialog under a real widget to tie
// the two together.
constexpr TDateRange kAll[] = {drToday, drYesterday, drThisWeek, drThisMonth, drSpecify};

// Leaves both dates null; the pickers then show the current day.
TFindDate Range(TDateRange ARange) { return {ARange, {}, {}}; }

TEST(TfrmDateRangeTest, ThePresetChoiceIsBoldAndOnlySpecifyDatesEnablesThePickers) {
  const QStringList names{"Today", "Yesterday", "This week", "This month", "Specify dates"};
  for (TDateRange preset : kAll) {
    SCOPED_TRACE(int(preset));
    TfrmDateRange dialog(Range(preset));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("When was it modified?"));
    for (TDateRange range : kAll) {
      // The range itself is the index, so the names have to stand in the order of the enum values,
      // 0 to 4.
      EXPECT_EQ(dialog.Choice(range)->text(), names[range]);
      EXPECT_EQ(dialog.Choice(range)->isChecked(), range == preset);
      EXPECT_EQ(dialog.Choice(range)->font().bold(), range == preset);
    }
    EXPECT_EQ(dialog.FromPicker()->isEnabled(), preset == drSpecify);
    EXPECT_EQ(dialog.ToPicker()->isEnabled(), preset == drSpecify);
    EXPECT_EQ(dialog.FromPicker()->date(), QDate::currentDate());
    EXPECT_EQ(dialog.ToPicker()->date(), QDate::currentDate());
    EXPECT_EQ(dialog.FromPicker()->displayFormat(), QLocale().dateFormat(QLocale::LongFormat));
  }

  TfrmDateRange dialog(Range(drToday));
  // A click has to move the bold font and switch the pickers as well, not just the value given at
  // the start.
  dialog.Choice(drSpecify)->click();
  EXPECT_TRUE(dialog.Choice(drSpecify)->font().bold());
  EXPECT_FALSE(dialog.Choice(drToday)->font().bold());
  EXPECT_TRUE(dialog.FromPicker()->isEnabled());
  dialog.Choice(drThisMonth)->click();
  EXPECT_FALSE(dialog.ToPicker()->isEnabled());
}

TEST(TfrmDateRangeTest, OkGivesTheChoiceAndWholeDays) {
  TfrmDateRange dialog(Range(drThisWeek));
  dialog.Choice(drSpecify)->click();
  // The days are set the wrong way round on purpose: 10 March as the start and 1 March as the end
  // come back exchanged. The first day then begins at 00:00:00 and the last ends at 23:59:59, so
  // both count in full.
  dialog.FromPicker()->setDate(QDate(2026, 3, 10));
  dialog.ToPicker()->setDate(QDate(2026, 3, 1));
  const TFindDate picked = dialog.FindDate();
  EXPECT_EQ(picked.ModifiedRange, drSpecify);
  EXPECT_EQ(picked.ModifiedDateFrom, QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0))) << "the days in order";
  EXPECT_EQ(picked.ModifiedDateTo, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));

  TfrmDateRange again(picked);
  EXPECT_EQ(again.FromPicker()->date(), QDate(2026, 3, 1)) << "specified dates come back";
  EXPECT_EQ(again.ToPicker()->date(), QDate(2026, 3, 10));

  // 5 is one past the last choice, so no button is checked and the result falls back to this week.
  TfrmDateRange unknown(Range(TDateRange(5)));
  EXPECT_EQ(unknown.FindDate().ModifiedRange, drThisWeek) << "no choice counts as this week";
}

TEST(TfrmDateRangeTest, ADoubleClickConfirmsOneOfTheFirstFourChoices) {
  TfrmDateRange dialog(Range(drThisWeek));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // A double click as the user makes it on the button's text: a click, then
  // the double click.
  auto doubleClick = [](QRadioButton* AChoice) {
    // Half the caption's width plus 24 pixels lands on the text, beyond the round indicator at the
    // left.
    const QPoint onText(AChoice->fontMetrics().horizontalAdvance(AChoice->text()) / 2 + 24, AChoice->height() / 2);
    QTest::mouseClick(AChoice, Qt::LeftButton, {}, onText);
    QTest::mouseDClick(AChoice, Qt::LeftButton, {}, onText);
  };
  doubleClick(dialog.Choice(drSpecify));
  EXPECT_TRUE(dialog.isVisible()) << "specifying dates needs the pickers first";
  EXPECT_TRUE(dialog.Choice(drSpecify)->isChecked());

  doubleClick(dialog.Choice(drYesterday));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.FindDate().ModifiedRange, drYesterday);
}

TEST(TfrmDateRangeTest, PlacedBelowTheAnchorTenPixelsInsideTheScreen) {
  const QRect screen(0, 0, 1280, 800);
  const QSize size(300, 250);
  struct TCase {
    QRect Anchor;
    QPoint At;
  };
  // The limits for this size: the left edge may be at most 1280 - 300 - 10 = 970 and the top at
  // most 800 - 250 - 10 = 540. In the fourth case the dialog would end at 720 + 250 = 970, below
  // the screen, so it moves up to 540 and covers the anchor.
  const TCase kCases[] = {
      {{100, 200, 120, 20}, {100, 220}},     // room enough: just below, left edges aligned
      {{1200, 200, 60, 20}, {970, 220}},     // too far right: 10 px from the right edge
      {{-50, 200, 60, 20}, {10, 220}},       // left of the screen
      {{100, 700, 60, 20}, {100, 540}},      // too low: 10 px above the bottom edge
      {{1250, 790, 20, 10}, {970, 540}},     // a corner
  };
  for (const TCase& c : kCases) EXPECT_EQ(PlaceBelow(c.Anchor, size, screen), c.At) << c.Anchor.x() << ',' << c.Anchor.y();
  // The bottom rule alone would give 800 - 900 - 10 = -110; the top margin has the last word and
  // makes it 10.
  EXPECT_EQ(PlaceBelow({100, 700, 60, 20}, {300, 900}, screen), QPoint(100, 10)) << "too tall: the top stays inside";
  // The margin counts from the screen's own left edge, 1280 + 10 = 1290, not from zero.
  EXPECT_EQ(PlaceBelow({100, 200, 60, 20}, size, QRect(1280, 0, 1024, 768)), QPoint(1290, 220))
      << "a second screen to the right";
}

TEST(TfrmDateRangeTest, AskOpensBelowTheAnchorAndCancelGivesNothing) {
  QWidget window;
  window.setGeometry(40, 60, 300, 200);
  QWidget anchor(&window);
  anchor.setGeometry(20, 30, 150, 24);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QPoint openedAt;
  TModalAnswer confirm([&](QWidget* AModal) {
    auto* dialog = qobject_cast<TfrmDateRange*>(AModal);
    if (!dialog) return;
    // The position is read while the dialog is open, since the caller of Ask never gets hold of
    // the dialog itself.
    openedAt = dialog->pos();
    dialog->Choice(drThisMonth)->click();
    dialog->accept();
  });
  const std::optional<TFindDate> chosen = TfrmDateRange::Ask(Range(drToday), &anchor);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ModifiedRange, drThisMonth);
  // Mapped from the anchor instead of written as numbers, because a window manager may put the
  // window somewhere other than asked.
  EXPECT_EQ(openedAt, anchor.mapToGlobal(QPoint(0, anchor.height())));

  TModalAnswer cancel([](QWidget* AModal) {
    if (auto* dialog = qobject_cast<TfrmDateRange*>(AModal)) dialog->reject();
  });
  EXPECT_FALSE(TfrmDateRange::Ask(Range(drToday), &anchor).has_value());
}

}  // namespace
