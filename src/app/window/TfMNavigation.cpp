// Navigation: the history of shown items, jumps to items, bookmarks and
// the recents dialog.

#include <QApplication>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextCursor>

#include "app/WindowTexts.h"
#include "app/window/TBookmarksPage.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "platform/TBusyCursor.h"
#include "app/window/TfM.h"
#include "search/widget/TFiltersPage.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TTagsPage.h"
#include "app/window/TfrmBookmark.h"
#include "app/window/TfrmFavorite.h"
#include "config/LanguageFile.h"
#include "config/TGlobalCfg.h"
#include "editor/PageCheckpoints.h"
#include "editor/widget/TPageEditor.h"
#include "links/LinkEditing.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// The first node of the tree, in tree order (parents before children,
// collapsed branches included), whose item has AGuid.
QModelIndex FindGuid(const TItemTreeModel& ATree, const QUuid& AGuid) {
  for (const QModelIndex& node : ATree.Descendants())
    if (ATree.Info(node).Guid == AGuid) return node;
  return {};
}

}  // namespace

void TfM::BindNavigationCommands() {
  BuildTaskPane();
  FActions->Bind(u"TreeGoBack", [this] { HistoryJump(false, HistorySteps(false)); });
  FActions->Bind(u"TreeGoForward", [this] { HistoryJump(true, HistorySteps(true)); });
  for (const bool forward : {false, true}) {
    auto* menu = new QMenu(this);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, forward] { FillHistoryMenu(*menu, forward); });
    FActions->SetDropDown(forward ? u"TreeGoForward" : u"TreeGoBack", menu);
  }
  FActions->Bind(u"InsertBookmark", [this] { InsertBookmark(); });
  FActions->Bind(u"InsertTocBookmarks", [this] { InsertTocBookmarks(); });
  FActions->Bind(u"ActionFileFavorites", [this] { ShowFavorites(); });
  FActions->Bind(u"ViewTaskPane", [this](bool on) { FTaskPane->setVisible(on); });
}

void TfM::BuildTaskPane() {
  FTaskPane = new TTaskPane(this);
  FSearchPage = new TSearchPage(FCfg, FTaskPane);
  FTaskPane->AddPage(FSearchPage, qlx::LangText(u"strSearch", QStringLiteral("Search")));
  FTagsPage = new TTagsPage(FTaskPane);
  FTaskPane->AddPage(FTagsPage, qlx::LangText(u"strTags", QStringLiteral("Tags")));
  FBookmarksPage = new TBookmarksPage(FTaskPane);
  FTaskPane->AddPage(FBookmarksPage, qlx::LangText(u"strBookmarks", QStringLiteral("Bookmarks")));
  FFiltersPage = new TFiltersPage(FTaskPane);
  FTaskPane->AddPage(FFiltersPage, qlx::LangText(u"strFilters", QStringLiteral("Filters")));
  addDockWidget(Qt::RightDockWidgetArea, FTaskPane);
  FTaskPane->hide();
  // The command follows the panel, also when its own close button hides it.
  connect(FTaskPane, &QDockWidget::visibilityChanged, this,
          [this] { FActions->Action(u"ViewTaskPane")->setChecked(!FTaskPane->isHidden()); });

  connect(FBookmarksPage, &TBookmarksPage::PinnedChosen, this, &TfM::ChoosePinnedBookmark);
  connect(FBookmarksPage, &TBookmarksPage::DocBookmarkChosen, this, &TfM::GoToCheckpoint);
  connect(FBookmarksPage, &TBookmarksPage::UnpinRequested, this, &TfM::UnpinBookmarks);
  connect(FBookmarksPage, &TBookmarksPage::PinRequested, this, &TfM::PinDocBookmark);
  connect(FBookmarksPage, &TBookmarksPage::AddRequested, this, &TfM::InsertBookmark);
  connect(FBookmarksPage, &TBookmarksPage::DeleteRequested, this, &TfM::DeleteDocBookmarks);
  connect(FBookmarksPage, &TBookmarksPage::RenameRequested, this, &TfM::RenameDocBookmark);
  connect(FBookmarksPage, &TBookmarksPage::RefreshRequested, this, &TfM::IniDocBookmarkList);
}

// --- History -----------------------------------------------------------------------

void TfM::AddToHistory(int ANoteID, int AItemID, int AImgIdx, const QString& ACaption) {
  if (NotAddToHistory) return;
  FHistory.Add({ANoteID, AItemID, ACaption, AImgIdx});
  UpdateEditorActions();
}

// An item's page was loaded into the editor.
void TfM::PageShown(TNoteView* ANote, const QModelIndex& ANode) {
  if (ANote && ANode.isValid()) {
    const TItemInfo& info = ANote->Model->Info(ANode);
    AddToHistory(ANote->Note.ID, info.ID, info.ImageIndex, info.Caption);
  }
  IniDocBookmarkList();
}

// The file was closed: nothing of it is left to go to.
void TfM::ClearNavigation() {
  FHistory.Clear();
  IniBookmarkList();
  IniDocBookmarkList();
  UpdateEditorActions();
}

// The place reached is not recorded again; the history has moved even when
// the user refuses to leave the current page.
void TfM::HistoryJump(bool AForward, int ASteps) {
  std::optional<TqlxLocation> place;
  for (int step = 0; step < ASteps; ++step) {
    std::optional<TqlxLocation> next = AForward ? FHistory.GoForward() : FHistory.GoBack();
    if (!next) break;
    place = std::move(next);
  }
  if (!place) return;
  {
    const QScopedValueRollback notRecording(NotAddToHistory, true);
    JumpToItem(place->NoteID, place->ItemID);
  }
  UpdateEditorActions();
}

// The item of a recorded place as it is now; invalid when its item or its
// note's tab is gone.
QModelIndex TfM::PlaceNode(const TqlxLocation& APlace) const {
  if (TabIndexOfID(APlace.NoteID) < 0) return {};
  return NoteOfID(APlace.NoteID)->Model->IndexOfID(APlace.ItemID);
}

// Steps back (or ahead) to the nearest recorded place whose item still
// exists; 0 when there is none.
int TfM::HistorySteps(bool AForward) const {
  return FHistory.StepsToUsable(AForward, [this](const TqlxLocation& APlace) { return PlaceNode(APlace).isValid(); });
}

// The places before (after) the current one whose items still exist,
// nearest first, under their current titles.
void TfM::FillHistoryMenu(QMenu& AMenu, bool AForward) {
  AMenu.clear();
  const std::vector<TqlxLocation>& places = FHistory.History();
  const int direction = AForward ? 1 : -1;
  for (int steps = 1;; ++steps) {
    const int index = FHistory.Index() + direction * steps;
    if (index < 0 || index >= int(places.size())) break;
    const QModelIndex node = PlaceNode(places[index]);
    if (!node.isValid()) continue;
    const QString caption = NoteOfID(places[index].NoteID)->Model->Info(node).Caption;
    QAction* entry = AMenu.addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    entry->setToolTip(caption);
    entry->setStatusTip(caption);
    connect(entry, &QAction::triggered, this, [this, AForward, steps] { HistoryJump(AForward, steps); });
  }
}

// --- Jumps -------------------------------------------------------------------------

bool TfM::JumpToItem(int ANoteID, int AItemID) {
  TNoteView* active = ActiveNote();
  TNoteView* target = TabIndexOfID(ANoteID) >= 0 ? NoteOfID(ANoteID) : nullptr;
  if (!active || !target) return true;
  const QModelIndex focused = target->View->currentIndex();
  const bool alreadyFocused = focused.isValid() && target->Model->Info(focused).ID == AItemID;
  if (target == active && alreadyFocused) return true;
  if (!SwitchNodeConfirm(active)) return false;
  const QModelIndex node = AItemID != -1 && !alreadyFocused ? target->Model->IndexOfID(AItemID) : QModelIndex();
  // Focusing the node loads its page: the tab switch need not load one.
  if (target != active) ShowNoteTab(target, !node.isValid());
  if (node.isValid()) ShowJumpTarget(target, node);
  return true;
}

bool TfM::JumpToItem(const QUuid& AGuid) {
  TNoteView* active = ActiveNote();
  if (AGuid.isNull() || !active) return false;
  for (int tab = 0; tab < FTabBar->count(); ++tab) {
    TNoteView* note = NoteOfID(NoteIDOfTab(tab));
    const QModelIndex node = note ? FindGuid(*note->Model, AGuid) : QModelIndex();
    if (!node.isValid()) continue;
    const bool alreadyFocused = note->View->currentIndex() == node;
    if (note == active && alreadyFocused) return true;
    if (!SwitchNodeConfirm(active)) return false;
    if (note != active) ShowNoteTab(note, alreadyFocused);
    if (!alreadyFocused) ShowJumpTarget(note, node);
    return true;
  }
  return false;
}

// Makes ANote's tab the active one after the page was already left.
void TfM::ShowNoteTab(TNoteView* ANote, bool ALoadContent) {
  FSwitchingTabs = true;
  FTabBar->setCurrentIndex(TabIndexOfID(ANote->Note.ID));
  FSwitchingTabs = false;
  ShowActiveNote(ALoadContent);
}

// Focuses and selects ANode alone (which shows its page) and scrolls it
// fully into view with its ancestors expanded.
void TfM::ShowJumpTarget(TNoteView* ANote, const QModelIndex& ANode) {
  TItemTreeView* tree = ANote->View;
  // A tree that had no focused node took its first one when the tab switch
  // gave it the keyboard focus, without loading a page.
  const bool focusedBySwitch = tree->currentIndex() == ANode;
  tree->ExpandPathTo(ANode);
  tree->clearSelection();
  tree->SetFocusedNode(ANode);
  tree->scrollTo(ANode, QAbstractItemView::EnsureVisible);
  if (focusedBySwitch) ShowItem(ANote, ANode);
}

QUuid TfM::CheckGuid(const QModelIndex& ANode) {
  TNoteView* note = ActiveNote();
  if (!note || !ANode.isValid()) return {};
  return CheckGuid(note->Note.ID, note->Model->Info(ANode).ID);
}

// --- Bookmarks ---------------------------------------------------------------------

void TfM::IniBookmarkList() {
  QList<qlx::THeadTagList::TBookmark> bookmarks;
  if (FileIsOpen()) {
    const TBusyCursor busy;
    bookmarks = FDm.GetBookmarkList();
  }
  FBookmarksPage->SetPinned(bookmarks);
}

void TfM::IniDocBookmarkList() {
  const bool pageShown = FileIsOpen() && FEditorStack->currentWidget() == FEditor;
  FBookmarksPage->SetDocBookmarks(pageShown ? qlx::CheckpointNames(*FEditor->document()) : QStringList());
}

// Puts the caret at the start of the first checkpoint named AName (a table's
// own checkpoint before its cells') and focuses the editor.
bool TfM::GoToCheckpoint(const QString& AName) {
  const auto found = qlx::FindCheckpoint(*FEditor->document(), AName, qlx::TCheckpointOrder::TableFirst);
  if (!found) return false;
  QTextCursor cursor(FEditor->document());
  cursor.setPosition(qlx::CheckpointPosition(*found));
  FEditor->setTextCursor(cursor);
  FEditor->ensureCursorVisible();
  FEditor->setFocus();
  return true;
}

void TfM::ChoosePinnedBookmark(QListWidgetItem* AItem) {
  const qlx::THeadTagList::TBookmark bookmark = TBookmarksPage::BookmarkOf(*AItem);
  if (!JumpToItem(bookmark.Guid) || GoToCheckpoint(bookmark.Name)) return;
  QMessageBox box(QMessageBox::Information, qlx::kProgramName,
                  tr("Can't find this bookmark, select Yes to remove it from pinned bookmark list."),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setInformativeText(tr("This bookmark may have been deleted or renamed."));
  if (box.exec() != QMessageBox::Yes) return;
  FDm.DelBookmark(bookmark.Guid, bookmark.Name);
  delete AItem;
}

void TfM::InsertBookmark() {
  if (!ActiveNote() || !FocusedNode().isValid() || FEditor->isReadOnly()) return;
  const QTextCursor caret = FEditor->textCursor();
  QString proposed = qlx::CheckpointAtCaret(caret);
  if (proposed.isEmpty()) {
    proposed = caret.selectedText();
    // The selection's paragraph and line breaks are the page's CR and LF.
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
      proposed.remove(lineBreak);
    proposed = proposed.trimmed();
  }
  TfrmBookmark dialog(proposed, this);
  if (dialog.exec() != QDialog::Accepted) return;
  qlx::SetCheckpointAtCaret(caret, dialog.Name());
  IniDocBookmarkList();
  if (!dialog.Pinned()) return;
  FDm.AddBookmark(CheckGuid(FocusedNode()), dialog.Name());
  IniBookmarkList();
}

void TfM::PinDocBookmark() {
  const QListWidgetItem* entry = FBookmarksPage->DocList()->currentItem();
  if (!ActiveNote() || !entry || !entry->isSelected()) return;
  FDm.AddBookmark(CheckGuid(FocusedNode()), entry->text());
  IniBookmarkList();
}

// Removes the selected checkpoints from the page; pinned bookmarks of those
// names stay.
void TfM::DeleteDocBookmarks() {
  if (FEditor->isReadOnly()) return;
  for (QListWidgetItem* entry : TBookmarksPage::SelectedLastFirst(*FBookmarksPage->DocList())) {
    qlx::DeleteCheckpoint(*FEditor->document(), entry->text());
    delete entry;
  }
}

void TfM::RenameDocBookmark() {
  QListWidgetItem* entry = FBookmarksPage->DocList()->currentItem();
  if (!entry || FEditor->isReadOnly()) return;
  const QString oldName = entry->text();
  bool ok = false;
  const QString newName =
      QInputDialog::getText(this, tr("New name"), tr("New name:"), QLineEdit::Normal, oldName, &ok);
  if (!ok) return;
  qlx::RenameCheckpoint(*FEditor->document(), oldName, newName);
  entry->setText(newName);
  if (ActiveNote() && FDm.EditBookmark(CheckGuid(FocusedNode()), oldName, newName)) IniBookmarkList();
}

void TfM::UnpinBookmarks() {
  for (QListWidgetItem* entry : TBookmarksPage::SelectedLastFirst(*FBookmarksPage->PinnedList())) {
    const qlx::THeadTagList::TBookmark bookmark = TBookmarksPage::BookmarkOf(*entry);
    FDm.DelBookmark(bookmark.Guid, bookmark.Name);
    delete entry;
  }
}

// One link per checkpoint name, each in its own paragraph, in the caret's
// text style made into a link.
void TfM::InsertTocBookmarks() {
  if (!ActiveNote() || !FocusedNode().isValid() || FEditor->isReadOnly()) return;
  const QStringList names = qlx::CheckpointNames(*FEditor->document());
  if (names.isEmpty()) {
    QMessageBox::information(this, qlx::kProgramName, tr("No bookmarks were found in this document."));
    return;
  }
  QTextCursor cursor = FEditor->textCursor();
  // The new paragraphs carry no bookmark of the caret's paragraph.
  QTextBlockFormat paragraph = cursor.blockFormat();
  paragraph.clearProperty(qlx::kCheckpointProperty);
  cursor.beginEditBlock();
  for (const QString& name : names) {
    const QTextCharFormat remembered = cursor.charFormat();
    cursor.insertText(name, qlx::LinkFormat(remembered, QLatin1Char('#') + name));
    cursor.insertBlock(paragraph, remembered);
  }
  cursor.endEditBlock();
  FEditor->setTextCursor(cursor);
}

// --- Recent files ------------------------------------------------------------------

void TfM::ShowFavorites() {
  QString path;
  {
    TfrmFavorite dialog(FCfg, this);
    if (dialog.exec() != QDialog::Accepted) return;
    path = dialog.SelectedPath();
  }  // the dialog's lists are written as it goes
  if (!path.isEmpty()) MRUOpen(path);
}
