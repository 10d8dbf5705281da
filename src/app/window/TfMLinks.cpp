// Links in pages: following them, the hyperlink dialog, Link to Item and
// Link to File, dropped files, Copy Item Link, desktop links and the tables
// of contents of a subtree. The work is done in src/links; the window hands
// it its items, pickers and questions.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/WindowTexts.h"
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "app/window/TfrmBookmarkList.h"
#include "attachments/TAttachments.h"
#include "attachments/widget/TfrmAttachList.h"
#include "clipboard/widget/SystemClipboard.h"
#include "common/FileNames.h"
#include "common/GuidText.h"
#include "common/SqlText.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/PageCheckpoints.h"
#include "editor/widget/TPageEditor.h"
#include "importexport/LinkResolver.h"
#include "importexport/PageFileExport.h"
#include "links/DesktopEntry.h"
#include "links/LinkEditing.h"
#include "links/LinkTexts.h"
#include "links/widget/TFileLinkOpenDialog.h"
#include "links/widget/TLinkController.h"
#include "links/widget/TfrmHyperText.h"
#include "links/widget/TfrmItemLink.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

// Connects the editor's links with the window: the controller reports what was clicked or dropped,
// the window acts on it. Files dropped on the page become links with absolute targets, as false is
// passed for ARelative.
void TfM::BindLinkCommands() {
  FLinks = new TLinkController(FEditor);
  FLinks->CaptionOf = [this](const QUuid& AGuid) {
    int icon = 0;
    // Without an open file there is no store to ask, so the caption is empty. Captions are kept
    // escaped and are turned back into readable text here.
    return FileIsOpen() ? qlx::UnescapeText(FDm.GetCaptionByGuid(AGuid, icon)) : QString();
  };
  FLinks->DblClickFollows = [this] { return FSetting.DblClickURL; };
  connect(FLinks, &TLinkController::LinkActivated, this, &TfM::OpenURL);
  connect(FLinks, &TLinkController::FilesDropped, this, [this](const QStringList& APaths) {
    InsertFileLinks(APaths, false);
  });
  FActions->Bind(u"InsertHyperlink", [this] { HyperlinkCommand(); });
  FActions->Bind(u"InsertLinkToItem", [this] { LinkToItemCommand(); });
  FActions->Bind(u"InsertLinkToFile", [this] { LinkToFileCommand(); });
  FActions->Bind(u"TreeCopyItemLink", [this] { CopyItemLink(false); });
  FActions->Bind(u"TreeCopyItemLinkExternal", [this] { CopyItemLink(true); });
  FActions->Bind(u"TreeSendDesktopUrl", [this] { SendDesktopLink(true); });
  FActions->Bind(u"TreeSendDesktopLnk", [this] { SendDesktopLink(false); });
  FActions->Bind(u"TreeSendDesktopFile", [this] { SendDesktopFile(); });
  FActions->Bind(u"InsertTocOneLevel", [this] { InsertTocSubtree(false); });
  FActions->Bind(u"InsertTocAllLevels", [this] { InsertTocSubtree(true); });
}

// --- Following links ---------------------------------------------------------------

void TfM::OpenURL(const QString& ATarget) {
  // TLinkOpener works out what a target means and calls back for whatever needs the window. The
  // handlers capture this and are used only during the call, as the opener is a local object.
  qlx::TLinkHandlers handlers;
  handlers.JumpToIDs = [this](int ANoteID, int AItemID) { return JumpToItem(ANoteID, AItemID); };
  handlers.JumpToGuid = [this](const QUuid& AGuid) { return JumpToItem(AGuid); };
  handlers.OpenAttachment = [this](int AAttachID) { OpenAttachment(AAttachID); };
  handlers.GoToBookmark = [this](const QString& AName) { GoToCheckpoint(AName); };
  // Only Yes starts the program; closing the question counts as a refusal.
  handlers.ConfirmStart = [this](const QString& APath) {
    return QMessageBox::question(this, qlx::kProgramName,
                                 tr("The link starts the program \"%1\".\n\nDo you want to start it?").arg(APath)) ==
           QMessageBox::Yes;
  };
  handlers.ShowError = [this](const QString& AText) { QMessageBox::warning(this, qlx::kProgramName, AText); };
  qlx::TLinkOpener opener(FLinkLauncher, std::move(handlers));
  // These have to be set before OpenURL runs.
  opener.NotesFile = OpenFileName();
  opener.WebBrowser = FSetting.WebBrowser;
  opener.ProgramPath = QCoreApplication::applicationFilePath();
  opener.OpenURL(ATarget);
}

// Holds for all links followed afterwards, since OpenURL hands the launcher to each opener it
// makes.
void TfM::SetLinkLauncher(qlx::TLinkLauncher ALauncher) { FLinkLauncher = std::move(ALauncher); }

// Gives an item a GUID when it has none (items of older files), in the
// store and in its tree when the tree is loaded; returns it.
QUuid TfM::CheckGuid(int ANoteID, int AItemID) {
  // A tree that is not loaded gives no node, and the store is then asked directly.
  TItemTreeModel* tree = TreeOfNote(ANoteID);
  const QModelIndex node = tree ? tree->IndexOfID(AItemID) : QModelIndex();
  if (node.isValid() && !tree->Info(node).Guid.isNull()) return tree->Info(node).Guid;
  const QUuid guid = FDm.EnsureGuid(ANoteID, AItemID);
  // Written back to the loaded tree, so the next call for this item returns early without going to
  // the store.
  if (node.isValid()) tree->Info(node).Guid = guid;
  return guid;
}

// --- Making links ------------------------------------------------------------------


QString TfM::NotesFolder() const {
  // Empty without an open file. File links are worked out against this folder.
  return FileIsOpen() ? QFileInfo(OpenFileName()).absolutePath() : QString();
}

bool TfM::PageLinksWritable() const {
  // The common condition of the commands that insert links. An enciphered item behind the lock
  // panel fails it, because ShowItem has disabled the editor.
  return ActiveNote() && FocusedNode().isValid() && !FEditor->isReadOnly() && FEditor->isEnabled();
}

std::optional<TfM::TItemChoice> TfM::ChooseItem(const QString& ADisplayText) {
  // ActiveNote() is used unchecked here: callers must have passed PageLinksWritable first.
  TfrmItemLink dialog(FDm, FDm.GetNoteRecords(false, true, false), ActiveNote()->Note.ID, ADisplayText, this);
  // ID 0 means the dialog was accepted without an item, which is treated like Cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.ItemID() == 0) return std::nullopt;
  // The GUID is made only now, so a cancelled dialog leaves the items as they were.
  return TItemChoice{dialog.DisplayText(), CheckGuid(dialog.NoteID(), dialog.ItemID())};
}

// Each picker gets the display text typed so far and returns a target with the text to show, or
// nothing when its dialog was cancelled.
TLinkPickers TfM::LinkPickers() {
  TLinkPickers pickers;
  const auto fileOrFolder = [this](bool AFolder) {
    // AFolder is captured by value, because the returned picker is used after this outer lambda
    // has finished.
    return [this, AFolder](const QString& AText) -> std::optional<TLinkPick> {
      const std::optional<QString> target = TFileLinkOpenDialog::PickTarget(this, AFolder, NotesFolder());
      if (!target) return std::nullopt;
      return TLinkPick{*target, AText};
    };
  };
  pickers.File = fileOrFolder(false);
  pickers.Folder = fileOrFolder(true);
  pickers.Item = [this](const QString& AText) -> std::optional<TLinkPick> {
    const std::optional<TItemChoice> item = ChooseItem(AText);
    if (!item) return std::nullopt;
    return TLinkPick{qlx::ItemLinkTarget(item->Guid), item->DisplayText};
  };
  pickers.Bookmark = [this](const QString& AText) -> std::optional<TLinkPick> {
    TfrmBookmarkList dialog(qlx::CheckpointNames(*FEditor->document()), FDm.GetBookmarkList(), this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // A bookmark of the page itself is the starting point; a pinned one, if chosen, replaces both
    // name and target.
    QString name = dialog.DocBookmarkName(), target = QLatin1Char('#') + name;
    if (const auto pinned = dialog.PinnedBookmark()) {
      name = pinned->Name;
      const QUuid here = FocusedInfo() ? FocusedInfo()->Guid : QUuid();
      // A pinned bookmark "x" on the focused item becomes "#x", a link within the page. On another
      // item the target also carries that item's GUID.
      target = pinned->Guid == here ? QLatin1Char('#') + name : qlx::ItemBookmarkTarget(pinned->Guid, name);
    }
    // Text the user already has is kept; only an empty one is filled with the bookmark's name.
    return TLinkPick{target, AText.isEmpty() ? name : AText};
  };
  pickers.Attachment = [this](const QString& AText) -> std::optional<TLinkPick> {
    std::vector<TfrmAttachList::TNoteChoice> notes;
    // Notes without an icon number, shown by a negative index, get an empty icon.
    for (const TNoteRecord& record : FDm.GetNoteRecords(false, false, false))
      notes.push_back({record.ID, record.Caption, record.ImageIndex >= 0 ? qlx::ItemIcon(record.ImageIndex) : QIcon()});
    TfrmAttachList dialog(*FAttachments, std::move(notes), FCfg, FSetting.AtIcon, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return std::nullopt;
    return TLinkPick{qlx::AttachmentLinkTarget(dialog.Chosen()->Item.AID), AText};
  };
  return pickers;
}

void TfM::HyperlinkCommand() {
  if (!PageLinksWritable()) return;
  QTextCursor cursor = FEditor->textCursor();
  // Widened before anything is read, so a caret inside a link brings up the whole link with its
  // target and tool tip. The same cursor is changed afterwards, which makes the choice apply to
  // what the dialog showed.
  qlx::WidenToLinks(cursor);
  TfrmHyperText dialog(LinkPickers(), this);
  dialog.Show(qlx::SelectionAsLine(cursor), qlx::LinkTargetAt(cursor), qlx::LinkToolTipAt(cursor),
              qlx::SelectionHasPicture(cursor));
  if (dialog.exec() != QDialog::Accepted) return;
  qlx::ApplyHyperlinkChoice(cursor, dialog.Choice());
  FEditor->setTextCursor(cursor);
}

void TfM::LinkToItemCommand() {
  if (!PageLinksWritable()) return;
  // The selected text is offered as the link's display text, and the user may change it in the
  // dialog.
  const std::optional<TItemChoice> item = ChooseItem(qlx::SelectionAsLine(FEditor->textCursor()));
  if (!item) return;
  QTextCursor cursor = FEditor->textCursor();
  qlx::InsertLink(cursor, item->DisplayText, qlx::ItemLinkTarget(item->Guid));
  FEditor->setTextCursor(cursor);
}

void TfM::LinkToFileCommand() {
  if (!PageLinksWritable()) return;
  TFileLinkOpenDialog dialog(this, tr("Select file to link to"), false, true);
  if (dialog.exec() != QDialog::Accepted) return;
  InsertFileLinks(dialog.selectedFiles(), dialog.FRelative);
}

void TfM::InsertFileLinks(const QStringList& APaths, bool ARelative) {
  // Checked here as well as in LinkToFileCommand, because dropped files arrive without passing
  // through that command.
  if (!PageLinksWritable() || APaths.isEmpty()) return;
  QTextCursor cursor = FEditor->textCursor();
  // One edit block for all files, so a single Undo takes back the whole list.
  cursor.beginEditBlock();
  for (const QString& path : APaths) {
    const QString target = qlx::FileLinkTarget(path, NotesFolder(), ARelative);
    // The target also serves as the visible text, one paragraph per file.
    qlx::InsertLinkParagraph(cursor, target, target);
  }
  cursor.endEditBlock();
  FEditor->setTextCursor(cursor);
}

// --- Links to the focused item -------------------------------------------------------

void TfM::CopyItemLink(bool AExternal) {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) return;
  const QUuid guid = CheckGuid(node);
  if (AExternal) {
    // The external form names the notes file too, so it can be used from outside the program, and
    // goes to the clipboard as plain text. The internal one below is labelled with the note and
    // item captions, as in "Note\Item".
    QApplication::clipboard()->setText(qlx::ExternalItemLinkTarget(OpenFileName(), guid));
    return;
  }
  SystemClipboard::PutLink(
      {qlx::ClipboardItemLinkTarget(guid), note->Note.Caption + QLatin1Char('\\') + note->Model->Info(node).Caption});
}

// Both desktop links start this program on the item: the "Internet" one
// with the item's link, the "File" one with the file and the GUID.
void TfM::SendDesktopLink(bool AInternet) {
  const QModelIndex node = FocusedNode();
  if (!ActiveNote() || !node.isValid()) return;
  const QUuid guid = CheckGuid(node);
  // The first kind passes one argument, the link; the second passes two, the absolute path of the
  // file and the GUID as text.
  const QStringList arguments = AInternet ? QStringList{qlx::ExternalItemLinkTarget(OpenFileName(), guid)}
                                          : QStringList{QFileInfo(OpenFileName()).absoluteFilePath(), qlx::GuidToText(guid)};
  QString error;
  // An empty result means the launcher was not written, and error then holds the reason.
  if (qlx::WriteDesktopLauncher(qlx::DesktopFolder(), ActiveNote()->Model->Info(node).Caption,
                                QCoreApplication::applicationFilePath(), arguments, QStringLiteral("quillnest"), &error)
          .isEmpty())
    QMessageBox::warning(this, qlx::kProgramName, tr("The desktop link cannot be written: %1").arg(error));
}

void TfM::SendDesktopFile() {
  const QModelIndex node = FocusedNode();
  if (!ActiveNote() || !node.isValid()) return;
  const QString title = ActiveNote()->Model->Info(node).Caption;
  QString path = QDir(qlx::DesktopFolder()).filePath(qlx::FileNameFromTitle(title) + QStringLiteral(".rtf"));
  // The user is asked only when a file of that name is already on the desktop; Cancel in the
  // dialog leaves it untouched.
  if (QFileInfo::exists(path)) {
    path = QFileDialog::getSaveFileName(this, tr("Save As"), path, tr("RTF Files (*.rtf)"));
    if (path.isEmpty()) return;
  }
  QString error;
  // Written from the document in the editor, so changes not yet saved to the notes file are
  // included.
  if (!qlx::WritePageFile(*FEditor->document(), path, qlx::TPageFileFormat::Rtf, title, qlx::KeepLinkTarget, &error))
    QMessageBox::warning(this, qlx::kProgramName, error);
}

// One linked title per paragraph: the children of the focused item, or all
// its descendants indented by their depth in the whole tree.
void TfM::InsertTocSubtree(bool AAllLevels) {
  TNoteView* note = ActiveNote();
  const QModelIndex focused = FocusedNode();
  if (!PageLinksWritable() || !focused.isValid()) return;
  int focusedLevel = 0;
  // Counts the ancestors: 0 for a top-level item, 1 for its children.
  for (QModelIndex up = focused.parent(); up.isValid(); up = up.parent()) ++focusedLevel;
  QTextCursor cursor = FEditor->textCursor();
  cursor.beginEditBlock();
  // Depth first without recursion: (node, level) pairs, the next one last.
  std::vector<std::pair<QModelIndex, int>> pending;
  const auto pushChildren = [&](const QModelIndex& AParent, int ALevel) {
    // Pushed from the last row to the first, because the list is emptied from its end. Children A,
    // B, C are pushed as C, B, A and come out as A, B, C, each followed by its own descendants.
    for (int row = note->Model->rowCount(AParent) - 1; row >= 0; --row)
      pending.emplace_back(note->Model->index(row, 0, AParent), ALevel);
  };
  pushChildren(focused, focusedLevel + 1);
  while (!pending.empty()) {
    // The pair is copied, not referenced, since pop_back destroys the original.
    const auto [node, level] = pending.back();
    pending.pop_back();
    if (AAllLevels) {
      // Eight blanks per level below the first: level 1 gets none, level 2 gets 8, level 3 gets
      // 16. Below a focused item of level 2 the list therefore starts at 16.
      cursor.insertText(QString(8 * std::max(0, level - 1), QLatin1Char(' ')));
      // Without AAllLevels nothing more is pushed, and the loop ends after the direct children.
      pushChildren(node, level + 1);
    }
    // Each listed item gets a GUID if it had none, as the link needs one. That changes item data
    // but no rows, so the indexes still pending stay valid.
    qlx::InsertLinkParagraph(cursor, note->Model->Info(node).Caption, qlx::ItemLinkTarget(CheckGuid(node)));
  }
  cursor.endEditBlock();
  FEditor->setTextCursor(cursor);
}
