/*
 * Puts together caption, status and date strings from the values passed in, without touching any
 * widget; dates follow the default QLocale.
 */
#include "app/WindowTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace qlx {

QString WindowCaption(const QString& fileName, bool readOnly, int windowTitleSetting, const QString& readOnlyText) {
  if (fileName.isEmpty()) return kProgramName;
  const QFileInfo info(fileName);
  const QString marker = readOnly ? QStringLiteral(" (%1)").arg(readOnlyText) : QString();
  const QString tail = QStringLiteral(" - ") + kProgramName;
  switch (windowTitleSetting) {
    case 0: return info.fileName() + marker + tail;
    case 2: return QDir::toNativeSeparators(info.absoluteFilePath()) + marker + tail;
    default: {
      QString folder = QDir::toNativeSeparators(info.absolutePath());
      // A root folder such as / already ends in a separator, so one is added only where it is
      // missing and the brackets do not show two.
      if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
      return info.fileName() + marker + QStringLiteral(" [") + folder + u']' + tail;
    }
  }
}

QString ItemPositionText(int position, int total, int children, int descendants, const QString& totalText,
                         const QString& subText) {
  const QString place = QStringLiteral(" %1 %2/%3").arg(totalText).arg(position).arg(total);
  if (descendants == 0) return place;
  // When no child has children of its own the two counts agree and one is enough: 3 and 3 give
  // "Sub: 3", while 2 and 5 give "Sub: 2/5".
  if (children == descendants) return place + QStringLiteral("  %1 %2").arg(subText).arg(children);
  return place + QStringLiteral("  %1 %2/%3").arg(subText).arg(children).arg(descendants);
}

QString ShortDateTimeText(const QDateTime& value) {
  const QLocale locale;
  return locale.toString(value.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(value.time(), QLocale::ShortFormat);
}

}  // namespace qlx
