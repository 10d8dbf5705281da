/*
 * Converts the file properties to and from INI text, using TMemIniText for the format itself.
 * Multi-line texts are split into numbered, quoted entries on writing and joined again on reading,
 * so line breaks of any kind come back as CR LF.
 */
#include "common/FileProp.h"

#include "common/IniText.h"

#include <QRegularExpression>

namespace qlx {

namespace {

const QString kUrlSection = QStringLiteral("URL");
const QString kUrlKey = QStringLiteral("1");
const QString kCommentsSection = QStringLiteral("Comments");
const QString kAboutSection = QStringLiteral("AboutMsg");
const QString kLineBreak = QStringLiteral("\r\n");

// For example, it's becomes 'it''s'.
QString Quote(const QString& line) {
  QString inner = line;
  inner.replace(u'\'', QStringLiteral("''"));
  return u'\'' + inner + u'\'';
}

// Values not wrapped in apostrophes are taken as they are.
QString Unquote(const QString& value) {
  // The size test keeps a lone apostrophe from counting as both the opening and the closing one.
  if (value.size() < 2 || value.front() != u'\'' || value.back() != u'\'') return value;
  QString inner = value.mid(1, value.size() - 2);
  inner.replace(QStringLiteral("''"), QStringLiteral("'"));
  return inner;
}

// Splits at CR LF, LF or CR; a line break at the very end ends the last line
// rather than starting an empty one.
QStringList SplitLines(const QString& text) {
  // CR LF comes first in the pattern, or it would split as two breaks and add an empty line.
  static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(kBreak);
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void WriteLines(TMemIniText& ini, const QString& section, const QString& text) {
  if (text.isEmpty()) return;
  const QStringList lines = SplitLines(text);
  for (qsizetype i = 0; i < lines.size(); ++i)
    ini.WriteString(section, QString::number(i), Quote(lines[i]));
}

QString ReadLines(const TMemIniText& ini, QStringView section) {
  QStringList lines;
  // Lines come back in the order SectionKeys lists the keys; the numbers are not sorted.
  for (const QString& key : ini.SectionKeys(section))
    lines.append(Unquote(ini.ReadString(section, key)));
  return lines.join(kLineBreak);
}

}  // namespace

QString WriteFileProp(const TFileProp& props) {
  TMemIniText ini;
  ini.WriteString(kUrlSection, kUrlKey, props.URL);
  WriteLines(ini, kCommentsSection, props.Comments);
  WriteLines(ini, kAboutSection, props.AboutMsg);
  return ini.ToText();
}

TFileProp ReadFileProp(QStringView text) {
  TMemIniText ini;
  ini.SetText(text);
  TFileProp props;
  props.URL = ini.ReadString(kUrlSection, kUrlKey);
  props.Comments = ReadLines(ini, kCommentsSection);
  props.AboutMsg = ReadLines(ini, kAboutSection);
  // Tests that the URL entry exists, not that it has a value: WriteFileProp writes it even when
  // empty, and such a text must not be read as a bare comment.
  const bool hasEntries = ini.ValueExists(kUrlSection, kUrlKey) ||
                          !ini.SectionKeys(kCommentsSection).isEmpty() ||
                          !ini.SectionKeys(kAboutSection).isEmpty();
  if (!hasEntries && !text.isEmpty()) props.Comments = text.toString();
  return props;
}

}  // namespace qlx
