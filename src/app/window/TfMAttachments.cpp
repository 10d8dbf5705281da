// The attachment pane and its commands: the attachments of the focused item,
// adding, opening, saving, moving, renaming, commenting and deleting them,
// dragging them out and dropping files in, and taking back opened copies
// the user changed.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include "app/WindowTexts.h"
#include "platform/TBusyCursor.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TPlaceDialog.h"
#include "app/window/TfM.h"
#include "attachments/EAttachmentError.h"
#include "attachments/TAttachments.h"
#include "attachments/widget/AttachmentDialogs.h"
#include "attachments/widget/TAttachListView.h"
#include "attachments/widget/TAttachPane.h"
#include "attachments/widget/TAttachPathDialog.h"
#include "attachments/widget/TOpenWithDialog.h"
#include "attachments/widget/TOpenedCopies.h"
#include "attachments/widget/TfrmAttachList.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "platform/TDesktopApps.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"
#include "tree/TItemTreeModel.h"

namespace {

namespace keys = qlx::keys;

// Embedded files adding up to this many bytes get a progress dialog.
constexpr qint64 kProgressFromBytes = 8 * 1024 * 1024;

// Keeps the order of the list; deleting and moving pass the same ids first to the store and then
// to the pane.
QList<int> IDsOf(const QList<TAttachItem>& AItems) {
  QList<int> ids;
  for (const TAttachItem& item : AItems) ids << item.AID;
  return ids;
}

}  // namespace

// --- The pane ---------------------------------------------------------------------

void TfM::BuildAttachmentPane() {
  // FAttachments has to exist before the next statement, because FOpenedCopies is built on a
  // reference to it. The pane's resolver below reaches it through the window at the time of the
  // call instead.
  FAttachments = std::make_unique<TAttachments>(FDm);
  FOpenedCopies = std::make_unique<TOpenedCopies>(
      *FAttachments, this, qlx::kProgramName,
      QDir(FFolders.DocumentsDir()).filePath(QStringLiteral("Quillnest attachments")),
      [this](const QString& AText) { ShowAttachmentError(AText); });
  FAttachPane = new TAttachPane([this](const QString& ATarget) { return FAttachments->ResolveTarget(ATarget); }, this);
  FAttachPane->Model().SetShowIcons(FSetting.AtIcon);
  // The pane docks at the bottom unless the setting is exactly DockRight, so a missing or unknown
  // value also means the bottom. WriteAttachPaneSettings writes the value read here.
  const bool right = FCfg.Read(keys::ui::AttachDock) == QLatin1String("DockRight");
  addDockWidget(right ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, FAttachPane);
  // Hidden until ApplyAttachShow decides from the display mode and the focused item.
  FAttachPane->hide();
  TAttachListView* view = FAttachPane->View();
  view->SetDragFiles([this] { return AttachmentFilesToDrag(); });
  connect(view, &TAttachListView::FilesDropped, this, &TfM::DropAttachmentPaths);
  connect(FAttachPane, &TAttachPane::OpenRequested, this, &TfM::OpenSelectedAttachments);
  // A scroll area reports the context menu position in the coordinates of its viewport, so the
  // viewport does the mapping; mapping from the view itself would be off by the frame and header.
  connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& APos) {
    if (FileIsOpen()) FActions->Menu(u"Attachments")->exec(view->viewport()->mapToGlobal(APos));
  });
  // Keeps the command's check mark in step however the pane is shown or hidden, including by
  // ApplyAttachShow and by the dock's own close button.
  connect(FAttachPane, &QDockWidget::visibilityChanged, this, [this] {
    FActions->Action(u"ViewAttachmentPane")->setChecked(FAttachPane->isVisible());
  });
  // The status bar already delivers a screen position, so nothing is mapped here. Panel 7 opens
  // the same menu as the list.
  connect(FStatusBar, &TMainStatusBar::PanelContextMenu, this, [this](int APanel, QPoint AGlobalPos) {
    if (APanel == 7 && FileIsOpen()) FActions->Menu(u"Attachments")->exec(AGlobalPos);
  });
  // Opened copies are looked at whenever the program becomes active again;
  // the question waits until the activation itself is done.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState AState) {
    if (AState == Qt::ApplicationActive) QTimer::singleShot(0, this, &TfM::CheckOpenedAttachments);
  });
}

// Commands that need a selection or a writable file test for it in the methods they call, so the
// bindings hold no conditions of their own. AttachAdd and InsertAttachments are two commands for
// the same action.
void TfM::BindAttachmentCommands() {
  FActions->Bind(u"AttachAdd", [this] { AddAttachmentsCommand(akEmbedded); });
  FActions->Bind(u"InsertAttachments", [this] { AddAttachmentsCommand(akEmbedded); });
  FActions->Bind(u"AttachAddFileShortcuts", [this] { AddAttachmentsCommand(akFileLink); });
  FActions->Bind(u"AttachAddFolderShortcuts", [this] { AddAttachmentsCommand(akFolderLink); });
  FActions->Bind(u"AttachOpen", [this] { OpenSelectedAttachments(); });
  FActions->Bind(u"AttachOpenWith", [this] { OpenAttachmentWith(); });
  FActions->Bind(u"AttachSave", [this] { SaveSelectedAttachments(false); });
  FActions->Bind(u"AttachSaveAs", [this] { SaveSelectedAttachments(true); });
  FActions->Bind(u"AttachMoveTo", [this] { MoveSelectedAttachments(); });
  FActions->Bind(u"AttachRename", [this] { RenameSelectedAttachment(); });
  FActions->Bind(u"AttachDelete", [this] { DeleteSelectedAttachments(); });
  FActions->Bind(u"AttachComment", [this] { CommentSelectedAttachment(); });
  FActions->Bind(u"AttachList", [this] { ShowAttachmentsList(); });
  FActions->Bind(u"ViewAttachmentPane", [this](bool AShow) {
    // Triggering a checkable command has already turned its check mark on; without a note the pane
    // stays as it is, so the mark is taken back.
    if (!ActiveNote()) {
      FActions->Action(u"ViewAttachmentPane")->setChecked(false);
      return;
    }
    FAttachPane->setVisible(AShow);
    if (AShow) FAttachPane->View()->setFocus();
  });
  // The checked state passed in is ignored by the three mode commands: SetAttachShow sets the mark
  // itself and applies the mode again even if it was already chosen.
  FActions->Bind(u"AttachShowAuto", [this](bool) { SetAttachShow(qlx::TAttachShow::asAuto); });
  FActions->Bind(u"AttachShowVisible", [this](bool) { SetAttachShow(qlx::TAttachShow::asVisible); });
  FActions->Bind(u"AttachShowHidden", [this](bool) { SetAttachShow(qlx::TAttachShow::asHide); });
  // The names must stand in the numeric order of TAttachShow, since the mode is used as the index.
  // The remainder brings a larger number back into the array: 4 % 3 = 1 checks AttachShowVisible.
  const char* modeCommand[] = {"AttachShowAuto", "AttachShowVisible", "AttachShowHidden"};
  FActions->Action(QString::fromLatin1(modeCommand[int(FCfg.AttachShow) % 3]))->setChecked(true);
}

// Gives the model's own record, not a copy, so callers change the cached AttachCount through it. A
// result other than null also proves that there is an active note, which is why callers test just
// this pointer before using note->Note.ID. It is null without a note or a focused item.
TItemInfo* TfM::FocusedInfo() const {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  return note && node.isValid() ? &note->Model->Info(node) : nullptr;
}

// The list always belongs to the focused item: rebuilt when the focus moves,
// empty without one.
void TfM::LoadAttachments(TNoteView* ANote, const QModelIndex& ANode) {
  std::vector<TAttachItem> items;
  int count = 0;
  if (ANote && ANode.isValid()) {
    TItemInfo& info = ANote->Model->Info(ANode);
    // -1 means not counted yet. The count is fetched from the store once and kept in the item;
    // from then on AttachmentsAdded, AttachmentsRemoved and MoveSelectedAttachments have to keep
    // it right.
    if (info.AttachCount == -1) info.AttachCount = FDm.GetAttachCount(ANote->Note.ID, info.ID);
    count = info.AttachCount;
    // The rows are read when the count promises some and the attachment table exists; otherwise
    // the list stays empty without a query.
    if (count > 0 && FDm.TableExists(Schema::kAttachTable)) items = FAttachments->Load(ANote->Note.ID, info.ID);
  }
  // Runs for an empty list too, which clears the rows of the item focused before.
  FAttachPane->Model().SetItems(std::move(items));
  // Dropping needs an item to attach to and a writable file. DropAttachmentPaths tests both again
  // when the drop arrives.
  FAttachPane->View()->SetAcceptFiles(ANote && ANode.isValid() && !FFileIsReadonly);
  ShowAttachmentCount(count);
  // Has to follow the counting above: the automatic mode reads AttachCount from the focused item,
  // and a count still at -1 would hide the pane.
  ApplyAttachShow();
}

// Sets the visibility from the mode alone, so a pane shown or hidden by ViewAttachmentPane keeps
// that state just until the next call. Without an open file or an active note the pane is hidden
// in every mode.
void TfM::ApplyAttachShow() {
  const TItemInfo* info = FocusedInfo();
  bool show = false;
  if (FileIsOpen() && ActiveNote()) {
    switch (FCfg.AttachShow) {
      // Both 0 and the uncounted -1 hide the pane; one attachment is enough to show it.
      case qlx::TAttachShow::asAuto: show = info && info->AttachCount > 0; break;
      case qlx::TAttachShow::asVisible: show = true; break;
      case qlx::TAttachShow::asHide: show = false; break;
    }
  }
  FAttachPane->setVisible(show);
}

void TfM::SetAttachShow(qlx::TAttachShow AMode) {
  FCfg.AttachShow = AMode;
  // Same order as in BindAttachmentCommands: the mode's number is the index.
  const char* modeCommand[] = {"AttachShowAuto", "AttachShowVisible", "AttachShowHidden"};
  FActions->Action(QString::fromLatin1(modeCommand[int(AMode)]))->setChecked(true);
  ApplyAttachShow();
}

void TfM::WriteAttachPaneSettings() {
  // Any area other than the right one is stored as empty text, which BuildAttachmentPane takes as
  // the bottom.
  const bool right = dockWidgetArea(FAttachPane) == Qt::RightDockWidgetArea;
  FCfg.WriteDefault(keys::ui::AttachDock, right ? QStringLiteral("DockRight") : QString());
}

// Brings the focused item's count, the pane and the status bar up to date after the store has
// taken the attachments. The items must belong to the focused item, since its count and list are
// the ones changed.
void TfM::AttachmentsAdded(const std::vector<TAttachItem>& AItems) {
  TItemInfo* info = FocusedInfo();
  if (!info || AItems.empty()) return;
  // The lower bound keeps the uncounted marker out of the sum: -1 with 3 new attachments gives 3,
  // not 2.
  info->AttachCount = std::max(info->AttachCount, 0) + int(AItems.size());
  FAttachPane->Model().Append(AItems);
  ShowAttachmentCount(info->AttachCount);
  // In the automatic mode the first attachment of an item makes the pane appear here.
  ApplyAttachShow();
}

// The counterpart of AttachmentsAdded, with the same condition that the ids belong to the focused
// item. It leaves the pane's visibility alone, so deleting the last attachment does not close the
// pane by itself.
void TfM::AttachmentsRemoved(const QList<int>& AAttachIDs) {
  FAttachPane->Model().Remove(AAttachIDs);
  if (TItemInfo* info = FocusedInfo()) {
    // Stops at 0, because a negative result such as -1 would read as not counted yet.
    info->AttachCount = std::max(0, info->AttachCount - int(AAttachIDs.size()));
    ShowAttachmentCount(info->AttachCount);
  }
}

void TfM::ShowAttachmentError(const QString& AText) {
  QMessageBox box(QMessageBox::Critical, qlx::kProgramName, AText, QMessageBox::Close, this);
  box.exec();
}

// --- Adding -----------------------------------------------------------------------

void TfM::AddAttachmentsCommand(TAttachKind AKind) {
  if (!FocusedInfo() || FFileIsReadonly) return;
  TAttachPathDialog dialog(AKind, FAttachments->NotesFolder(), FCfg.Read(keys::ui::AtUseRelative), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // An embedded file has no stored path to be relative, so adding one leaves the remembered choice
  // for links untouched.
  if (AKind != akEmbedded) FCfg.WriteDefault(keys::ui::AtUseRelative, dialog.Relative());
  AddAttachmentPaths(AKind, dialog.selectedFiles(), dialog.Relative());
}

// Returns true when at least one attachment was added. A cancel returns false without a message,
// any other failure returns false after showing one, and in both cases the pane and the count stay
// as they were.
bool TfM::AddAttachmentPaths(TAttachKind AKind, const QStringList& APaths, bool ARelative) {
  TNoteView* note = ActiveNote();
  TItemInfo* info = FocusedInfo();
  if (!info || FFileIsReadonly || APaths.isEmpty()) return false;
  // Stays 0 for links, whose targets are not copied in, so they never get the progress dialog.
  qint64 total = 0;
  if (AKind == akEmbedded)
    for (const QString& path : APaths) total += QFileInfo(path).size();
  // Nothing else may write to the store while the adding transaction waits
  // for the progress dialog: the minute timer's automatic save waits too.
  const bool timerRunning = FMinuteTimer.isActive();
  FMinuteTimer.stop();
  std::unique_ptr<QProgressDialog> progress;
  if (total >= kProgressFromBytes) {
    // The bar runs over 1000 fixed steps instead of bytes, because the dialog counts in int and a
    // large total would not fit.
    progress = std::make_unique<QProgressDialog>(tr("Adding attachments..."), tr("Cancel"), 0, 1000, this);
    progress->setWindowTitle(qlx::kProgramName);
    progress->setWindowModality(Qt::WindowModal);
    // Shows the dialog at once instead of after Qt's usual delay.
    progress->setMinimumDuration(0);
    progress->setValue(0);
  }
  bool cancelled = false;
  // Called by Add while it works; returning false asks it to stop. Without the dialog it lets the
  // work go on.
  auto onProgress = [&](qint64 ADone) {
    if (!progress) return true;
    // With 4 MiB of 8 MiB done this gives 4194304 * 1000 / 8388608 = 500, half the bar. The
    // product is taken in 64 bits, and the lower bound of 1 rules out a division by zero.
    progress->setValue(int(ADone * 1000 / std::max<qint64>(total, 1)));
    // The adding runs in the window's own thread, so a click on Cancel is noticed only if events
    // are handled here, before wasCanceled is asked.
    QCoreApplication::processEvents();
    cancelled = progress->wasCanceled();
    return !cancelled;
  };
  std::vector<TAttachItem> added;
  QString error;
  try {
    const TBusyCursor busy;
    added = FAttachments->Add(note->Note.ID, info->ID, AKind, APaths, ARelative, false, onProgress);
  } catch (const std::exception& e) {
    error = EAttachmentError::MessageOf(e);
  }
  // The dialog goes before an error is shown, so that it does not stand open and modal beside the
  // message.
  progress.reset();
  if (timerRunning) FMinuteTimer.start();
  // An exception after a cancel is the expected end of the adding and gets no message.
  if (!error.isEmpty() && !cancelled) ShowAttachmentError(error);
  if (!error.isEmpty()) return false;
  AttachmentsAdded(added);
  return !added.empty();
}

// Each path gets an Add call of its own, so one that fails does not keep the others out. What
// succeeded is shown first, then one message for each failed path.
void TfM::DropAttachmentPaths(const QStringList& APaths, bool ALink) {
  TNoteView* note = ActiveNote();
  TItemInfo* info = FocusedInfo();
  if (!info || FFileIsReadonly) return;
  std::vector<TAttachItem> added;
  QStringList failed;
  {
    // The block ends the busy cursor before any message box opens.
    const TBusyCursor busy;
    for (const QString& path : APaths) {
      // A folder becomes a folder link whether or not ALink is set; a file becomes a link with
      // ALink and is embedded without it.
      const TAttachKind kind = QFileInfo(path).isDir() ? akFolderLink : ALink ? akFileLink : akEmbedded;
      try {
        const std::vector<TAttachItem> items = FAttachments->Add(note->Note.ID, info->ID, kind, {path}, false, true);
        added.insert(added.end(), items.begin(), items.end());
      } catch (const std::exception&) {
        failed << path;
      }
    }
  }
  AttachmentsAdded(added);
  for (const QString& path : failed) ShowAttachmentError(QStringLiteral("Fail to add file\n") + path);
}

// --- Opening ----------------------------------------------------------------------

// The file to hand to a program for an attachment: a link's target when it
// exists, an embedded one written into the attachment folder and watched.
// Empty after an error was shown.
QString TfM::AttachmentFileToOpen(const TAttachItem& AItem) {
  if (AItem.IsLink()) {
    const QString path = FAttachments->ResolveTarget(AItem.Target);
    const QFileInfo target(path);
    // The kind of target has to match the kind of link: a file link whose path now names a folder
    // counts as missing, and so does a folder link to a file.
    if (AItem.AttachFlag == akFolderLink ? target.isDir() : target.isFile()) return path;
    ShowAttachmentError(QStringLiteral("Can't find this target, Maybe it has been deleted or moved."));
    return {};
  }
  try {
    const TBusyCursor busy;
    return FOpenedCopies->Write(AItem.AID, true);
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return {};
  }
}

// Reads the record again from the store instead of trusting the pane's row, so an attachment
// deleted meanwhile is reported. AID -1 marks a record that was not found.
bool TfM::OpenAttachment(int AAttachID) {
  const TAttachRecord record = FDm.GetAttachRecord(AAttachID);
  if (record.AID == -1) {
    ShowAttachmentError(QStringLiteral("Can't find the specified attachment, Maybe it has be deleted."));
    return false;
  }
  const QString path = AttachmentFileToOpen(TAttachItem::FromRecord(record));
  // AttachmentFileToOpen has already told the user why there is no path.
  if (path.isEmpty()) return false;
  // Started without waiting for the program; with no program for the type
  // the user chooses one.
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
  TOpenWithDialog dialog(path, qlx::TDesktopApps().ForFile(path), this);
  if (dialog.exec() == QDialog::Accepted && dialog.Chosen()) TOpenWithDialog::Launch(*dialog.Chosen(), path);
  // Also true when the user cancels the choice of a program, so OpenSelectedAttachments goes on
  // with the next attachment.
  return true;
}

void TfM::OpenSelectedAttachments() {
  // Stops at the first attachment that yields no file, so a selection with several missing targets
  // gives one message instead of a row of them.
  for (const TAttachItem& item : FAttachPane->Selected())
    if (!OpenAttachment(item.AID)) return;
}

void TfM::OpenAttachmentWith() {
  const QList<TAttachItem> selected = FAttachPane->Selected();
  if (selected.isEmpty()) return;
  // Takes the first selected attachment and ignores the rest, as one program is chosen for one
  // file.
  const QString path = AttachmentFileToOpen(selected.first());
  if (path.isEmpty()) return;
  TOpenWithDialog dialog(path, qlx::TDesktopApps().ForFile(path), this);
  if (dialog.exec() != QDialog::Accepted || !dialog.Chosen()) return;
  if (!TOpenWithDialog::Launch(*dialog.Chosen(), path))
    ShowAttachmentError(tr("\"%1\" could not be started.").arg(dialog.Chosen()->Name));
}

QStringList TfM::AttachmentFilesToDrag() {
  QStringList files;
  const TBusyCursor busy;
  for (const TAttachItem& item : FAttachPane->Selected()) {
    if (item.IsLink()) {
      const QString path = FAttachments->ResolveTarget(item.Target);
      // A link whose target is gone is left out without a message; files and folders both pass.
      if (QFileInfo::exists(path)) files << path;
      continue;
    }
    try {
      files << FOpenedCopies->Write(item.AID, false);
    } catch (const std::exception& e) {
      ShowAttachmentError(EAttachmentError::MessageOf(e));
      // One embedded attachment that cannot be written empties the whole list, dropping the files
      // gathered so far.
      return {};
    }
  }
  return files;
}

// --- Saving, deleting, moving, naming ---------------------------------------------

void TfM::SaveSelectedAttachments(bool AEachUnderAName) {
  // Works in a read-only file too, unlike deleting, moving, renaming and commenting.
  AttachmentDialogs::Save(this, *FAttachments, FAttachPane->Selected(), AEachUnderAName, FCfg.LastSavePath,
                          [this](const QString& AText) { ShowAttachmentError(AText); });
}

void TfM::DeleteSelectedAttachments() {
  const QList<TAttachItem> selected = FAttachPane->Selected();
  if (selected.isEmpty() || FFileIsReadonly) return;
  if (!AttachmentDialogs::ConfirmDelete(this, qlx::kProgramName, selected)) return;
  const QList<int> ids = IDsOf(selected);
  try {
    const TBusyCursor busy;
    // The store comes first: if it throws, the opened copies and the pane keep their state and
    // still match the file.
    FAttachments->Delete(ids);
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return;
  }
  // A copy of a deleted attachment has no row to go back to, so it is dropped before
  // CheckOpenedAttachments next runs.
  for (int id : ids) FOpenedCopies->Forget(id);
  AttachmentsRemoved(ids);
}

void TfM::MoveSelectedAttachments() {
  TNoteView* note = ActiveNote();
  const TItemInfo* info = FocusedInfo();
  const QList<TAttachItem> selected = FAttachPane->Selected();
  if (!info || selected.isEmpty() || FFileIsReadonly) return;
  TPlaceDialog dialog(FDm, true, AttachmentDialogs::MovePrompt(selected), FDm.GetNoteRecords(false, false, false), note->Note.ID, this);
  dialog.SetItemsOnly();
  // An attachment belongs to an item, so a target of 0, which names none, ends the command like a
  // cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.TargetItemID() == 0) return;
  const int destNote = dialog.NoteID();
  const int destItem = dialog.TargetItemID();
  // Moving to the item the attachments already belong to would change nothing but still take them
  // out of the pane below.
  if (destNote == note->Note.ID && destItem == info->ID) return;
  const QList<int> ids = IDsOf(selected);
  int moved = 0;
  try {
    const TBusyCursor busy;
    moved = FAttachments->Move(ids, destNote, destItem);
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return;
  }
  if (moved == 0) return;
  if (TItemTreeModel* dest = TreeOfNote(destNote)) {
    const QModelIndex target = dest->IndexOfID(destItem);
    // A count still at -1 is left alone, since the later count from the store will include the
    // moved attachments. A known count is raised: 2 with 3 moved becomes 5. A note without a tree
    // has no cached count to correct.
    if (target.isValid() && dest->Info(target).AttachCount != -1) dest->Info(target).AttachCount += moved;
  }
  AttachmentsRemoved(ids);
}

void TfM::RenameSelectedAttachment() {
  const QList<TAttachItem> selected = FAttachPane->Selected();
  if (selected.isEmpty() || FFileIsReadonly) return;
  TAttachItem item = selected.first();
  const std::optional<QString> typed = AttachmentDialogs::AskName(this, item);
  if (!typed) return;
  try {
    // The pane shows the name that Rename returns, not the typed text. An empty result means that
    // nothing was renamed, and the row stays as it is.
    const QString stored = FAttachments->Rename(item.AID, *typed);
    if (stored.isEmpty()) return;
    item.Name = stored;
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return;
  }
  FAttachPane->Model().Replace(item);
}

void TfM::CommentSelectedAttachment() {
  const QList<TAttachItem> selected = FAttachPane->Selected();
  if (selected.isEmpty() || FFileIsReadonly) return;
  TAttachItem item = selected.first();
  const std::optional<QString> comment = AttachmentDialogs::AskComment(this, item);
  // A missing value is the cancel; an empty text goes on and is stored as the comment.
  if (!comment) return;
  try {
    FAttachments->Comment(item.AID, *comment);
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return;
  }
  item.Comment = *comment;
  FAttachPane->Model().Replace(item);
}

void TfM::ShowAttachmentsList() {
  if (!FileIsOpen()) return;
  std::vector<TfrmAttachList::TNoteChoice> notes;
  for (const TNoteRecord& record : FDm.GetNoteRecords(false, false, false))
    notes.push_back({record.ID, record.Caption, record.ImageIndex >= 0 ? qlx::ItemIcon(record.ImageIndex) : QIcon()});
  const TAttachments::TListEntry* chosen = nullptr;
  std::optional<TAttachments::TListEntry> picked;
  try {
    TfrmAttachList dialog(*FAttachments, std::move(notes), FCfg, FSetting.AtIcon, this);
    // Chosen points to an entry that may end with the dialog at the close of this block, so the
    // entry is copied into picked for use afterwards.
    if (dialog.exec() == QDialog::Accepted && (chosen = dialog.Chosen())) picked = *chosen;
  } catch (const std::exception& e) {
    ShowAttachmentError(EAttachmentError::MessageOf(e));
    return;
  }
  // The jump comes before the selection: moving the focus rebuilds the list for the target item,
  // and only then can its attachment be found there.
  if (!picked || !JumpToItem(picked->NoteID, picked->ItemID)) return;
  // Shown whatever the display mode says, because the user asked for this attachment.
  FAttachPane->show();
  FAttachPane->SelectID(picked->Item.AID);
}

// --- Opened copies ------------------------------------------------------------------

void TfM::CheckOpenedAttachments() {
  // The call arrives through a timer after the activation, and the file may have been closed by
  // then.
  if (!FileIsOpen()) return;
  // The callback replaces the pane's row when a changed copy has been taken back.
  FOpenedCopies->Check(FFileIsReadonly, [this](const TAttachItem& AItem) { FAttachPane->Model().Replace(AItem); });
}

void TfM::CloseAttachments() {
  FOpenedCopies->Close(FFileIsReadonly);
  // Empties the list directly; LoadAttachments would also apply the display mode, which could show
  // the pane again.
  FAttachPane->Model().SetItems({});
  FAttachPane->hide();
}
