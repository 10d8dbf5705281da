// Copy To Clipboard and Paste From Clipboard: item subtrees on the system
// clipboard, between windows, files and running programs.

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include "app/WindowTexts.h"
#include "app/window/TBusyCursor.h"
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/ClipBrdCopy.h"
#include "clipboard/ClipBrdPaste.h"
#include "clipboard/EClipBrdError.h"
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

void TfM::PutClipboardObject(const QString& AFormat, const QByteArray& APayload, const QString& APlainText) {
  auto* contents = new QMimeData;
  contents->setData(AFormat, APayload);
  if (!APlainText.isNull()) contents->setText(APlainText);
  QGuiApplication::clipboard()->setMimeData(contents);
}

void TfM::PutClipboardLink(const TQLXClipBrdLink& ALink) {
  PutClipboardObject(QString::fromLatin1(kLinkMimeType), qlx::EncodeClipBrdLink(ALink), ALink.Link);
}

std::optional<QByteArray> TfM::GetClipboardObject(const QString& AFormat) {
  const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
  if (!contents || !contents->hasFormat(AFormat)) return std::nullopt;
  return contents->data(AFormat);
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
  PutClipboardObject(QString::fromLatin1(kItemsMimeType), payload);
}

// The clipboard's items go below the focused item (or to the end of the top
// level) as its last children, with the order values the paste gave them.
void TfM::PasteItemsFromClipboard() {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly || note->Note.ID == Schema::kRecycleBinNoteID) return;
  const std::optional<QByteArray> payload = GetClipboardObject(QString::fromLatin1(kItemsMimeType));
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
