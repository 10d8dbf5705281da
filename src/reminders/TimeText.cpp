/*
 * Converts between the dialog's time text and QTime; the list entries and the shifted text both go
 * through RemindTimeText, so whatever is offered can be parsed again with the same separator.
 */
#include "reminders/TimeText.h"

namespace qlx {

namespace {

// Reads one or two plain digits up to AMax, so "7" and "07" both give 7. Checking each character
// first keeps out signs such as "+5", which toInt alone would accept.
std::optional<int> WholeNumber(const QString& APart, int AMax) {
  const QString part = APart.trimmed();
  if (part.isEmpty() || part.size() > 2) return std::nullopt;
  for (const QChar c : part)
    if (c < u'0' || c > u'9') return std::nullopt;
  const int value = part.toInt();
  if (value > AMax) return std::nullopt;
  return value;
}

}  // namespace

std::optional<QTime> ParseRemindTime(const QString& AText, QChar ASeparator) {
  const QStringList parts = AText.split(ASeparator);
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int> hours = WholeNumber(parts[0], 23);
  const std::optional<int> minutes = WholeNumber(parts[1], 59);
  if (!hours || !minutes) return std::nullopt;
  return QTime(*hours, *minutes);
}

QString RemindTimeText(const QTime& ATime, QChar ASeparator) {
  return QStringLiteral("%1%2%3")
      .arg(ATime.hour(), 2, 10, QLatin1Char('0'))
      .arg(ASeparator)
      .arg(ATime.minute(), 2, 10, QLatin1Char('0'));
}

QStringList RemindTimeList(QChar ASeparator) {
  QStringList list;
  for (int halfHour = 0; halfHour < 48; ++halfHour) list << RemindTimeText(QTime(halfHour / 2, halfHour % 2 * 30), ASeparator);
  return list;
}

// QTime::addSecs wraps within the day, so "23:50" plus 30 gives "00:20".
std::optional<QString> AddMinutesToTimeText(const QString& AText, int AMinutes, QChar ASeparator) {
  const std::optional<QTime> time = ParseRemindTime(AText, ASeparator);
  if (!time) return std::nullopt;
  return RemindTimeText(time->addSecs(AMinutes * 60), ASeparator);
}

}  // namespace qlx
