/*
 * Follows a link target by trying it as an internal link, then as a web address, then as a local
 * path or a target with another scheme. The outside world is reached only through two sets of
 * callbacks, one for the system and one for the window. Programs start with the notes file's
 * folder as their working folder, and a startable file named by a target is launched only after
 * ConfirmStart agrees. A launch that fails ends in ShowFailure.
 */
#include "links/LinkOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include "common/GuidText.h"
#include "links/LinkTarget.h"
#include "links/LinkTexts.h"

namespace qlx {

TLinkLauncher TLinkLauncher::System() {
  TLinkLauncher launcher;
  launcher.Start = [](const QString& AProgram, const QStringList& AArguments, const QString& AWorkingFolder,
                      QString& AError) {
    // The started program is detached, so it goes on running after this local QProcess is
    // destroyed.
    QProcess process;
    process.setProgram(AProgram);
    process.setArguments(AArguments);
    process.setWorkingDirectory(AWorkingFolder);
    if (process.startDetached()) return true;
    AError = process.errorString();
    return false;
  };
  launcher.Open = [](const QUrl& AUrl) { return QDesktopServices::openUrl(AUrl); };
  return launcher;
}

bool IsStartableFile(const QString& APath) {
  const QFileInfo info(APath);
  // Folders usually carry the executable permission on Unix, so they must be ruled out before
  // isExecutable() is asked.
  if (!info.isFile()) return false;
  return info.isExecutable() || info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0;
}

TLinkOpener::TLinkOpener(TLinkLauncher ALauncher, TLinkHandlers AHandlers)
    : FLauncher(std::move(ALauncher)), FHandlers(std::move(AHandlers)) {}

QString TLinkOpener::NotesFolder() const {
  // An empty result tells ParseLinkTarget and LocalPathOfTarget that relative targets have no base
  // folder.
  return NotesFile.isEmpty() ? QString() : QFileInfo(NotesFile).absolutePath();
}

void TLinkOpener::ShowFailure(const QString& AReason, const QString& ATail) {
  if (FHandlers.ShowError)
    FHandlers.ShowError(QStringLiteral("ShellExecute failed.") + u' ' + AReason + u'\n' + ATail);
}

bool TLinkOpener::StartProgram(const QString& AProgram, const QStringList& AArguments, const QString& AErrorTail) {
  QString error;
  if (FLauncher.Start(AProgram, AArguments, NotesFolder(), error)) return true;
  ShowFailure(error, AErrorTail);
  return false;
}

void TLinkOpener::OpenURL(const QString& ATarget) {
  TLinkTarget link;
  if (ParseLinkTarget(ATarget, NotesFolder(), link)) {
    // A link with a file part is handed on whole; its GUID and bookmark belong to that other file,
    // not the open one.
    if (!link.File.isEmpty()) {
      OpenOtherFile(ATarget, link.File, link.Guid, link.Bookmark);
      return;
    }
    // An attachment takes precedence over a pair of numbers, and the pair over a GUID. A target
    // with only a bookmark matches none of them and goes straight to the bookmark step.
    if (link.AttachID >= 0) {
      if (FHandlers.OpenAttachment) FHandlers.OpenAttachment(link.AttachID);
    } else if (link.NoteID >= 0 && link.ItemID >= 0) {
      // When the jump does not happen the bookmark is skipped too, because it would be looked for
      // in whatever item is still showing.
      if (!FHandlers.JumpToIDs || !FHandlers.JumpToIDs(link.NoteID, link.ItemID)) return;
    } else if (!link.Guid.isNull()) {
      if (!FHandlers.JumpToGuid || !FHandlers.JumpToGuid(link.Guid)) return;
    }
    if (!link.Bookmark.isEmpty() && FHandlers.GoToBookmark) FHandlers.GoToBookmark(link.Bookmark);
    return;
  }
  if (IsWebAddress(ATarget)) {
    OpenWebAddress(ATarget);
    return;
  }
  OpenLocalOrOther(ATarget);
}

// Another notes file opens in a new instance of this program, which reads
// the whole link as its argument; an e-book (a reader with its notes file
// appended) is started on the item and bookmark.
void TLinkOpener::OpenOtherFile(const QString& ATarget, const QString& AFile, const QUuid& AGuid,
                                const QString& ABookmark) {
  // The suffix test matters for a notes file whose executable permission is set: it is still
  // opened by this program and not run.
  if (!IsStartableFile(AFile) || AFile.endsWith(u".qlx", Qt::CaseInsensitive)) {
    StartProgram(ProgramPath, {ATarget}, ATarget);
    return;
  }
  if (!FHandlers.ConfirmStart || !FHandlers.ConfirmStart(AFile)) return;
  // The argument is the GUID, "#name", or the GUID followed by "#name". With neither part the file
  // starts without arguments.
  QString argument = AGuid.isNull() ? QString() : GuidToText(AGuid);
  if (!ABookmark.isEmpty()) argument += u'#' + ABookmark;
  StartProgram(AFile, argument.isEmpty() ? QStringList() : QStringList{argument}, ATarget);
}

void TLinkOpener::OpenWebAddress(const QString& ATarget) {
  const QString url = WebAddressUrl(ATarget);
  // The whole setting is used as the program's path, so it cannot hold arguments of its own.
  if (!WebBrowser.isEmpty()) {
    StartProgram(WebBrowser, {url}, WebBrowser + u'\n' + url);
    return;
  }
  if (!FLauncher.Open(QUrl(url, QUrl::TolerantMode))) ShowFailure(QStringLiteral("No program opens it."), url);
}

// A local file or folder is opened by the desktop; a program or desktop
// entry is started only after the question. A target with another scheme
// ("mailto:", "ftp:") goes to the desktop's handler for it.
void TLinkOpener::OpenLocalOrOther(const QString& ATarget) {
  const QString path = LocalPathOfTarget(ATarget, NotesFolder());
  // The path is also empty for a relative target without a notes folder. Such a target normally
  // has no scheme, so it is reported here and not passed to the desktop.
  if (path.isEmpty()) {
    const QUrl url(ATarget, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !FLauncher.Open(url))
      ShowFailure(QStringLiteral("No program opens it."), ATarget);
    return;
  }
  if (!QFileInfo::exists(path)) {
    ShowFailure(QStringLiteral("The file or folder does not exist."), ATarget);
    return;
  }
  if (!IsStartableFile(path)) {
    if (!FLauncher.Open(QUrl::fromLocalFile(path))) ShowFailure(QStringLiteral("No program opens it."), ATarget);
    return;
  }
  if (!FHandlers.ConfirmStart || !FHandlers.ConfirmStart(path)) return;
  // A desktop entry is a description of a program, so even one with the executable permission goes
  // to the desktop's handler.
  if (QFileInfo(path).isExecutable() && !path.endsWith(u".desktop", Qt::CaseInsensitive))
    StartProgram(path, {}, ATarget);
  else if (!FLauncher.Open(QUrl::fromLocalFile(path)))
    ShowFailure(QStringLiteral("No program opens it."), ATarget);
}

}  // namespace qlx
