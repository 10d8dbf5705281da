#include "search/SearchDateFilter.h"

#include "common/DateText.h"

namespace {

QString Quoted(const QDate& ADay) {
  QString text = qlx::DateTimeToSqlText(ADay.startOfDay());
  text.replace(u'\'', QStringLiteral("''"));
  return u'\'' + text + u'\'';
}

QString From(const QDate& AFirstDay) { return QStringLiteral("MDate >= ") + Quoted(AFirstDay); }

QString Between(const QDate& AFirstDay, const QDate& ALastDay) {
  return From(AFirstDay) + QStringLiteral(" and MDate < ") + Quoted(ALastDay.addDays(1));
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
      return From(today.addDays(1 - today.dayOfWeek()));  // dayOfWeek: Monday is 1
    case drThisMonth:
      return From(QDate(today.year(), today.month(), 1));
    case drSpecify:
      return Between(ADate.ModifiedDateFrom.date(), ADate.ModifiedDateTo.date());
  }
  return QString();
}
