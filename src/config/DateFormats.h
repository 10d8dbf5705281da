#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace qlx {

// Date/time formats offered by the insert-date command are patterns in this
// syntax: d dd ddd dddd (day), m mm mmm mmmm (month), yy yyyy (year), h hh
// (hour), n nn (minute), s ss (second), z zzz (milliseconds), ampm (12-hour
// clock with the am/pm text), text in double quotes taken literally.

// Turns a Qt date/time format (as QLocale gives it) into that syntax. The
// time-zone field has no counterpart and is dropped.
QString InsertDateFormatFromQt(QStringView qtFormat);

// The system's long date, short date, long time and short time formats.
QStringList SystemDateFormats(const QLocale& locale);

// The formats offered when the settings hold none: the four system formats
// followed by a fixed set of common ones.
QStringList DefaultDateFormats(const QStringList& systemFormats);

}  // namespace qlx
