// Notes as tabs: building, adding, renaming, deleting, reordering and
// switching them, and the two special tabs.

#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>

#include "app/WindowTexts.h"
#include "app/window/ColorConvert.h"
#include "app/window/TMainActions.h"
#include "app/window/TNoteDialog.h"
#include "app/window/TTabPropertiesDialog.h"
#include "app/window/TfM.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/ItemIcons.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"
#include "tree/TreeBuilder.h"

namespace keys = qlx::keys;

namespace {

// Keeps three things in step for an open note: a tab in FTabBar whose tab data holds the note's
// ID, a TNoteView in FNotes under that ID, and a tree view in FTreeStack. AddNoteTab and
// RemoveNoteTab build and tear down all three, and lookups go from tab index to ID to TNoteView
// because tab positions change. Switching has a fixed order: SwitchNodeConfirm may refuse, then
// the tab bar changes, then ShowActiveNote brings up the tree, its colours and its item.
// FSwitchingTabs marks tab bar changes made by the code itself, so that OnTabMoved does not take
// them for the user's. Commands that change the notes in the file call SetModifyMode first and
// stop when it returns false.
constexpr int kTemplatesIcon = 19;
constexpr int kRecycleBinIcon = 20;

bool IsSpecialNote(int noteID) {
  return noteID == Schema::kTemplatesNoteID || noteID == Schema::kRecycleBinNoteID;
}

// A tab caption without its accelerator marks: "&&" gives "&", a single "&"
// is dropped.
QString WithoutAccelerators(const QString& caption) {
  QString result;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // The second "&" is stepped over here so that it is not read as the start of another mark:
      // "R&&D" gives "R&D", while "&Work" gives "Work". A lone "&" at the end of the caption is
      // dropped too.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) result += caption[++i];
      continue;
    }
    result += caption[i];
  }
  return result;
}

}  // namespace

// --- Lookups -----------------------------------------------------------------------

TfM::TNoteView* TfM::ActiveNote() const { return NoteOfID(NoteIDOfTab(FTabBar->currentIndex())); }

// Returns null for an unknown ID. FNotes keeps ownership, so the pointer is good until
// RemoveNoteTab erases the entry.
TfM::TNoteView* TfM::NoteOfID(int ANoteID) const {
  const auto found = FNotes.find(ANoteID);
  return found == FNotes.end() ? nullptr : found->second.get();
}

// Searches by tab data and returns -1 when the note has no tab. Look the index up again after
// inserting, removing or moving tabs, since these shift it.
int TfM::TabIndexOfID(int ANoteID) const {
  for (int i = 0; i < FTabBar->count(); ++i)
    if (NoteIDOfTab(i) == ANoteID) return i;
  return -1;
}

// Gives 0 for an index outside the bar, which the callers take as no note. With an empty bar
// currentIndex() is -1, so ActiveNote looks up ID 0 and gets null.
int TfM::NoteIDOfTab(int AIndex) const {
  return AIndex >= 0 && AIndex < FTabBar->count() ? FTabBar->tabData(AIndex).toInt() : 0;
}

QList<int> TfM::TabNoteIDs() const {
  QList<int> ids;
  for (int i = 0; i < FTabBar->count(); ++i) ids << NoteIDOfTab(i);
  return ids;
}

TItemTreeModel* TfM::TreeOfNote(int ANoteID) const {
  TNoteView* note = NoteOfID(ANoteID);
  return note ? note->Model.get() : nullptr;
}

// Compares model addresses, as FNotes is keyed by ID and not by model.
TfM::TNoteView* TfM::NoteOfModel(const TItemTreeModel* AModel) const {
  for (const auto& [id, note] : FNotes)
    if (note->Model.get() == AModel) return note.get();
  return nullptr;
}

TItemTreeView* TfM::ActiveTree() const {
  TNoteView* note = ActiveNote();
  return note ? note->View : nullptr;
}

// Gives an invalid index both when no note is active and when the active tree has no current node,
// so callers need a single isValid() check.
QModelIndex TfM::FocusedNode() const {
  TItemTreeView* tree = ActiveTree();
  return tree ? tree->currentIndex() : QModelIndex();
}

// Regular notes go before the special tabs.
int TfM::InsertIndexForNote() const {
  // Walks back from the end over the special tabs. With five tabs of which the last two are
  // special, the index goes 5, 4, 3 and the new note is inserted at 3; with no special tabs it is
  // appended.
  int index = FTabBar->count();
  while (index > 0 && IsSpecialNote(NoteIDOfTab(index - 1))) --index;
  return index;
}

// --- Tabs and their trees ----------------------------------------------------------------

TfM::TNoteView* TfM::AddNoteTab(const TNoteRecord& ARecord, int AIndex, bool AFillTree) {
  // The ID must not be in FNotes yet: the assignment further down would destroy the TNoteView
  // already stored there while its tab and tree view stayed behind.
  auto view = std::make_unique<TNoteView>();
  view->Note = ARecord;
  view->Model = std::make_unique<TItemTreeModel>(ARecord.ID);
  view->Model->SetIconProvider([](int number) { return qlx::ItemIcon(number); });
  view->Model->SetReadOnly(FFileIsReadonly);
  // The stack is the Qt parent of the view, while the model belongs to the TNoteView. setModel
  // takes no ownership, which is why RemoveNoteTab has to release the two separately.
  view->View = new TItemTreeView(FTreeStack);
  view->View->setModel(view->Model.get());
  view->View->SetRowSelect(FSetting.TreeRowSelect);
  view->View->setFont(QFont(FSetting.TreeFontName, FSetting.TreeFontSize));
  FTreeStack->addWidget(view->View);

  // The handlers below capture this raw pointer. Moving the unique_ptr into FNotes does not move
  // the object itself, so the pointer stays good for as long as the tab exists.
  TNoteView* note = view.get();
  TItemTreeView* tree = note->View;
  // SwitchNodeConfirm is asked only when focus leaves a valid node for a different one in the
  // active note. A first focus, or a focus change in a background tree, returns true at once
  // because the editor is not showing that note's item.
  tree->OnFocusChanging = [this, note](const QModelIndex& from, const QModelIndex& to) {
    if (!from.isValid() || from == to || note != ActiveNote()) return true;
    return SwitchNodeConfirm(note);
  };
  connect(tree, &TItemTreeView::FocusChanged, this,
          [this, note](const QModelIndex& node) { OnFocusChanged(note, node); });
  connect(tree, &TItemTreeView::ItemsDropped, this, [this, note](const QModelIndex& target, TDropPosition pos) {
    OnItemsDropped(note, target, pos);
  });
  connect(tree, &TItemTreeView::TreeMenuRequested, this, [this](const QPoint& pos) {
    if (QMenu* menu = FActions->Menu(u"Tree")) menu->exec(pos);
  });
  connect(note->Model.get(), &TItemTreeModel::TitleEdited, this,
          [this, note](const QModelIndex& node, const QString& title) { OnTitleEdited(note, node, title); });
  FNotes[ARecord.ID] = std::move(view);

  const bool wasSwitching = FSwitchingTabs;
  // Inserting the first tab into an empty QTabBar makes it current and emits a signal before
  // setTabData has run, when NoteIDOfTab would still give 0. The old flag value is put back
  // afterwards because TabPropertiesCommand calls this with the flag already set.
  FSwitchingTabs = true;
  const int index = FTabBar->insertTab(AIndex, ARecord.Caption);
  FTabBar->setTabData(index, ARecord.ID);
  FSwitchingTabs = wasSwitching;
  // Has to follow setTabData, since ApplyNoteLook finds the tab by the note's ID and returns early
  // without it.
  ApplyNoteLook(*note);
  if (AFillTree) FillTree(*note);
  return note;
}

void TfM::FillTree(TNoteView& ANote) {
  const QString table = Schema::ItemTableName(ANote.Note.ID);
  // A note without an item table keeps an empty tree, and this is not treated as an error.
  if (!FDm.TableExists(table)) return;
  // Painting is held back so that the view does not redraw for rows added one by one.
  ANote.View->setUpdatesEnabled(false);
  BuildTree(FDm, *ANote.Model,
            QStringLiteral("Select ID, ParentID, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, "
                           "TextFontStyle, Lock, Guid, MDate, Encrypt from ") +
                table + QStringLiteral(" Order by ParentID, ItemOrder"));
  ANote.View->setUpdatesEnabled(true);
}

void TfM::RemoveNoteTab(int AIndex) {
  // Read before removeTab, after which the same index belongs to the next tab or to none.
  const int noteID = NoteIDOfTab(AIndex);
  const bool wasSwitching = FSwitchingTabs;
  FSwitchingTabs = true;
  FTabBar->removeTab(AIndex);
  FSwitchingTabs = wasSwitching;
  const auto found = FNotes.find(noteID);
  if (found == FNotes.end()) return;
  TItemTreeView* view = found->second->View;
  FTreeStack->removeWidget(view);
  // The view lets go of the model and is deleted before the erase below destroys that model along
  // with the TNoteView. Pointers to this note are dangling once the method returns.
  view->setModel(nullptr);
  delete view;
  FNotes.erase(found);
}

// Tab icon and colour, tree background and font.
void TfM::ApplyNoteLook(TNoteView& ANote) {
  const int index = TabIndexOfID(ANote.Note.ID);
  if (index < 0) return;
  // A negative ImageIndex means the tab has no icon; turning TreeIcons off removes the icon from
  // all tabs that come through here.
  FTabBar->setTabIcon(index, FCfg.TreeIcons && ANote.Note.ImageIndex >= 0 ? qlx::ItemIcon(ANote.Note.ImageIndex) : QIcon());
  ApplyTabColor(index);
  const quint32 treeColor = qlx::IsNoColor(ANote.Note.TreeBGColor) ? FSetting.DefaultTreeColor : ANote.Note.TreeBGColor;
  QPalette palette = ANote.View->palette();
  // The substitute colour comes from the style's standard palette and not from the view's current
  // one, which an earlier call may already have tinted.
  palette.setColor(QPalette::Base, ColorFromValue(treeColor, ANote.View->style()->standardPalette().color(QPalette::Base)));
  palette.setColor(QPalette::Text,
                   ColorFromValue(FSetting.TreeFontColor, ANote.View->style()->standardPalette().color(QPalette::Text)));
  ANote.View->setPalette(palette);
}

// The tab's colour: the note's own, else the TabColor setting, else none
// (the theme's).
void TfM::ApplyTabColor(int AIndex) {
  TNoteView* note = NoteOfID(NoteIDOfTab(AIndex));
  if (!note) return;
  // Only the note's own colour can override the setting; the text colour below comes from the
  // setting alone.
  const quint32 color = qlx::IsNoColor(note->Note.Color) ? FSetting.TabColor : note->Note.Color;
  FTabBar->SetTabColor(AIndex, ColorFromValue(color, QColor()));
  FTabBar->setTabTextColor(AIndex, ColorFromValue(FSetting.TabFontColor, QColor()));
}

// --- Special tabs ------------------------------------------------------------------------

void TfM::ShowSpecialTab(int ANoteID, bool AShow) {
  if (!FileIsOpen()) return;
  const int index = TabIndexOfID(ANoteID);
  if (!AShow && index >= 0) {
    // Noted before the removal, because the tab bar then picks another current tab by itself. A
    // removed background tab leaves the editor as it is.
    const bool wasActive = index == FTabBar->currentIndex();
    RemoveNoteTab(index);
    if (wasActive) ShowActiveNote(true);
  } else if (AShow && index < 0) {
    const bool bin = ANoteID == Schema::kRecycleBinNoteID;
    int at = FTabBar->count();
    // The Templates tab goes in front of an open Recycle Bin, and the bin goes to the very end, so
    // the order is notes, Templates, bin.
    if (!bin && TabIndexOfID(Schema::kRecycleBinNoteID) >= 0) at = TabIndexOfID(Schema::kRecycleBinNoteID);
    TNoteRecord record(ANoteID, bin ? QString() : qlx::LangText(u"strTemplates", QStringLiteral("Templates")),
                       FSetting.DefaultTreeWidth, bin ? kRecycleBinIcon : kTemplatesIcon);
    TNoteView* note = AddNoteTab(record, at, true);
    // The bin's record starts with an empty caption because the text contains the item count.
    // UpdateRecycleCaption can fill it in only now that the tab exists.
    if (bin) UpdateRecycleCaption();
    QModelIndex node = note->Model->IndexOfID(record.SelectedItemID);
    // Falls back to the first top-level item when the selected ID is not in the tree. An empty
    // tree gives an invalid index and no focus is set.
    if (!node.isValid()) node = note->Model->index(0, 0);
    if (node.isValid()) note->View->SetFocusedNode(node);
  }
  // The choice is stored even if the tab was already in the requested state, but not when no file
  // is open.
  if (ANoteID == Schema::kRecycleBinNoteID) FCfg.WriteDefault(keys::ui::recycle, AShow);
  else FCfg.WriteDefault(keys::ui::Templates, AShow);
}

void TfM::UpdateRecycleCaption() {
  const int index = TabIndexOfID(Schema::kRecycleBinNoteID);
  // The count is shown only on the tab, so with the bin hidden there is nothing to update and
  // callers need not check first.
  if (index < 0) return;
  const QString caption = qlx::LangText(u"strRecycleBin", QStringLiteral("Recycle Bin (%d)"))
                              .replace(QStringLiteral("%d"), QString::number(FDm.GetTabCount(Schema::kRecycleBinNoteID)));
  FTabBar->setTabText(index, caption);
  NoteOfID(Schema::kRecycleBinNoteID)->Note.Caption = caption;
}

// --- Switching notes ---------------------------------------------------------------------

bool TfM::SetActiveTab(int AIndex) {
  if (AIndex == FTabBar->currentIndex()) return true;
  // Asked while the old tab is still current, so a refusal needs no switching back.
  if (!TabChanging(FTabBar->currentIndex(), AIndex)) return false;
  FSwitchingTabs = true;
  FTabBar->setCurrentIndex(AIndex);
  FSwitchingTabs = false;
  ShowActiveNote(true);
  return true;
}

bool TfM::TabChanging(int AFrom, int ATo) {
  if (AFrom == ATo) return true;
  return SwitchNodeConfirm(NoteOfID(NoteIDOfTab(AFrom)));
}

// Shows the active tab's tree, its panel width and colour and, unless
// loading is suppressed, its focused item.
void TfM::ShowActiveNote(bool ALoad) {
  TNoteView* note = ActiveNote();
  // Set to 0 when no tab is left, matching what NoteIDOfTab returns for no tab.
  FShownNoteID = note ? note->Note.ID : 0;
  const bool bin = note && note->Note.ID == Schema::kRecycleBinNoteID;
  FActions->SetRecycleBinActive(bin);
  FEditor->ClearPage();
  if (!note) {
    ClearEditorNoItem();
    return;
  }
  SetTreePanelWidth(*note);
  // A tree without a focused node picks one when showing it gives it the
  // keyboard focus; that page is loaded (and recorded) once, below.
  const bool wasSwitching = FSwitchingTabs;
  FSwitchingTabs = true;
  FTreeStack->setCurrentWidget(note->View);
  FSwitchingTabs = wasSwitching;
  ShowActiveNoteColors(*note);
  // ALoad is the caller's wish, while FSuppressLoading is a wider block that NewNote uses during
  // its first item. Either one leaves the page unloaded.
  if (ALoad && !FSuppressLoading) ShowItem(note, note->View->currentIndex());
}

void TfM::SetTreePanelWidth(TNoteView& ANote) {
  const qreal dpi = logicalDpiX();
  // TreeWidth is stored for 96 dpi: 200 becomes 300 pixels at 144 dpi. A hidden tree gets width 0,
  // but its stored width is kept for when it is shown again.
  const int width = ANote.Note.TreeVisible ? qRound(ANote.Note.TreeWidth * dpi / 96.0) : 0;
  // Leaves at least 100 for the editor side even when the splitter is narrower than the tree or
  // has no real size yet. A width of 300 in a splitter of 250 gives a total of 400.
  const int total = std::max(FSplitter->width(), width + 100);
  FSplitter->setSizes({width, total - width});
  if (FActions->IsBound(u"ViewTreePanel")) FActions->Action(u"ViewTreePanel")->setChecked(width > 0);
}

// The reverse of SetTreePanelWidth: 300 pixels at 144 dpi give 200. An empty size list counts as
// 0.
int TfM::TreePanelWidth96() const { return qRound(FSplitter->sizes().value(0) * 96.0 / logicalDpiX()); }

// The tab bar moved a tab from AFrom to ATo: renumber the notes' order
// relative to the old values. The special tabs stay last.
void TfM::OnTabMoved(int AFrom, int ATo) {
  if (FSwitchingTabs) return;
  const int movedID = NoteIDOfTab(ATo);
  // The tabs have already changed places when this runs, so ATo holds the moved tab and AFrom
  // holds a neighbour that slid into its place. Both are checked.
  const bool crossesSpecial = IsSpecialNote(movedID) || IsSpecialNote(NoteIDOfTab(AFrom));
  if (crossesSpecial || FFileIsReadonly || !FDm.SetModifyMode()) {
    FSwitchingTabs = true;
    // Puts the tab back where it was. The flag stops the signal from this second move from
    // entering this method again.
    FTabBar->moveTab(ATo, AFrom);
    FSwitchingTabs = false;
    return;
  }
  QStringList script{QStringLiteral("START TRANSACTION;")};
  // Moving right from 1 to 3 leaves the passed tabs at 1 and 2, so each of those loses 1 and the
  // moved note gains 2. Moving left from 3 to 1 leaves them at 2 and 3, so they gain 1 and the
  // moved note loses 2.
  if (ATo > AFrom) {
    for (int i = AFrom; i < ATo; ++i)
      script << StoreSql::Format("update NoteTable set NoteOrder=NoteOrder-1 where ID=%d;", {NoteIDOfTab(i)});
    script << StoreSql::Format("update NoteTable set NoteOrder=NoteOrder+%d where ID=%d;", {ATo - AFrom, movedID});
  } else {
    for (int i = ATo + 1; i <= AFrom; ++i)
      script << StoreSql::Format("update NoteTable set NoteOrder=NoteOrder+1 where ID=%d;", {NoteIDOfTab(i)});
    script << StoreSql::Format("update NoteTable set NoteOrder=NoteOrder-%d where ID=%d;", {AFrom - ATo, movedID});
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));
}

// --- New, rename, delete -----------------------------------------------------------------

TfM::TNoteView* TfM::NewNote2(bool ASilent, const QString& ANoteName, bool ASetActive, bool ANewItem) {
  // Asked before the dialog opens, so that a refusal does not throw away what the user typed
  // there.
  if (ASetActive && !SwitchNodeConfirm(ActiveNote())) return nullptr;
  // Drawn before the dialog because the default name contains it: ID 7 gives "New Tab 7".
  // Cancelling afterwards stores no note.
  const int id = FDm.GenerateNoteID();
  QString name = ANoteName;
  if (name.isEmpty())
    name = qlx::LangText(u"strNewTab", QStringLiteral("New Tab")) + QLatin1Char(' ') + QString::number(id);
  TNoteRecord record(id, name, FSetting.DefaultTreeWidth, qlx::kNewNoteIcon);
  if (!ASilent) {
    TNoteDialog dialog(qlx::LangText(u"strNewNote", QStringLiteral("New tab")), qlx::ItemIconCount(), TemplateChoices(), this);
    dialog.SetValues(record.Caption, record.ImageIndex, record.TplID);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    record.Caption = dialog.Name();
    record.ImageIndex = dialog.IconNumber();
    record.TplID = dialog.TemplateID();
  }
  if (!NewNote(record, ANewItem, ASetActive)) return nullptr;
  return NoteOfID(id);
}

bool TfM::NewNote(const TNoteRecord& ARecord, bool ANewItem, bool ASetActive) {
  if (ASetActive && !SwitchNodeConfirm(ActiveNote())) return false;
  if (!FDm.SetModifyMode()) return false;
  FTabBar->setVisible(true);
  FDm.AddNote(ARecord);
  // The tree is not filled from the file, because the note is new and its first item is added
  // below through its model.
  TNoteView* note = AddNoteTab(ARecord, InsertIndexForNote(), false);
  if (ANewItem) {
    // Focusing the first node must not load its page yet. The flag has to be cleared again before
    // ShowActiveNote, which would otherwise skip loading the item.
    FSuppressLoading = true;
    const QModelIndex node = FTreeOps.AddItem(*note->Model, TAddItemType::atAfter,
                                              qlx::LangText(u"strNewItem", QStringLiteral("New Item")) + QStringLiteral(" 1"),
                                              QModelIndex(), FSetting.WordWrap);
    if (node.isValid()) note->View->SetFocusedNode(node);
    FSuppressLoading = false;
  }
  if (ASetActive) {
    FSwitchingTabs = true;
    FTabBar->setCurrentIndex(TabIndexOfID(ARecord.ID));
    FSwitchingTabs = false;
    ShowActiveNote(true);
    if (ANewItem) FEditor->setFocus();
  }
  return true;
}

std::vector<TTemplateChoice> TfM::TemplateChoices() {
  std::vector<TTemplateChoice> choices;
  // Without a Templates table the list is empty, and the dialogs open with no templates to choose
  // from.
  if (!FDm.TableExists(Schema::ItemTableName(Schema::kTemplatesNoteID))) return choices;
  // Parent 0 selects the top-level items of Templates, so nested ones are not offered.
  for (const TItemRecord& item : FDm.GetChildItems(Schema::kTemplatesNoteID, 0))
    choices.push_back({qlx::UnescapeText(item.Caption), item.ImageIndex, item.ID});
  return choices;
}

void TfM::RenameNote() {
  TNoteView* note = ActiveNote();
  if (!note || IsSpecialNote(note->Note.ID) || FFileIsReadonly) return;
  // The icon range is stretched to include the note's present number: with 40 icons and ImageIndex
  // 45 the dialog gets 46, so the current value still fits.
  TNoteDialog dialog(qlx::LangText(u"strRenameNote", QStringLiteral("Rename tab")), std::max(qlx::ItemIconCount(), note->Note.ImageIndex + 1),
                     TemplateChoices(), this);
  dialog.SetValues(note->Note.Caption, note->Note.ImageIndex, note->Note.TplID);
  // SetModifyMode comes after the dialog, so cancelling does not switch the file to writing.
  // Nothing in the note is changed until both succeed.
  if (dialog.exec() != QDialog::Accepted || !FDm.SetModifyMode()) return;
  note->Note.Caption = dialog.Name();
  note->Note.ImageIndex = dialog.IconNumber();
  note->Note.TplID = dialog.TemplateID();
  const int index = TabIndexOfID(note->Note.ID);
  FTabBar->setTabText(index, note->Note.Caption);
  ApplyNoteLook(*note);
  FDm.ExecSQL(StoreSql::Format("update NoteTable set Caption='%s', ImageIndex=%d, TplID=%d where ID=%d",
                               {StoreSql::Esc(note->Note.Caption),
                                qlx::StoredIconNumber(note->Note.ImageIndex, FDm.BuiltInIconCount), note->Note.TplID,
                                note->Note.ID}));
}

void TfM::DeleteNote(bool DelToBin) {
  TNoteView* note = ActiveNote();
  // Templates cannot be deleted here. The Recycle Bin passes this check because deleting it means
  // emptying it, which happens below.
  if (!note || note->Note.ID == Schema::kTemplatesNoteID || FFileIsReadonly) return;
  if (!SwitchNodeConfirm(note)) return;
  if (note->Note.ID == Schema::kRecycleBinNoteID) {
    EmptyRecycle();
    return;
  }
  // The tab text is used because it is what the user sees, with the "&" marks taken out for the
  // message.
  const QString caption = WithoutAccelerators(FTabBar->tabText(FTabBar->currentIndex()));
  QMessageBox box(DelToBin ? QMessageBox::Information : QMessageBox::Warning, qlx::kProgramName,
                  DelToBin ? qlx::LangText(u"strDelNotePrompt1", QStringLiteral("Are you sure you want to delete tab '%s'?"))
                                 .replace(QStringLiteral("%s"), caption)
                           : qlx::LangText(u"strDelNotePrompt2",
                                           QStringLiteral("Are you sure you want to permanently delete tab '%s'?"))
                                 .replace(QStringLiteral("%s"), caption),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setInformativeText(DelToBin ? QStringLiteral("You can restore this tab's items from the Recycle Bin.")
                                  : QStringLiteral("The tab's items will be permanently deleted and cannot be restored."));
  if (box.exec() != QMessageBox::Ok || !FDm.SetModifyMode()) return;

  const int noteID = note->Note.ID;
  RunWithTreeFrozen([&] {
    QModelIndexList tops;
    for (int row = 0; row < note->Model->rowCount(); ++row) tops << note->Model->index(row, 0);
    // The bin's table is checked before the first copy, since the loop below writes into it.
    if (DelToBin) FDm.CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true);
    for (const QModelIndex& top : tops) {
      const int itemID = note->Model->Info(top).ID;
      if (DelToBin) FDm.CopyItems(true, noteID, Schema::kRecycleBinNoteID, itemID, 0);
      else FDm.DeleteItem(noteID, itemID);
    }
  });
  // The bin may have no open tab. If it has one, its tree is cleared and read again so that it
  // shows the items just moved in and the new count.
  if (TNoteView* bin = NoteOfID(Schema::kRecycleBinNoteID)) {
    bin->Model->Clear();
    FillTree(*bin);
    UpdateRecycleCaption();
  }
  // Comes after the loop, because CopyItems still reads the items from this table.
  FDm.DropItemTable(noteID);
  const int index = TabIndexOfID(noteID);
  // After removal the following tab slides into index, so index itself is the next tab; for the
  // last tab it is the one before. Of five tabs, deleting 2 selects 2 and deleting 4 selects 3.
  // Deleting the only tab gives -1, and ShowActiveNote then clears the editor.
  const int next = index + 1 < FTabBar->count() ? index : index - 1;
  RemoveNoteTab(index);
  FSwitchingTabs = true;
  if (next >= 0) FTabBar->setCurrentIndex(next);
  FSwitchingTabs = false;
  ShowActiveNote(true);
}

void TfM::EmptyRecycle() {
  const int bin = Schema::kRecycleBinNoteID;
  if (!FDm.TableExists(Schema::ItemTableName(bin))) return;
  const QString prompt = qlx::LangText(u"strEmptyBinPrompt", QStringLiteral("Are you sure you want to empty recycle bin(%d items)?"))
                             .replace(QStringLiteral("%d"), QString::number(FDm.GetTabCount(bin)));
  if (QMessageBox::question(this, qlx::kProgramName, prompt, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  if (!FDm.SetModifyMode()) return;
  if (FDm.TableExists(Schema::kAttachTable)) FDm.ExecSQL(StoreSql::Format("DELETE FROM Attach WHERE PID = %d", {bin}));
  // The GUIDs are collected while the bin's rows still exist, as they are needed to remove the
  // bookmarks that point to these items.
  QStringList guids;
  FDm.GetGuidList(bin, guids);
  for (const QString& guid : guids) FDm.DeleteItemBookmark(QUuid(guid));
  FDm.ExecSQL(StoreSql::Format("DELETE FROM Table%d", {bin}));
  if (TNoteView* note = NoteOfID(bin)) {
    note->Model->Clear();
    // The editor is cleared only if the bin is on screen; otherwise it shows another note's item,
    // which is not affected.
    if (note == ActiveNote()) ClearEditorNoItem();
  }
  UpdateRecycleCaption();
}

// --- Tab colour and tab properties ---------------------------------------------------

// The chosen colour becomes the active note's tab, tree and editor colour.
void TfM::SetActiveNoteColor(quint32 AColor) {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly || !FDm.SetModifyMode()) return;
  note->Note.Color = note->Note.TreeBGColor = note->Note.EditorBGColor = AColor;
  ApplyNoteLook(*note);
  ShowActiveNoteColors(*note);
  // The colours are written as signed integers, so a value with the top bit set is stored
  // negative: 0xFF000000 becomes -16777216.
  FDm.ExecSQL(StoreSql::Format("update NoteTable set TreeBGColor=%d, EditorBGColor=%d, Color=%d where ID=%d",
                               {int(AColor), int(AColor), int(AColor), note->Note.ID}));
}

void TfM::ShowActiveNoteColors(TNoteView& ANote) {
  // The note's own editor colour wins over the default from the settings. ShowActiveNote runs this
  // on each switch so that the previous note's colour does not stay.
  const quint32 editorColor =
      qlx::IsNoColor(ANote.Note.EditorBGColor) ? FSetting.DefaultEditorColor : ANote.Note.EditorBGColor;
  FEditor->SetPageBackground(ColorFromValue(editorColor, QColor()));
}

void TfM::TabPropertiesCommand() {
  TNoteView* active = ActiveNote();
  if (!FileIsOpen() || FFileIsReadonly || !SwitchNodeConfirm(active)) return;
  // The ID is kept instead of the pointer, because hiding the active note in the dialog destroys
  // its TNoteView below.
  const int activeID = active ? active->Note.ID : 0;
  TTabPropertiesDialog dialog(FDm.GetNoteRecords(true, false, false), activeID, TemplateChoices(), this);
  if (dialog.exec() != QDialog::Accepted || !FDm.SetModifyMode()) return;
  const std::vector<TNoteRecord> notes = dialog.Notes();

  // One transaction covers all the notes, so the new order is not stored half done. NoteOrder is
  // the position in the dialog's list, and hidden notes take a number too.
  QStringList script{QStringLiteral("START TRANSACTION;")};
  for (size_t order = 0; order < notes.size(); ++order) {
    const TNoteRecord& n = notes[order];
    auto literal = [](bool value) { return StoreSql::Esc(value ? u"True" : u"False"); };
    script << StoreSql::Format(
        "update NoteTable set NoteOrder=%d, TreeVisible=%s, Caption='%s', ImageIndex=%d, TreeBGColor=%d, "
        "EditorBGColor=%d, Color=%d, TplID=%d, Hide=%s where ID=%d;",
        {int(order), literal(n.TreeVisible), StoreSql::Esc(n.Caption), qlx::StoredIconNumber(n.ImageIndex, FDm.BuiltInIconCount),
         int(n.TreeBGColor), int(n.EditorBGColor), int(n.Color), n.TplID, literal(n.Hide), n.ID});
  }
  script << QStringLiteral("COMMIT;");
  FDm.ExecSQL(script.join(QLatin1Char('\n')));

  // Held over the whole rebuild: the moveTab calls would otherwise reach OnTabMoved, which would
  // renumber the order just written.
  FSwitchingTabs = true;
  // Counts shown tabs only. For A, hidden B and C, the tabs go to 0 and 1 although the stored
  // orders are 0, 1 and 2.
  int place = 0;
  for (const TNoteRecord& n : notes) {
    const int index = TabIndexOfID(n.ID);
    if (n.Hide) {
      if (index >= 0) RemoveNoteTab(index);
      continue;
    }
    // A note that was hidden has no view yet and gets a new one, with its tree read from the file.
    TNoteView* view = index >= 0 ? NoteOfID(n.ID) : AddNoteTab(n, InsertIndexForNote(), true);
    const int treeWidth = view->Note.TreeWidth;
    view->Note = n;
    // A record with no usable width keeps the one the open view had, so its panel does not
    // collapse.
    if (view->Note.TreeWidth < 1) view->Note.TreeWidth = treeWidth;
    FTabBar->setTabText(TabIndexOfID(n.ID), n.Caption);
    ApplyNoteLook(*view);
    FTabBar->moveTab(TabIndexOfID(n.ID), place++);
  }
  // Looked up by ID because the tab may have moved. If it was hidden, the first tab becomes
  // current instead.
  const int keep = TabIndexOfID(activeID);
  FTabBar->setCurrentIndex(keep >= 0 ? keep : 0);
  FSwitchingTabs = false;
  ShowActiveNote(keep < 0);
}
