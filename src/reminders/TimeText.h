#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace qlx {

// The time box of the "Reminder Setting" dialog: hours, the time separator
// and minutes, each part trimmed. Anything else (seconds, a missing part,
// letters, hours above 23, minutes above 59) is not a time.
std::optional<QTime> ParseRemindTime(const QString& AText, QChar ASeparator);
QString RemindTimeText(const QTime& ATime, QChar ASeparator);
// The 48 entries of the time list, 00:00 to 23:30 in steps of 30 minutes.
QStringList RemindTimeList(QChar ASeparator);
// The box's text moved by AMinutes, wrapping past midnight; empty when the
// text is not a time.
std::optional<QString> AddMinutesToTimeText(const QString& AText, int AMinutes, QChar ASeparator);

}  // namespace qlx
