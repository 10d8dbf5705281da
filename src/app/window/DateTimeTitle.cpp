/*
 * Turns a date and time into text by a small pattern language, and puts such text and a title into
 * a title pattern. FormatDatePattern walks its pattern once from left to right; each pass of the
 * loop takes a quoted text, an "ampm" or a run of one repeated letter and moves past it.
 * ApplyTitlePattern works on text that is already formatted, so the date has to be formatted
 * first. Nothing is kept between calls.
 */
#include "app/window/DateTimeTitle.h"

namespace {

// The number of times the letter at `pos` repeats (case-insensitively).
int RunLength(const QString& pattern, int pos) {
  // `pos` must be inside the pattern; the result is then at least 1, which keeps the caller's loop
  // moving.
  const QChar letter = pattern[pos].toLower();
  int end = pos;
  while (end < pattern.size() && pattern[end].toLower() == letter) ++end;
  return end - pos;
}

QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

}  // namespace

QString FormatDatePattern(const QString& pattern, const QDateTime& value, const QLocale& locale) {
  // Looked up ahead of the loop, because the hour usually stands before the "ampm" that changes
  // it: "h:nn ampm" at 15:04 starts with "3:04".
  const bool twelveHour = pattern.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
  const QDate date = value.date();
  const QTime time = value.time();
  QString result;
  int pos = 0;
  while (pos < pattern.size()) {
    const QChar c = pattern[pos];
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      const int close = pattern.indexOf(c, pos + 1);
      // A quote that is never closed takes the rest of the pattern as literal text; `pos` then
      // lies past the end and the loop stops.
      const int end = close < 0 ? int(pattern.size()) : close;
      result += pattern.mid(pos + 1, end - pos - 1);
      pos = end + 1;
      continue;
    }
    // Must come before the runs of letters, or each "m" of "ampm" would be read as a month.
    if (pattern.mid(pos, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
      result += time.hour() < 12 ? locale.amText() : locale.pmText();
      pos += 4;
      continue;
    }
    const int run = RunLength(pattern, pos);
    switch (c.toLower().unicode()) {
      case 'd':
        result += run == 1   ? QString::number(date.day())
                  : run == 2 ? Padded(date.day(), 2)
                  : run == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                             : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        break;
      case 'm':
        result += run == 1   ? QString::number(date.month())
                  : run == 2 ? Padded(date.month(), 2)
                  : run == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                             : locale.monthName(date.month(), QLocale::LongFormat);
        break;
      case 'y':
        // The year 2024 gives "24" for y and yy, "2024" for longer runs.
        result += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        break;
      case 'h': {
        int hour = time.hour();
        // Hours 0 and 12 both show as 12, and 15 shows as 3.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        result += run == 1 ? QString::number(hour) : Padded(hour, 2);
        break;
      }
      case 'n':
        result += run == 1 ? QString::number(time.minute()) : Padded(time.minute(), 2);
        break;
      case 's':
        result += run == 1 ? QString::number(time.second()) : Padded(time.second(), 2);
        break;
      case 'z':
        // 7 milliseconds give "7" for z and zz, "007" from zzz on.
        result += run < 3 ? QString::number(time.msec()) : Padded(time.msec(), 3);
        break;
      default:
        result += pattern.mid(pos, run);
    }
    pos += run;
  }
  return result;
}

QString ApplyTitlePattern(QString pattern, const QString& dateText, const QString& title) {
  // The date goes in first; a title holding "<DATETIME>" stays as it is.
  pattern.replace(QLatin1String("<DATETIME>"), QStringLiteral("\x01"), Qt::CaseInsensitive);
  // Both marks become single control characters before any text goes in, so a "<TITLE>" inside
  // `dateText` is not replaced either.
  pattern.replace(QLatin1String("<TITLE>"), QStringLiteral("\x02"), Qt::CaseInsensitive);
  QString result;
  for (const QChar c : pattern) {
    if (c == QChar(1))
      result += dateText;
    else if (c == QChar(2))
      result += title;
    else
      result += c;
  }
  return result;
}

QStringList DefaultTitlePatterns() {
  return {QStringLiteral("[<DATETIME>] <TITLE>"), QStringLiteral("[<DATETIME>] [<TITLE>]"),
          QStringLiteral("[<DATETIME>] - [<TITLE>]"), QStringLiteral("<DATETIME> <TITLE>"),
          QStringLiteral("<DATETIME>")};
}
