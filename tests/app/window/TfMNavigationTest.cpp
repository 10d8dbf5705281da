// History, jumps, bookmarks and the recents dialog through the real window.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "app/window/TBookmarksPage.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "app/window/TfrmBookmark.h"
#include "app/window/TfrmBookmarkList.h"
#include "app/window/TfrmFavorite.h"
#include "config/TMRUList.h"
#include "editor/PageCheckpoints.h"
#include "editor/widget/TPageEditor.h"
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Records (and refuses) every message box shown while it lives.
class TBoxWatch {
 public:
  // Polls every 10 ms, because a message box blocks the code that shows it while timers still fire
  // in its event loop. Rejecting the box closes it, so it is counted once, and the caller gets an
  // answer that isn't a consent. The timer ends with the object, which limits the count to the
  // enclosing scope.
  TBoxWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++Shown;
        box->reject();
      }
    });
    FTimer.start(10);
  }
  int Shown = 0;

 private:
  QTimer FTimer;
};

// Reads the file from disk and not through cfg, so that a test sees what was really written.
QString FileText(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return QString::fromUtf8(file.readAll());
}

}  // namespace

// Drives the navigation commands and compares places as pairs of note ID and item ID. Those stay
// usable across tab switches, deletions and reopening, where a model index would not. OpenFile
// comes first in the tests that need items; the dialog tests work without it.
class TfMNavigationTest : public WindowFixture {
 protected:
  // "Alpha" with A1 > A1a and A2, "Beta" with B1; opened on Alpha / A1.
  void OpenFile() {
    const QString file = MakeTwoNoteFile(QStringLiteral("nav.qlx"));
    Window().NoteFileOpen(file, QString(), alpha, a1);
    // In a helper, ASSERT leaves the helper alone: the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(Window().FileIsOpen());
  }

  int ActiveNoteID() { return Window().ActiveNote()->Note.ID; }
  int FocusedID() { return Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID; }
  using TPlace = std::pair<int, int>;  // note ID, item ID
  // Reduces the recorded locations to pairs that EXPECT_EQ can compare and drops their other
  // fields.
  std::vector<TPlace> Places() {
    std::vector<TPlace> places;
    for (const TqlxLocation& place : Window().History().History()) places.emplace_back(place.NoteID, place.ItemID);
    return places;
  }
  QAction* Command(QStringView name) { return Window().Actions()->Action(name); }
  // The drop-down list of a history command's tool bar button, as it opens.
  QMenu* HistoryMenu(QStringView name) {
    // widgetForAction gives null for a command that isn't on the bar. The cast passes that on, and
    // the caller gets a null menu.
    auto* button = qobject_cast<QToolButton*>(Window().Actions()->ToolBar(u"tbTree")->widgetForAction(Command(name)));
    QMenu* menu = button ? button->menu() : nullptr;
    // The entries are filled in when the menu is about to open. Sending the signal by hand fills
    // them without a popup, which would wait for a click.
    if (menu) emit menu->aboutToShow();
    return menu;
  }
  void TypeLines(const QStringList& lines) {
    // A cursor made from the document stands at its start, so the lines go in front of any text
    // there, and the editor's own caret isn't used. The separator makes each entry a paragraph of
    // its own, which matters because bookmarks belong to paragraphs.
    QTextCursor cursor(Window().Editor()->document());
    cursor.insertText(lines.join(QChar(QChar::ParagraphSeparator)));
  }
  // find() returns a cursor with the match selected, so afterwards the text is selected and not
  // just next to the caret.
  void CaretAt(const QString& text) { Window().Editor()->setTextCursor(Window().Editor()->document()->find(text)); }
};

TEST_F(TfMNavigationTest, GoBackAndForwardFollowTheShownItems) {
  OpenFile();
  // Opening shows A1: one place, so neither way is open.
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}}));
  EXPECT_FALSE(Command(u"TreeGoBack")->isEnabled());
  EXPECT_FALSE(Command(u"TreeGoForward")->isEnabled());

  ASSERT_TRUE(Window().JumpToItem(alpha, a1a));
  ASSERT_TRUE(Window().JumpToItem(beta, b1));
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}, {alpha, a1a}, {beta, b1}}));
  EXPECT_TRUE(Command(u"TreeGoBack")->isEnabled());

  // The position goes from 2 to 1 and then to 0. Going back moves only the position: the three
  // places stay in the list, so that going forward is still possible.
  Command(u"TreeGoBack")->trigger();
  EXPECT_EQ(ActiveNoteID(), alpha);
  EXPECT_EQ(FocusedID(), a1a);
  Command(u"TreeGoBack")->trigger();
  EXPECT_EQ(FocusedID(), a1);
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}, {alpha, a1a}, {beta, b1}}));
  EXPECT_FALSE(Command(u"TreeGoBack")->isEnabled());
  EXPECT_TRUE(Command(u"TreeGoForward")->isEnabled());

  // Showing another item drops the places ahead.
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  // The position was 0, so everything after A1 is cut off before A2 is added. A2 is then the last
  // place, which closes the way forward.
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}, {alpha, a2}}));
  EXPECT_FALSE(Command(u"TreeGoForward")->isEnabled());

  // Closing the file forgets everything.
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_TRUE(Places().empty());
  EXPECT_FALSE(Command(u"TreeGoBack")->isEnabled());
}

TEST_F(TfMNavigationTest, BackListEntriesJumpSeveralStepsWithoutRecording) {
  OpenFile();
  // With the opening place this gives A1, A1a, A2, B1, and the position is 3.
  for (auto [note, item] : {std::pair{alpha, a1a}, {alpha, a2}, {beta, b1}}) ASSERT_TRUE(Window().JumpToItem(note, item));
  QMenu* back = HistoryMenu(u"TreeGoBack");
  ASSERT_NE(back, nullptr);
  QStringList captions;
  for (QAction* entry : back->actions()) captions << entry->text();
  // Nearest place first, without the current one, B1.
  EXPECT_EQ(captions, (QStringList{QStringLiteral("A2"), QStringLiteral("A1a"), QStringLiteral("A1")}));

  // Entry 2 goes back three steps at once, from position 3 to 0. All four places must remain,
  // since a jump within the history isn't a new visit.
  back->actions().at(2)->trigger();
  EXPECT_EQ(ActiveNoteID(), alpha);
  EXPECT_EQ(FocusedID(), a1);
  EXPECT_EQ(Window().History().Index(), 0);
  EXPECT_EQ(Places().size(), 4u);

  QMenu* forward = HistoryMenu(u"TreeGoForward");
  ASSERT_EQ(forward->actions().size(), 3);
  EXPECT_EQ(forward->actions().at(0)->text(), QStringLiteral("A1a"));
  // The list ahead is A1a, A2, B1, again nearest first, so entry 1 goes two steps and ends at
  // position 2.
  forward->actions().at(1)->trigger();
  EXPECT_EQ(FocusedID(), a2);
  EXPECT_EQ(Window().History().Index(), 2);
}

// The Back list shows each place under its title of now, records a place
// shown again only once, and passes over places whose item is gone.
TEST_F(TfMNavigationTest, BackListShowsLivePlacesUnderTheirCurrentTitles) {
  OpenFile();
  ASSERT_TRUE(Window().JumpToItem(alpha, a1a));
  // Prepared before the trigger, which opens the input dialog and waits for it.
  OnDialog<QInputDialog>([](QInputDialog& dialog) { dialog.setTextValue(QStringLiteral("Sub, renamed")); });
  Command(u"TreeRenameItem")->trigger();  // recorded as "A1a" before
  for (auto [note, item] : {std::pair{beta, b1}, {alpha, a2}}) ASSERT_TRUE(Window().JumpToItem(note, item));
  Window().ShowItem(Window().ActiveNote(), Window().FocusedNode());  // shown again: no second record
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}, {alpha, a1a}, {beta, b1}, {alpha, a2}}));
  TfM::TNoteView& betaView = *Window().NoteOfID(beta);
  // Deletes an item in a tab that isn't active. Its place stays in the history and has to be
  // passed over from there.
  Window().TreeOps().DeleteItems(*betaView.Model, {betaView.Model->IndexOfID(b1)}, false);

  QStringList captions;
  for (QAction* entry : HistoryMenu(u"TreeGoBack")->actions()) captions << entry->text();
  // The history is A1, A1a, B1, A2 at position 3. B1 is gone and gets no entry, and A1a appears
  // under its new title.
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Sub, renamed"), QStringLiteral("A1")}));

  Command(u"TreeGoBack")->trigger();  // over the deleted B1
  EXPECT_EQ(FocusedID(), a1a);
  Command(u"TreeGoBack")->trigger();
  EXPECT_EQ(FocusedID(), a1);
  // The two steps went from position 3 over the deleted place to 1, then to 0, where nothing is
  // left behind.
  EXPECT_FALSE(Command(u"TreeGoBack")->isEnabled());
}

TEST_F(TfMNavigationTest, JumpsAskOnlyWhenThePageIsLeft) {
  OpenFile();
  // With automatic saving on, leaving the page would save it without a question, and there would
  // be no box to count.
  setting->AutoSaveSwitchNode = false;
  TypeLines({QStringLiteral("unsaved")});
  ASSERT_TRUE(Window().IsModified());
  // Taken before the watch starts, so that the count below covers the jumps alone.
  const QUuid guid = Window().CheckGuid(Window().FocusedNode());
  {
    TBoxWatch watch;
    // The target is the item already shown, by ID and by GUID. The page isn't left, so both
    // succeed without asking, although it has unsaved text.
    EXPECT_TRUE(Window().JumpToItem(alpha, a1));
    EXPECT_TRUE(Window().JumpToItem(guid));
    EXPECT_EQ(watch.Shown, 0);
    // Leaving the page asks; refusing keeps everything where it was.
    EXPECT_FALSE(Window().JumpToItem(beta, b1));
    EXPECT_EQ(watch.Shown, 1);
  }
  EXPECT_EQ(ActiveNoteID(), alpha);
  EXPECT_EQ(FocusedID(), a1);
  EXPECT_TRUE(Window().IsModified());
}

TEST_F(TfMNavigationTest, JumpsToMissingItemsOnlySwitchTabs) {
  OpenFile();
  // Item -1: the other tab with its own focused item.
  TfM::TNoteView& betaView = *Window().NoteOfID(beta);
  // Each tab keeps its own focused item, also while another tab is shown. This sets Beta's, which
  // the jump to item -1 must then use.
  betaView.View->SetFocusedNode(betaView.Model->IndexOfID(b1));
  ASSERT_TRUE(Window().JumpToItem(beta, -1));
  EXPECT_EQ(ActiveNoteID(), beta);
  EXPECT_EQ(FocusedID(), b1);
  EXPECT_EQ(Places(), (std::vector<TPlace>{{alpha, a1}, {beta, b1}}));
  // An unknown note does nothing; an unknown item switches the tab only.
  EXPECT_TRUE(Window().JumpToItem(4711, a1));
  EXPECT_EQ(ActiveNoteID(), beta);
  EXPECT_TRUE(Window().JumpToItem(alpha, 9999));
  EXPECT_EQ(ActiveNoteID(), alpha);
  // Alpha still has A1 focused from before; the unknown item doesn't disturb that.
  EXPECT_EQ(FocusedID(), a1);

  // A deleted item in the history: going back there switches the tab only
  // and records nothing.
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  ASSERT_TRUE(Window().JumpToItem(beta, b1));
  TItemTreeModel& alphaTree = *Window().NoteOfID(alpha)->Model;
  Window().TreeOps().DeleteItems(alphaTree, {alphaTree.IndexOfID(a2)}, false);
  // Counted after the deletion, so that any difference can come only from going back.
  const size_t recorded = Places().size();
  Command(u"TreeGoBack")->trigger();
  EXPECT_EQ(ActiveNoteID(), alpha);
  // Which item has the focus after the deletion is left open; it just can't be the deleted one.
  EXPECT_NE(FocusedID(), a2);
  EXPECT_EQ(Places().size(), recorded);
}

TEST_F(TfMNavigationTest, JumpByGuidFindsItemsInAnyTabAndExpandsTheirParents) {
  OpenFile();
  Window().JumpToItem(alpha, a1a);
  // The GUID is asked for while A1a is shown and is used further down, when another tab is active.
  const QUuid guid = Window().CheckGuid(Window().FocusedNode());
  ASSERT_FALSE(guid.isNull());
  // The GUID was written to the file.
  int noteID = 0, itemID = 0;
  // Looks the GUID up through dm without a save in between, so asking for it must have stored it.
  ASSERT_TRUE(dm->GetIDByGuid(guid, noteID, itemID));
  EXPECT_EQ(itemID, a1a);
  // Asking a second time must return the same GUID and not make a new one, or links made earlier
  // would lead nowhere.
  EXPECT_EQ(Window().CheckGuid(Window().FocusedNode()), guid);

  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  ASSERT_TRUE(Window().JumpToItem(beta, b1));
  // Hides A1a below its collapsed parent in a tab that isn't shown, so the jump has to switch
  // tabs, open the parent and move the focus.
  Window().NoteOfID(alpha)->View->collapseAll();
  ASSERT_TRUE(Window().JumpToItem(guid));
  EXPECT_EQ(ActiveNoteID(), alpha);
  EXPECT_EQ(FocusedID(), a1a);
  EXPECT_TRUE(Window().ActiveTree()->isExpanded(Window().FocusedNode().parent()));
  // A2 was selected in this tree before; it must not stay selected beside the target.
  EXPECT_EQ(Window().ActiveTree()->selectionModel()->selectedRows().size(), 1);
  EXPECT_FALSE(Window().JumpToItem(QUuid::createUuid()));
  EXPECT_FALSE(Window().JumpToItem(QUuid()));
}

// A bookmark set at the caret, pinned, survives moving its item to another
// note; once its checkpoint is gone, choosing it offers to unpin it.
TEST_F(TfMNavigationTest, PinnedBookmarkFollowsItsItemAcrossNotes) {
  OpenFile();
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));
  TypeLines({QStringLiteral("first line"), QStringLiteral("second line"), QStringLiteral("third")});
  // Leaves "second" selected, which is the name the dialog then proposes.
  CaretAt(QStringLiteral("second"));
  OnDialog<TfrmBookmark>([](TfrmBookmark& dialog) {
    EXPECT_EQ(dialog.Name(), QStringLiteral("second"));  // the selected text is proposed
    dialog.NameBox()->setText(QStringLiteral(" Part two "));
    dialog.PinnedBox()->setChecked(true);
  });
  Command(u"InsertBookmark")->trigger();
  QListWidget* docList = Window().BookmarksPage()->DocList();
  QListWidget* pinnedList = Window().BookmarksPage()->PinnedList();
  ASSERT_EQ(docList->count(), 1);
  // The name keeps its surrounding blanks in the document, and later checks compare it with them.
  EXPECT_EQ(docList->item(0)->text(), QStringLiteral(" Part two "));
  ASSERT_EQ(pinnedList->count(), 1);
  ASSERT_EQ(dm->GetBookmarkList().size(), 1);
  Window().NoteFileSave();

  // Enter on the bookmarked paragraph leaves the bookmark where it was.
  QTextCursor caret = Window().Editor()->document()->find(QStringLiteral("second line"));
  // The caret is put into the bookmarked paragraph, which Enter then splits in two.
  Window().Editor()->setTextCursor(caret);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Sends a real key press, so the editor's own Enter handling runs and not just a text insertion.
  // The name must be there exactly once afterwards, neither lost nor copied into the new
  // paragraph.
  QApplication::sendEvent(Window().Editor(), &enter);
  EXPECT_EQ(qlx::CheckpointNames(*Window().Editor()->document()), QStringList{QStringLiteral(" Part two ")});
  // Takes the split back and saves, so that the item is moved with the text the position check
  // below looks for.
  Window().Editor()->undo();
  Window().NoteFileSave();

  TItemTreeModel& alphaTree = *Window().NoteOfID(alpha)->Model;
  ASSERT_TRUE(Window().TreeOps().TransferItem(true, alpha, TAddItemType::atAfter, QModelIndex(),
                                              alphaTree.IndexOfID(a2), beta).isValid());
  ASSERT_TRUE(Window().JumpToItem(alpha, a1));
  // The list follows the page shown, and A1 has no bookmarks.
  EXPECT_EQ(docList->count(), 0);

  // Stands for a click on the pinned entry. Alpha is active, while the item now lives in Beta.
  emit Window().BookmarksPage()->PinnedChosen(pinnedList->item(0));
  EXPECT_EQ(ActiveNoteID(), beta);
  // Compared by caption, so the check doesn't depend on the ID the item has in Beta.
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).Caption, QStringLiteral("A2"));
  // The caret goes to the start of the bookmarked paragraph, wherever in it the searched text
  // begins.
  EXPECT_EQ(Window().Editor()->textCursor().position(),
            Window().Editor()->document()->find(QStringLiteral("second line")).block().position());
  EXPECT_FALSE(Window().Editor()->textCursor().hasSelection());

  // Deleting the checkpoint leaves the pinned bookmark; choosing it asks.
  docList->item(0)->setSelected(true);
  emit Window().BookmarksPage()->DeleteRequested();
  EXPECT_EQ(docList->count(), 0);
  EXPECT_TRUE(qlx::CheckpointNames(*Window().Editor()->document()).isEmpty());
  EXPECT_TRUE(Window().IsModified());
  ASSERT_EQ(pinnedList->count(), 1);
  // Must come before the signal, because choosing the entry blocks in the question box.
  Answer(QMessageBox::Yes);
  emit Window().BookmarksPage()->PinnedChosen(pinnedList->item(0));
  EXPECT_TRUE(answered.startsWith(
      QStringLiteral("Can't find this bookmark, select Yes to remove it from pinned bookmark list.")));
  EXPECT_EQ(pinnedList->count(), 0);
  // Unpinning has to reach the file as well as the visible list.
  EXPECT_TRUE(dm->GetBookmarkList().isEmpty());
}

TEST_F(TfMNavigationTest, RenamedCheckpointRenamesItsPinnedBookmarkAndTocLinksToAll) {
  OpenFile();
  // The empty last entry gives an empty paragraph after "two", where the links are inserted
  // further down.
  TypeLines({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("")});
  for (const QString& name : {QStringLiteral("one"), QStringLiteral("two")}) {
    CaretAt(name);
    qlx::SetCheckpointAtCaret(Window().Editor()->textCursor(), name);
  }
  // The bookmarks above were set directly in the document, so the page's list is refreshed by hand
  // before a row is chosen.
  Window().IniDocBookmarkList();
  QListWidget* docList = Window().BookmarksPage()->DocList();
  // Row 1 is "two"; pinning works on the chosen row.
  docList->setCurrentRow(1);
  emit Window().BookmarksPage()->PinRequested();
  ASSERT_EQ(Window().BookmarksPage()->PinnedList()->count(), 1);

  OnDialog<QInputDialog>([](QInputDialog& dialog) { dialog.setTextValue(QStringLiteral("zwei")); });
  emit Window().BookmarksPage()->RenameRequested();
  // One rename has to reach four places: the document, the page's list, the stored pinned bookmark
  // and the pinned list.
  EXPECT_EQ(qlx::CheckpointNames(*Window().Editor()->document()),
            (QStringList{QStringLiteral("one"), QStringLiteral("zwei")}));
  EXPECT_EQ(docList->item(1)->text(), QStringLiteral("zwei"));
  ASSERT_EQ(dm->GetBookmarkList().size(), 1);
  EXPECT_EQ(dm->GetBookmarkList().first().Name, QStringLiteral("zwei"));
  EXPECT_EQ(Window().BookmarksPage()->PinnedList()->item(0)->text(), QStringLiteral("zwei"));

  QTextCursor end(Window().Editor()->document());
  // Moves to the empty last paragraph, so that the links don't land inside a bookmarked one.
  end.movePosition(QTextCursor::End);
  Window().Editor()->setTextCursor(end);
  Command(u"InsertTocBookmarks")->trigger();
  QStringList links;
  // Walks the document piece by piece, since one paragraph can hold several runs of different
  // format, and notes each link as target=text, for example "#one=one". The order in the list is
  // the order in the document.
  for (QTextBlock block = Window().Editor()->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isAnchor()) links << it.fragment().charFormat().anchorHref() + u'=' + it.fragment().text();
  EXPECT_EQ(links, (QStringList{QStringLiteral("#one=one"), QStringLiteral("#zwei=zwei")}));
  // The new paragraphs carry no bookmark of their own.
  EXPECT_EQ(qlx::CheckpointNames(*Window().Editor()->document()).size(), 2);
}

TEST_F(TfMNavigationTest, BookmarkDialogNeedsMoreThanBlanksAndKeepsThem) {
  struct Case {
    QString typed;
    bool okEnabled;
  };
  // Spaces and tabs alone don't count as a name. "  x " does, and Name() returns it as typed,
  // without trimming.
  for (const Case& c : {Case{QString(), false}, Case{QStringLiteral("   "), false}, Case{QStringLiteral("\t"), false},
                        Case{QStringLiteral("  x "), true}, Case{QStringLiteral("name"), true}}) {
    SCOPED_TRACE(c.typed.toStdString());
    TfrmBookmark dialog(QStringLiteral("proposed"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bookmark"));
    EXPECT_FALSE(dialog.Pinned());
    dialog.NameBox()->setText(c.typed);
    EXPECT_EQ(dialog.Buttons()->button(QDialogButtonBox::Ok)->isEnabled(), c.okEnabled);
    EXPECT_EQ(dialog.Name(), c.typed);
  }
  // A blank proposal disables OK from the start, before anything is typed.
  EXPECT_FALSE(TfrmBookmark(QStringLiteral("  ")).Buttons()->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(TfMNavigationTest, BookmarkPickerGivesANameOrAPinnedBookmark) {
  const QUuid guid = QUuid::createUuid();
  // The names are given out of order, so the picker has to do the sorting.
  TfrmBookmarkList picker({QStringLiteral("zeta"), QStringLiteral("alpha")}, {{guid, QStringLiteral("pinned one")}});
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("Bookmark List"));
  ASSERT_EQ(picker.List()->count(), 2);
  EXPECT_EQ(picker.List()->item(0)->text(), QStringLiteral("alpha"));  // sorted
  // A new dialog's result is Rejected, and it stays that way when accept() refuses because nothing
  // is selected.
  picker.accept();
  EXPECT_EQ(picker.result(), QDialog::Rejected);  // nothing selected: stays open

  // Sorted, the rows are alpha and zeta, so row 1 is zeta although it was passed first.
  picker.List()->setCurrentRow(1);
  picker.accept();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.DocBookmarkName(), QStringLiteral("zeta"));
  EXPECT_FALSE(picker.PinnedBookmark());

  // Changing the scope refills the list, so a row has to be chosen again.
  picker.PinnedScope()->setChecked(true);
  ASSERT_EQ(picker.List()->count(), 1);
  picker.List()->setCurrentRow(0);
  // One of the two results is set at a time: a name in the document's scope, a pinned bookmark in
  // the other. A caller can tell from this which kind was picked.
  EXPECT_TRUE(picker.DocBookmarkName().isEmpty());
  ASSERT_TRUE(picker.PinnedBookmark());
  EXPECT_EQ(picker.PinnedBookmark()->Guid, guid);
}

TEST_F(TfMNavigationTest, TaskPaneShowsTheBookmarksPageAndFoldsItsLists) {
  QAction* command = Command(u"ViewTaskPane");
  EXPECT_FALSE(Window().TaskPane()->isVisible());
  command->trigger();
  EXPECT_TRUE(Window().TaskPane()->isVisible());
  EXPECT_EQ(Window().TaskPane()->windowTitle(), QStringLiteral("Search"));  // the first page at first
  Window().TaskPane()->ShowPage(Window().BookmarksPage());
  EXPECT_EQ(Window().TaskPane()->windowTitle(), QStringLiteral("Bookmarks"));
  SaveShot(Window(), QStringLiteral("task-pane"));
  // The page's tab shows below it (a strip laid out before its first tab
  // came would keep no height).
  EXPECT_GT(Window().TaskPane()->findChild<QTabBar*>()->height(), 0);
  // Shown at the next start, as wide as it was.
  window->resizeDocks({Window().TaskPane()}, {260}, Qt::Horizontal);
  // Reads the width back instead of relying on 260, which the layout may not grant exactly.
  const int width = Window().TaskPane()->width();
  window->close();
  // Drops the closed window, so that the next Window() call works on a new one that has to restore
  // the pane, its width and its page from the settings.
  window.reset();
  EXPECT_TRUE(Window().TaskPane()->isVisible());
  EXPECT_EQ(Window().TaskPane()->width(), width);
  EXPECT_EQ(Window().TaskPane()->windowTitle(), QStringLiteral("Bookmarks"));  // the page shown last
  Window().TaskPane()->close();  // its own close button
  // Closing the pane by its own button must also untick the command, or the next trigger would do
  // the opposite of what the menu shows.
  EXPECT_FALSE(Command(u"ViewTaskPane")->isChecked());

  TBookmarksPage page;
  page.resize(200, 600);
  // isVisible() is true only while the parents are shown too, so the page needs to be on screen
  // for the checks.
  page.show();
  auto shown = [&] { return std::pair{page.PinnedList()->isVisible(), page.DocList()->isVisible()}; };
  EXPECT_EQ(shown(), std::pair(true, true));
  // False stands for the pinned list and true for the document's list. A second click on the same
  // label unfolds it again, and the other list never changes.
  page.ClickLabel(false);
  EXPECT_EQ(shown(), std::pair(false, true));
  page.ClickLabel(false);
  EXPECT_EQ(shown(), std::pair(true, true));
  page.ClickLabel(true);
  EXPECT_EQ(shown(), std::pair(true, false));
  page.ClickLabel(true);
  EXPECT_EQ(shown(), std::pair(true, true));
}

// Pin, UnPin and Delete in the recents dialog are in the settings file once
// the dialog is gone.
TEST_F(TfMNavigationTest, RecentsDialogWritesPinsAndRemovalsToTheSettingsFile) {
  const QString one = Path(QStringLiteral("one.qlx"));
  const QString two = Path(QStringLiteral("two.qlx"));
  const QString gone = Path(QStringLiteral("gone.qlx"));
  // Creates the two files empty; "gone" is deliberately never made, so that the dialog meets a
  // missing file.
  QFile(one).open(QIODevice::WriteOnly);
  QFile(two).open(QIODevice::WriteOnly);
  {
    qlx::TMRUList lists(*cfg);
    // The file added last comes first, so the dialog shows one, two, gone.
    for (const QString& file : {gone, two, one}) lists.Add(file);
  }
  {
    TfrmFavorite dialog(*cfg);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Manage Recents List"));
    QTreeWidgetItem* files = dialog.Tree()->topLevelItem(TfrmFavorite::grFiles);
    ASSERT_EQ(files->childCount(), 3);
    EXPECT_EQ(files->child(0)->data(0, Qt::UserRole).toString(), one);
    // A missing file is grey.
    EXPECT_NE(files->child(2)->foreground(0).color(), files->child(0)->foreground(0).color());

    dialog.SelectEntry(TfrmFavorite::grFiles, 1);
    SaveShot(dialog, QStringLiteral("recents-dialog"));
    EXPECT_EQ(dialog.SelectedPath(), two);
    EXPECT_FALSE(dialog.ButtonPanel()->isHidden());
    dialog.PinSelected();  // "two" moves to the top, pinned; "one" is now second
    EXPECT_EQ(files->child(0)->data(0, Qt::UserRole).toString(), two);
    EXPECT_EQ(dialog.SelectedPath(), one);
    // Pins a folder after the file, which fixes the order of the Fav entries checked below.
    dialog.SelectEntry(TfrmFavorite::grFolders, 0);
    dialog.PinSelected();
    // After the pinning the rows are two, one, gone, so row 2 is the missing file.
    dialog.SelectEntry(TfrmFavorite::grFiles, 2);
    dialog.DeleteSelected();
    EXPECT_EQ(files->childCount(), 2);
    // Nothing is selected after a removal, and with no selection the buttons have nothing to act
    // on and are hidden.
    EXPECT_TRUE(dialog.SelectedPath().isEmpty());
    EXPECT_TRUE(dialog.ButtonPanel()->isHidden());
  }
  const QString text = FileText(folders.SettingsFile());
  // Folders are written with a slash at the end.
  const QString folder = Path(QString()) + u'/';
  // The star marks a folder. The entry pinned last comes first, so the folder is Fav0 and the file
  // pinned before it has moved to Fav1.
  EXPECT_TRUE(text.contains(QStringLiteral("Fav0=*") + folder)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Fav1=") + two)) << text.toStdString();
  EXPECT_FALSE(text.contains(gone));

  {
    TfrmFavorite dialog(*cfg);
    dialog.SelectEntry(TfrmFavorite::grFiles, 0);
    ASSERT_EQ(dialog.SelectedPath(), two);
    dialog.UnPinSelected();  // back among the recent files, at its old place
    QTreeWidgetItem* files = dialog.Tree()->topLevelItem(TfrmFavorite::grFiles);
    EXPECT_EQ(files->child(0)->data(0, Qt::UserRole).toString(), one);
    EXPECT_EQ(files->child(1)->data(0, Qt::UserRole).toString(), two);
  }
  const QString after = FileText(folders.SettingsFile());
  EXPECT_TRUE(after.contains(QStringLiteral("Fav0=*") + folder));
  // With the file unpinned, the folder is the one pinned entry left, and the Fav1 line must be
  // gone instead of staying behind with its old value.
  EXPECT_FALSE(after.contains(QStringLiteral("Fav1="))) << after.toStdString();
}

TEST_F(TfMNavigationTest, FavoritesCommandOpensTheChosenFileWithItsPinnedBookmarks) {
  OpenFile();
  // Taken while the file is open, to compare with the file the command opens later.
  const QString file = Window().OpenFileName();
  // Pins directly in the file, without going through the window's list.
  dm->AddBookmark(Window().CheckGuid(Window().FocusedNode()), QStringLiteral("kept"));
  ASSERT_TRUE(Window().NoteFileClose(true));  // now the first recent file
  // Closing empties the pinned list, so the entry seen after reopening must have been read from
  // the file.
  EXPECT_EQ(Window().BookmarksPage()->PinnedList()->count(), 0);
  OnDialog<TfrmFavorite>([](TfrmFavorite& dialog) { dialog.SelectEntry(TfrmFavorite::grFiles, 0); });
  Command(u"ActionFileFavorites")->trigger();
  EXPECT_EQ(Window().OpenFileName(), file);
  ASSERT_EQ(Window().BookmarksPage()->PinnedList()->count(), 1);
  EXPECT_EQ(Window().BookmarksPage()->PinnedList()->item(0)->text(), QStringLiteral("kept"));
}
