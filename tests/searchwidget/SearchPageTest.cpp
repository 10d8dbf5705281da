/*
 * Checks that searching a notes file gives the right result lines and that choosing a hit reaches
 * the right characters in the editor. The first test covers only the mapping from plain text
 * positions to editor positions, which the page tests then rely on. For those, the fixture writes
 * two items to a file and gives TSearchPage a TSearchHost whose callbacks stand for the main
 * window. Run starts a search and waits for its end; results are then read from the model, the
 * tree, the status label and the editor. Tests that need another callback take a fresh Host(), add
 * to it and set it again.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolButton>
#include <QTreeView>

#include "config/IniFile.h"
#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "editor/widget/TPageEditor.h"
#include "search/PlainPositions.h"
#include "search/widget/THitMarks.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TSearchResultModel.h"
#include "store/TdmFixture.h"

namespace {

// A hit found in a page's plain text selects exactly the same characters in
// the editor, whatever breaks (paragraphs, table cells, line breaks) come
// before it.
TEST(PlainPositions, HitsOfThePlainTextSelectTheSameTextInTheEditor) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("first para"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("soft") + QChar(QChar::LineSeparator) + QStringLiteral("break here"));
  // Two of the four cells stay empty, so the mapping also has to count cells without text on the
  // way to "cell four".
  QTextTable* table = cursor.insertTable(2, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell one"));
  table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell four"));
  // Moves out of the table to the paragraph behind it, so that the last word has every kind of
  // break before it.
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("after table target"));

  // The two texts come by different ways: the searched one from the written page, the one for the
  // mapping from the document itself. They may differ in their breaks but must agree in all else.
  const QString plain = qlx::PagePlainText(qlx::WritePage(document));
  const TPlainToEditorPositions positions(document.toPlainText());
  for (const QString& word : {QStringLiteral("first"), QStringLiteral("break"), QStringLiteral("one"),
                              QStringLiteral("four"), QStringLiteral("target")}) {
    // Each word occurs once in the document, so the first match is the intended one.
    const int at = int(plain.indexOf(word));
    ASSERT_GE(at, 0) << word.toStdString();
    QTextCursor selection(&document);
    selection.setPosition(positions.EditorPosition(at));
    // The end is mapped on its own and not computed as start plus length. KeepAnchor makes the
    // second call extend the selection instead of moving the caret.
    selection.setPosition(positions.EditorPosition(at + int(word.size())), QTextCursor::KeepAnchor);
    EXPECT_EQ(selection.selectedText(), word);
  }
}

// The page on a real notes file, with the window's part played by a page
// editor that shows the item opened.
class SearchPageTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    note = NewNote(QStringLiteral("Work"));
    first = Item(note, 0, QStringLiteral("Plans"));
    // Two hits in the text and none in the title "Plans"; the second item is the reverse, with
    // "Gold" in its title only.
    SetPage(note, first, qlx::PageFromPlainText(QStringLiteral("a gold coin\r\nthe gold bar\r\nno more")));
    second = Item(note, 0, QStringLiteral("Gold title"));
    SetPage(note, second, qlx::PageFromPlainText(QStringLiteral("nothing here")));
    ini = std::make_unique<qlx::IniFile>(Path(QStringLiteral("settings.ini")));
    page = std::make_unique<TSearchPage>(*ini);
    page->SetHost(Host());
    // Without this option the title of the second item would not be searched, and the counts below
    // rest on it.
    page->Box(QStringLiteral("Item title"))->setChecked(true);
  }
  void TearDown() override {
    // The page goes first, since its host callbacks read dm, which belongs to the base fixture.
    page.reset();
    TdmFixture::TearDown();
  }

  // The callbacks capture the fixture, so the page must not use them after it. OpenItem notes the
  // item and loads its page into the editor, as the window would. ItemIDList, AskItemPassword and
  // TagAdded stay unset here and are filled in by the tests that need them.
  TSearchHost Host() {
    TSearchHost host;
    host.OpenFileName = [this] { return dm->GetDatabaseFileName(); };
    host.CurrentNoteID = [this] { return note; };
    host.OpenItem = [this](int ANote, int AItem) {
      opened = AItem;
      return editor.LoadPage(Page(ANote, AItem));
    };
    host.Editor = [this] { return static_cast<QTextEdit*>(&editor); };
    host.HitMarks = [this] { return &marks; };
    host.AddItemTag = [this](int ANote, int AItem, const QString& ATag) {
      QStringList tags = dm->GetItemTagList(ANote, AItem);
      // Returns false for a tag the item already has, in whatever case, and leaves the list alone.
      if (tags.contains(ATag, Qt::CaseInsensitive)) return false;
      dm->SetItemTags(ANote, AItem, tags << ATag);
      return true;
    };
    return host;
  }

  // False means either that the search was refused or that it did not finish within 10 seconds.
  // wait() sees only signals that arrive after it is called, so RunFinished has to come through
  // the event loop and not from inside StartSearch.
  bool Run(const QString& AText, int AScope = 0) {
    page->SearchBox()->setEditText(AText);
    QSignalSpy finished(page.get(), &TSearchPage::RunFinished);
    if (!page->StartSearch(AScope)) return false;
    return finished.wait(10000);
  }

  QString LineText(const QModelIndex& AIndex) const { return AIndex.data(Qt::DisplayRole).toString(); }

  int note = 0, first = 0, second = 0, opened = 0;
  std::unique_ptr<qlx::IniFile> ini;
  TPageEditor editor;
  THitMarks marks{&editor};
  std::unique_ptr<TSearchPage> page;
};

TEST_F(SearchPageTest, RunShowsItemAndHitLinesAndTheStatus) {
  ASSERT_TRUE(Run(QStringLiteral("gold")));
  const TSearchResultModel& model = *page->ResultModel();
  ASSERT_EQ(model.rowCount(), 2);
  const QModelIndex plans = model.index(0, 0);
  EXPECT_EQ(LineText(plans), QStringLiteral("Plans [2]"));
  // The number in brackets counts hits in the text only. The title hit makes this line appear with
  // 0, yet it is part of the 3 hits in the status.
  EXPECT_EQ(LineText(model.index(1, 0)), QStringLiteral("Gold title [0]"));
  // The marked piece keeps the spelling of the title, not that of the search text.
  EXPECT_EQ(model.index(1, 0).data(TSearchResultModel::MiddleRole).toString(), QStringLiteral("Gold"));
  ASSERT_EQ(model.rowCount(plans), 2);
  EXPECT_EQ(LineText(model.index(1, 0, plans)), QStringLiteral("the gold bar"));
  EXPECT_EQ(page->StatusLabel()->text(), QStringLiteral("Search \"gold\" (3 hits in 2 items) done."));
  EXPECT_EQ(page->SearchButton()->text(), QStringLiteral("Search"));
  EXPECT_EQ(page->RecentTexts(), QStringList{QStringLiteral("gold")});
}

TEST_F(SearchPageTest, ChoosingAHitSelectsItInThePageAndMarksEveryHitOfTheItem) {
  ASSERT_TRUE(Run(QStringLiteral("gold")));
  const QModelIndex plans = page->ResultModel()->index(0, 0);
  page->ResultTree()->setCurrentIndex(page->ResultModel()->index(1, 0, plans));
  EXPECT_EQ(opened, first);
  // The second paragraph's hit: the break before it counts once in the editor.
  EXPECT_EQ(editor.textCursor().selectedText(), QStringLiteral("gold"));
  // "a gold coin" has 11 characters, the break takes position 11 and "the " runs from 12 to 15, so
  // "gold" starts at 16. In the plain text with CR LF it would be 17.
  EXPECT_EQ(editor.textCursor().selectionStart(), 16);
  ASSERT_TRUE(page->HitMarks());
  EXPECT_EQ(page->HitMarks()->MarkRects().size(), 2u);
  page->ClearHitMarks();
  EXPECT_FALSE(page->HitMarks()->HasMarks());
}

// Stop pressed while the worker waits for an item password: the run ends
// at once with the lines found before it.
TEST_F(SearchPageTest, StopDuringThePasswordQuestionKeepsTheLinesFoundSoFar) {
  dm->SetNotePass(QByteArrayLiteral("pw"), QString());
  SetPage(note, Item(note, 0, QStringLiteral("Secret")),
          qlx::EncryptBytes(qlx::PageFromPlainText(QStringLiteral("gold")), QByteArrayLiteral("pw")), true);
  // This item also holds "gold" but comes after the locked one. A run that went on after Stop
  // would count it and report more than 3 hits in 2 items.
  SetPage(note, Item(note, 0, QStringLiteral("Later")), qlx::PageFromPlainText(QStringLiteral("gold")));
  TSearchHost host = Host();
  host.AskItemPassword = [this](const TNotesSearcher::TItemPasswordRequest&) {
    page->SearchButton()->click();  // the button reads "Stop" while a run goes
    return QByteArray();
  };
  page->SetHost(host);
  // Run returns true, so a stopped search emits RunFinished just like a complete one.
  ASSERT_TRUE(Run(QStringLiteral("gold")));
  EXPECT_EQ(page->StatusLabel()->text(), QStringLiteral("Search \"gold\" (3 hits in 2 items) stopped."));
  EXPECT_EQ(page->ResultModel()->rowCount(), 2);
  EXPECT_EQ(page->SearchButton()->text(), QStringLiteral("Search"));
}

TEST_F(SearchPageTest, MalformedPatternKeepsTheOldResultsAndSaysWhere) {
  ASSERT_TRUE(Run(QStringLiteral("gold")));
  page->Box(QStringLiteral("Regular expression"))->setChecked(true);
  // The pattern is refused before a run starts, so the earlier rows stay and the text is not
  // recorded. It has 5 characters and the missing bracket is noticed at its end, which counted
  // from 1 is position 6.
  EXPECT_FALSE(Run(QStringLiteral("(gold")));
  EXPECT_EQ(page->ResultModel()->rowCount(), 2);
  EXPECT_TRUE(page->StatusLabel()->text().startsWith(QStringLiteral("The regular expression is not valid at position 6")))
      << page->StatusLabel()->text().toStdString();
  EXPECT_EQ(page->RecentTexts(), QStringList{QStringLiteral("gold")});
}

TEST_F(SearchPageTest, BlankTextOrNoFileStartsNothing) {
  // The file is still open here, so the blanks alone stop the search. Below, the text is fine and
  // only the file is missing.
  EXPECT_FALSE(Run(QStringLiteral("   ")));
  dm->CloseFile();
  EXPECT_FALSE(Run(QStringLiteral("gold")));
  EXPECT_TRUE(page->RecentTexts().isEmpty());
}

TEST_F(SearchPageTest, RecentTextsMoveUpAndEndWithClearList) {
  // The second "a" moves the existing entry up, so three runs leave two texts.
  for (const QString& text : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}) ASSERT_TRUE(Run(text));
  EXPECT_EQ(page->RecentTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(page->SearchBox()->itemText(page->SearchBox()->count() - 1), QStringLiteral("Clear List"));
  page->WriteSettings();
  // A second page on the same settings has to read the list back. "Clear List" is an entry of the
  // box only and must not turn up among the stored texts.
  TSearchPage again(*ini);
  EXPECT_EQ(again.RecentTexts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(SearchPageTest, SubtreeScopeSearchesTheListedItemsOnly) {
  TSearchHost host = Host();
  // The ids are given as text with a comma before and after each one: an item with id 7 would be
  // ",7,". Both items match "gold", so a single row shows that the list was obeyed.
  host.ItemIDList = [this](bool) { return QStringLiteral(",%1,").arg(second); };
  page->SetHost(host);
  ASSERT_TRUE(Run(QStringLiteral("gold"), fpsSubItems));
  ASSERT_EQ(page->ResultModel()->rowCount(), 1);
  EXPECT_EQ(page->ResultModel()->Line(page->ResultModel()->index(0, 0))->NodeID, second);
}

TEST_F(SearchPageTest, AddTagTagsTheItemsOfTheSelectedItemLines) {
  ASSERT_TRUE(Run(QStringLiteral("gold")));
  // Select adds to the selection without clearing it, so both item lines are selected after the
  // second call.
  page->ResultTree()->selectionModel()->select(page->ResultModel()->index(0, 0), QItemSelectionModel::Select);
  page->ResultTree()->selectionModel()->select(page->ResultModel()->index(1, 0), QItemSelectionModel::Select);
  QString added;
  TSearchHost host = Host();
  host.TagAdded = [&](const QString& ATag) { added = ATag; };
  // Setting a host again must keep the results and the selection, as the next call works on them.
  page->SetHost(host);
  // No tag is entered anywhere: the search text itself becomes the tag.
  page->AddTagToSelectedItems();
  EXPECT_EQ(added, QStringLiteral("gold"));
  EXPECT_EQ(dm->GetItemTagList(note, first), QStringList{QStringLiteral("gold")});
  EXPECT_EQ(dm->GetItemTagList(note, second), QStringList{QStringLiteral("gold")});
}

TEST_F(SearchPageTest, FoldedOptionsListTheTickedBoxes) {
  page->Box(QStringLiteral("Whole word"))->setChecked(true);
  page->Box(QStringLiteral("Case sensitive"))->setChecked(false);
  page->Box(QStringLiteral("Regular expression"))->setChecked(true);
  // The label is looked up by its text, which works only while the options are unfolded, because
  // folding changes that text.
  QLabel* label = nullptr;
  for (QLabel* candidate : page->findChildren<QLabel*>())
    if (candidate->text() == QStringLiteral("Options")) label = candidate;
  ASSERT_TRUE(label);
  QTest::mouseClick(label, Qt::LeftButton);
  // "Item title" is ticked by the fixture as well but is not named here, so it does not count
  // among these options. Unticked boxes appear only in the tooltip.
  EXPECT_EQ(label->text(), QStringLiteral("Options: [Whole word] [Regular expression]"));
  EXPECT_TRUE(label->toolTip().contains(QStringLiteral(" [ ] Case sensitive")));
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(label->text(), QStringLiteral("Options"));
}

}  // namespace
