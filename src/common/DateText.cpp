#include "common/DateText.h"

namespace qlx {

QString DateTimeToSqlText(const QDateTime& value) {
  const QDateTime local = value.toLocalTime();
  if (local.time().msec() != 0)
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
