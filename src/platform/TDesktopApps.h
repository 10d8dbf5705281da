#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qlx {

// One application of the desktop, from its .desktop entry.
struct TDesktopApp {
  QString Id;    // the desktop file ID ("org.example.Viewer.desktop")
  QString Name;
  QString Icon;  // a theme icon name or an absolute picture path
  QString Exec;
  QStringList MimeTypes;
  bool Terminal = false;  // runs in a terminal window
};

// The applications the desktop offers for a type of file, read from the
// .desktop files of the XDG applications folders. Entries that are hidden,
// not to be shown, not of type Application or without Exec are left out.
class TDesktopApps {
 public:
  // AFolders: the applications folders, most important first (an entry in
  // an earlier folder hides one of the same ID in a later folder). Empty:
  // the folders of this session.
  explicit TDesktopApps(QStringList AFolders = {});

  const std::vector<TDesktopApp>& All() const { return FApps; }
  // The applications that declare one of AMimeTypes (a type and its
  // ancestors), sorted by name; each application once. Applications that
  // need a terminal are left out when the desktop has no terminal program.
  std::vector<TDesktopApp> ForMimeTypes(const QStringList& AMimeTypes) const;
  // The same for a file, by the type the MIME database gives its name and
  // content.
  std::vector<TDesktopApp> ForFile(const QString& APath) const;

  // Reads one .desktop file; false when it is no application to offer.
  static bool ReadEntry(const QString& AFileName, TDesktopApp& AApp);
  // The program and its arguments for opening APath by an Exec value: the
  // value is split as the desktop entry format quotes it, %f %F %u %U become
  // APath as one argument, "%%" a percent sign, other field codes are
  // dropped; without a file code APath is added at the end. Empty when the
  // value is malformed. No shell ever sees the result.
  static QStringList ExecArguments(const QString& AExec, const QString& APath);
  // The program and arguments that start AApp on APath: ExecArguments, run
  // through ATerminal ("TERMINAL -e PROGRAM ARGS...") for an application
  // that needs a terminal. Empty when it cannot be started.
  static QStringList LaunchArguments(const TDesktopApp& AApp, const QString& APath, const QString& ATerminal);
  // The desktop's terminal program, or empty when there is none.
  static QString TerminalProgram();

 private:
  std::vector<TDesktopApp> FApps;
};

}  // namespace qlx
