/*
 * Builds desktop launcher files with two layers of escaping. QuoteArgument prepares each argument
 * for the Exec key, then EscapeValue encodes the joined line as a string value; this order matters
 * because a reader undoes the value escapes first. WriteDesktopLauncher combines that line with
 * title and icon and saves the result.
 */
#include "links/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "common/FileNames.h"

namespace qlx {
namespace {

// The characters that make an argument need quotes in an Exec key.
bool NeedsQuotes(const QString& AArgument) {
  // Without quotes an empty argument would vanish between two spaces.
  if (AArgument.isEmpty()) return true;
  for (QChar c : AArgument)
    if (c.isSpace() || QStringView(u"\"'\\><~|&;$*?#()`").contains(c)) return true;
  return false;
}

QString QuoteArgument(const QString& AArgument) {
  QString text = AArgument;
  // "%" starts a field code in an Exec key, quoted or not, so it is doubled before the early
  // return: "50%" becomes 50%% without quotes.
  text.replace(u'%', QStringLiteral("%%"));
  if (!NeedsQuotes(AArgument)) return text;
  QString quoted = QStringLiteral("\"");
  for (QChar c : text) {
    // Inside double quotes only these four need a backslash; a space or ";" is literal there.
    if (QStringView(u"\"`$\\").contains(c)) quoted += u'\\';
    quoted += c;
  }
  return quoted + u'"';
}

// A string value of a desktop entry: backslashes doubled, line breaks and
// tabs as escapes.
QString EscapeValue(const QString& AValue) {
  QString text;
  for (QChar c : AValue) {
    switch (c.unicode()) {
      case u'\\': text += QStringLiteral("\\\\"); break;
      case u'\n': text += QStringLiteral("\\n"); break;
      case u'\r': text += QStringLiteral("\\r"); break;
      case u'\t': text += QStringLiteral("\\t"); break;
      default: text += c;
    }
  }
  return text;
}

}  // namespace

QString DesktopFolder() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  QDir().mkpath(desktop);
  return desktop;
}

QString DesktopExecLine(const QString& AProgram, const QStringList& AArguments) {
  QStringList parts{QuoteArgument(AProgram)};
  for (const QString& argument : AArguments) parts << QuoteArgument(argument);
  // The backslash added for a$b is doubled here, so the file holds "a\\$b" and a reader gets back
  // "a\$b", then a$b.
  return EscapeValue(parts.join(u' '));
}

QString WriteDesktopLauncher(const QString& AFolder, const QString& ATitle, const QString& AProgram,
                             const QStringList& AArguments, const QString& AIcon, QString* AError) {
  const QString path = QDir(AFolder).filePath(FileNameFromTitle(ATitle) + QStringLiteral(".desktop"));
  // QSaveFile replaces the target only on commit, so a failure leaves an existing launcher of that
  // name intact.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    // The arg overload with several texts fills all places in one pass, so a "%2" in the title is
    // not taken for a placeholder. An empty title becomes "_" to keep Name from being empty.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=%1\nExec=%2\nIcon=%3\n")
                             .arg(EscapeValue(ATitle.isEmpty() ? QStringLiteral("_") : ATitle),
                                  DesktopExecLine(AProgram, AArguments), EscapeValue(AIcon));
    file.write(text.toUtf8());
    if (file.commit()) {
      // Only after the commit does the new file stand at this path; the execute bits are added to
      // the permissions it has.
      QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
      return path;
    }
  }
  // Reached when the open or the commit fails; an earlier write error also makes the commit fail.
  if (AError) *AError = file.errorString();
  return {};
}

}  // namespace qlx
