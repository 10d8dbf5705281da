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

QDateTime SqlTextToDateTime(QStringView text) {
  static const QString kFormats[] = {
      QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
      QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd"),
  };
  QString normalized = text.trimmed().toString();
  if (normalized.size() > 10 && normalized.at(10) == u'T') normalized[10] = u' ';
  for (const QString& format : kFormats) {
    if (normalized.size() != format.size()) continue;
    QDateTime parsed = QDateTime::fromString(normalized, format);
    if (parsed.isValid()) return parsed;
  }
  return {};
}

}  // namespace qlx
