#include "common/DateText.h"

#include <cstdio>

namespace qlx {

QString DateTimeToSqlText(const QDateTime& value) {
  const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  // Formatted by hand: this runs for every date written and the general
  // formatter is many times slower.
  char text[32];
  const int n = t.msec() != 0
                    ? std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                                    t.hour(), t.minute(), t.second(), t.msec())
                    : std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                                    t.hour(), t.minute(), t.second());
  return QString::fromLatin1(text, n);
}

namespace {

// The number of `count` decimal digits at `at`, or -1 when one is missing.
int Digits(QStringView text, qsizetype at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = text[at + i].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and
// "yyyy-MM-dd HH:mm:ss.zzz" (a "T" may stand for the blank). Parsed by hand:
// every date column of every row read goes through here, and the general
// parser costs about 25 microseconds a value.
QDateTime SqlTextToDateTime(QStringView text) {
  text = text.trimmed();
  const qsizetype n = text.size();
  if (n != 10 && n != 16 && n != 19 && n != 23) return {};
  auto at = [&](qsizetype i, char16_t c) { return text[i].unicode() == c; };
  if (!at(4, u'-') || !at(7, u'-')) return {};
  const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
  if (!date.isValid() || Digits(text, 0, 4) < 0) return {};
  if (n == 10) return QDateTime(date, QTime(0, 0));
  if (!(at(10, u' ') || at(10, u'T')) || !at(13, u':')) return {};
  const int hour = Digits(text, 11, 2);
  const int minute = Digits(text, 14, 2);
  int second = 0;
  int msec = 0;
  if (n >= 19) {
    if (!at(16, u':')) return {};
    second = Digits(text, 17, 2);
  }
  if (n == 23) {
    if (!at(19, u'.')) return {};
    msec = Digits(text, 20, 3);
  }
  const QTime time(hour, minute, second, msec);
  if (hour < 0 || minute < 0 || second < 0 || msec < 0 || !time.isValid()) return {};
  return QDateTime(date, time);
}

}  // namespace qlx
