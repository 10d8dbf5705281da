#include "reminders/Recurrence.h"

#include <algorithm>
#include <cstdlib>

#include <QTimeZone>

#include "reminders/RemindPattern.h"

namespace qlx {

namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;
constexpr qint64 kMinutesPerWeek = 7 * kMinutesPerDay;
// The calendar's average month and year, for "months between" and "years between".
constexpr double kDaysPerMonth = 365.2425 / 12;
constexpr double kDaysPerYear = 365.25;
// Dates stay within four-digit years; a pattern that leaves them expires.
constexpr int kMaxYear = 9999;
// Every search below finds its answer within a few steps for valid values;
// the bound only makes termination evident.
constexpr int kMaxSteps = 64;

// A wall-clock time as minutes since the start of the Julian day count, so
// that calendar arithmetic ignores daylight-saving shifts.
struct TWallTime {
  qint64 Minutes = 0;

  static TWallTime Of(const QDate& ADate, const QTime& ATime) {
    return {ADate.toJulianDay() * kMinutesPerDay + ATime.hour() * 60 + ATime.minute()};
  }
  static TWallTime Of(const QDateTime& ADateTime) { return Of(ADateTime.date(), ADateTime.time()); }
  QDate Date() const { return QDate::fromJulianDay(Minutes / kMinutesPerDay); }
  QTime Time() const {
    const int minuteOfDay = static_cast<int>(Minutes % kMinutesPerDay);
    return QTime(minuteOfDay / 60, minuteOfDay % 60);
  }
};

// The local date-time of a wall-clock time. A time that a daylight-saving
// change skips (02:30 on the spring change day) is read with the offset in
// force before the change, so it lands as far after the change (03:30).
QDateTime LocalDateTime(const QDate& ADate, const QTime& ATime) {
  const QDateTime value(ADate, ATime);
  if (value.isValid()) return value;
  const int offsetBefore = QDateTime(ADate.addDays(-1), ATime).offsetFromUtc();
  return QDateTime(ADate, ATime, QTimeZone(offsetBefore)).toLocalTime();
}

bool UsableDate(const QDate& ADate) { return ADate.isValid() && ADate.year() >= 1 && ADate.year() <= kMaxYear; }

bool InRange(int AValue, int ALow, int AHigh) { return AValue >= ALow && AValue <= AHigh; }

// ADay of the month AMonths after ABase's month, or the month's last day when
// it is shorter; null when the month leaves the usable years.
QDate DayInMonthAfter(const QDate& ABase, qint64 AMonths, int ADay) {
  const qint64 monthIndex = qint64(ABase.year()) * 12 + (ABase.month() - 1) + AMonths;
  if (monthIndex < 12 || monthIndex >= qint64(kMaxYear + 1) * 12) return QDate();
  const int year = static_cast<int>(monthIndex / 12);
  const int month = static_cast<int>(monthIndex % 12) + 1;
  return QDate(year, month, std::min(ADay, QDate(year, month, 1).daysInMonth()));
}

QDate NthWeekdayInMonthAfter(const QDate& ABase, qint64 AMonths, int AWeek, int AWeekday) {
  const QDate first = DayInMonthAfter(ABase, AMonths, 1);
  if (!first.isValid()) return QDate();
  return QDate(first.year(), first.month(), DayOfNthWeekday(first.year(), first.month(), AWeek, AWeekday));
}

QDate DayInYear(int AYear, int AMonth, int ADay) {
  if (AYear < 1 || AYear > kMaxYear) return QDate();
  return QDate(AYear, AMonth, std::min(ADay, QDate(AYear, AMonth, 1).daysInMonth()));
}

QDate NthWeekdayInYear(int AYear, int AMonth, int AWeek, int AWeekday) {
  if (AYear < 1 || AYear > kMaxYear) return QDate();
  return QDate(AYear, AMonth, DayOfNthWeekday(AYear, AMonth, AWeek, AWeekday));
}

// The first date ADateOfStep(k), k = AFirstStep, AFirstStep + 1, ..., whose
// time ATime lies after ANow; empty when a date is unusable.
template <class TDateOfStep>
std::optional<TWallTime> FirstAfter(qint64 AFirstStep, const QTime& ATime, TWallTime ANow, TDateOfStep ADateOfStep) {
  for (qint64 step = AFirstStep; step < AFirstStep + kMaxSteps; ++step) {
    const QDate date = ADateOfStep(step);
    if (!UsableDate(date)) return std::nullopt;
    const TWallTime candidate = TWallTime::Of(date, ATime);
    if (candidate.Minutes > ANow.Minutes) return candidate;
  }
  return std::nullopt;
}

std::optional<TWallTime> NextHourly(const TWallTime AStart, const TWallTime ANow, int AHours) {
  if (AHours < 1) return std::nullopt;
  const qint64 step = qint64(AHours) * 60;
  const qint64 k = std::llabs(ANow.Minutes - AStart.Minutes) / step + 1;
  TWallTime next{AStart.Minutes + k * step};
  while (next.Minutes <= ANow.Minutes) next.Minutes += step;
  if (!UsableDate(next.Date())) return std::nullopt;
  return next;
}

// Weekly: the ticked days of base's week after base's own weekday, then the
// ticked days of the weeks N, 2N, ... weeks later.
std::optional<TWallTime> NextWeekly(const QDateTime& AStart, const TWallTime ANow, int AWeeks, int ADays) {
  if (AWeeks < 1 || (ADays & kAllWeekdayBits) == 0) return std::nullopt;
  const QDate startDate = AStart.date();
  const QTime time = AStart.time();
  const TWallTime start = TWallTime::Of(startDate, time);
  const qint64 k = std::llabs(ANow.Minutes - start.Minutes) / (AWeeks * kMinutesPerWeek);
  auto tryWeek = [&](qint64 AStep, int AFromDay) -> std::optional<TWallTime> {
    const QDate base = startDate.addDays(AStep * AWeeks * 7);
    if (!UsableDate(base)) return std::nullopt;
    const QDate sunday = base.addDays(-(SundayBasedWeekday(base.dayOfWeek()) - 1));
    for (int day = AFromDay; day < 7; ++day) {
      if (!(ADays & (1 << day))) continue;
      const TWallTime candidate = TWallTime::Of(sunday.addDays(day), time);
      if (candidate.Minutes > ANow.Minutes) return candidate;
    }
    return std::nullopt;
  };
  const QDate firstBase = startDate.addDays(k * AWeeks * 7);
  if (auto next = tryWeek(k, SundayBasedWeekday(firstBase.dayOfWeek()))) return next;
  for (qint64 step = k + 1; step < k + kMaxSteps; ++step)
    if (auto next = tryWeek(step, 0)) return next;
  return std::nullopt;
}

std::optional<TWallTime> NextOccurrence(const TRemindRecord& ARow, const QDateTime& AStart, const TWallTime ANow) {
  const QDate startDate = AStart.date();
  const QTime time = AStart.time();
  const TWallTime start = TWallTime::Of(startDate, time);
  const qint64 distance = std::llabs(ANow.Minutes - start.Minutes);
  const int n = ARow.Value1;
  switch (static_cast<TRemindPattern>(ARow.Pattern)) {
    case TRemindPattern::Hourly:
      return NextHourly(start, ANow, n);
    case TRemindPattern::Daily: {
      if (n < 1) return std::nullopt;
      const qint64 k = distance / (n * kMinutesPerDay) + 1;
      return FirstAfter(k, time, ANow, [&](qint64 AStep) { return startDate.addDays(AStep * n); });
    }
    case TRemindPattern::Weekly:
      return NextWeekly(AStart, ANow, n, ARow.Value2);
    case TRemindPattern::MonthlyByDay: {
      if (n < 1 || !InRange(ARow.Value2, 1, 31)) return std::nullopt;
      const qint64 k = qint64(distance / (kDaysPerMonth * kMinutesPerDay) / n) + 1;
      return FirstAfter(k, time, ANow,
                        [&](qint64 AStep) { return DayInMonthAfter(startDate, AStep * n, ARow.Value2); });
    }
    case TRemindPattern::MonthlyByWeekday: {
      if (n < 1 || !InRange(ARow.Value2, 1, kLastWeek) || !InRange(ARow.Value3, 1, 7)) return std::nullopt;
      const qint64 k = qint64(distance / (kDaysPerMonth * kMinutesPerDay) / n) + 1;
      return FirstAfter(k, time, ANow, [&](qint64 AStep) {
        return NthWeekdayInMonthAfter(startDate, AStep * n, ARow.Value2, ARow.Value3);
      });
    }
    case TRemindPattern::YearlyByDate: {
      if (!InRange(n, 1, 12) || !InRange(ARow.Value2, 1, 31)) return std::nullopt;
      const qint64 k = qint64(distance / (kDaysPerYear * kMinutesPerDay)) + 1;
      return FirstAfter(k, time, ANow, [&](qint64 AStep) {
        return DayInYear(static_cast<int>(std::min<qint64>(startDate.year() + AStep, kMaxYear + 1)), n, ARow.Value2);
      });
    }
    case TRemindPattern::YearlyByWeekday: {
      if (!InRange(n, 1, 12) || !InRange(ARow.Value2, 1, kLastWeek) || !InRange(ARow.Value3, 1, 7))
        return std::nullopt;
      const qint64 k = qint64(distance / (kDaysPerYear * kMinutesPerDay)) + 1;
      return FirstAfter(k, time, ANow, [&](qint64 AStep) {
        return NthWeekdayInYear(static_cast<int>(std::min<qint64>(startDate.year() + AStep, kMaxYear + 1)), n,
                                ARow.Value2, ARow.Value3);
      });
    }
    case TRemindPattern::Once:
      break;
  }
  return std::nullopt;  // only once, or a pattern number that means nothing
}

}  // namespace

int DayOfNthWeekday(int AYear, int AMonth, int AWeek, int AWeekday) {
  if (!InRange(AMonth, 1, 12) || !InRange(AWeek, 1, kLastWeek) || !InRange(AWeekday, 1, 7)) return 0;
  const QDate first(AYear, AMonth, 1);
  if (!first.isValid()) return 0;
  if (AWeek < kLastWeek) {
    const int f = SundayBasedWeekday(first.dayOfWeek());
    const int firstDay = f <= AWeekday ? AWeekday - f + 1 : AWeekday - f + 8;
    return firstDay + 7 * (AWeek - 1);
  }
  const int lastDay = first.daysInMonth();
  const int l = SundayBasedWeekday(QDate(AYear, AMonth, lastDay).dayOfWeek());
  return l >= AWeekday ? lastDay - (l - AWeekday) : lastDay - (l - AWeekday) - 7;
}

QDateTime TruncatedToMinute(const QDateTime& ADateTime) {
  const QTime time = ADateTime.time();
  return ADateTime.addMSecs(-(time.second() * 1000 + time.msec()));
}

std::optional<QDateTime> NextRemindTime(const TRemindRecord& ARow, const QDateTime& ANow) {
  if (!ARow.StartDateTime.isValid() || !ANow.isValid()) return std::nullopt;
  // The wall times below count whole minutes: seconds are dropped there.
  const std::optional<TWallTime> next = NextOccurrence(ARow, ARow.StartDateTime, TWallTime::Of(ANow));
  if (!next) return std::nullopt;
  if (ARow.EndDate.isValid() && next->Date() > ARow.EndDate.date()) return std::nullopt;
  return LocalDateTime(next->Date(), next->Time());
}

}  // namespace qlx
