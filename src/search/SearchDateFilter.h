#pragma once

#include <QDateTime>
#include <QString>

#include "search/SearchTypes.h"

// The SQL condition on an item table's MDate column for a modified-date
// filter, relative to ANow (local time). Every bound is the start of a day:
// "MDate >= start" and, where the range ends, "MDate < start of the next
// day", so no instant of the last day is lost.
QString ModifiedDateCondition(const TFindDate& ADate, const QDateTime& ANow);

// Midnight of ANow's day, and midnight of the Monday of ANow's week.
QDateTime StartOfToday(const QDateTime& ANow);
QDateTime StartOfWeek(const QDateTime& ANow);

// AWhen as a date-time literal of the item queries: the stored text form in
// single quotes, a quote inside doubled.
QString SqlDateTimeLiteral(const QDateTime& AWhen);
