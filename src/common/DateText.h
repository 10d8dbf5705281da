#pragma once

#include <QDateTime>
#include <QString>

namespace qlx {

// Date-times are local time. In SQL text and in stored columns they are
// written as "yyyy-MM-dd HH:mm:ss", with ".zzz" added only when the value
// carries milliseconds, so stored values compare correctly as text.
QString DateTimeToSqlText(const QDateTime& value);

// Accepts "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" and
// "yyyy-MM-dd HH:mm:ss.zzz" (also with "T" as separator). Returns an invalid
// QDateTime for anything else.
QDateTime SqlTextToDateTime(QStringView text);

}  // namespace qlx
