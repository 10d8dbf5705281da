/*
 * Translates Qt date and time patterns into the program's own pattern syntax and assembles the
 * list of formats on offer. InsertDateFormatFromQt walks the pattern run by run, turns field
 * letters into tokens and gathers everything else as literal text. AppendLiteral writes that text
 * out before the next token, so the parts stay in order.
 */
#include "config/DateFormats.h"

namespace qlx {

namespace {

qsizetype RunLength(QStringView text, qsizetype from) {
  qsizetype end = from;
  while (end < text.size() && text[end] == text[from]) ++end;
  return end - from;
}

void AppendLiteral(QString& out, QStringView literal) {
  if (literal.isEmpty()) return;
  bool hasLetter = false;
  for (QChar ch : literal) hasLetter = hasLetter || ch.isLetter();
  // Punctuation and blanks mean nothing special in the target syntax and stay bare, as in "d/m"; a
  // letter could be read as a field, so text with letters is quoted as a whole.
  if (!hasLetter) {
    out += literal;
    return;
  }
  // Double quotes cannot appear inside a quoted run; they are left out.
  QString text = literal.toString();
  text.remove(u'"');
  out += u'"' + text + u'"';
}

}  // namespace

QString InsertDateFormatFromQt(QStringView qtFormat) {
  QString out;
  QString literal;
  auto flushLiteral = [&] {
    AppendLiteral(out, literal);
    literal.clear();
  };
  for (qsizetype i = 0; i < qtFormat.size();) {
    const QChar ch = qtFormat[i];
    if (ch == u'\'') {
      // '' is a quote character; 'text' is literal text.
      if (i + 1 < qtFormat.size() && qtFormat[i + 1] == u'\'') {
        literal += u'\'';
        i += 2;
        continue;
      }
      // Inside quotes, '' is a quote character too.
      for (++i; i < qtFormat.size(); ++i) {
        if (qtFormat[i] != u'\'') {
          literal += qtFormat[i];
        } else if (i + 1 < qtFormat.size() && qtFormat[i + 1] == u'\'') {
          literal += u'\'';
          ++i;
        } else {
          break;
        }
      }
      // With no closing quote the index is already at the end and moves one past it, which the
      // loop condition also accepts as the end.
      ++i;  // past the closing quote
      continue;
    }
    // A field is a run of the same letter, and its length selects the form. Runs longer than the
    // longest known form are cut to it, so five "d" give "dddd".
    const qsizetype run = RunLength(qtFormat, i);
    QString token;
    switch (ch.unicode()) {
      case u'd': token = QString(std::min<qsizetype>(run, 4), u'd'); break;
      case u'M': token = QString(std::min<qsizetype>(run, 4), u'm'); break;
      case u'y': token = run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
      case u'h':
      case u'H': token = QString(std::min<qsizetype>(run, 2), u'h'); break;
      // Minutes become "n" because "m" stands for the month in the target syntax.
      case u'm': token = QString(std::min<qsizetype>(run, 2), u'n'); break;
      case u's': token = QString(std::min<qsizetype>(run, 2), u's'); break;
      case u'z': token = run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
      case u'a':
      case u'A':
        token = QStringLiteral("ampm");
        // "AP"/"ap" is one field.
        if (i + run < qtFormat.size() && (qtFormat[i + run] == u'p' || qtFormat[i + run] == u'P'))
          ++i;
        break;
      case u't': token = QString(); break;  // the time zone
      default:
        // Literal text collects across quoted and unquoted parts until a field comes: "d 'de'
        // MMMM" gives d" de "mmmm, with a single quoted piece.
        literal += qtFormat.mid(i, run);
        i += run;
        continue;
    }
    flushLiteral();
    out += token;
    i += run;
  }
  flushLiteral();
  // Dropping the time zone can leave a blank at the end: "h:mm:ss AP t" becomes "h:nn:ss ampm"
  // after trimming.
  return out.trimmed();
}

QStringList SystemDateFormats(const QLocale& locale) {
  return {InsertDateFormatFromQt(locale.dateFormat(QLocale::LongFormat)),
          InsertDateFormatFromQt(locale.dateFormat(QLocale::ShortFormat)),
          InsertDateFormatFromQt(locale.timeFormat(QLocale::LongFormat)),
          InsertDateFormatFromQt(locale.timeFormat(QLocale::ShortFormat))};
}

QStringList DefaultDateFormats(const QStringList& systemFormats) {
  // The system formats go first, so the fixed ones follow them; a format that occurs in both
  // groups is listed twice.
  QStringList formats = systemFormats;
  formats << QStringLiteral("m/d/yyyy") << QStringLiteral("dddd, mmmm dd, yyyy")
          << QStringLiteral("mmmm dd, yyyy") << QStringLiteral("m/d/yy")
          << QStringLiteral("hh:nn:ss ampm");
  return formats;
}

}  // namespace qlx
