#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>

namespace qlx {

// How a followed link reaches the system: a program started with an
// argument list (never through a shell), or the desktop's handler for a URL
// or local file. Tests put recorders in place of the system's.
struct TLinkLauncher {
  using TStart = std::function<bool(const QString& AProgram, const QStringList& AArguments,
                                    const QString& AWorkingFolder, QString& AError)>;
  using TOpen = std::function<bool(const QUrl& AUrl)>;
  TStart Start;
  TOpen Open;

  // QProcess::startDetached and QDesktopServices::openUrl.
  static TLinkLauncher System();
};

// What following a link asks of the window.
struct TLinkHandlers {
  std::function<bool(int ANoteID, int AItemID)> JumpToIDs;  // false: stop (not found, or the user stayed)
  std::function<bool(const QUuid& AGuid)> JumpToGuid;
  std::function<void(int AAttachID)> OpenAttachment;
  std::function<void(const QString& AName)> GoToBookmark;  // a missing bookmark does nothing
  // Asked before a program, an e-book or a desktop entry named in a page is
  // started; true to start it.
  std::function<bool(const QString& APath)> ConfirmStart;
  std::function<void(const QString& AText)> ShowError;
};

// Follows link targets: items, attachments and bookmarks of the open file,
// other notes files and e-books, web addresses, and local files and folders
// (relative ones against the notes file's folder, never the working folder).
class TLinkOpener {
 public:
  TLinkOpener(TLinkLauncher ALauncher, TLinkHandlers AHandlers);

  QString NotesFile;    // the open notes file; its folder anchors relative targets
  QString WebBrowser;   // the browser setting; empty: the desktop's own
  QString ProgramPath;  // started with a link into another notes file

  void OpenURL(const QString& ATarget);

 private:
  bool StartProgram(const QString& AProgram, const QStringList& AArguments, const QString& AErrorTail);
  void OpenOtherFile(const QString& ATarget, const QString& AFile, const QUuid& AGuid, const QString& ABookmark);
  void OpenWebAddress(const QString& ATarget);
  void OpenLocalOrOther(const QString& ATarget);
  void ShowFailure(const QString& AReason, const QString& ATail);
  QString NotesFolder() const;

  TLinkLauncher FLauncher;
  TLinkHandlers FHandlers;
};

// Files that are run rather than opened: executables and desktop entries.
bool IsStartableFile(const QString& APath);

}  // namespace qlx
