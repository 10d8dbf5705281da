// Copy To Clipboard and Paste From Clipboard: item subtrees on the system
// clipboard, between windows, files and running programs.

#include <QMessageBox>

#include "app/WindowTexts.h"
#include "platform/TBusyCursor.h"
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/ClipBrdCopy.h"
#include "clipboard/ClipBrdPaste.h"
#include "clipboard/EClipBrdError.h"
#include "clipboard/widget/SystemClipboard.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"
#include "tree/TreeBuilder.h"

void TfM::BindClipboardCommands() {
  FActions->Bind(u"TreeCopyToClipboard", [this] { CopyItemsToClipboard(); });
  FActions->Bind(u"TreePasteFromClipboard", [this] { PasteItemsFromClipboard(); });
}

// The selected items with their subtrees, pages and attachments as stored:
// a modified page is saved (or not) first, as before any command that
// reads items from the store.
void TfM::CopyItemsToClipboard() {
  TNoteView* note = ActiveNote();
  if (!note) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty() || !SwitchNodeConfirm(note)) return;
  QList<int> ids;
  for (const QModelIndex& node : selected) ids << note->Model->Info(node).ID;
  QByteArray payload;
  try {
    TBusyCursor busy;
    payload = qlx::EncodeClipBrdData(qlx::BuildClipBrdData(FDm, note->Note.ID, ids));
  } catch (const EClipBrdError& error) {
    QMessageBox::warning(this, qlx::kProgramName, error.Message());
    return;
  }
  SystemClipboard::PutObject(QString::fromLatin1(SystemClipboard::kItemsMimeType), payload);
}

// The clipboard's items go below the focused item (or to the end of the top
// level) as its last children, with the order values the paste gave them.
void TfM::PasteItemsFromClipboard() {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly || note->Note.ID == Schema::kRecycleBinNoteID) return;
  const std::optional<QByteArray> payload = SystemClipboard::GetObject(QString::fromLatin1(SystemClipboard::kItemsMimeType));
  if (!payload) return;
  TQLXClipBrdData data;
  QString reason;
  if (!qlx::DecodeClipBrdData(*payload, data, &reason)) {
    QMessageBox box(QMessageBox::Critical, qlx::kProgramName,
                    QStringLiteral("The clipboard data could not be read."), QMessageBox::Ok, this);
    box.setInformativeText(reason);
    box.exec();
    return;
  }
  const QPersistentModelIndex target = FocusedNode();
  QList<int> roots;
  try {
    TBusyCursor busy;
    roots = qlx::PasteClipBrdData(FDm, note->Note.ID, target.isValid() ? note->Model->Info(target).ID : 0, data);
    AddPastedNodes(*note, target, roots);
  } catch (const EClipBrdError& error) {
    QMessageBox::warning(this, qlx::kProgramName, error.Message());
    return;
  }
  if (target.isValid()) note->View->ExpandSubTree(target);
  UpdatePositionPanel();
}

// The pasted items are the rows from the first root to the table's last
// automatic number; those whose parent is not among them are the roots.
void TfM::AddPastedNodes(TNoteView& ANote, const QModelIndex& ATarget, const QList<int>& ARoots) {
  if (ARoots.isEmpty()) return;
  const int noteID = ANote.Note.ID;
  RunWithTreeFrozen([&] {
    BuildTree(FDm, *ANote.Model,
              StoreSql::Format("Select ID, ParentID, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                               "TextFontStyle, Lock, Guid, MDate, Encrypt from Table%d where ID >= %d and ID <= %d "
                               "Order by ParentID, ItemOrder",
                               {noteID, ARoots.front(), FDm.GetItemLastAutoinc(noteID)}),
              ATarget);
    FTreeOps.MarkHasChildren(*ANote.Model, ATarget);
  });
}
