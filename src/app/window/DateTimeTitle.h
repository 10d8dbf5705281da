#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// Titles made from the date and time.

// Formats `value` by a date/time pattern of the settings' date formats:
// d dd ddd dddd (day), m mm mmm mmmm (month), yy yyyy (year), h hh (hour),
// n nn (minute), s ss (second), z zzz (milliseconds), ampm (12-hour clock with
// the am/pm text); letters are read without regard to case, text in double or
// single quotes is taken literally, everything else is copied.
QString FormatDatePattern(const QString& pattern, const QDateTime& value, const QLocale& locale = QLocale());

// The title pattern with every "<DATETIME>" replaced by `dateText` and every
// "<TITLE>" by `title`, both found without regard to case.
QString ApplyTitlePattern(QString pattern, const QString& dateText, const QString& title);

// The title patterns offered when the settings hold none.
QStringList DefaultTitlePatterns();
