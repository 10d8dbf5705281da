/*
 * Replaces apostrophes and backslashes with two-character escapes and turns them back.
 */
#include "common/SqlText.h"

namespace qlx {

QString EscapeText(QStringView text) {
  QString result;
  result.reserve(text.size() + text.size() / 8);
  for (const QChar c : text) {
    if (c == u'\\')
      result += u"\\b";
    else if (c == u'\'')
      result += u"\\s";
    else
      result += c;
  }
  return result;
}

QString UnescapeText(QStringView text) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Reading pairs from left to right keeps an original "\s" intact: it is stored as "\bs", where
    // "\b" gives the backslash and the "s" follows as plain text. A backslash at the very end is
    // kept.
    if (c == u'\\' && i + 1 < text.size()) {
      const QChar next = text[i + 1];
      if (next == u's') {
        result += u'\'';
        ++i;
        continue;
      }
      if (next == u'b') {
        result += u'\\';
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

}  // namespace qlx
