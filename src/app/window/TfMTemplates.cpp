// Templates in the window: new items from the note's default template, the
// template entries of the "Add Item After" drop-down and of Insert ->
// Template, and Send To -> Template. The work is done by src/templates/.

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "app/WindowTexts.h"
#include "app/window/PasswordDialogs.h"
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "common/IconNumbers.h"
#include "editor/widget/TPageEditor.h"
#include "editor/widget/TPageMimeData.h"
#include "importexport/RtfWriter.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "templates/TemplateFiles.h"
#include "templates/TemplateItems.h"
#include "templates/widget/TCreateTemplateDialog.h"
#include "templates/widget/TTemplateMenu.h"
#include "tree/ItemIcons.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Shown when a template item was deleted after the menu or note that refers to it was filled.
const QString kTemplateMissing = QStringLiteral("Template is not exist.");

// The selected part of ASource as a document of its own, with its images.
void CopySelection(const QTextCursor& ASelection, const QTextDocument& ASource, QTextDocument& AInto) {
  // The default font is copied because a fragment carries only formatting set explicitly. Text
  // without a font of its own would otherwise take the new document's default.
  AInto.setDefaultFont(ASource.defaultFont());
  QTextCursor(&AInto).insertFragment(ASelection.selection());
  // A fragment refers to images by name only, so their data is copied separately. This runs after
  // the insertion, because the names are collected from AInto and so cover just the images in the
  // selection.
  CopyImageResources(ASource, AInto, ImageNames(AInto));
}

}  // namespace

void TfM::BindTemplateCommands() {
  // The drop-down of "Add Item After": two fixed entries and a separator,
  // then the templates.
  auto* addAfter = new QMenu(this);
  QAction* fromClipboard = addAfter->addAction(QStringLiteral("From &Clipboard"), this, [this] { AddItemFromClipboard(); });
  QAction* fromFiles = addAfter->addAction(QStringLiteral("From &Files..."), this,
                                           [this] { FActions->Action(u"ActionImportFiles")->trigger(); });
  addAfter->addSeparator();
  // State and templates are refreshed each time the menu opens. "From Files" needs both actions
  // enabled, since it only triggers ActionImportFiles, and triggering a disabled action does
  // nothing.
  connect(addAfter, &QMenu::aboutToShow, this, [this, addAfter, fromClipboard, fromFiles] {
    const bool addable = FActions->Action(u"TreeAddItemAfter")->isEnabled();
    fromClipboard->setEnabled(addable);
    fromFiles->setEnabled(addable && FActions->Action(u"ActionImportFiles")->isEnabled());
    // The 3 counts the two fixed entries and the separator above, so it must change whenever a
    // fixed entry is added or removed.
    TTemplateMenu::Build(*addAfter, 3, TemplateMenuEntries(), [this](int AID) { AddItemFromTemplateItem(AID); },
                         [this](const QString& APath) { AddItemFromTemplateFile(APath); });
  });
  FActions->SetDropDown(u"TreeAddItemAfter", addAfter);

  QMenu* insert = FActions->Menu(u"Template");
  insert->insertSeparator(FActions->Action(u"InsertManageTemplates"));
  connect(insert, &QMenu::aboutToShow, this, [this, insert] {
    // The position is 0 because the templates come first in this menu, ahead of the separator and
    // the "manage" entry.
    TTemplateMenu::Build(*insert, 0, TemplateMenuEntries(), [this](int AID) { InsertTemplateItem(AID); },
                         [this](const QString& APath) { InsertTemplateFile(APath); });
  });
  FActions->Bind(u"InsertManageTemplates", [this] { ManageTemplates(); });
  FActions->Bind(u"TreeSendTemplate", [this] { SendToTemplate(); });
}

// Read anew each time a menu opens; the folder is created when missing.
TTemplateMenuEntries TfM::TemplateMenuEntries() {
  TTemplateMenuEntries entries;
  // Templates can be chosen only with an open, writable file and an editor that takes text. The
  // entries are still collected otherwise, so the menu shows them even when they cannot be used.
  entries.Enabled = FileIsOpen() && !FFileIsReadonly && EditorTakesText();
  // Template items live in the open file, while the template files below come from a folder on
  // disk and are listed even with no file open.
  if (FileIsOpen()) {
    for (const qlx::TTemplateItem& item : qlx::TemplateItems(FDm))
      entries.Items.push_back(
          {item.ID, item.Caption, qlx::ItemIcon(qlx::IconFromStored(item.ImageIndex, FDm.BuiltInIconCount))});
  }
  const QString folder = FFolders.TemplatesDir();
  qlx::EnsureTemplateFolder(folder);
  entries.Files = qlx::ListTemplateFiles(folder);
  return entries;
}

bool TfM::EditorTakesText() const { return FEditor->isEnabled() && !FEditor->isReadOnly(); }

// --- New items from templates ------------------------------------------------------------

QModelIndex TfM::AddItemFromDefaultTemplate(TNoteView& ANote, TAddItemType AType) {
  // A note without a default template has a TplID of 0 or less. The ID is also checked against the
  // file, because the template may have been deleted since it was chosen. Both cases return an
  // invalid index with nothing added.
  const int templateID = ANote.Note.TplID;
  if (templateID <= 0 || !FDm.TplIDExist(templateID)) return {};
  return AddItemTemplate(ANote, AType, templateID);
}

// Adds the item in two steps: the database creates it from the template and returns its ID, then
// the tree gets a node for that ID at the same place. The place is the current item, or ID 0 when
// there is none. A new ID of 0 means nothing was created, so the tree is left alone.
QModelIndex TfM::AddItemTemplate(TNoteView& ANote, TAddItemType AType, int ATemplateID) {
  const QModelIndex target = ANote.View->currentIndex();
  const int focusedID = target.isValid() ? ANote.Model->Info(target).ID : 0;
  const int itemID = qlx::AddItemTemplate(FDm, ANote.Note.ID, AType, focusedID, ATemplateID);
  if (itemID == 0) return {};
  const QModelIndex node = FTreeOps.InsertTransferred(*ANote.Model, itemID, AType, target);
  if (node.isValid()) ANote.View->SetFocusedNode(node);
  return node;
}

void TfM::AddItemFromTemplateItem(int ATemplateID) {
  TNoteView* note = ActiveNote();
  if (!note || note->Note.ID == Schema::kRecycleBinNoteID || FFileIsReadonly) return;
  if (!FDm.TplIDExist(ATemplateID)) {
    QMessageBox::information(this, qlx::kProgramName, kTemplateMissing);
    return;
  }
  // The switch away from the current page can be refused, so it is asked before the item is
  // created and not after.
  if (!SwitchNodeConfirm(note)) return;
  const QModelIndex node = AddItemTemplate(*note, TAddItemType::atAfter, ATemplateID);
  if (node.isValid()) ShowItem(note, node);
}

// "Add Item After" (so the note's default template is used), then the file
// at the caret of the new page.
void TfM::AddItemFromTemplateFile(const QString& APath) {
  // Without a new item the file must not be inserted, as it would land in the page that was
  // already open.
  if (!AddItemCommand(TAddItemType::atAfter).isValid()) return;
  if (QFileInfo::exists(APath)) InsertTemplateFile(APath);
}

// A plain new item titled from the clipboard text, with the clipboard pasted
// into its page.
void TfM::AddItemFromClipboard() {
  TNoteView* note = ActiveNote();
  // SwitchNodeConfirm stands last in the chain so that it is reached only when an item can really
  // be added.
  if (!note || note->Note.ID == Schema::kRecycleBinNoteID || FFileIsReadonly || !SwitchNodeConfirm(note)) return;
  // Calls the tree operation directly and not AddItemCommand, so the note's default template is
  // not applied and the page starts plain.
  const QModelIndex node = FTreeOps.AddItem(*note->Model, TAddItemType::atAfter,
                                            TItemTreeOps::NewItemCaption(*note->Model), note->View->currentIndex(),
                                            FSetting.WordWrap);
  if (!node.isValid()) return;
  note->View->SetFocusedNode(node);
  // The new page must be in the editor before the paste below, or the clipboard would go into the
  // previous item's page.
  ShowItem(note, node);
  PasteNodeName(QStringLiteral("TreePasteClip"));
  // Opens the title for in-place editing. The paste that follows calls the editor directly and so
  // does not depend on where the keyboard focus is.
  note->View->edit(node);
  if (EditorTakesText()) FEditor->paste();
}

// --- Inserting templates into the page ------------------------------------------------------

void TfM::InsertTemplateItem(int ATemplateID) {
  // The table for template items may not exist in a file yet, and then there is nothing to read.
  if (!EditorTakesText() || !FDm.TableExists(Schema::ItemTableName(Schema::kTemplatesNoteID))) return;
  QTextDocument document;
  // The page is read into a document of its own, and the editor is touched only when the status is
  // Ready. The callback lets the reader ask for the item password; declining it ends as Locked,
  // without a message.
  const qlx::TTemplatePage page = qlx::ReadTemplatePage(FDm, ATemplateID, document, [] { return AskItemPassword(); });
  switch (page.Status) {
    case qlx::TTemplatePage::Ready: FEditor->InsertDocument(document); break;
    case qlx::TTemplatePage::Missing: QMessageBox::information(this, qlx::kProgramName, kTemplateMissing); break;
    case qlx::TTemplatePage::Damaged:
      QMessageBox::warning(this, qlx::kProgramName,
                           QStringLiteral("The template cannot be inserted: its page cannot be read (%1).").arg(page.Error));
      break;
    case qlx::TTemplatePage::Empty:   // nothing to insert
    case qlx::TTemplatePage::Locked:  // the password was not given
      break;
  }
}

void TfM::InsertTemplateFile(const QString& APath) {
  // A file that vanished after the menu was built is passed over silently; one that exists but
  // cannot be read gets a message.
  if (!EditorTakesText() || !QFileInfo::exists(APath)) return;
  QTextDocument document;
  QString error;
  // Reading goes to a separate document, so a failure leaves the open page unchanged.
  if (!qlx::ReadTemplateFile(APath, document, &error)) {
    QMessageBox::warning(this, qlx::kProgramName, error);
    return;
  }
  FEditor->InsertDocument(document);
}

void TfM::ManageTemplates() {
  const QString folder = FFolders.TemplatesDir();
  if (!qlx::EnsureTemplateFolder(folder)) {
    QMessageBox::critical(this, qlx::kProgramName, QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    return;
  }
  // fromLocalFile is needed because a plain QUrl would take the drive letter of a Windows path as
  // a URL scheme.
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// --- Send To -> Template --------------------------------------------------------------------

void TfM::SendToTemplate() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  // A locked page is not shown, so there is nothing to save.
  if (!note || !node.isValid() || !FEditor->isEnabled()) return;
  const QString folder = FFolders.TemplatesDir();
  if (!qlx::EnsureTemplateFolder(folder)) {
    QMessageBox::critical(this, qlx::kProgramName, QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    return;
  }
  // The item's caption goes in with the folder, and the last flag tells the dialog whether there
  // is a selection to save.
  TCreateTemplateDialog dialog(folder, note->Model->Info(node).Caption, FEditor->HasSelection(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  QByteArray rtf;
  // The selection is checked again after the dialog; with none, the whole page is written.
  if (dialog.FromSelection() && FEditor->HasSelection()) {
    QTextDocument selection;
    // RtfWriter takes a whole document, so the selection is first copied into one.
    CopySelection(FEditor->textCursor(), *FEditor->document(), selection);
    rtf = qlx::RtfWriter::Write(selection);
  } else {
    rtf = qlx::RtfWriter::Write(*FEditor->document());
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
  // writing or committing fails, an existing template of that name keeps its old content.
  QSaveFile file(dialog.FilePath());
  // The steps short-circuit: a write of fewer bytes than rtf holds counts as a failure, and
  // commit() is then never reached.
  if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit())
    QMessageBox::critical(this, qlx::kProgramName,
                          QStringLiteral("The template \"%1\" cannot be written: %2").arg(dialog.FilePath(), file.errorString()));
}
