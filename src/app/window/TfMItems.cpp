// Showing an item, the window state that follows from it, and the item
// commands of the tree.

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>

#include "app/WindowTexts.h"
#include "platform/TBusyCursor.h"
#include "app/window/TMainActions.h"
#include "app/window/TLockPanel.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TStartPanel.h"
#include "app/window/StatusImages.h"
#include "app/window/TfM.h"
#include "search/widget/TSearchPage.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace keys = qlx::keys;
namespace images = qlx::StatusImageNumber;

// --- Window state --------------------------------------------------------------------

void TfM::EnableActions(bool AFileIsOpened, bool AFileIsReadOnly, bool AEditorIsReadOnly) {
  // With no file open this is false even when AFileIsReadOnly is false, so a closed file counts as
  // not writable.
  const bool writable = AFileIsOpened && !AFileIsReadOnly;
  // The trees of all notes are set, not just the one in front, so a tab chosen later already
  // refuses or accepts changes correctly.
  for (auto& [id, note] : FNotes) {
    note->Model->SetReadOnly(!writable);
    note->View->setDragEnabled(writable);
  }
  FActions->EnableActions(AFileIsOpened, AFileIsReadOnly);
  FTabBar->SetAcceptItemDrops(writable);
  // Any one of the three reasons makes the editor read-only. AEditorIsReadOnly can lock a page in
  // a writable file, but passing false does not open a page in a read-only one.
  FEditor->setReadOnly(!AFileIsOpened || AFileIsReadOnly || AEditorIsReadOnly);
  // Has to follow setReadOnly, because the action states are read back from the editor.
  UpdateEditorActions();
}

// Swaps the start panel and the notes. The page is cleared in both directions, so no text of the
// earlier file stays in the editor.
void TfM::EnableControls(bool AEnable) {
  FEditor->ClearPage();
  FEditor->setEnabled(AEnable);
  // The start panel goes first, so that the focus it held does not move
  // into the notes while they are being built.
  FStartPanel->setVisible(!AEnable);
  FMainPanel->setVisible(AEnable);
}

// The editing commands follow the editor; Undo, Cut, Copy, Paste and Delete
// follow whichever text box has the focus (a tree title being edited in
// place, or the page).
void TfM::UpdateEditorActions() {
  // Everything here is asked from the editor itself, not passed in. Callers therefore set its
  // read-only and enabled state first and call this afterwards.
  FActions->UpdateEditorActions(!FEditor->isReadOnly() && FEditor->isEnabled());
  TEditState state;
  state.FileOpen = FileIsOpen();
  state.EditorReadOnly = FEditor->isReadOnly();
  state.EditorEnabled = FEditor->isEnabled();
  state.EditorCanUndo = FEditor->CanUndo();
  state.EditorCanRedo = FEditor->CanRedo();
  state.EditorHasSelection = FEditor->HasSelection();
  state.EditorCanPaste = FEditor->canPaste();
  state.EditorCanDelete = FEditor->CanDelete();
  auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // True only for a line edit that sits inside the active tree, which is the box of an in-place
  // rename. Another focused widget, or none at all, makes the cast null and the result false.
  state.TitleEditing = box && ActiveTree() && ActiveTree()->isAncestorOf(box);
  if (const QLineEdit* searchBox = FocusedSearchTextBox()) {
    state.TextBoxFocused = true;
    state.TextBoxCanUndo = searchBox->isUndoAvailable();
    state.TextBoxHasSelection = searchBox->hasSelectedText();
  }
  // Only text counts here. Whether the page can take the clipboard, which may hold something else,
  // is answered separately by EditorCanPaste.
  state.ClipboardHasText = !QApplication::clipboard()->text().isEmpty();
  state.CanGoBack = HistorySteps(false) > 0;
  state.CanGoForward = HistorySteps(true) > 0;
  FActions->UpdateEditCommands(state);
}

// The tray icon repeats the window title. The tray may be absent, hence the check.
void TfM::UpdateCaption() {
  const QString caption = FileIsOpen() ? qlx::WindowCaption(OpenFileName(), FFileIsReadonly, FSetting.WindowTitle,
                                                            qlx::LangText(u"strReadOnly", QStringLiteral("Read Only")))
                                       : qlx::kProgramName;
  setWindowTitle(caption);
  if (FTray) FTray->setToolTip(caption);
}

// The real width decides, not Note.TreeVisible: a panel the user has dragged shut counts as
// hidden, and the command opens it again. SetTreePanelWidth then applies what was written to the
// note record.
void TfM::ToggleTreePanel() {
  TNoteView* note = ActiveNote();
  if (!note) return;
  if (FSplitter->sizes().value(0) > 0) {
    // The width has to be taken while the panel is still open; afterwards it would be zero and the
    // note would lose the width to come back to.
    note->Note.TreeWidth = TreePanelWidth96();
    note->Note.TreeVisible = false;
  } else {
    note->Note.TreeVisible = true;
  }
  SetTreePanelWidth(*note);
}

// From the editor the focus goes to the tree; from anywhere else, or without a tree, it goes to
// the editor. A collapsed tree is opened first, since the focus would otherwise land in a panel
// nobody can see.
void TfM::ToggleFocus() {
  TItemTreeView* tree = ActiveTree();
  if (FEditor->hasFocus() && tree) {
    if (FSplitter->sizes().value(0) == 0) {
      ActiveNote()->Note.TreeVisible = true;
      SetTreePanelWidth(*ActiveNote());
    }
    tree->setFocus();
  } else {
    FEditor->setFocus();
  }
}

// Runs AWork with repainting switched off, so that many small changes show as one. The tree
// pointer is taken before the work and used again after it, so AWork must not close the active
// tab.
void TfM::RunWithTreeFrozen(const std::function<void()>& AWork) {
  TItemTreeView* tree = ActiveTree();
  if (tree) tree->setUpdatesEnabled(false);
  FEditor->setUpdatesEnabled(false);
  AWork();
  FEditor->setUpdatesEnabled(true);
  if (tree) tree->setUpdatesEnabled(true);
}

// --- Showing an item -------------------------------------------------------------------

void TfM::OnFocusChanged(TNoteView* ANote, const QModelIndex& ANode) {
  // A focus change loads a page only when the user sees it happen. Bulk changes such as
  // DeleteItems and MoveCommand set FSuppressLoading and refresh the window themselves at the end;
  // a note in the background has no page on screen to replace.
  if (FSuppressLoading || FSwitchingTabs || ANote != ActiveNote()) return;
  ShowItem(ANote, ANode);
}

// The editor's read-only and enabled state comes first, because the panels and actions updated
// next read it back. Then the way parts: an enciphered item without a password ends at the lock
// panel, everything else goes through LoadPage. A null note or invalid node is allowed and leaves
// an empty, disabled editor.
void TfM::ShowItem(TNoteView* ANote, const QModelIndex& ANode) {
  FSearchPage->ClearHitMarks();  // they mark the page shown until now
  // A null info means "no item" in all the tests below.
  const TItemInfo* info = ANote && ANode.isValid() ? &ANote->Model->Info(ANode) : nullptr;
  const bool readOnly = FFileIsReadonly || !info || info->ReadOnly;
  QByteArray password = FDm.SessionItemPassword();  // a copy, wiped below
  const bool hasPassword = !password.isEmpty();
  FEditor->setReadOnly(readOnly);
  // An enciphered item is enabled only once the session has a password; a plain one is enabled in
  // either case. Read-only is separate: such a page stays enabled, so its text can still be
  // selected.
  FEditor->setEnabled(info && (!info->Encrypt || hasPassword));
  UpdateLockCheck(info);
  UpdateReadOnlyPanel();
  UpdateEditorActions();
  // The locked branch returns before LoadPage, so the enciphered bytes are not even read. The
  // editor is emptied although the lock panel covers it, because it still holds the page of the
  // item shown before.
  if (info && info->Encrypt && !hasPassword) {
    FEditor->ClearPage();
    FLockPanel->ShowHint(Tdm::GetItemPassHint());
    FEditorStack->setCurrentWidget(FLockPanel);
    FStatusBar->SetPanelImage(5, images::kEncryptedLocked);
    LoadAttachments(nullptr, {});
    UpdatePositionPanel();
    IniDocBookmarkList();
    return;
  }
  FEditorStack->setCurrentWidget(FEditor);
  // LoadPage takes an empty password to mean "do not decipher". A plain item must get the empty
  // one even when the session knows a password, or its readable bytes would be run through the
  // cipher.
  LoadPage(ANote, ANode, info && info->Encrypt ? password : QByteArray());
  PageShown(ANote, ANode);
  password.fill(0);
  FStatusBar->SetPanelImage(5, info && info->Encrypt ? images::kEncryptedUnlocked : images::kNotEncrypted);
}

// Panel 6 holds either the text RO or a picture, so each branch also resets the other kind. The
// editor's flag is used instead of the file's, which covers a read-only file, a read-only item and
// a page that could not be read.
void TfM::UpdateReadOnlyPanel() {
  if (FEditor->isReadOnly()) {
    FStatusBar->SetPanelImage(6, -1);
    FStatusBar->SetPanelText(6, QStringLiteral("RO"));
  } else {
    FStatusBar->SetPanelText(6, QString());
    FStatusBar->SetPanelImage(6, FModified ? images::kModified : images::kSaved);
  }
}

// Read-only keeps typing out of a page that belongs to no item. Panels 1 and 2, position and
// modified time, would otherwise still describe the previous item.
void TfM::ClearEditorNoItem() {
  FEditor->ClearPage();
  FEditor->setReadOnly(true);
  UpdateEditorActions();
  FStatusBar->SetPanelText(1, QString());
  FStatusBar->SetPanelText(2, QString());
  LoadAttachments(nullptr, {});
  UpdateReadOnlyPanel();
}

// Loads the item's page into the editor with its wrap mode and selection,
// then fills the status bar.
void TfM::LoadPage(TNoteView* ANote, const QModelIndex& ANode, const QByteArray& APassword) {
  if (!ANote || !ANode.isValid()) {
    ClearEditorNoItem();
    return;
  }
  const TBusyCursor busy;
  TItemInfo& info = ANote->Model->Info(ANode);
  QByteArray page;
  // An item without a stored page leaves the array empty; it skips deciphering but still goes
  // through the editor's LoadPage. The bytes are read out before the stream is handed back.
  if (auto blob = FDm.GetRVFData(ANote->Note.ID, info.ID)) {
    page = blob->readAll();
    FDm.FreeBLOBStream(std::move(blob));
  }
  if (!page.isEmpty() && !APassword.isEmpty()) page = qlx::DecryptBytes(page, APassword);
  QString error;
  FEditor->SetDefaultPageFont(FSetting.DefaultFontName, FSetting.DefaultFontSize);
  if (!FEditor->LoadPage(page, &error)) {
    // A page that cannot be read stays as it is in the file: the editor is
    // made read-only so that saving cannot replace it with an empty page.
    FEditor->setReadOnly(true);
    // ShowItem has already filled this panel from the earlier state, so it is filled again now
    // that the editor has become read-only.
    UpdateReadOnlyPanel();
    FStatusBar->SetPanelText(0, tr("This page cannot be shown: %1").arg(error));
  }
  // The page was just laid out afresh: setting the wrap mode is enough.
  ApplyWrapMode(WrapModeOfStyle(info.TextFontStyle), false, false);
  FEditor->RestoreSelection(info.EditorSelection);

  // The kLiveSpellOn bit counts only together with kOwnLiveSpell. Without the latter the general
  // setting decides: with LiveSpell on, an item with neither bit shows spelling as on.
  const bool ownSpell = info.TextFontStyle & ItemStyle::kOwnLiveSpell;
  const bool spellOn = ownSpell ? (info.TextFontStyle & ItemStyle::kLiveSpellOn) : FSetting.LiveSpell;
  FStatusBar->SetPanelImage(4, spellOn ? images::kSpellingOn : images::kSpellingOff);
  UpdatePositionPanel();
  UpdateModifiedTimePanel(info.Modified);
  // This also refreshes the edit actions, which picks up a read-only state set above for an
  // unreadable page.
  UpdateCaretPanel();

  LoadAttachments(ANote, ANode);
}

// Three attachments give "(3)"; zero gives the translated "(None)" and the other picture.
void TfM::ShowAttachmentCount(int ACount) {
  FStatusBar->SetPanelImage(7, ACount > 0 ? images::kAttachments : images::kNoAttachments);
  FStatusBar->SetPanelText(7, ACount > 0 ? QStringLiteral("(%1)").arg(ACount)
                                         : qlx::LangText(u"strNone", QStringLiteral("(None)")));
}

// Works from the active note and its focused node, so moves and drops can call it without
// arguments. The text is built from the item's place in tree order, the number of all nodes, its
// direct children and all its descendants.
void TfM::UpdatePositionPanel() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) {
    FStatusBar->SetPanelText(1, QString());
    return;
  }
  FStatusBar->SetPanelText(
      1, qlx::ItemPositionText(note->Model->TreeOrderPosition(node), note->Model->NodeCount(),
                               note->Model->rowCount(node), note->Model->DescendantCount(node),
                               qlx::LangText(u"strTotal", QStringLiteral("Total:"), u"Main"),
                               qlx::LangText(u"strSub", QStringLiteral("Sub:"), u"Main")));
}

// An invalid time, as for an item that has none, empties the panel.
void TfM::UpdateModifiedTimePanel(const QDateTime& AModified) {
  FStatusBar->SetPanelText(2, AModified.isValid() ? QLatin1Char(' ') + qlx::ShortDateTimeText(AModified) : QString());
}

void TfM::UpdateCaretPanel() {
  UpdateEditorActions();
  // Without a file there is no page and no caret to tell about.
  if (!FileIsOpen()) {
    FStatusBar->SetPanelText(3, QString());
    return;
  }
  FStatusBar->SetPanelText(3, QStringLiteral(" %1 %2  %3 %4")
                                  .arg(qlx::LangText(u"strLine", QStringLiteral("Line:"), u"Main"))
                                  .arg(FEditor->CaretLine())
                                  .arg(qlx::LangText(u"strCol", QStringLiteral("Col:"), u"Main"))
                                  .arg(FEditor->CaretColumn()));
}

// Applies the wrap mode to the editor and, when asked, stores it with the
// focused item.
void TfM::ApplyWrapMode(qlx::TQLXWordWrap AMode, bool ARelayout, bool AStore) {
  // The page setup is read at each call and turned into pixels for the editor's resolution, so
  // changed margins take effect the next time a wrap mode is applied.
  const double pageWidth = FCfg.Read(keys::PageSetup::PageWidth);
  const double left = FCfg.Read(keys::PageSetup::Margin_Left);
  const double right = FCfg.Read(keys::PageSetup::Margin_Right);
  FEditor->ApplyWrapMode(AMode, RulerTextWidthPixels(pageWidth, left, right, FEditor->logicalDpiX()), ARelayout);
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  // The editor has already changed at this point; only storing needs an item. LoadPage passes
  // false for AStore, because the mode it applies came from the item.
  if (!AStore || !note || !node.isValid()) return;
  TItemInfo& info = note->Model->Info(node);
  // The wrap mode shares this number with the live-spelling bits, so the new value is built from
  // the old one. It goes to the model as well as the table, since LoadPage reads it from the
  // model.
  info.TextFontStyle = StyleWithWrapMode(info.TextFontStyle, AMode);
  FDm.ExecSQL(StoreSql::Format("update table%d set TextFontStyle = %d where ID = %d",
                               {note->Note.ID, info.TextFontStyle, info.ID}));
}

// The item's own live-spelling choice: switched against what it shows now,
// and stored with the item.
void TfM::ToggleItemLiveSpelling() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) return;
  TItemInfo& info = note->Model->Info(node);
  const bool own = info.TextFontStyle & ItemStyle::kOwnLiveSpell;
  const bool on = info.TextFontStyle & ItemStyle::kLiveSpellOn;
  // Own choice on gives off, own choice off gives on. Without an own choice the general setting is
  // reversed: LiveSpell on gives off, LiveSpell off gives on.
  const bool start = (own && !on) || (!own && !FSetting.LiveSpell);
  // The old on bit is cleared before the new one is put in. The own bit is set in either case, so
  // from now on the item no longer follows the general setting.
  info.TextFontStyle = (info.TextFontStyle & ~ItemStyle::kLiveSpellOn) | ItemStyle::kOwnLiveSpell |
                       (start ? ItemStyle::kLiveSpellOn : 0);
  FStatusBar->SetPanelImage(4, start ? images::kSpellingOn : images::kSpellingOff);
  FDm.ExecSQL(StoreSql::Format("update table%d set TextFontStyle = %d where ID = %d",
                               {note->Note.ID, info.TextFontStyle, info.ID}));
}

// Forgets the item password; a focused enciphered item goes behind the lock
// panel. Its changed page is saved (or dropped) first: it could not be saved
// later.
void TfM::LockItemAgain() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  const bool showsEnciphered = note && node.isValid() && note->Model->Info(node).Encrypt;
  // A refusal here cancels the whole command, and the password stays known.
  if (showsEnciphered && !SwitchNodeConfirm(note)) return;
  FDm.ForgetItemPassword();
  // With the password gone, ShowItem now takes its locked branch. A plain item on screen is not
  // affected and is not reloaded.
  if (showsEnciphered) ShowItem(note, node);
}

// --- Item commands ---------------------------------------------------------------------

QModelIndex TfM::AddItemCommand(TAddItemType AType) {
  TNoteView* note = ActiveNote();
  if (!note || note->Note.ID == Schema::kRecycleBinNoteID || FFileIsReadonly) return {};
  if (note->Note.ID == Schema::kTemplatesNoteID &&
      !FDm.CheckSpecialTable(Schema::ItemTableName(Schema::kTemplatesNoteID), true))
    return {};
  if (!SwitchNodeConfirm(note)) return {};
  const QModelIndex target = note->View->currentIndex();
  // A child needs a parent; the other kinds may go on without a target.
  if (AType == TAddItemType::atChild && !target.isValid()) return {};
  // A default template that no longer exists is passed over silently.
  QModelIndex node = AddItemFromDefaultTemplate(*note, AType);
  if (!node.isValid())
    node = FTreeOps.AddItem(*note->Model, AType, TItemTreeOps::NewItemCaption(*note->Model), target, FSetting.WordWrap);
  if (!node.isValid()) return {};
  note->View->SetFocusedNode(node);
  ShowItem(note, node);
  // The title box is opened last, when the new item is focused and its page is shown, so that
  // neither step takes the focus away from it.
  note->View->edit(node);
  return node;
}

void TfM::DeleteItems(bool APrompt, bool DelToBin) {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty()) return;
  const bool inBin = note->Note.ID == Schema::kRecycleBinNoteID;
  // Deleting inside the Recycle Bin is permanent whatever DelToBin says, and the prompt below
  // words its question accordingly.
  const bool toBin = DelToBin && !inBin;
  // Checked before the question, so the user is not asked about a deletion that cannot be carried
  // out.
  if (toBin && !FDm.CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true)) return;
  if (APrompt) {
    QString text;
    QString info;
    if (selected.size() == 1) {
      const QString title = note->Model->Info(selected.first()).Caption;
      text = toBin ? qlx::LangText(u"strDelPrompt1", QStringLiteral("Are you sure you want to delete '%s'?"))
                   : qlx::LangText(u"strDelPrompt2", QStringLiteral("Are you sure you want to permanently delete '%s'?"));
      // The translated texts carry %s and %d, which arg() does not know, so they are replaced as
      // plain text. A title that itself contains "%s" is not replaced again.
      text.replace(QStringLiteral("%s"), title);
      info = toBin ? QStringLiteral("You can restore this item from the Recycle Bin.")
                   : QStringLiteral("The item will be permanently deleted and cannot be restored.");
    } else {
      text = toBin ? qlx::LangText(u"strDelMultiPrompt1",
                                   QStringLiteral("Are you sure you want to delete the following %d items?"))
                   : qlx::LangText(u"strDelMultiPrompt2",
                                   QStringLiteral("Are you sure you want to permanently delete the following %d items?"));
      text.replace(QStringLiteral("%d"), QString::number(selected.size()));
      for (const QModelIndex& node : selected) info += note->Model->Info(node).Caption + QLatin1Char('\n');
      info += QLatin1Char('\n');
      info += toBin ? QStringLiteral("You can restore these items from the Recycle Bin.")
                    : QStringLiteral("The items will be permanently deleted and cannot be restored.");
    }
    QMessageBox box(toBin ? QMessageBox::Information : QMessageBox::Warning, qlx::kProgramName, text,
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setInformativeText(info);
    if (box.exec() != QMessageBox::Ok) return;
  }
  // Removing rows moves the tree's current item, and each such move would load a page, possibly of
  // an item about to be deleted as well. Loading waits for ShowItem below.
  FSuppressLoading = true;
  QModelIndex focus;
  RunWithTreeFrozen([&] { focus = FTreeOps.DeleteItems(*note->Model, selected, toBin); });
  FSuppressLoading = false;
  FModified = false;
  if (focus.isValid()) note->View->SetFocusedNode(focus);
  // Called even when there is nothing left to focus: the current index is then invalid and the
  // editor is emptied.
  ShowItem(note, note->View->currentIndex());
  UpdateRecycleCaption();
}

// AMove is the tree operation to run, so all move commands share this handling of selection and
// focus.
void TfM::MoveCommand(void (TItemTreeOps::*AMove)(TItemTreeModel&, const QModelIndexList&)) {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty()) return;
  // Model indexes do not survive a move, so the items are remembered by ID and looked up again
  // afterwards.
  QList<int> ids;
  for (const QModelIndex& node : selected) ids << note->Model->Info(node).ID;
  const int currentID = note->View->currentIndex().isValid() ? note->Model->Info(note->View->currentIndex()).ID : 0;
  FSuppressLoading = true;
  (FTreeOps.*AMove)(*note->Model, selected);
  note->View->clearSelection();
  for (int id : ids) {
    const QModelIndex node = note->Model->IndexOfID(id);
    if (node.isValid()) note->View->selectionModel()->select(node, QItemSelectionModel::Select);
  }
  const QModelIndex current = note->Model->IndexOfID(currentID);
  if (current.isValid()) {
    // NoUpdate moves the current item without touching the selection just rebuilt.
    note->View->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    note->View->scrollTo(current);
  }
  FSuppressLoading = false;
  // The page is still that of the same item and needs no reload; only its place in the tree has
  // changed.
  UpdatePositionPanel();
}

void TfM::OnItemsDropped(TNoteView* ANote, const QModelIndex& ATarget, TDropPosition APos) {
  if (FFileIsReadonly) return;
  const QModelIndexList selected = ANote->View->SelectedNodes();
  if (selected.isEmpty()) return;
  // As in MoveCommand, the rows move without a page being loaded for each change of the current
  // item.
  FSuppressLoading = true;
  FTreeOps.Drop(*ANote->Model, selected, ATarget, APos);
  FSuppressLoading = false;
  UpdatePositionPanel();
}

// Both ways of renaming end here, in-place editing and RenameItemCommand. A read-only item keeps
// its caption.
void TfM::OnTitleEdited(TNoteView* ANote, const QModelIndex& ANode, const QString& ATitle) {
  TItemInfo& info = ANote->Model->Info(ANode);
  if (info.ReadOnly || FFileIsReadonly) return;
  // Cut to length once, before the table and the model are written, so that both hold the same
  // caption.
  const QString title = ATitle.left(TItemInfo::kMaxCaption);
  FDm.ExecSQL(StoreSql::Format("update Table%d set Caption = '%s' where ID = %d",
                               {ANote->Note.ID, StoreSql::Esc(title), info.ID}));
  info.Caption = title;
  ANote->Model->InfoChanged(ANode);
}

void TfM::RenameItemCommand() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  // One rename at a time: a title being edited in place is renamed there.
  if (!note || !node.isValid() || FFileIsReadonly || note->View->EditingTitle()) return;
  QString title = note->Model->Info(node).Caption;
  // A blank name brings the question back; only Cancel or a name with some visible text ends the
  // loop. The trimming is for the test alone: blanks around a name are kept.
  for (;;) {
    bool ok = false;
    title = QInputDialog::getText(this, qlx::LangText(u"strRename", QStringLiteral("Rename")),
                                  qlx::LangText(u"strInputNewName", QStringLiteral("Please input a new name:")),
                                  QLineEdit::Normal, title, &ok);
    if (!ok) return;
    if (!title.trimmed().isEmpty()) break;
  }
  OnTitleEdited(note, node, title);
}
