// The search in the main window: the task pane's Search page wired to the
// open file, the tree and the editor, and "Global Search".
#include <QFileInfo>

#include "app/window/PasswordDialogs.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "app/window/TfM.h"
#include "attachments/widget/TAttachPane.h"
#include "common/IconNumbers.h"
#include "common/ItemTags.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "editor/widget/TPageEditor.h"
#include "search/PageFind.h"
#include "search/widget/TFiltersPage.h"
#include "search/widget/THitMarks.h"
#include "search/widget/TItemResultList.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TTagsPage.h"
#include "search/widget/TfrmApplyTags.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/TIconList.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace keys = qlx::keys;

namespace {

// ",id," for every item below ANode, children before their parent and
// siblings in tree order, then ANode's own.
void AppendSubtreeIDs(const TItemTreeModel& AModel, const QModelIndex& ANode, QString& AList) {
  // Recursion adds each child's whole subtree before the node's own ID. For item 5 with children 7
  // and 8, where 8 has a child 9, a list starting as "," becomes ",7,9,8,5,".
  for (int row = 0; row < AModel.rowCount(ANode); ++row) AppendSubtreeIDs(AModel, AModel.index(row, 0, ANode), AList);
  AList += QString::number(AModel.Info(ANode).ID) + u',';
}

// Icons of items by their stored icon number.
std::function<QIcon(int)> StoredIconProvider(const Tdm& ADm) {
  // ADm is captured by reference, so the provider must not outlive it. The built-in icon count is
  // read at each call, which keeps the conversion right if that count changes after the provider
  // was handed out.
  return [&ADm](int AStoredIcon) {
    return qlx::TIconList::Program().Icon(qlx::IconFromStored(AStoredIcon, ADm.BuiltInIconCount));
  };
}

}  // namespace

void TfM::BindSearchCommands() {
  // The marks are created before SetHost because the host's HitMarks callback returns this
  // pointer.
  FHitMarks = new THitMarks(FEditor);
  FSearchPage->SetHost(SearchHost());
  BindFilters();
  BindTags();
  FActions->Bind(u"EditGlobalSearch", [this] { GlobalSearch(); });
  // Hit marks belong to the page as it was found; editing it drops them.
  connect(FEditor, &TPageEditor::PageModified, FSearchPage, &TSearchPage::ClearHitMarks);
}

// Builds the set of callbacks through which the search page reaches the window. Each one reads the
// window's state when it is called, so the host need not be set again when another file, note or
// item becomes active. They capture this, so they must not be called after the window is gone.
TSearchHost TfM::SearchHost() {
  TSearchHost host;
  host.OpenFileName = [this] { return FileIsOpen() ? OpenFileName() : QString(); };
  host.CurrentNoteID = [this] {
    const TNoteView* note = ActiveNote();
    // 0 stands for "no active note".
    return note ? note->Note.ID : 0;
  };
  host.ItemIDList = [this](bool ASubtree) {
    const TNoteView* note = ActiveNote();
    const QModelIndex node = FocusedNode();
    // An empty string means there is no focused item, which differs from a list holding one ID,
    // such as ",12,".
    if (!note || !node.isValid()) return QString();
    if (!ASubtree) return QStringLiteral(",%1,").arg(note->Model->Info(node).ID);
    // The leading comma, with the one after every ID, puts each ID between two commas. A look for
    // ",7," therefore cannot match 17 or 70.
    QString list = QStringLiteral(",");
    AppendSubtreeIDs(*note->Model, node, list);
    return list;
  };
  host.FilePassword = [this] { return FOpenPassword; };
  host.AskItemPassword = [this](const TNotesSearcher::TItemPasswordRequest& ARequest) {
    return AskSearchItemPassword(ARequest);
  };
  // Saves pending edits first, so that a search of the stored pages sees the text now in the
  // editor.
  host.BeforeRun = [this] {
    if (FModified) NoteFileSave();
  };
  host.OpenItem = [this](int ANoteID, int AItemID) { return JumpToItem(ANoteID, AItemID); };
  host.Editor = [this] { return static_cast<QTextEdit*>(FEditor); };
  host.HitMarks = [this] { return FHitMarks; };
  host.FocusTree = [this] {
    if (TItemTreeView* tree = ActiveTree()) tree->setFocus();
  };
  host.ShowAttachment = [this](int AAttachID) {
    FAttachPane->show();
    FAttachPane->SelectID(AAttachID);
  };
  host.OpenFile = [this](const QString& AFileName) { NoteFileOpen(AFileName, QString(), -1, -1); };
  host.AddItemTag = [this](int ANoteID, int AItemID, const QString& ATag) {
    QStringList tags = FDm.GetItemTagList(ANoteID, AItemID);
    // Tags are compared without regard to case: with "Work" present, adding "work" returns false
    // and writes nothing. SetModifyMode comes second so that it is asked only when there is
    // something to write. True means the tag was stored.
    if (tags.contains(ATag, Qt::CaseInsensitive) || !FDm.SetModifyMode()) return false;
    tags << ATag;
    FDm.SetItemTags(ANoteID, AItemID, tags);
    return true;
  };
  // The tag goes into the file's tag list before the refill, because the tags page reads that list
  // again.
  host.TagAdded = [this](const QString& ATag) {
    FDm.AddToTagList(ATag);
    FTagsPage->Refill();
  };
  host.ChooseTags = [this] { return TfrmApplyTags::SelectTags(FDm, this); };
  // isHidden() looks at the pane's own state, whereas isVisible() also depends on its parents.
  host.ToggleTaskPane = [this] { FTaskPane->setVisible(FTaskPane->isHidden()); };
  // This number goes straight to the program's icon list without the IconFromStored step of
  // StoredIconProvider, so the caller must pass a list index and not a stored number.
  host.ItemIcon = [](int AIcon) { return qlx::TIconList::Program().Icon(AIcon); };
  return host;
}

// The item password of a file being searched. The open file's password,
// when this session knows it, is given without asking.
QByteArray TfM::AskSearchItemPassword(const TNotesSearcher::TItemPasswordRequest& ARequest) {
  // Comparing QFileInfo objects instead of strings lets two spellings of one path count as the
  // same file.
  if (FileIsOpen() && QFileInfo(ARequest.FileName) == QFileInfo(OpenFileName())) {
    const QByteArray known = FDm.SessionItemPassword();
    // A known password is offered only on the first try. Once it was reported wrong the dialog
    // must appear, or the same wrong answer would be returned again and again.
    if (!known.isEmpty() && !ARequest.WasWrong) return known;
  }
  if (ARequest.WasWrong) ShowIncorrectPassword(this);
  TItemPasswordDialog dialog(ARequest.Hint, this, false);
  // The file name is added to the title because a search may ask about a file other than the open
  // one.
  dialog.setWindowTitle(dialog.windowTitle() + QStringLiteral(" (") + QFileInfo(ARequest.FileName).fileName() + u')');
  // Cancel gives an empty array, so an empty password and no password look the same to the caller.
  return dialog.exec() == QDialog::Accepted ? dialog.Password() : QByteArray();
}

// --- Filters page ------------------------------------------------------------------

void TfM::BindFilters() {
  FFiltersPage->ResultList()->SetIconProvider(StoredIconProvider(FDm));
  // Runs a filter against the open file; with no file the result is empty. ItemFilterSql gets the
  // time of this run and whether the attachment table exists. When it returns no SQL, the query is
  // skipped and the list stays empty.
  FFiltersPage->SetRunFilter([this](TItemFilter AFilter) {
    if (!FileIsOpen()) return std::vector<TItemRecord>();
    const QString sql = ItemFilterSql(AFilter, QDateTime::currentDateTime(), FDm.TableExists(Schema::kAttachTable));
    return sql.isEmpty() ? std::vector<TItemRecord>() : FDm.GetItemRecords(sql);
  });
  connect(FFiltersPage->ResultList(), &TItemResultList::ItemChosen, this,
          [this](int ANoteID, int AItemID) { JumpToItem(ANoteID, AItemID); });
  // The two actions work on the focused item, so the jump must succeed first. Otherwise the
  // reminder or tag dialog would open for whichever item was focused before.
  connect(FFiltersPage, &TFiltersPage::ItemDoubleClicked, this, [this](int ANoteID, int AItemID, TItemFilter AFilter) {
    if (!JumpToItem(ANoteID, AItemID)) return;
    if (AFilter == TItemFilter::WithReminders) FActions->Action(u"TreeReminder")->trigger();
    if (AFilter == TItemFilter::WithTags) FActions->Action(u"TreeTags")->trigger();
  });
  // Restores the last filter after the callbacks and connections are in place, so that a run
  // started by this selection finds them.
  FFiltersPage->SetFilterIndex(FCfg.Read(keys::ui::TaskFilterIndex));
}

// --- Tags ---------------------------------------------------------------------------

void TfM::BindTags() {
  FTagsPage->ResultList()->SetIconProvider(StoredIconProvider(FDm));
  // The first source lists the tags and the second the items that carry the chosen tags. Both give
  // empty lists while no file is open, so the page can refill at any time.
  FTagsPage->SetSources(
      [this](const QString& AFilter) { return FileIsOpen() ? FDm.GetTagList(AFilter) : QStringList(); },
      [this](const QStringList& ATags) {
        return FileIsOpen() ? FDm.GetItemsWithTags(ATags) : std::vector<TItemRecord>();
      });
  connect(FTagsPage->ResultList(), &TItemResultList::ItemChosen, this,
          [this](int ANoteID, int AItemID) { JumpToItem(ANoteID, AItemID); });
  connect(FTagsPage->ResultList(), &TItemResultList::ItemDoubleClicked, this, [this](int ANoteID, int AItemID) {
    if (JumpToItem(ANoteID, AItemID)) TagsCommand();
  });
  FActions->Bind(u"TreeTags", [this] { TagsCommand(); });
}

// Edits the tags of all selected items in one dialog that starts from the focused item's tags. The
// result replaces each item's own list: if the focused item has "a", another has "b", and the
// dialog ends with "a" and "c", both items end with "a" and "c".
void TfM::TagsCommand() {
  TItemTreeView* tree = ActiveTree();
  const TNoteView* note = ActiveNote();
  const QModelIndex focused = FocusedNode();
  if (!tree || !note || !focused.isValid()) return;
  const QModelIndexList selected = tree->SelectedNodes();
  if (selected.isEmpty()) return;
  QStringList tags = FDm.GetItemTagList(note->Note.ID, note->Model->Info(focused).ID);
  // With the keyboard focus in the editor, the selected text is proposed as an additional tag,
  // unless it is blank or already in the list.
  if (FEditor->hasFocus()) {
    const QString chosen = qlx::SelectionAsOneLine(FEditor->textCursor().selectedText()).trimmed();
    if (!chosen.isEmpty() && !qlx::ContainsTag(tags, chosen)) tags << chosen;
  }
  // SetModifyMode is asked only after the dialog was accepted, so cancelling leaves the file's
  // state alone.
  if (!TfrmApplyTags::ApplyTags(FDm, tags, this) || !FDm.SetModifyMode()) return;
  // Every selected item gets the focused item's edited list, all or none.
  FDm.RunInTransaction([&] {
    FDm.AddToTagList(tags);
    for (const QModelIndex& node : selected) FDm.SetItemTags(note->Note.ID, note->Model->Info(node).ID, tags);
  });
  FTagsPage->Refill();
}

// Edit -> Global Search: the Search page with the editor's selection as the
// text to search for.
void TfM::GlobalSearch() {
  // The pane and its page are brought up before the search box is given the focus. With nothing
  // selected the text passed is empty.
  FTaskPane->show();
  FTaskPane->ShowPage(FSearchPage);
  FSearchPage->FocusSearchBox(qlx::SelectionAsOneLine(FEditor->textCursor().selectedText()));
}
