/*
 * Tests the go-to search from the text in the box to the entries listed. The text is split into
 * words, the words become an SQL condition on the escaped titles, titles are also matched as plain
 * text, and a found title is cut into marked and unmarked pieces. The pure functions are tested
 * first with tables of cases. The fixture then fills a real notes file and runs whole queries on
 * it, passing the IDs of the visible notes, which limit what may be listed.
 */
#include <gtest/gtest.h>

#include "common/IconNumbers.h"
#include "search/GoToQuery.h"
#include "store/TdmFixture.h"

namespace {

// The default match: a word may stand at any place in the title, and the case of A-Z is ignored.
TGoToMatch Anywhere() { return {}; }
TGoToMatch FromStart() { return {.FromStart = true}; }
TGoToMatch CaseSensitive() { return {.CaseSensitive = true}; }

// Quotes only switch off splitting at blanks; they neither end a word nor become part of it, so
// a"b c"d is the one word "ab cd". An empty pair of quotes gives no word, but quoted blanks do.
TEST(GoToWordsTest, BlanksSplitAndQuotesJoin) {
  struct TCase {
    const char* Box;
    QStringList Words;
  };
  const std::vector<TCase> cases = {
      {"re pa", {"re", "pa"}},
      {"  re   pa  ", {"re", "pa"}},
      {"\"red panda\" x", {"red panda", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" \"  \"", {"  "}},
      {"   ", {}},
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(GoToWords(QString::fromUtf8(c.Box)), c.Words) << c.Box;
}

// Titles are stored escaped, with a quote as \s and a backslash as \b, so the words must be
// escaped the same way before they go into LIKE: it's becomes it\ss and a\b becomes a\bb. No words
// give an empty condition, which cannot be used as a filter as it stands.
TEST(GoToConditionTest, OneLikeTermPerWordOnTheEscapedWord) {
  const QStringList words{"it's", "a\\b"};
  EXPECT_EQ(GoToCondition("Caption", words, Anywhere()),
            "Caption LIKE '%it\\ss%' and Caption LIKE '%a\\bb%'");
  EXPECT_EQ(GoToCondition("Name", {"re"}, FromStart()), "Name LIKE 're%'");
  EXPECT_EQ(GoToCondition("Name", {}, FromStart()), "");
}

// Every word has to match, in any order. With FromStart each word must begin the title by itself:
// "re" and "red" both begin "Red panda", while "re" and "pa" cannot both do so.
TEST(GoToTitleMatchesTest, OptionsDecideWhatMatches) {
  struct TCase {
    const char* Title;
    QStringList Words;
    TGoToMatch Match;
    bool Matches;
  };
  const std::vector<TCase> cases = {
      {"Red panda", {"re", "pa"}, Anywhere(), true},
      {"Red panda", {"pa", "re"}, Anywhere(), true},
      {"Red panda", {"re", "x"}, Anywhere(), false},
      {"Red panda", {"RED"}, Anywhere(), true},
      {"Red panda", {"red"}, CaseSensitive(), false},
      {"Red panda", {"Red"}, CaseSensitive(), true},
      {"Red panda", {"pa"}, FromStart(), false},
      {"Red panda", {"re", "red"}, FromStart(), true},
      {"Red panda", {"re", "pa"}, FromStart(), false},
      {"Red panda", {"red p"}, TGoToMatch{.FromStart = true, .CaseSensitive = true}, false},
      // "%" and "_" are ordinary characters, never wildcards.
      {"100% done", {"100%"}, Anywhere(), true},
      {"100 items", {"100%"}, Anywhere(), false},
      {"a_b", {"a_b"}, Anywhere(), true},
      {"axb", {"a_b"}, Anywhere(), false},
      {"axb", {"a%b"}, Anywhere(), false},
      // Letters beyond A-Z compare as they are.
      {"Ärger", {"ä"}, Anywhere(), false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(GoToTitleMatches(QString::fromUtf8(c.Title), c.Words, c.Match), c.Matches)
        << c.Title << " / " << c.Words.join('|').toStdString();
}

// Turns the pieces into one string with the marked ones in brackets, so that a case can be written
// as plain text.
QString Shown(const QList<TTitlePiece>& APieces) {
  QString text;
  for (const TTitlePiece& piece : APieces) text += piece.Marked ? u'[' + piece.Text + u']' : piece.Text;
  return text;
}

// Occurrences are taken from left to right without overlap, so "aaaa" holds "aa" twice, not three
// times. A marked piece keeps the title's own case, FromStart marks at the beginning only, and an
// empty word marks nothing.
TEST(CutTitleTest, MarksTheWordsOccurrences) {
  struct TCase {
    const char* Title;
    const char* Word;
    TGoToMatch Match;
    const char* Shown;
  };
  const std::vector<TCase> cases = {
      {"Prepare a report", "re", Anywhere(), "P[re]pa[re] a [re]port"},
      {"REre", "re", Anywhere(), "[RE][re]"},
      {"REre", "re", CaseSensitive(), "RE[re]"},
      {"aaaa", "aa", Anywhere(), "[aa][aa]"},
      {"Report", "RE", FromStart(), "[Re]port"},
      {"re", "re", FromStart(), "[re]"},
      {"Report", "", Anywhere(), "Report"},
      {"Report", "x", Anywhere(), "Report"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Shown(CutTitle(QString::fromUtf8(c.Title), QString::fromUtf8(c.Word), c.Match)),
              QString::fromUtf8(c.Shown))
        << c.Title;
  // The pieces always join to the title.
  TItemData entry;
  entry.StrList = CutTitle("Prepare a report", "re", Anywhere());
  EXPECT_EQ(entry.Caption(), "Prepare a report");
}

// A file with two visible notes, a hidden one, items with awkward titles and
// attachments; the query runs on its own connection while the store keeps the file open.
class GoToQueryTest : public TdmFixture {
 protected:
  // The hidden note, its item and its attachment all contain "re" and "pa", so a query that let
  // hidden notes through would show up as extra entries in the tests below.
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    first = NewNote("Research");
    second = NewNote("Spare parts");
    hidden = NewNote("Hidden repairs");
    dm->ExecSQL(StoreSql::Format("update NoteTable set Hide = True where ID = %d", {hidden}));
    report = Item(first, 0, "Prepare report");
    quote = Item(first, 0, "it's a \\back\\slash");
    percent = Item(second, 0, "100% done");
    Item(second, 0, "100 items");
    Item(second, 0, "a\\b");
    Item(hidden, 0, "repair parts");
    custom = Item(second, 0, "Custom icon");
    // Stores the third custom icon, at offset 2 from the base, directly in the item's row.
    dm->ExecSQL(StoreSql::Format("update Table%d set ImageIndex = %d where ID = %d",
                                 {second, qlx::kCustomIconBase + 2, custom}));
    attachment = Attach(first, report, "repair plan.pdf");
    Attach(hidden, 1, "repair hidden.pdf");
  }

  // Collects the visible notes first, then opens the file by name for the query. A new query
  // object is made for each run, so no test depends on an earlier search.
  std::vector<TItemData> Run(const QString& AText, TResultType AType = rtAll, TGoToMatch AMatch = {}) {
    QList<int> visible;
    for (const TNoteRecord& note : dm->GetNoteRecords(false, false, false)) visible << note.ID;
    TGoToQuery query(dm->GetDatabaseFileName(), QString(), visible, qlx::kMainBuiltInIcons);
    return query.Run({AText, AType, AMatch});
  }

  // Writes each entry as "type:title" in list order, so one comparison covers the kind, the title
  // and the order.
  static QStringList Listed(const std::vector<TItemData>& AEntries) {
    QStringList out;
    for (const TItemData& e : AEntries) out << ResultTypeText(e.ResultType) + u':' + e.Caption();
    return out;
  }

  int first = 0, second = 0, hidden = 0, report = 0, quote = 0, percent = 0, custom = 0, attachment = 0;
};

// "Research" is missing because it has no "pa". An attachment entry carries the ID of the item it
// belongs to as well as its own; an item has AttachID -1 and a tab has ID -1, which tells the
// kinds apart for a jump to the target.
TEST_F(GoToQueryTest, ListsItemsThenAttachmentsThenTabsOfVisibleNotes) {
  const auto entries = Run("re pa");
  EXPECT_EQ(Listed(entries), (QStringList{"Item:Prepare report", "Attachment:repair plan.pdf", "Tab:Spare parts"}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].TabID, first);
  EXPECT_EQ(entries[0].ID, report);
  EXPECT_EQ(entries[0].AttachID, -1);
  EXPECT_EQ(entries[1].TabID, first);
  EXPECT_EQ(entries[1].ID, report);
  EXPECT_EQ(entries[1].AttachID, attachment);
  EXPECT_EQ(entries[1].ImageIndex, kGoToAttachmentIcon);
  EXPECT_EQ(entries[2].TabID, second);
  EXPECT_EQ(entries[2].ID, -1);
  // Only the first word is marked.
  EXPECT_EQ(Shown(entries[0].StrList), "P[re]pa[re] [re]port");
}

// "Re" with case finds only "Research", as the other titles have a small "re". Two different words
// from the start, "re" and "pa", can never both begin one title, so that list is empty.
TEST_F(GoToQueryTest, TypeFilterAndOptions) {
  EXPECT_EQ(Listed(Run("re", rtTab)), (QStringList{"Tab:Research", "Tab:Spare parts"}));
  EXPECT_EQ(Listed(Run("re", rtAttachment)), QStringList{"Attachment:repair plan.pdf"});
  EXPECT_EQ(Listed(Run("re", rtItem)), QStringList{"Item:Prepare report"});
  EXPECT_EQ(Listed(Run("re", rtAll, FromStart())), (QStringList{"Attachment:repair plan.pdf", "Tab:Research"}));
  EXPECT_EQ(Listed(Run("Re", rtAll, CaseSensitive())), QStringList{"Tab:Research"});
  EXPECT_EQ(Listed(Run("re pa", rtAll, FromStart())), QStringList{});
}

// LIKE alone would find too much here: a\b is stored as a\bb, so "bb" would hit the stored text,
// and "_" in "1_0" would stand for any character. The result must therefore agree with the
// unescaped title. A box with only blanks lists nothing, not everything.
TEST_F(GoToQueryTest, EscapedCharactersAndWildcardsMatchLiterally) {
  struct TCase {
    const char* Box;
    QStringList Listed;
  };
  const std::vector<TCase> cases = {
      {"it's", {"Item:it's a \\back\\slash"}},
      {"\"\\back\\\"", {"Item:it's a \\back\\slash"}},
      {"\\", {"Item:it's a \\back\\slash", "Item:a\\b"}},
      // The stored "\b" and "\s" escapes are not the letters b and s.
      {"\\b", {"Item:it's a \\back\\slash", "Item:a\\b"}},
      {"bb", {}},
      {"ss", {}},
      {"100%", {"Item:100% done"}},
      {"1_0", {}},
      {"   ", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Listed(Run(QString::fromUtf8(c.Box))), c.Listed) << c.Box;
}

// Stored numbers count custom icons from kCustomIconBase, while the image list has them right
// after the built-in ones. Only the offset, 2, carries over.
TEST_F(GoToQueryTest, CustomIconsAreMappedFromTheirStoredNumber) {
  const auto entries = Run("custom");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ImageIndex, qlx::kMainBuiltInIcons + 2);
}

// A file may lack the table altogether; the search must then leave out attachments and still
// return items and tabs.
TEST_F(GoToQueryTest, AFileWithoutAttachmentTableListsNoAttachments) {
  dm->ExecSQL("drop table Attach");
  EXPECT_EQ(Listed(Run("re pa")), (QStringList{"Item:Prepare report", "Tab:Spare parts"}));
}

// The callback asks for a stop at once, so nothing is returned. The second run, without a
// callback, finds the item, the attachment and both tabs, which shows that a stop leaves the query
// usable.
TEST_F(GoToQueryTest, AStoppedRunEndsEarly) {
  QList<int> visible{first, second};
  TGoToQuery query(dm->GetDatabaseFileName(), QString(), visible, qlx::kMainBuiltInIcons);
  EXPECT_TRUE(query.Run({"re", rtAll, {}}, [] { return true; }).empty());
  EXPECT_EQ(query.Run({"re", rtAll, {}}).size(), 4u);  // the same connection serves the next run
}

}  // namespace
