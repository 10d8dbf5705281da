/*
 * Carries each import command from the file dialog to the finished notes or items, one file after
 * another. ImportOutlines serves both outline formats: it reads a file, lets TOutlineImporter
 * write its notes and passes them to NoteImported, while FileImport converts each file to a page
 * for AddFileItem. Both loops work inside a TImportWait, whose Progress turns false after Abort
 * and ends the loop with earlier results kept. Set the callbacks, and TreeWidth for outlines,
 * before running a command.
 */
#include "importexport/widget/TQLXImportExport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

#include "app/WindowTexts.h"
#include "config/IniFile.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "editor/PageFormat.h"
#include "importexport/EImportError.h"
#include "importexport/KeynoteReader.h"
#include "importexport/OutlineImporter.h"
#include "importexport/PageFileImport.h"
#include "importexport/TreepadReader.h"
#include "importexport/widget/TWaitDialog.h"
#include "platform/TBusyCursor.h"

namespace {

QString LangString(QStringView AName, const QString& ADefault) { return qlx::LangText(AName, ADefault); }

// The wait dialog for the length of one import.
class TImportWait {
 public:
  // TWaitDialog's destructor calls Finish, so the dialog goes away when this object leaves scope,
  // also by an exception.
  TImportWait(QWidget* AWindow, const QString& AMessage) : FDialog(AWindow) { FDialog.Start(AMessage); }
  // False once the user has chosen Abort.
  bool Progress(const QString& AMessage, int APercent) {
    // An empty message keeps the current text; the importer's progress callback relies on this to
    // move only the bar.
    if (!AMessage.isEmpty()) FDialog.MessageLabel()->setText(AMessage);
    FDialog.SetProgress(APercent);
    // The import keeps the event loop from running, so without this call the bar would not repaint
    // and a click on Abort would not arrive. It has to come before the Terminated test.
    QApplication::processEvents();
    return !FDialog.Terminated();
  }
  // The dialog is hidden while a message box asks the user something.
  void Pause() { FDialog.hide(); }
  // Hiding and showing, rather than Finish and Start, preserves the text, the progress and an
  // Abort already chosen.
  void Resume() { FDialog.show(); }

 private:
  TWaitDialog FDialog;
};

}  // namespace

// The window, store and settings are borrowed and must outlive this object.
TQLXImportExport::TQLXImportExport(QWidget* AWindow, Tdm& ADm, qlx::IniFile& ACfg)
    : FWindow(AWindow), FDm(ADm), FCfg(ACfg) {}

QStringList TQLXImportExport::ChooseFiles(const QString& ATitle, const QString& AFilter) {
  const QStringList paths =
      QFileDialog::getOpenFileNames(FWindow, ATitle, FCfg.Read(qlx::keys::Import::Dir), AFilter);
  // Cancelling gives an empty list and leaves the stored folder alone.
  if (!paths.isEmpty()) FCfg.WriteDefault(qlx::keys::Import::Dir, QFileInfo(paths.front()).absolutePath());
  return paths;
}

void TQLXImportExport::ShowImportError(const QString& APath, const QString& AReason) {
  QMessageBox box(QMessageBox::Critical, qlx::kProgramName,
                  LangString(u"strImportErrorTitle", QStringLiteral("Import Error")), QMessageBox::Close, FWindow);
  // The language text carries "%s", hence replace instead of arg. AReason is appended afterwards,
  // so a "%s" inside it stays as it is.
  box.setInformativeText(LangString(u"strImportError", QStringLiteral("Error to import file %s"))
                             .replace(QStringLiteral("%s"), QDir::toNativeSeparators(APath)) +
                         QStringLiteral("\n\n") + AReason);
  box.exec();
}

bool TQLXImportExport::TreepadImport() {
  const QStringList paths = ChooseFiles(QStringLiteral("Import a TreePad file"), QStringLiteral("Treepad Files (*.hjt)"));
  // A TreePad file gives a single note, wrapped here in the TImportFile that ImportOutlines
  // expects. A cancelled dialog needs no test, since an empty list returns at once.
  ImportOutlines(paths, QStringLiteral(".hjt"), [](const QString& APath) {
    qlx::TImportFile file;
    file.Notes.push_back(qlx::TreepadReader::ReadFile(APath));
    return file;
  });
  return !paths.isEmpty();
}

bool TQLXImportExport::KeynoteImport() {
  const QStringList paths = ChooseFiles(QStringLiteral("Import a KeyNote file"), QStringLiteral("Keynote Files (*.knt)"));
  ImportOutlines(paths, QStringLiteral(".knt"), &qlx::KeynoteReader::ReadFile);
  return !paths.isEmpty();
}

// Files of another extension are skipped. Each file's notes are written one
// by one; a file that fails keeps the notes written before the failure.
void TQLXImportExport::ImportOutlines(const QStringList& APaths, const QString& AExtension,
                                      const std::function<qlx::TImportFile(const QString&)>& ARead) {
  if (APaths.isEmpty()) return;
  TBusyCursor busy;
  TImportWait wait(FWindow, LangString(u"strImporting", QStringLiteral("Importing...")));
  for (const QString& path : APaths) {
    if (!path.endsWith(AExtension, Qt::CaseInsensitive)) continue;
    const QString message = QStringLiteral("Importing %1...").arg(QFileInfo(path).fileName());
    // Abort leaves the loop over all files, not just this one.
    if (!wait.Progress(message, 0)) break;
    // A new importer per file keeps Written() to the notes of this file.
    qlx::TOutlineImporter importer(FDm, TreeWidth);
    importer.OnProgress = [&](int ADone, int ATotal) {
      // 3 of 8 gives 37; a total of 0 would divide by zero and shows 100 instead. The result
      // passes Abort on to the importer.
      return wait.Progress(QString(), ATotal > 0 ? ADone * 100 / ATotal : 100);
    };
    try {
      importer.Import(ARead(path));
    } catch (const std::exception& error) {
      wait.Pause();
      ShowImportError(path, EImportError::MessageOf(error));
      wait.Resume();
    }
    // Placed after the catch so that notes written before an error are still announced.
    for (const TNoteRecord& note : importer.Written())
      if (NoteImported) NoteImported(note);
  }
}

bool TQLXImportExport::FileImport() {
  const QStringList paths = ChooseFiles(
      QStringLiteral("Import from files"),
      QStringLiteral("All Files (*);;Text Files (*.txt);;RTF Files (*.rtf);;HTML Files (*.htm *.html);;"
                     "Word Files (*.docx);;Markdown Files (*.md *.markdown)"));
  if (paths.isEmpty()) return false;
  TBusyCursor busy;
  TImportWait wait(FWindow, LangString(u"strImportFiles", QStringLiteral("Import files...")));
  QTextDocument document;
  for (qsizetype r = 0; r < paths.size(); ++r) {
    const QString& path = paths[r];
    const QString message =
        LangString(u"strImportFilesFile", QStringLiteral("Import files... (%s)")).replace(QStringLiteral("%s"), path);
    // Counts the files already handled: the second of four shows 25, and the last starts at 75.
    if (!wait.Progress(message, int(r * 100 / paths.size()))) break;
    try {
      QString error;
      // One document serves all files, so the previous file's content has to go first.
      document.clear();
      // A false return becomes an exception, so that failures reported either way end in the same
      // catch.
      if (!qlx::ReadPageFile(path, document, &error)) throw EImportError(error);
      // An unset AddFileItem counts as a failure for the file; testing it first avoids calling an
      // empty std::function, which would throw.
      if (!AddFileItem || !AddFileItem(qlx::ImportTitleOf(path), qlx::WritePage(document)))
        throw EImportError(QStringLiteral("The item could not be added to the note."));
    } catch (const std::exception& error) {
      wait.Pause();
      ShowImportError(path, EImportError::MessageOf(error));
      wait.Resume();
    }
  }
  // Also true after Abort or when every file failed: it only says that files were chosen.
  return true;
}
