// qlxtool commands for templates: list them, and add an item from one.
#include "QlxTool.h"

#include <QCoreApplication>

#include "config/AppFolders.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateItems.h"

namespace {

// Throws instead of returning, so the checks below need no return after a failure, and a store
// opened by then is unwound as a local.
[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

// The template folder of the program's settings: the program names its
// settings folder after itself, so the tool looks there under that name.
QString ProgramTemplateFolder() {
  // The name must be set before the next line asks for the folders of this process.
  QCoreApplication::setApplicationName(QStringLiteral("Quillnest"));
  return qlx::AppFolders::ForThisProcess().TemplatesDir();
}

}  // namespace

void QlxTool::Templates(const QStringList& a) {
  Tdm store;
  OpenNotes(store, a[0]);
  for (const qlx::TTemplateItem& item : qlx::TemplateItems(store)) FOut << "item\t" << item.ID << '\t' << item.Caption << "\n";
  store.CloseFile();
  for (const QString& path : qlx::ListTemplateFiles(ProgramTemplateFolder())) FOut << "file\t" << path << "\n";
}

// Takes the place option out of a copy of the arguments, leaving exactly FILE, NOTE_ID and
// TEMPLATE_ID. The ids are then checked against the opened store before anything is written.
void QlxTool::AddFromTemplate(const QStringList& a) {
  QStringList args = a;
  TAddItemType place = TAddItemType::atAfter;
  // Zero means no place was given; the item then goes in with atAfter and no focused item.
  int focusedID = 0;
  for (const auto& [option, type] : {std::pair{"--after", TAddItemType::atAfter},
                                     std::pair{"--before", TAddItemType::atBefore},
                                     std::pair{"--child", TAddItemType::atChild}}) {
    const qsizetype at = args.indexOf(QString::fromLatin1(option));
    if (at < 0) continue;
    // A second, different option is caught here. The same option given twice leaves its second
    // pair in the list, so the count check below refuses it.
    if (focusedID != 0 || at + 1 >= args.size()) Fail(Usage, QStringLiteral("give one place: --after, --before or --child ITEM_ID"));
    focusedID = ParseId(args[at + 1], "ITEM_ID");
    place = type;
    args.remove(at, 2);
  }
  if (args.size() != 3)
    Fail(Usage, QStringLiteral("usage: add-from-template FILE NOTE_ID TEMPLATE_ID [--after|--before|--child ITEM_ID]"));
  const int noteID = ParseId(args[1], "NOTE_ID");
  const int templateID = ParseId(args[2], "TEMPLATE_ID");
  Tdm store;
  OpenNotes(store, args[0]);
  if (noteID == Schema::kTemplatesNoteID || noteID == Schema::kRecycleBinNoteID ||
      !store.TableExists(Schema::ItemTableName(noteID)))
    Fail(Failure, QStringLiteral("note %1 does not exist").arg(noteID));
  if (focusedID != 0) RequireItem(store, noteID, focusedID);
  if (!store.TplIDExist(templateID)) Fail(Failure, QStringLiteral("template %1 does not exist").arg(templateID));
  // Comes after the id checks, so a wrong id is reported before a file that cannot be written.
  RequireWritable(store, args[0]);
  const int itemID = qlx::AddItemTemplate(store, noteID, place, focusedID, templateID);
  store.CloseFile();
  // An id of 0 means no item was added.
  if (itemID == 0) Fail(Failure, QStringLiteral("%1 cannot be written").arg(args[0]));
  FOut << itemID << "\n";
}
