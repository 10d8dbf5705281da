/*
 * Collects the desktop's applications once, in the constructor, and then answers which of them can
 * open a file and with what command line. ForFile turns a path into MIME types and passes them to
 * ForMimeTypes, which filters and sorts the collected entries. LaunchArguments builds the command
 * through ExecArguments, which first splits the Exec value and then replaces field codes, so
 * characters in the path can never split an argument. An empty list means the application cannot
 * be started.
 */
#include "platform/TDesktopApps.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace qlx {

namespace {

// The escapes of a desktop entry's string values: \s \n \t \r \\.
QString UnescapeValue(QStringView AValue) {
  QString result;
  result.reserve(AValue.size());
  for (qsizetype i = 0; i < AValue.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (AValue[i] != QLatin1Char('\\') || i + 1 == AValue.size()) {
      result += AValue[i];
      continue;
    }
    const QChar next = AValue[++i];
    switch (next.unicode()) {
      case 's': result += QLatin1Char(' '); break;
      case 'n': result += QLatin1Char('\n'); break;
      case 't': result += QLatin1Char('\t'); break;
      case 'r': result += QLatin1Char('\r'); break;
      default: result += next; break;  // "\\" and unknown escapes keep the character
    }
  }
  return result;
}

// Exactly lower-case "true" counts; "True" and "1" are false.
bool IsTrue(const QString& AValue) { return AValue.trimmed() == QLatin1String("true"); }

// The Exec value split into arguments; false on an unterminated quote.
bool SplitExec(const QString& AExec, QStringList& AArgs, QList<bool>& AQuoted) {
  QString current;
  bool inArg = false;
  bool quoted = false;
  bool inQuotes = false;
  for (qsizetype i = 0; i < AExec.size(); ++i) {
    const QChar c = AExec[i];
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        inQuotes = false;
      } else if (c == QLatin1Char('\\') && i + 1 < AExec.size() &&
                 QStringLiteral("\"`$\\").contains(AExec[i + 1])) {
        current += AExec[++i];
      } else {
        current += c;
      }
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (inArg) {
        AArgs << current;
        AQuoted << quoted;
      }
      current.clear();
      inArg = quoted = false;
    } else if (c == QLatin1Char('"')) {
      // Setting inArg here makes an empty pair of quotes a real, empty argument.
      inQuotes = inArg = quoted = true;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inQuotes) return false;
  if (inArg) {
    AArgs << current;
    AQuoted << quoted;
  }
  return true;
}

// One argument with its field codes replaced; ATookFile is set when a file
// code was in it. An argument that was a dropped code alone gives nothing.
std::optional<QString> ExpandArgument(const QString& AArg, const QString& APath, bool& ATookFile) {
  QString result;
  bool hadCode = false;
  for (qsizetype i = 0; i < AArg.size(); ++i) {
    // A lone "%" at the end is kept as text.
    if (AArg[i] != QLatin1Char('%') || i + 1 == AArg.size()) {
      result += AArg[i];
      continue;
    }
    const QChar code = AArg[++i];
    if (code == QLatin1Char('%')) {
      result += QLatin1Char('%');
    } else if (QStringLiteral("fFuU").contains(code)) {
      // The path is appended without being scanned, so a "%" in a file name is not taken for a
      // code. "--file=%f" becomes "--file=" followed by the path.
      result += APath;
      ATookFile = true;
    } else {
      hadCode = true;  // %i %c %k and the deprecated codes are dropped
    }
  }
  if (hadCode && result.isEmpty()) return std::nullopt;
  return result;
}

}  // namespace

TDesktopApps::TDesktopApps(QStringList AFolders) {
  if (AFolders.isEmpty()) AFolders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
  QSet<QString> seen;
  for (const QString& folder : AFolders) {
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      // The desktop file ID: the path below the folder with "/" as "-".
      const QString id = root.relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
      if (seen.contains(id)) continue;
      seen.insert(id);  // hidden entries hide their ID in later folders too
      TDesktopApp app;
      if (!ReadEntry(file, app)) continue;
      app.Id = id;
      FApps.push_back(std::move(app));
    }
  }
}

bool TDesktopApps::ReadEntry(const QString& AFileName, TDesktopApp& AApp) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  bool inEntry = false;
  QString type;
  bool hidden = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Other groups, such as those for extra actions, have their own Name and Exec, which must
      // not overwrite the main ones.
      inEntry = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inEntry) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Skips lines without "=" or with nothing before it.
    if (equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    // This undoes the general escapes; the quoting of Exec is undone later by SplitExec. A quoted
    // \\$ becomes \$ here and $ there.
    const QString value = UnescapeValue(QStringView(line).mid(equals + 1).trimmed());
    // Keys must match exactly, so a translated "Name[de]" is ignored. Of repeated keys the last
    // one wins, except that a true hidden flag stays set.
    if (key == QLatin1String("Name")) AApp.Name = value;
    else if (key == QLatin1String("Icon")) AApp.Icon = value;
    else if (key == QLatin1String("Exec")) AApp.Exec = value;
    else if (key == QLatin1String("Type")) type = value;
    else if (key == QLatin1String("Terminal")) AApp.Terminal = IsTrue(value);
    else if (key == QLatin1String("MimeType")) AApp.MimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    else if (key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden")) hidden = hidden || IsTrue(value);
  }
  return type == QLatin1String("Application") && !hidden && !AApp.Exec.isEmpty() && !AApp.Name.isEmpty();
}

std::vector<TDesktopApp> TDesktopApps::ForMimeTypes(const QStringList& AMimeTypes) const {
  std::vector<TDesktopApp> result;
  const bool hasTerminal = !TerminalProgram().isEmpty();
  for (const TDesktopApp& app : FApps) {
    if (app.Terminal && !hasTerminal) continue;
    // One match is enough, so an application that declares several of the types is still added
    // once.
    const bool fits = std::any_of(AMimeTypes.begin(), AMimeTypes.end(),
                                  [&](const QString& type) { return app.MimeTypes.contains(type); });
    if (fits) result.push_back(app);
  }
  // A collator of its own: the shared default one of localeAwareCompare
  // lives until the thread ends.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(result.begin(), result.end(),
            [&](const TDesktopApp& a, const TDesktopApp& b) { return collator.compare(a.Name, b.Name) < 0; });
  return result;
}

std::vector<TDesktopApp> TDesktopApps::ForFile(const QString& APath) const {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(APath);
  QStringList types{type.name()};
  types += type.aliases();
  // Ancestors widen the offer: a C source file is also text/plain, so plain text editors are found
  // for it.
  types += type.allAncestors();
  return ForMimeTypes(types);
}

QStringList TDesktopApps::ExecArguments(const QString& AExec, const QString& APath) {
  QStringList parts;
  QList<bool> quoted;
  if (!SplitExec(AExec, parts, quoted) || parts.isEmpty()) return {};
  // The program itself is never a field code (nor the file to open).
  if (!quoted[0] && parts[0].contains(QLatin1Char('%'))) return {};
  QStringList result;
  bool tookFile = false;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // A quoted "%f" therefore stays literal and does not count as the file, so the path is still
    // added at the end.
    if (quoted[i]) {  // field codes are not expanded inside quotes
      result << parts[i];
      continue;
    }
    if (const std::optional<QString> arg = ExpandArgument(parts[i], APath, tookFile)) result << *arg;
  }
  // An Exec that begins with empty quotes has no program to run.
  if (result.isEmpty() || result.first().isEmpty()) return {};
  // "view --new %i %f" gives view, --new and the path; "view" alone gives view and the path.
  if (!tookFile) result << APath;
  return result;
}

QStringList TDesktopApps::LaunchArguments(const TDesktopApp& AApp, const QString& APath, const QString& ATerminal) {
  QStringList args = ExecArguments(AApp.Exec, APath);
  if (args.isEmpty() || !AApp.Terminal) return args;
  if (ATerminal.isEmpty()) return {};
  // The terminal becomes the program to start, and the application with its arguments follows
  // "-e".
  return QStringList{ATerminal, QStringLiteral("-e")} + args;
}

QString TDesktopApps::TerminalProgram() {
  return QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
}

}  // namespace qlx
