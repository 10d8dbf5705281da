/*
 * Turns a stored pattern number and its count into display text, with both monthly kinds sharing
 * one wording and both yearly kinds another.
 */
#include "reminders/RemindPattern.h"

namespace qlx {

namespace {

// Only a count of exactly 1 takes the singular text; 3 with "Every %d days" gives "Every 3 days".
QString EveryN(int ACount, const char* AOne, const char* AMany) {
  if (ACount == 1) return QString::fromLatin1(AOne);
  return QString::fromLatin1(AMany).replace(QStringLiteral("%d"), QString::number(ACount));
}

}  // namespace

QString PatternDescription(int APattern, int AValue1) {
  switch (static_cast<TRemindPattern>(APattern)) {
    case TRemindPattern::Once:
      return QStringLiteral("Only once");
    case TRemindPattern::Hourly:
      return QStringLiteral("Every %d hours").replace(QStringLiteral("%d"), QString::number(AValue1));
    case TRemindPattern::Daily:
      return EveryN(AValue1, "Every day", "Every %d days");
    case TRemindPattern::Weekly:
      return EveryN(AValue1, "Every week", "Every %d weeks");
    case TRemindPattern::MonthlyByDay:
    case TRemindPattern::MonthlyByWeekday:
      return EveryN(AValue1, "Every month", "Every %d months");
    case TRemindPattern::YearlyByDate:
    case TRemindPattern::YearlyByWeekday:
      return QStringLiteral("Every year");
  }
  // Numbers outside the enum, such as 3, get a null string.
  return QString();
}

}  // namespace qlx
