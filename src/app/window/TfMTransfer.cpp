// Moving and copying items to other places, sorting and merging.

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "app/WindowTexts.h"
#include "app/window/TPlaceDialog.h"
#include "app/window/TSortDialog.h"
#include "app/window/TfM.h"
#include "config/LanguageFile.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

// Move To and Copy To: the place dialog opens on APlaceNoteID (0: the
// active note) and the selected items go where it says, keeping their order.
void TfM::TransferSelection(bool AIsMove, int APlaceNoteID) {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty() || !SwitchNodeConfirm(note)) return;
  QString prompt;
  // One item is named in the prompt by its caption; several are given as a number.
  if (selected.size() == 1)
    prompt = (AIsMove ? QStringLiteral("Select the place where you want to move: '%s'.")
                      : QStringLiteral("Select the place where you want to copy: '%s'."))
                 .replace(QStringLiteral("%s"), note->Model->Info(selected.first()).Caption);
  else
    prompt = (AIsMove ? QStringLiteral("Select the place where you want to move these %d items.")
                      : QStringLiteral("Select the place where you want to copy these %d items."))
                 .replace(QStringLiteral("%d"), QString::number(selected.size()));
  std::vector<TNoteRecord> notes = FDm.GetNoteRecords(false, false, false);
  // The templates are appended by hand as one more destination. TransferNodes treats their note ID
  // specially.
  notes.emplace_back(Schema::kTemplatesNoteID, qlx::LangText(u"strTemplates", QStringLiteral("Templates")), 0, 19);
  TPlaceDialog dialog(FDm, AIsMove, prompt, notes, APlaceNoteID ? APlaceNoteID : note->Note.ID, this);
  // A note ID of 0 means no place was chosen, and it is handled like Cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.NoteID() == 0) return;
  TransferNodes(AIsMove, note, selected, dialog.NoteID(), dialog.Mode(), dialog.TargetItemID());
}

// Transfers ANodes of ANote (in tree order) to ADestNoteID relative to the
// item ATargetID (0: the top level); in reverse for "after", so that the
// items keep their order there.
void TfM::TransferNodes(bool AIsMove, TNoteView* ANote, const QModelIndexList& ANodes, int ADestNoteID,
                        TAddItemType AMode, int ATargetID) {
  // The templates' table has to pass this check before anything moves; if it fails, the transfer
  // ends with the tree untouched.
  if (ADestNoteID == Schema::kTemplatesNoteID &&
      !FDm.CheckSpecialTable(Schema::ItemTableName(Schema::kTemplatesNoteID), true))
    return;
  // The items are remembered by ID because each transfer can shift rows and make the model indexes
  // in ANodes stale.
  QList<int> ids;
  for (const QModelIndex& node : ANodes) ids << ANote->Model->Info(node).ID;
  // Each item is placed directly after the same target, so the last one placed ends up first.
  // Sending 5, 6, 7 after item 2 in the order 7, 6, 5 gives 2, 5, 6, 7.
  if (AMode == TAddItemType::atAfter) std::reverse(ids.begin(), ids.end());
  FSuppressLoading = true;
  RunWithTreeFrozen([&] {
    for (int id : ids) {
      // Source and target are both looked up again in every round, since the previous transfer may
      // have moved them. An ID that is no longer in the tree is skipped.
      const QModelIndex source = ANote->Model->IndexOfID(id);
      TItemTreeModel* dest = TreeOfNote(ADestNoteID);
      const QModelIndex target = dest && ATargetID ? dest->IndexOfID(ATargetID) : QModelIndex();
      if (source.isValid()) FTreeOps.TransferItem(AIsMove, ANote->Note.ID, AMode, target, source, ADestNoteID);
    }
  });
  // The flag is cleared before ShowItem, which after a move brings the editor in line with
  // whatever item is now current. A copy leaves the current item in place, so nothing is shown
  // anew.
  FSuppressLoading = false;
  if (AIsMove) ShowItem(ANote, ANote->View->currentIndex());
  UpdateRecycleCaption();
  UpdatePositionPanel();
}

// Tree items dropped on a tab: on the recycle bin they are deleted; on
// another tab the place dialog opens there; on the empty part of the bar a
// new note takes them.
void TfM::OnItemsDroppedOnTab(int AIndex, bool ACopy) {
  // AIndex is negative for the empty part of the bar. Holding the copy key makes no difference on
  // the recycle bin, where the items are deleted either way.
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty()) return;
  const int destID = NoteIDOfTab(AIndex);
  if (destID == Schema::kRecycleBinNoteID) {
    DeleteItems(true, true);
  } else if (AIndex >= 0) {
    TransferSelection(!ACopy, destID);
  } else if (TNoteView* created = NewNote2(false, note->Model->Info(selected.first()).Caption, false, false)) {
    // The source note is passed explicitly because creating the new note may change which one is
    // active. The new note is named after the first dropped item, and target 0 puts the items at
    // its top level in their old order.
    TransferNodes(!ACopy, note, selected, created->Note.ID, TAddItemType::atChild, 0);
  }
}

void TfM::SortCommand() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid() || FFileIsReadonly) return;
  TSortDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  const TItemTreeOps::TSortOptions options = dialog.Options();
  // Only sorting the full tree asks for confirmation; the other scopes start at once.
  if (options.Scope == TItemTreeOps::TSortOptions::FullTree) {
    QMessageBox box(QMessageBox::Question, qlx::kProgramName,
                    qlx::LangText(u"strSortAllTree", QStringLiteral("Are you sure you want to sort the whole tree?")),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(QStringLiteral("This operation cannot be undone."));
    if (box.exec() != QMessageBox::Yes) return;
  }
  FSuppressLoading = true;
  // The focused node is passed along with the options, because the narrower scopes need a point to
  // start from.
  RunWithTreeFrozen([&] { FTreeOps.Sort(*note->Model, node, options); });
  FSuppressLoading = false;
  UpdatePositionPanel();
}

// Asks which selected item receives the others; -1 on Cancel.
static int AskMergeTarget(QWidget* AParent, const QStringList& ATitles) {
  QDialog dialog(AParent);
  dialog.setWindowTitle(QStringLiteral("Merge"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* title = new QLabel(QStringLiteral("<b>Select the target item for merging</b>"), &dialog);
  layout->addWidget(title);
  layout->addWidget(new QLabel(QStringLiteral("The content of all other items will be merged into the target item."),
                               &dialog));
  auto* group = new QButtonGroup(&dialog);
  for (int i = 0; i < ATitles.size(); ++i) {
    auto* radio = new QRadioButton(ATitles[i], &dialog);
    // The first item is preselected, so OK always has an answer as long as ATitles is not empty.
    radio->setChecked(i == 0);
    // The button's ID is its position in ATitles, so the result can be used directly as an index
    // into the caller's lists.
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return dialog.exec() == QDialog::Accepted ? group->checkedId() : -1;
}

void TfM::MergeCommand() {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.size() < 2) {
    QMessageBox box(QMessageBox::Information, qlx::kProgramName,
                    QStringLiteral("Please select the items you want to merge"), QMessageBox::Ok, this);
    box.setInformativeText(QStringLiteral("At least two items must be selected, Hold down CTRL key or SHIFT key to "
                                          "select multiple items, only sibling items allow multiple selections."));
    box.exec();
    return;
  }
  QStringList titles;
  QList<int> ids;
  // The titles and IDs follow the order of selected, so the one index returned by the dialog fits
  // all three lists.
  for (const QModelIndex& node : selected) {
    titles << note->Model->Info(node).Caption;
    ids << note->Model->Info(node).ID;
  }
  const int chosen = AskMergeTarget(this, titles);
  if (chosen < 0) return;
  const QByteArray password = FDm.SessionItemPassword();
  const QModelIndex target = selected[chosen];
  // An encrypted target needs the session's item password, because its page has to be open in the
  // editor to receive the other pages.
  if (note->Model->Info(target).Encrypt && password.isEmpty()) {
    QMessageBox box(QMessageBox::Information, qlx::kProgramName,
                    QStringLiteral("Target item \"%s\" is encrypt, please decrypt it first").replace(QStringLiteral("%s"), titles[chosen]),
                    QMessageBox::Ok, this);
    box.setInformativeText(QStringLiteral("Select encrypt item and input password to unlock it."));
    box.exec();
    return;
  }
  // The target is kept by ID from here on, as the steps below look it up again instead of relying
  // on the older index.
  const int targetID = ids[chosen];
  QModelIndexList others;
  for (const QModelIndex& node : selected)
    if (node != target) others << node;
  FTreeOps.MergeAttachments(*note->Model, target, others);

  if (!SwitchNodeConfirm(note)) return;
  note->View->SetFocusedNode(note->Model->IndexOfID(targetID));
  // The target's page must be the one in the editor, since the loop appends straight to the
  // editor's document.
  ShowItem(note, note->Model->IndexOfID(targetID));
  QModelIndexList merged;
  // The other pages are appended in selection order: with 4, 5, 6 selected and 5 as the target,
  // the page of 4 comes first and then that of 6.
  for (int id : ids) {
    if (id == targetID) continue;
    const QModelIndex other = note->Model->IndexOfID(id);
    QByteArray page;
    // An item without stored page data gives no stream and leaves page empty. The stream is handed
    // back through FreeBLOBStream as soon as its bytes are read.
    if (auto blob = FDm.GetRVFData(note->Note.ID, id)) {
      page = blob->readAll();
      FDm.FreeBLOBStream(std::move(blob));
    }
    // Encrypted pages must be decrypted before ReadPage can parse them; empty ones skip both
    // steps.
    if (!page.isEmpty() && note->Model->Info(other).Encrypt) page = qlx::DecryptBytes(page, password);
    QTextDocument document;
    // The first page that cannot be read ends the loop. That item and those after it do not get
    // into merged, so they are not handed over for deletion. If 6 fails in the example above, only
    // 4 is listed.
    if (!page.isEmpty() && !qlx::ReadPage(page, document, nullptr)) break;
    QTextCursor cursor(FEditor->document());
    // A cursor of its own is used, so the user's caret is not moved to the end. The new block
    // makes each merged page start in its own paragraph.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment(&document));
    // An item with an empty page is listed too: it has no text to lose and still counts as merged.
    merged << other;
  }
  // Marks the target's page as changed, so that the appended text counts as unsaved work.
  SetModified(true);
  // Runs after the loop because it removes the items whose pages were read there. The target is
  // looked up by ID once more.
  FTreeOps.MergeChildrenAndDelete(*note->Model, note->Model->IndexOfID(targetID), merged);
  UpdatePositionPanel();
}
