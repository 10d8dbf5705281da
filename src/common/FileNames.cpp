/*
 * Makes text usable as a file name by swapping characters one for one, then trimming the ends.
 */
#include "common/FileNames.h"

namespace qlx {

QString ReplaceFileNameChars(const QString& AText) {
  QString name = AText;
  for (QChar& c : name)
    if (QStringView(u"\\/:*?\"<>|").contains(c)) c = u'_';
  return name;
}

QString FileNameFromTitle(const QString& ATitle) {
  QString name = ReplaceFileNameChars(ATitle);
  for (QChar& c : name)
    if (c.unicode() < 32) c = u'_';
  // Dots and blanks go in any mix, so ". .ab " gives "ab" and ".." ends up as "_".
  qsizetype start = 0;
  while (start < name.size() && (name[start] == u'.' || name[start].isSpace())) ++start;
  name = name.mid(start).trimmed();
  return name.isEmpty() ? QStringLiteral("_") : name;
}

}  // namespace qlx
