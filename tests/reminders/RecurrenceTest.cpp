// The next alert time after an alert, and the w-th weekday of a month.
#include <gtest/gtest.h>

#include <climits>

#include "reminders/Recurrence.h"
#include "reminders/RemindPattern.h"
#include "support/QtPrinters.h"

using qlx::NextRemindTime;
using qlx::TRemindPattern;

namespace {

// Builds a local time, so its distance from UTC follows the time zone of the process.
QDateTime At(int y, int m, int d, int h = 9, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// The meaning of the values depends on the pattern. Value1 is the interval, except in the yearly
// patterns, where it is the month. Value2 is the weekday mask for weekly, the day for the by-day
// and by-date patterns, and the week for the by-weekday ones, whose Value3 is the weekday.
TRemindRecord Row(TRemindPattern pattern, const QDateTime& start, int v1 = 1, int v2 = 0, int v3 = 0,
                  const QDate& end = QDate()) {
  TRemindRecord row;
  row.Pattern = static_cast<int>(pattern);
  row.StartDateTime = start;
  row.RemindDateTime = start;
  row.Value1 = v1;
  row.Value2 = v2;
  row.Value3 = v3;
  // The end is stored as midnight, yet an alert at 23:00 on that day still counts, so the limit
  // has to be compared by date. Without an end the field keeps its default.
  if (end.isValid()) row.EndDate = QDateTime(end, QTime(0, 0));
  return row;
}

// Bits of the weekly mask count from Sunday as bit 0. The weekday numbers of the by-weekday
// patterns count from Sunday as 1, so Monday is bit 1 here but number 2 there.
constexpr int kMonday = 1 << 1;
constexpr int kThursday = 1 << 4;

struct TCase {
  const char* Name;
  TRemindRecord Row;
  QDateTime Alert;
  QDateTime Next;  // invalid: the reminder expires
};

TEST(RecurrenceTest, NextTimeAfterAnAlert) {
  // Times are counted from the start and not from the alert: with a start at 09:00 and a step of 2
  // hours, an alert at 14:59:59 leads to 15:00, not 16:59:59. In the same way day 31 becomes 28
  // February but returns to 31 March, because the day comes from the stored value and not from the
  // shortened alert.
  const std::vector<TCase> cases = {
      {"hourly every 2 from 09:00, alert 13:00", Row(TRemindPattern::Hourly, At(2026, 5, 4), 2), At(2026, 5, 4, 13),
       At(2026, 5, 4, 15)},
      {"hourly, alert late with seconds", Row(TRemindPattern::Hourly, At(2026, 5, 4), 2), At(2026, 5, 4, 14, 59, 59),
       At(2026, 5, 4, 15)},
      {"daily every 3 from the 1st, alert on the 4th", Row(TRemindPattern::Daily, At(2026, 5, 1, 8), 3),
       At(2026, 5, 4, 8), At(2026, 5, 7, 8)},
      {"weekly Mon+Thu, alert Monday", Row(TRemindPattern::Weekly, At(2026, 3, 2), 1, kMonday | kThursday),
       At(2026, 3, 2), At(2026, 3, 5)},
      {"weekly Mon+Thu, alert Thursday", Row(TRemindPattern::Weekly, At(2026, 3, 2), 1, kMonday | kThursday),
       At(2026, 3, 5), At(2026, 3, 9)},
      {"weekly every 2 weeks on Monday", Row(TRemindPattern::Weekly, At(2026, 3, 2), 2, kMonday), At(2026, 3, 2),
       At(2026, 3, 16)},
      {"monthly day 15, alert 15 March", Row(TRemindPattern::MonthlyByDay, At(2026, 1, 15), 1, 15), At(2026, 3, 15),
       At(2026, 4, 15)},
      {"monthly day 31 into February", Row(TRemindPattern::MonthlyByDay, At(2026, 1, 31), 1, 31), At(2026, 1, 31),
       At(2026, 2, 28)},
      {"monthly day 31 back to a long month", Row(TRemindPattern::MonthlyByDay, At(2026, 1, 31), 1, 31),
       At(2026, 2, 28), At(2026, 3, 31)},
      {"monthly day 31 into April", Row(TRemindPattern::MonthlyByDay, At(2026, 3, 31), 1, 31), At(2026, 3, 31),
       At(2026, 4, 30)},
      {"monthly last Sunday", Row(TRemindPattern::MonthlyByWeekday, At(2026, 2, 22), 1, 5, 1), At(2026, 2, 22),
       At(2026, 3, 29)},
      {"monthly first Monday every 3 months", Row(TRemindPattern::MonthlyByWeekday, At(2026, 3, 2), 3, 1, 2),
       At(2026, 3, 2), At(2026, 6, 1)},
      {"yearly 1 March from 2024", Row(TRemindPattern::YearlyByDate, At(2024, 3, 1), 3, 1), At(2025, 3, 1),
       At(2026, 3, 1)},
      {"yearly 29 February in a common year", Row(TRemindPattern::YearlyByDate, At(2024, 2, 29), 2, 29),
       At(2024, 2, 29), At(2025, 2, 28)},
      {"yearly 29 February back in a leap year", Row(TRemindPattern::YearlyByDate, At(2024, 2, 29), 2, 29),
       At(2027, 2, 28), At(2028, 2, 29)},
      {"yearly last Sunday of October", Row(TRemindPattern::YearlyByWeekday, At(2025, 10, 26), 10, 5, 1),
       At(2025, 10, 26), At(2026, 10, 25)},
      {"end 10 June, next on 11 June", Row(TRemindPattern::Daily, At(2026, 6, 1, 23), 1, 0, 0, QDate(2026, 6, 10)),
       At(2026, 6, 10, 23), QDateTime()},
      {"end 10 June, next on 10 June 23:00", Row(TRemindPattern::Daily, At(2026, 6, 1, 23), 1, 0, 0, QDate(2026, 6, 10)),
       At(2026, 6, 9, 23), At(2026, 6, 10, 23)},
      {"only once", Row(TRemindPattern::Once, At(2026, 6, 1)), At(2026, 6, 1), QDateTime()},
  };
  for (const TCase& c : cases) {
    const std::optional<QDateTime> next = NextRemindTime(c.Row, c.Alert);
    if (c.Next.isValid()) {
      // Must stop the test on failure, as the next line dereferences the optional.
      ASSERT_TRUE(next.has_value()) << c.Name;
      EXPECT_EQ(*next, c.Next) << c.Name;
    } else {
      // The message is evaluated only when the check fails, that is when next holds a value, so
      // the dereference is valid.
      EXPECT_FALSE(next.has_value()) << c.Name << ": " << next->toString(Qt::ISODate).toStdString();
    }
  }
}

// Central European summer time starts on 29 March 2026 (02:00 -> 03:00) and
// ends on 25 October 2026 (03:00 -> 02:00).
TEST(RecurrenceTest, DaylightSavingChangesKeepTheWallClockTime) {
  // In a zone without these changes the checks below would prove nothing, so the test stops here.
  // The offsets are in seconds: one hour in winter, two in summer.
  ASSERT_EQ(At(2026, 3, 28, 12).offsetFromUtc(), 3600) << "the tests need Central European time";
  ASSERT_EQ(At(2026, 3, 30, 12).offsetFromUtc(), 7200);

  const TRemindRecord morning = Row(TRemindPattern::Daily, At(2026, 3, 27, 8));
  // Adding 24 hours to the alert would give 09:00 on the change day; the step has to be made in
  // calendar days.
  EXPECT_EQ(*NextRemindTime(morning, At(2026, 3, 28, 8)), At(2026, 3, 29, 8)) << "23 hours later, same 08:00";
  const TRemindRecord autumn = Row(TRemindPattern::Daily, At(2026, 10, 24, 8));
  // Here 24 hours would end at 07:00, since the hour from 02:00 to 03:00 occurs twice.
  EXPECT_EQ(*NextRemindTime(autumn, At(2026, 10, 24, 8)), At(2026, 10, 25, 8)) << "25 hours later, same 08:00";
  // The day after the change has to be in winter time again, one hour ahead of UTC.
  EXPECT_EQ(NextRemindTime(autumn, At(2026, 10, 25, 8))->offsetFromUtc(), 3600);

  // 02:30 does not exist on the spring change day: that alert comes at the
  // first time that does, and the next day is back at 02:30.
  const TRemindRecord night = Row(TRemindPattern::Daily, At(2026, 3, 27, 2, 30));
  const QDateTime onChangeDay = *NextRemindTime(night, At(2026, 3, 28, 2, 30));
  EXPECT_EQ(onChangeDay.date(), QDate(2026, 3, 29));
  // The range admits both ways of resolving the gap: its end at 03:00, or 02:30 moved on by the
  // missing hour to 03:30.
  EXPECT_GE(onChangeDay, At(2026, 3, 29, 3, 0));
  EXPECT_LE(onChangeDay, At(2026, 3, 29, 3, 30));
  // The moved alert is passed in on purpose: the time of day must come from the start, or the
  // reminder would stay at the later time from then on.
  EXPECT_EQ(*NextRemindTime(night, onChangeDay), At(2026, 3, 30, 2, 30));

  // The mask 1 is bit 0, Sunday, and the next Sunday is the spring change day.
  const TRemindRecord weekly = Row(TRemindPattern::Weekly, At(2026, 3, 22, 9), 1, 1 /* Sunday */);
  EXPECT_EQ(*NextRemindTime(weekly, At(2026, 3, 22, 9)), At(2026, 3, 29, 9));
  // Week 5 means the last one: October 2026 has four Sundays, and the 25th, the autumn change day,
  // is the fourth.
  const TRemindRecord monthly = Row(TRemindPattern::MonthlyByWeekday, At(2026, 9, 27, 9), 1, 5, 1);
  EXPECT_EQ(*NextRemindTime(monthly, At(2026, 9, 27, 9)), At(2026, 10, 25, 9));
}

// Values no dialog writes, as a damaged or hand-edited file may hold them:
// the reminder expires instead of looping or overflowing.
TEST(RecurrenceTest, HostileStoredValuesExpire) {
  struct THostile {
    const char* Name;
    TRemindRecord Row;
  };
  const QDateTime start = At(2026, 5, 4);
  // The other values of a row are valid, so the expiry can be put down to the one its name tells.
  // 0x180 sets bits 7 and 8, just above the seven weekday bits. The row in year 9999 has valid
  // values throughout, but its next date would fall in the year 10000.
  const std::vector<THostile> rows = {
      {"hourly 0", Row(TRemindPattern::Hourly, start, 0)},
      {"hourly -5", Row(TRemindPattern::Hourly, start, -5)},
      {"hourly INT_MAX", Row(TRemindPattern::Hourly, start, INT_MAX)},
      {"daily 0", Row(TRemindPattern::Daily, start, 0)},
      {"daily INT_MIN", Row(TRemindPattern::Daily, start, INT_MIN)},
      {"daily INT_MAX", Row(TRemindPattern::Daily, start, INT_MAX)},
      {"weekly 0 weeks", Row(TRemindPattern::Weekly, start, 0, kMonday)},
      {"weekly no day", Row(TRemindPattern::Weekly, start, 1, 0)},
      {"weekly only unknown bits", Row(TRemindPattern::Weekly, start, 1, 0x180)},
      {"weekly INT_MAX weeks", Row(TRemindPattern::Weekly, start, INT_MAX, kMonday)},
      {"monthly 0 months", Row(TRemindPattern::MonthlyByDay, start, 0, 4)},
      {"monthly day 0", Row(TRemindPattern::MonthlyByDay, start, 1, 0)},
      {"monthly day 32", Row(TRemindPattern::MonthlyByDay, start, 1, 32)},
      {"monthly INT_MAX months", Row(TRemindPattern::MonthlyByDay, start, INT_MAX, 4)},
      {"monthly week 0", Row(TRemindPattern::MonthlyByWeekday, start, 1, 0, 2)},
      {"monthly week 6", Row(TRemindPattern::MonthlyByWeekday, start, 1, 6, 2)},
      {"monthly weekday 0", Row(TRemindPattern::MonthlyByWeekday, start, 1, 1, 0)},
      {"monthly weekday 8", Row(TRemindPattern::MonthlyByWeekday, start, 1, 1, 8)},
      {"monthly by weekday -1 months", Row(TRemindPattern::MonthlyByWeekday, start, -1, 1, 2)},
      {"yearly month 0", Row(TRemindPattern::YearlyByDate, start, 0, 4)},
      {"yearly month 13", Row(TRemindPattern::YearlyByDate, start, 13, 4)},
      {"yearly day 0", Row(TRemindPattern::YearlyByDate, start, 5, 0)},
      {"yearly day 32", Row(TRemindPattern::YearlyByDate, start, 5, 32)},
      {"yearly weekday month 13", Row(TRemindPattern::YearlyByWeekday, start, 13, 1, 2)},
      {"yearly weekday week 9", Row(TRemindPattern::YearlyByWeekday, start, 5, 9, 2)},
      {"yearly weekday weekday -3", Row(TRemindPattern::YearlyByWeekday, start, 5, 1, -3)},
      {"yearly past year 9999", Row(TRemindPattern::YearlyByDate, At(9999, 5, 4), 5, 4)},
      {"pattern 3", Row(static_cast<TRemindPattern>(3), start)},
      {"pattern 99", Row(static_cast<TRemindPattern>(99), start)},
      {"pattern -1", Row(static_cast<TRemindPattern>(-1), start)},
      {"no start", Row(TRemindPattern::Daily, QDateTime())},
  };
  for (const THostile& h : rows) {
    // The row without a start still needs a valid alert time, so that the missing start is the
    // reason for its expiry.
    const QDateTime now = h.Row.StartDateTime.isValid() ? h.Row.StartDateTime : start;
    // The call also has to return at all: a step of 0 or less must not keep a search for a later
    // time running forever.
    EXPECT_FALSE(NextRemindTime(h.Row, now).has_value()) << h.Name;
  }
}

// Weekdays run from 1 for Sunday to 7 for Saturday, and week 5 stands for the last one even in a
// month that has four. A month, week or weekday out of range gives day 0, which no real date has.
TEST(RecurrenceTest, DayOfNthWeekday) {
  struct TDay {
    int Year, Month, Week, Weekday, Day;
  };
  // For December 2026, which starts on a Tuesday, the first Saturday is the 5th, and three weeks
  // more give the 26th as the fourth.
  const std::vector<TDay> days = {
      {2026, 6, 1, 2, 1},    // the first Monday of a month starting on Monday
      {2026, 5, 5, 1, 31},   // the last Sunday of a month ending on Sunday
      {2026, 3, 5, 1, 29},   // last Sunday of March 2026
      {2026, 10, 5, 1, 25},  // last Sunday of October 2026
      {2026, 12, 2, 3, 8},   // second Tuesday: December starts on a Tuesday
      {2026, 12, 1, 1, 6},   // first Sunday, after the month's first day
      {2026, 12, 4, 7, 26},  // fourth Saturday
      {2024, 2, 5, 5, 29},   // last Thursday of a leap February is its 29th
      {2026, 2, 5, 7, 28},   // last Saturday: February 2026 ends on a Saturday
      {2026, 2, 5, 1, 22},   // last Sunday, the week before the month's end
      {2026, 0, 1, 1, 0},    {2026, 13, 1, 1, 0}, {2026, 5, 0, 1, 0},
      {2026, 5, 6, 1, 0},    {2026, 5, 1, 0, 0},  {2026, 5, 1, 8, 0},
  };
  for (const TDay& d : days)
    EXPECT_EQ(qlx::DayOfNthWeekday(d.Year, d.Month, d.Week, d.Weekday), d.Day)
        << d.Year << "-" << d.Month << " week " << d.Week << " weekday " << d.Weekday;
}

TEST(RecurrenceTest, PatternDescriptions) {
  // The first argument is the pattern number as stored in a record, the second its Value1. An
  // interval of 1 drops the number and uses the singular.
  EXPECT_EQ(qlx::PatternDescription(0, 1), QStringLiteral("Only once"));
  EXPECT_EQ(qlx::PatternDescription(1, 3), QStringLiteral("Every 3 hours"));
  EXPECT_EQ(qlx::PatternDescription(2, 1), QStringLiteral("Every day"));
  EXPECT_EQ(qlx::PatternDescription(2, 4), QStringLiteral("Every 4 days"));
  EXPECT_EQ(qlx::PatternDescription(4, 2), QStringLiteral("Every 2 weeks"));
  EXPECT_EQ(qlx::PatternDescription(6, 1), QStringLiteral("Every month"));
  // The 5 must not appear in the text, because Value1 of a yearly reminder is a month and not an
  // interval.
  EXPECT_EQ(qlx::PatternDescription(8, 5), QStringLiteral("Every year"));
}

}  // namespace

#include "reminders/TimeText.h"

namespace {

TEST(RemindTimeTextTest, ReadsHoursAndMinutesOnly) {
  const QChar colon(u':');
  EXPECT_EQ(qlx::ParseRemindTime(QStringLiteral("9:05"), colon), QTime(9, 5));
  // Spaces around either number are accepted, whereas a space between two digits, as in "1 2:30"
  // below, is not.
  EXPECT_EQ(qlx::ParseRemindTime(QStringLiteral(" 23 : 59 "), colon), QTime(23, 59));
  // The separator is the caller's choice, so the same parser serves other time formats.
  EXPECT_EQ(qlx::ParseRemindTime(QStringLiteral("07.30"), QChar(u'.')), QTime(7, 30));
  // Some of these would pass a plain number conversion: "+5" has a sign and "007" is 7 with too
  // many digits. Seconds are refused too, not dropped.
  for (const char* bad : {"", "9", "24:00", "12:60", "12:30:00", "ab:cd", "-1:30", "1 2:30", "12:+5", "007:00"})
    EXPECT_FALSE(qlx::ParseRemindTime(QString::fromLatin1(bad), colon).has_value()) << bad;

  const QStringList list = qlx::RemindTimeList(colon);
  // One entry for each half hour of a day; entry 19 is 19 * 30 = 570 minutes, which is 09:30.
  ASSERT_EQ(list.size(), 48);
  EXPECT_EQ(list.front(), QStringLiteral("00:00"));
  EXPECT_EQ(list[19], QStringLiteral("09:30"));
  EXPECT_EQ(list.back(), QStringLiteral("23:30"));

  // 23:45 is minute 1425; 30 more make 1455, and less the 1440 of a day that is 15. The text
  // cannot tell that the day changed, so a caller that keeps a date has to handle it.
  EXPECT_EQ(qlx::AddMinutesToTimeText(QStringLiteral("23:45"), 30, colon), QStringLiteral("00:15"));
  EXPECT_EQ(qlx::AddMinutesToTimeText(QStringLiteral("9:59"), 1, colon), QStringLiteral("10:00"));
  // Text that is no time gives an empty result, which callers must check before using it.
  EXPECT_FALSE(qlx::AddMinutesToTimeText(QStringLiteral("soon"), 5, colon).has_value());
}

}  // namespace
