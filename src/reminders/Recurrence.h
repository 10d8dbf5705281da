#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

#include "store/StoreRecords.h"

namespace qlx {

// Day of month of the AWeek-th (1-4, or 5 for the last) AWeekday (1 Sunday
// ... 7 Saturday) of a month; 0 when an argument is out of range.
int DayOfNthWeekday(int AYear, int AMonth, int AWeek, int AWeekday);

// The next alert time of a reminder after an alert at ANow, computed on
// calendar fields in local time (a daily 08:00 reminder stays at 08:00
// across daylight-saving changes). Seconds are dropped from ANow and the
// start first. Empty when the reminder expires: a one-time reminder, a next
// time past the end date, or stored values that describe no valid pattern
// (zero or negative counts, an empty weekday set, a month, week, weekday or
// day out of range). A day of month the target month lacks becomes its last
// day.
std::optional<QDateTime> NextRemindTime(const TRemindRecord& ARow, const QDateTime& ANow);

// ADateTime with seconds and milliseconds dropped.
QDateTime TruncatedToMinute(const QDateTime& ADateTime);

}  // namespace qlx
