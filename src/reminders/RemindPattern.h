#pragma once

#include <QString>

namespace qlx {

// The recurrence kinds of a reminder as stored in the Pattern column
// (3 is not used).
enum class TRemindPattern : int {
  Once = 0,
  Hourly = 1,
  Daily = 2,
  Weekly = 4,
  MonthlyByDay = 5,
  MonthlyByWeekday = 6,
  YearlyByDate = 7,
  YearlyByWeekday = 8,
};

// Weeks of the "by weekday" patterns: 1 to 4 the first to fourth, 5 the last.
inline constexpr int kLastWeek = 5;
// Weekdays are numbered 1 Sunday to 7 Saturday; the weekly day set has bit 0
// for Sunday up to bit 6 for Saturday.
inline constexpr int kAllWeekdayBits = 0x7F;

// The text shown for a pattern in the alert window and the reminder list.
QString PatternDescription(int APattern, int AValue1);

// Sunday-based weekday number (1 Sunday ... 7 Saturday) of a Qt day of week
// (1 Monday ... 7 Sunday).
inline int SundayBasedWeekday(int AQtDayOfWeek) { return AQtDayOfWeek % 7 + 1; }

}  // namespace qlx
