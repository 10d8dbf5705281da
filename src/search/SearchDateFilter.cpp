/*
 * Turns date choices into SQL bounds on MDate and supplies the day and week starts that other item
 * queries use. Bounds are computed as whole days first and become quoted literals last, through
 * SqlDateTimeLiteral.
 */
#include "search/SearchDateFilter.h"

#include "common/DateText.h"

namespace {

QString From(const QDate& AFirstDay) { return QStringLiteral("MDate >= ") + SqlDateTimeLiteral(AFirstDay.startOfDay()); }

QString Between(const QDate& AFirstDay, const QDate& ALastDay) {
  // For the 3rd to the 5th the upper bound is the start of the 6th, exclusive. If the last day
  // lies before the first, no row can match.
  return From(AFirstDay) + QStringLiteral(" and MDate < ") + SqlDateTimeLiteral(ALastDay.addDays(1).startOfDay());
}

}  // namespace

QString ModifiedDateCondition(const TFindDate& ADate, const QDateTime& ANow) {
  const QDate today = ANow.date();
  switch (ADate.ModifiedRange) {
    case drToday:
      return Between(today, today);
    case drYesterday:
      return Between(today.addDays(-1), today.addDays(-1));
    case drThisWeek:
      return From(StartOfWeek(ANow).date());
    case drThisMonth:
      return From(QDate(today.year(), today.month(), 1));
    case drSpecify:
      return Between(ADate.ModifiedDateFrom.date(), ADate.ModifiedDateTo.date());
  }
  return QString();
}

QDateTime StartOfToday(const QDateTime& ANow) { return ANow.date().startOfDay(); }

QDateTime StartOfWeek(const QDateTime& ANow) {
  const QDate today = ANow.date();
  // On a Wednesday (3) this goes back 2 days, on a Sunday (7) 6 days, and on a Monday none.
  return today.addDays(1 - today.dayOfWeek()).startOfDay();  // dayOfWeek: Monday is 1
}

QString SqlDateTimeLiteral(const QDateTime& AWhen) {
  QString text = qlx::DateTimeToSqlText(AWhen);
  text.replace(u'\'', QStringLiteral("''"));
  return u'\'' + text + u'\'';
}
