// The Search page in the real window: Global Search, runs over the open
// file and jumps to hits in other tabs.

#include <QBuffer>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTreeView>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "search/widget/TFiltersPage.h"
#include "search/widget/TItemResultList.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TTagsPage.h"
#include "search/widget/TfrmApplyTags.h"
#include "tree/TItemTreeView.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include "tree/TItemTreeModel.h"
#include "search/widget/TSearchResultModel.h"
#include "support/QtPrinters.h"

namespace {

// Works the search, filter and tag pages inside the main window and checks both what they list and
// where the window goes when an entry is chosen. Test data is written through the data module,
// which closes the file before the window opens it, so the pages see it as they would any stored
// file. A search ends with a signal, and its result model is read only after that signal has
// arrived. Choosing a result is done by changing the current row, which alone makes the window
// switch tab and item.
class TfMSearchTest : public WindowFixture {
 protected:
  // The two-note file with "needle" on the pages of A1, A1a, A2 and B1.
  void OpenFile() {
    const QString file = MakeTwoNoteFile(QStringLiteral("search.qlx"));
    dm->OpenFile(file, QString());
    SetPage(alpha, a1, QStringLiteral("needle in alpha"));
    SetPage(alpha, a1a, QStringLiteral("a1a needle"));
    SetPage(alpha, a2, QStringLiteral("a2 needle"));
    SetPage(beta, b1, QStringLiteral("first line\r\nfind the needle"));
    dm->CloseFile();
    Window().NoteFileOpen(file, QString(), alpha, a1);
    // A fatal assertion can only stand in a function returning void, which is why this helper
    // returns nothing.
    ASSERT_TRUE(Window().FileIsOpen());
  }
  // Turns the text into the stored page format first, since the search reads pages and not plain
  // text. The file must be open in the data module.
  void SetPage(int ANote, int AItem, const QString& AText) {
    QBuffer page;
    page.setData(qlx::PageFromPlainText(AText));
    page.open(QIODevice::ReadOnly);
    dm->EditRVFData(ANote, AItem, page);
  }
  // Runs the scope and waits for its end; the item lines' item IDs.
  QList<int> Run(int AScope) {
    TSearchPage& page = *Window().SearchPage();
    // The spy records only what is emitted after it is created, so it comes before the start. The
    // wait runs the event loop for up to 10 seconds.
    QSignalSpy finished(&page, &TSearchPage::RunFinished);
    EXPECT_TRUE(page.StartSearch(AScope));
    EXPECT_TRUE(finished.wait(10000));
    QList<int> items;
    const TSearchResultModel& model = *page.ResultModel();
    // Only top-level rows are visited. The hits are children of these rows, so an item with
    // several hits would still appear once.
    for (int row = 0; row < model.rowCount(); ++row) items << model.Line(model.index(row, 0))->NodeID;
    return items;
  }
};

TEST_F(TfMSearchTest, GlobalSearchTakesTheSelectionAndAHitInAnotherTabIsSelected) {
  OpenFile();
  QTextCursor cursor = Window().Editor()->textCursor();
  // Anchor at 0 and caret at 6 select the first six characters of "needle in alpha".
  cursor.setPosition(0);
  cursor.setPosition(6, QTextCursor::KeepAnchor);
  Window().Editor()->setTextCursor(cursor);
  Window().Actions()->Action(u"EditGlobalSearch")->trigger();
  TSearchPage& page = *Window().SearchPage();
  EXPECT_TRUE(Window().TaskPane()->isVisible());
  EXPECT_EQ(page.SearchBox()->currentText(), QStringLiteral("needle"));

  EXPECT_EQ(Run(fpsAll), (QList<int>{a1, a1a, a2, b1}));
  // Row 3 is B1 in the order checked just above, and its first child is the hit itself.
  const QModelIndex b1Line = page.ResultModel()->index(3, 0);
  page.ResultTree()->setCurrentIndex(page.ResultModel()->index(0, 0, b1Line));
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  EXPECT_EQ(Window().Editor()->textCursor().selectedText(), QStringLiteral("needle"));
  // "first line" takes 10 positions, the line break counts as one in the editor although it is
  // stored as two characters, and "find the " takes 9: 10 + 1 + 9 = 20.
  EXPECT_EQ(Window().Editor()->textCursor().selectionStart(), 20);
}

TEST_F(TfMSearchTest, ScopesFollowTheTabAndTheFocusedItem) {
  OpenFile();
  Window().SearchPage()->SearchBox()->setEditText(QStringLiteral("needle"));
  // The file was opened on A1, so the scopes narrow from its whole note, to A1 with its child, to
  // A1 alone. B1 lies in the other note and drops out at once.
  EXPECT_EQ(Run(fpsCurrent), (QList<int>{a1, a1a, a2}));
  EXPECT_EQ(Run(fpsSubItems), (QList<int>{a1, a1a}));
  EXPECT_EQ(Run(fpsItem), (QList<int>{a1}));
}

TEST_F(TfMSearchTest, FiltersPageListsTheItemsAndJumpsToTheChosenOne) {
  const QString file = MakeTwoNoteFile(QStringLiteral("filters.qlx"));
  dm->OpenFile(file, QString());
  // The lock is set directly in the note's item table, whose name ends in the note ID, before the
  // window opens the file.
  dm->ExecSQL(QStringLiteral("update Table%1 set Lock = True where ID = %2").arg(beta).arg(b1));
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), alpha, a1);
  TFiltersPage& filters = *Window().FiltersPage();
  filters.FilterBox()->setCurrentIndex(int(TItemFilter::ReadOnly));
  ASSERT_EQ(filters.ResultList()->count(), 1);
  EXPECT_EQ(filters.ResultList()->item(0)->text(), QStringLiteral("B1"));
  filters.ResultList()->setCurrentRow(0);
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID, b1);
  Window().NoteFileClose(true);
  // The page outlives the file, so closing must empty its list, or a row could still lead to an
  // item of the closed file.
  EXPECT_EQ(filters.ResultList()->count(), 0);
}

TEST_F(TfMSearchTest, TagsCommandGivesEverySelectedItemTheEditedListAndTheTagsPageFindsThem) {
  const QString file = MakeTwoNoteFile(QStringLiteral("tags.qlx"));
  dm->OpenFile(file, QString());
  dm->SetItemTags(alpha, a1, {QStringLiteral("home"), QStringLiteral("old")});
  dm->SetItemTags(alpha, a2, {QStringLiteral("work")});
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), alpha, a1);
  TTagsPage& page = *Window().TagsPage();
  const auto chooseTags = [&](const QStringList& ATags) {
    // Sets the state of every row, so tags left selected by an earlier call are cleared. An item
    // must carry all the chosen tags to be listed.
    for (int row = 0; row < page.TagList()->count(); ++row)
      page.TagList()->item(row)->setSelected(ATags.contains(page.TagList()->item(row)->text()));
    return page.ResultList()->count();
  };
  EXPECT_EQ(page.TagList()->count(), 3);
  EXPECT_EQ(chooseTags({QStringLiteral("home")}), 1);
  EXPECT_EQ(chooseTags({QStringLiteral("home"), QStringLiteral("work")}), 0);  // nobody carries both yet

  // A1 focused, its sibling A2 selected too; the focused item's list edited.
  TItemTreeView& tree = *Window().ActiveTree();
  const TItemTreeModel& model = *Window().ActiveNote()->Model;
  // Select without Clear adds to the selection and does not move the current index, so A1 stays
  // the focused item whose list the dialog edits.
  for (int item : {a1, a2})
    tree.selectionModel()->select(model.IndexOfID(item), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  OnDialog<TfrmApplyTags>([](TfrmApplyTags& ADialog) { ADialog.TagBox()->setPlainText(QStringLiteral("home, work")); });
  Window().Actions()->Action(u"TreeTags")->trigger();
  // The box's tags, then the entries still checked ("old", from A1's list).
  for (int item : {a1, a2})
    EXPECT_EQ(Window().Store().GetItemTagList(alpha, item),
              (QStringList{QStringLiteral("home"), QStringLiteral("work"), QStringLiteral("old")}));
  // A1a is a child of A1 but was not selected; tags do not spread down the tree.
  EXPECT_TRUE(Window().Store().GetItemTagList(alpha, a1a).isEmpty());

  // The page was filled again; both tags now find both items.
  page.FilterBox()->setText(QStringLiteral("o"));
  // All three names contain an "o", so this filter hides nothing and both tags can still be
  // chosen.
  ASSERT_EQ(page.TagList()->count(), 3);  // home, old, work
  EXPECT_EQ(chooseTags({QStringLiteral("home"), QStringLiteral("work")}), 2);
  // The filter ignores case: "WO" leaves only "work".
  page.FilterBox()->setText(QStringLiteral("WO"));
  EXPECT_EQ(page.TagList()->count(), 1);
}

}  // namespace
