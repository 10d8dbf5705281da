// qlxtool commands for imports and page exports.
#include "QlxTool.h"

#include <QFileInfo>
#include <QTextDocument>

#include "common/ColorValue.h"
#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "importexport/EImportError.h"
#include "importexport/KeynoteReader.h"
#include "importexport/OutlineImporter.h"
#include "importexport/PageFileExport.h"
#include "importexport/PageFileImport.h"
#include "importexport/TreepadReader.h"
#include "store/Tdm.h"

namespace {

[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

// A KeyNote file already yields a whole import file, while TreePad yields one note that is wrapped
// to match. Whatever is not .knt is read as TreePad, so callers must check IsOutlineFile first.
qlx::TImportFile ReadOutlineFile(const QString& APath) {
  if (APath.endsWith(QLatin1String(".knt"), Qt::CaseInsensitive)) return qlx::KeynoteReader::ReadFile(APath);
  qlx::TImportFile file;
  file.Notes.push_back(qlx::TreepadReader::ReadFile(APath));
  return file;
}

// Goes by the file name's ending alone, in either case; the content is not looked at. A new ending
// here also needs its branch in ReadOutlineFile.
bool IsOutlineFile(const QString& APath) {
  return APath.endsWith(QLatin1String(".hjt"), Qt::CaseInsensitive) ||
         APath.endsWith(QLatin1String(".knt"), Qt::CaseInsensitive);
}

}  // namespace

// TreePad (.hjt) and KeyNote (.knt) files become new notes; any other file
// becomes an item at the end of the top level of NOTE_ID, or of a new note
// "Imported files" when no note is named. A file that fails is reported and
// the others are still imported; the status is then 1.
void QlxTool::Import(const QStringList& a) {
  QStringList args = a;
  // Zero means that no note has been chosen yet; the first page file that reads well then fills it
  // in.
  int noteID = 0;
  const qsizetype noteOption = args.indexOf(QStringLiteral("--note"));
  if (noteOption >= 0) {
    if (noteOption + 1 >= args.size()) Fail(Usage, QStringLiteral("--note needs a note ID"));
    noteID = ParseId(args[noteOption + 1], "NOTE_ID");
    // Removing the option with its value leaves the notes file first and only sources after it.
    args.remove(noteOption, 2);
  }
  if (args.size() < 2) Fail(Usage, QStringLiteral("usage: import FILE SOURCE... [--note NOTE_ID]"));
  Tdm store;
  OpenNotes(store, args[0]);
  RequireWritable(store, args[0]);
  // Checked once before the loop, so a wrong note ID stops the command before any source is
  // imported.
  if (noteID != 0 && !store.NoteIDExisted(noteID)) Fail(Failure, QStringLiteral("note %1 does not exist").arg(noteID));
  int failed = 0;
  QTextDocument document;
  for (const QString& source : args.mid(1)) {
    // The try block sits inside the loop, so a failing source is counted and reported and the next
    // one still gets its turn.
    try {
      if (IsOutlineFile(source)) {
        // The outline importer is not given noteID, so --note has no effect on these sources.
        qlx::TOutlineImporter importer(store, 0);
        for (const TNoteRecord& note : importer.Import(ReadOutlineFile(source)))
          FOut << "note " << note.ID << '\t' << note.Caption << "\n";
        continue;
      }
      QString error;
      document.clear();
      // A false return becomes an exception, so it is counted and reported by the same handler as
      // a reader's own failure.
      if (!qlx::ReadPageFile(source, document, &error)) throw EImportError(error);
      // The note is made only after a page has been read, so a run in which no page file can be
      // read leaves no empty note behind. noteID keeps its value, so later page files join the
      // same note.
      if (noteID == 0) {
        noteID = store.GenerateNoteID();
        store.AddNote(TNoteRecord(noteID, QStringLiteral("Imported files"), 0, qlx::kNewNoteIcon));
        FOut << "note " << noteID << "\tImported files\n";
      }
      // The count of top-level items serves as the position of the new one: with three items
      // there, it gets 3. It is counted again for each source because the last one may have added
      // an item.
      const int order = int(store.GetChildItems(noteID, 0).size());
      const QString title = qlx::ImportTitleOf(source);
      const int itemID = store.AddItem(noteID, 0, order, title, 0, 1, qlx::kNoColor, qlx::kNoColor, 0, nullptr,
                                       qlx::WritePage(document));
      FOut << "item " << noteID << '\t' << itemID << '\t' << title << "\n";
    } catch (const std::exception& error) {
      ++failed;
      FErr << "qlxtool: " << source << ": " << EImportError::MessageOf(error) << "\n";
    }
  }
  store.CloseFile();
  // The notes file is not a source, hence the minus one: four arguments with one failure print "1
  // of 3".
  if (failed > 0) Fail(Failure, QStringLiteral("%1 of %2 files were not imported").arg(failed).arg(args.size() - 1));
}

// One page written as RTF, HTML (pictures beside it), Markdown or text. Link
// targets are written as they are stored.
void QlxTool::ExportPage(const QStringList& a) {
  static const std::map<QString, qlx::TPageFileFormat> kFormats = {{QStringLiteral("rtf"), qlx::TPageFileFormat::Rtf},
                                                                  {QStringLiteral("html"), qlx::TPageFileFormat::Html},
                                                                  {QStringLiteral("md"), qlx::TPageFileFormat::Markdown},
                                                                  {QStringLiteral("txt"), qlx::TPageFileFormat::Text}};
  // The name is lowered first, so HTML works as well as html. The iterator may be the end here and
  // must not be used before the next test.
  const auto format = kFormats.find(a[4].toLower());
  if (a[3] != QLatin1String("--format") || format == kFormats.end())
    Fail(Usage, QStringLiteral("usage: export-page FILE NOTE_ID ITEM_ID --format rtf|html|md|txt OUT"));
  const int noteID = ParseId(a[1], "NOTE_ID");
  const int itemID = ParseId(a[2], "ITEM_ID");
  Tdm store;
  OpenNotes(store, a[0]);
  RequireItem(store, noteID, itemID);
  const QByteArray page = LoadPage(store, noteID, itemID);
  QTextDocument document;
  QString error;
  // An item without a page is no error: the document stays empty and is exported that way.
  if (!page.isEmpty() && !qlx::ReadPage(page, document, &error))
    Fail(Failure, QStringLiteral("the page of item %1 is damaged: %2").arg(itemID).arg(error));
  // front() needs a row, which RequireItem has made sure of above. The title has to be read before
  // the store is closed.
  const QString title = store.GetItemRecords(noteID, QStringLiteral("select * from Table#T where ID = %1").arg(itemID)).front().Caption;
  store.CloseFile();
  // Page and title are in memory by now, so writing needs no open store. The caption is stored
  // escaped and is turned back into plain text for the export.
  if (!qlx::WritePageFile(document, a[5], format->second, qlx::UnescapeText(title), {}, &error))
    Fail(Failure, QStringLiteral("%1 could not be written: %2").arg(a[5], error));
}
