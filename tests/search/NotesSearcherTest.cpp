/*
 * Builds small notes files through the fixture's dm, runs TNotesSearcher over them and checks the
 * item lines, hit lines, counters and status texts that it leaves behind. A test writes its items
 * first, takes a prepared searcher from Searcher(), sets fields or callbacks on it and only then
 * calls Run(); the shorthand Run(text, options) leaves no room for the middle step. ItemTitles()
 * joins the three parts of the item lines, so one list comparison covers titles, hit counts and
 * order at once. EncryptedItemsTest builds on the same fixture with enciphered pages and a
 * scripted password prompt.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "search/TNotesSearcher.h"
#include "store/TdmFixture.h"

namespace {

class NotesSearcherTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    note = NewNote(QStringLiteral("First"));
  }

  // The item has to exist before its page, because SetPage() addresses it by the ID that Item()
  // returns. A parent of 0 puts the item at the top level. The page is stored unenciphered; tests
  // that need enciphered or broken bytes call SetPage() themselves.
  int PageItem(int noteID, int parent, const QString& title, const QString& text) {
    const int id = Item(noteID, parent, title);
    SetPage(noteID, id, qlx::PageFromPlainText(text));
    return id;
  }

  // Writes the date straight into the note's own table, whose name carries the note ID: note 3 is
  // updated in Table3. The text goes in as given, so a test can store fractions of a second such
  // as 23:59:59.999.
  void SetModified(int noteID, int item, const QString& sqlDateTime) {
    dm->ExecSQL(StoreSql::Format("UPDATE Table%d SET MDate = '%s' WHERE ID = %d",
                                 {noteID, StoreSql::Esc(sqlDateTime), item}));
  }

  // A searcher over the fixture's file, ready to run.
  std::unique_ptr<TNotesSearcher> Searcher(const QString& text, TFindOptions options = TFindOptions()) {
    // Only an empty list is filled, so a test over several files keeps its own. The options came
    // by value, and the caller's copy stays unchanged.
    if (options.SearchFileList.isEmpty()) options.SearchFileList << dm->GetDatabaseFileName();
    auto searcher = std::make_unique<TNotesSearcher>(text, options);
    // A result that converts to true means an error. EXPECT is needed here, since the ASSERT
    // macros return without a value and so compile only in void functions.
    EXPECT_FALSE(searcher->Prepare());
    return searcher;
  }

  std::unique_ptr<TNotesSearcher> Run(const QString& text, TFindOptions options = TFindOptions()) {
    auto searcher = Searcher(text, options);
    searcher->Run();
    return searcher;
  }

  // For the title "Cat food" with a hit on "Cat" and two page hits this gives "Cat food [2]". The
  // order is that of the results, so comparing lists checks the order of the search too.
  static QStringList ItemTitles(const TNotesSearcher& s) {
    QStringList out;
    for (const TSearchResultData& line : s.Results().ItemLines) out << line.Before + line.Middle + line.After;
    return out;
  }

  // ID of the note that SetUp() creates; the tests put their items under it unless they need a
  // second note.
  int note = 0;
};

// Sets the scopes alone and leaves the other options at their defaults, for tests that need title
// or attachment hits.
TFindOptions Scopes(TFindScopes scopes) {
  TFindOptions o;
  o.FindScopes = scopes;
  return o;
}

// One title hit and two page hits make three hits but a single item line. The second item matches
// nowhere and must leave no line at all.
TEST_F(NotesSearcherTest, TitleAndPageHitsShareOneItemLine) {
  const int id = PageItem(note, 0, QStringLiteral("Cat food"), QStringLiteral("the cat\r\nand the cat"));
  PageItem(note, 0, QStringLiteral("Dogs"), QStringLiteral("no match here"));
  auto s = Run(QStringLiteral("cat"), Scopes({fsTitle, fsContent}));

  ASSERT_EQ(s->Results().ItemLines.size(), 1u);
  const TSearchResultData& item = s->Results().ItemLines[0];
  EXPECT_EQ(item.Before, QString());
  EXPECT_EQ(item.Middle, QStringLiteral("Cat"));
  // The bracket counts the two hit lines below the item. The title hit is not among them, although
  // the running Count includes it.
  EXPECT_EQ(item.After, QStringLiteral(" food [2]"));
  EXPECT_EQ(item.NodeID, id);
  EXPECT_EQ(item.NoteID, note);
  EXPECT_EQ(item.Kind, skCaption);

  const auto& hits = s->Results().HitLines[0];
  ASSERT_EQ(hits.size(), 2u);
  // Positions start at 1: "cat" is at index 4 of "the cat", so MatchPos is 5.
  EXPECT_EQ(hits[0].MatchPos, 5);
  EXPECT_EQ(hits[0].Before, QStringLiteral("the "));
  EXPECT_EQ(hits[0].After, QString());
  // CR and LF count as two characters: 7 for "the cat", 2 for the break and 8 for "and the " put
  // the hit at index 17, position 18.
  EXPECT_EQ(hits[1].MatchPos, 18);
  EXPECT_EQ(hits[1].Before, QStringLiteral("and the "));
  EXPECT_EQ(hits[0].Count, 2);  // the title hit counted first
  EXPECT_EQ(hits[1].Count, 3);
  EXPECT_EQ(hits[1].NodeID, id);

  const TSearchCounters c = s->Counters();
  EXPECT_EQ(c.Count, 3);
  EXPECT_EQ(c.HitItemCount, 1);
  EXPECT_EQ(c.HitFileCount, 1);
  EXPECT_EQ(s->StatusText(true), QStringLiteral("Search \"cat\" (3 hits in 1 items) done."));
}

// The page gives three hits and two of the three attachments one each, so the item line shows 5.
// Attachment lines follow the page lines of their item.
TEST_F(NotesSearcherTest, AttachmentNameBeforeCommentAndCountsOnTheItemLine) {
  const int id = PageItem(note, 0, QStringLiteral("Item"), QStringLiteral("plan, plan\r\nplan"));
  // Name and comment both hold "plan", yet this attachment may give only one line, made from its
  // name.
  const int both = Attach(note, id, QStringLiteral("plan.pdf"), QByteArray("x"), 0, QStringLiteral("old plan"));
  // Here the name does not match, so the line has to come from the comment.
  const int comment = Attach(note, id, QStringLiteral("scan.png"), QByteArray("y"), 0, QStringLiteral("floor plan"));
  Attach(note, id, QStringLiteral("other.txt"), QByteArray("z"), 0, QStringLiteral("nothing"));
  auto s = Run(QStringLiteral("plan"), Scopes({fsContent, fsAttach}));

  ASSERT_EQ(s->Results().ItemLines.size(), 1u);
  EXPECT_EQ(s->Results().ItemLines[0].After, QStringLiteral(" [5]"));
  const auto& hits = s->Results().HitLines[0];
  ASSERT_EQ(hits.size(), 5u);
  // Indexes 0 to 2 are the page hits; the attachments start at 3.
  EXPECT_EQ(hits[3].Kind, skAttach);
  EXPECT_EQ(hits[3].AttachID, both);
  EXPECT_EQ(hits[3].Before + hits[3].Middle + hits[3].After, QStringLiteral("[Attachment] plan.pdf"));
  EXPECT_EQ(hits[4].AttachID, comment);
  // The comment stands after the label in place of the file name.
  EXPECT_EQ(hits[4].Before, QStringLiteral("[Attachment] floor "));
  EXPECT_EQ(s->Counters().Count, 5);
}

TEST_F(NotesSearcherTest, PageScopesLimitNotesAndItems) {
  // The tree is parent > child > grandchild with a sibling beside the parent, and a second note
  // holds one more item. Every page has the same word, so only the scope decides which items are
  // listed.
  const int parent = PageItem(note, 0, QStringLiteral("parent"), QStringLiteral("word"));
  const int child = PageItem(note, parent, QStringLiteral("child"), QStringLiteral("word"));
  const int grandchild = PageItem(note, child, QStringLiteral("grandchild"), QStringLiteral("word"));
  PageItem(note, 0, QStringLiteral("sibling"), QStringLiteral("word"));
  const int other = NewNote(QStringLiteral("Second"));
  PageItem(other, 0, QStringLiteral("elsewhere"), QStringLiteral("word"));

  // IDs is a list with a comma at both ends as well as between the numbers, as in ",3,2,". The
  // subtree case names the grandchild first but expects the child first: the results keep the
  // order of the search, not that of the list.
  struct TCase {
    TFindPageScope Scope;
    QString IDs;
    QStringList Expected;
  } cases[] = {
      {fpsAll, {}, {"parent [1]", "child [1]", "grandchild [1]", "sibling [1]", "elsewhere [1]"}},
      {fpsCurrent, {}, {"parent [1]", "child [1]", "grandchild [1]", "sibling [1]"}},
      {fpsSubItems, QStringLiteral(",%1,%2,").arg(grandchild).arg(child), {"child [1]", "grandchild [1]"}},
      {fpsItem, QStringLiteral(",%1,").arg(child), {"child [1]"}},
  };
  for (const TCase& c : cases) {
    TFindOptions options;
    options.FindPageScope = c.Scope;
    auto s = Searcher(QStringLiteral("word"), options);
    // Set in every case, also for fpsAll, which must still find the item of the second note.
    s->CurTabID = note;
    s->ItemIDList = c.IDs;
    s->Run();
    EXPECT_EQ(ItemTitles(*s), c.Expected) << int(c.Scope);
  }
}

TEST_F(NotesSearcherTest, TagsCompareSplitAndWithoutCase) {
  const int work = PageItem(note, 0, QStringLiteral("work"), QStringLiteral("word"));
  const int percent = PageItem(note, 0, QStringLiteral("percent"), QStringLiteral("word"));
  // Has the word on its page but no tags, so no tag choice may list it.
  const int none = PageItem(note, 0, QStringLiteral("none"), QStringLiteral("word"));
  SetItemTags(note, work, QStringLiteral(",Home,Work,"));
  // "Workshop" begins with "Work", so a comparison by prefix would wrongly list this item for the
  // tag "work". The percent sign is a wildcard in SQL LIKE, and the lone "%" case must therefore
  // find nothing.
  SetItemTags(note, percent, QStringLiteral(",50%,Workshop,"));
  (void)none;

  // With several tags one match is enough: "50%" fits only the second item and "HOME" only the
  // first, and both are listed.
  struct TCase {
    QStringList Tags;
    QStringList Expected;
  } cases[] = {
      {{"work"}, {"work [1]"}},
      {{"wor"}, {}},
      {{"%"}, {}},
      {{"50%", "HOME"}, {"work [1]", "percent [1]"}},
  };
  for (const TCase& c : cases) {
    TFindOptions options;
    options.FindPageScope = fpsTags;
    options.SelTags = c.Tags;
    EXPECT_EQ(ItemTitles(*Run(QStringLiteral("word"), options)), c.Expected) << c.Tags.join(u',').toStdString();
  }
}

TEST_F(NotesSearcherTest, DateFilterBoundsAreWholeDays) {
  // Wednesday 10 June 2026, in the afternoon.
  const QDateTime now(QDate(2026, 6, 10), QTime(15, 0));
  // The times lie close to the edges of the ranges. The two with fractions fall into the last
  // second of a day, which an upper bound of 23:59:59 would cut off.
  struct TItem {
    const char* Title;
    const char* Modified;
  } items[] = {
      {"sunday-end", "2026-06-07 23:59:59.999"}, {"monday-start", "2026-06-08 00:00:00"},
      {"yesterday", "2026-06-09 12:00:00"},      {"today-start", "2026-06-10 00:00:00"},
      {"today-end", "2026-06-10 23:59:59.500"},  {"tomorrow-start", "2026-06-11 00:00:00"},
      {"last-month", "2026-05-31 23:00:00"},
  };
  for (const TItem& item : items) {
    const int id = PageItem(note, 0, QString::fromLatin1(item.Title), QStringLiteral("word"));
    // The date is set after the page has been stored, so the chosen time is the last thing written
    // to the row.
    SetModified(note, id, QString::fromLatin1(item.Modified));
  }

  // The week starts on Monday 8 June, which leaves out Sunday's last millisecond, and it runs on
  // past today, so tomorrow is in it. The month takes that Sunday back in but not 31 May at 23:00.
  struct TCase {
    TDateRange Range;
    QStringList Expected;
  } cases[] = {
      {drToday, {"today-start [1]", "today-end [1]"}},
      {drYesterday, {"yesterday [1]"}},
      {drThisWeek, {"monday-start [1]", "yesterday [1]", "today-start [1]", "today-end [1]", "tomorrow-start [1]"}},
      {drThisMonth,
       {"sunday-end [1]", "monday-start [1]", "yesterday [1]", "today-start [1]", "today-end [1]",
        "tomorrow-start [1]"}},
      {drSpecify, {"yesterday [1]", "today-start [1]", "today-end [1]"}},
  };
  for (const TCase& c : cases) {
    TFindOptions options;
    // Without this switch the range would not be applied. The From and To dates below are set in
    // every case, yet only drSpecify may use them: the month case expects items from outside 9 and
    // 10 June.
    options.ModifiedDate = true;
    options.FindDate.ModifiedRange = c.Range;
    // The dialog's own times (00:00:00 and 23:59:59) must not matter.
    options.FindDate.ModifiedDateFrom = QDateTime(QDate(2026, 6, 9), QTime(0, 0));
    // "today-end" is stamped 23:59:59.500, half a second after this bound, and is still expected
    // because the last day counts in full.
    options.FindDate.ModifiedDateTo = QDateTime(QDate(2026, 6, 10), QTime(23, 59, 59));
    auto s = Searcher(QStringLiteral("word"), options);
    // A fixed clock makes "today" independent of the day the test runs. It has to be in place
    // before Run().
    s->Now = [now] { return now; };
    s->Run();
    EXPECT_EQ(ItemTitles(*s), c.Expected) << int(c.Range);
  }
}

// Holds two enciphered items with a plain one between them, all with the same page text and
// attachment name. A test can thus see that the search goes on after an enciphered item, whether
// that one was opened or skipped.
class EncryptedItemsTest : public NotesSearcherTest {
 protected:
  void SetUp() override {
    NotesSearcherTest::SetUp();
    dm->SetNotePass(kPass, QStringLiteral("the usual"));
    for (const char* title : {"secret one", "plain", "secret two"}) {
      const bool secret = QByteArray(title).startsWith("secret");
      const int id = Item(note, 0, QString::fromLatin1(title));
      const QByteArray page = qlx::PageFromPlainText(QStringLiteral("treasure map"));
      // Bytes and flag have to agree: enciphered bytes are stored with the flag set, the plain
      // page without it.
      SetPage(note, id, secret ? qlx::EncryptBytes(page, kPass) : page, secret);
      // The name contains the searched word, so with fsAttach an item that is searched has two
      // hits, one on its page and one here.
      Attach(note, id, QStringLiteral("treasure.txt"));
    }
  }

  // Runs with a password prompt that gives the answers in turn (then Cancel).
  std::unique_ptr<TNotesSearcher> RunWithAnswers(QList<QByteArray> answers, TFindScopes scopes = {fsContent}) {
    auto s = Searcher(QStringLiteral("treasure"), Scopes(scopes));
    // The lambda is mutable because takeFirst() uses up its own copy of the answers. Requests are
    // recorded before the answer is chosen, so cancelled questions count too. An empty answer
    // stands for Cancel.
    s->OnAskItemPassword = [this, answers](const TNotesSearcher::TItemPasswordRequest& r) mutable {
      requests.push_back(r);
      return answers.isEmpty() ? QByteArray() : answers.takeFirst();
    };
    s->Run();
    return s;
  }

  // Contains a letter outside ASCII, held as two UTF-8 bytes. The note password and EncryptBytes()
  // must get the same bytes, or the right answer would not open the pages.
  static inline const QByteArray kPass = QByteArrayLiteral("p\xC3\xA4ss");
  std::vector<TNotesSearcher::TItemPasswordRequest> requests;
};

// Two enciphered pages but one request: the answer that opened the first page is used again for
// the second.
TEST_F(EncryptedItemsTest, PasswordGivenOpensEveryEncipheredPage) {
  auto s = RunWithAnswers({kPass});
  EXPECT_EQ(ItemTitles(*s), (QStringList{"secret one [1]", "plain [1]", "secret two [1]"}));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Hint, QStringLiteral("the usual"));
  EXPECT_EQ(requests[0].FileName, dm->GetDatabaseFileName());
  EXPECT_FALSE(requests[0].WasWrong);
}

// The empty list makes the first answer a Cancel. The plain item's 2 is its page hit plus its
// attachment hit.
TEST_F(EncryptedItemsTest, CancelSkipsEveryEncipheredItemOfTheFile) {
  auto s = RunWithAnswers({}, {fsContent, fsAttach});
  // Enciphered items are left out with their attachments; asked once only.
  EXPECT_EQ(ItemTitles(*s), (QStringList{"plain [2]"}));
  EXPECT_EQ(requests.size(), 1u);
}

// All three pages are counted in the end, so the page that met the wrong password is tried again
// and not lost. The second request carries WasWrong so that the prompt can tell the user.
TEST_F(EncryptedItemsTest, WrongPasswordIsAskedAgain) {
  auto s = RunWithAnswers({QByteArrayLiteral("pass"), kPass});
  EXPECT_EQ(s->Counters().Count, 3);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].WasWrong);
}

TEST_F(EncryptedItemsTest, SkipEncryptItemAsksNothing) {
  TFindOptions options;
  options.SkipEncryptItem = true;
  auto s = Searcher(QStringLiteral("treasure"), options);
  // The prompt would give the right password, so any question asked would show up both in requests
  // and as extra item lines.
  s->OnAskItemPassword = [this](const TNotesSearcher::TItemPasswordRequest& r) {
    requests.push_back(r);
    return kPass;
  };
  s->Run();
  EXPECT_EQ(ItemTitles(*s), (QStringList{"plain [1]"}));
  EXPECT_TRUE(requests.empty());
}

TEST_F(NotesSearcherTest, SeveralFilesSkipTheOnesThatCannotBeOpened) {
  PageItem(note, 0, QStringLiteral("Alpha"), QStringLiteral("needle"));
  // The name is read while the file is still open, since dm moves on to other files below.
  const QString first = dm->GetDatabaseFileName();
  dm->CloseFile();

  // Its password differs from the FilePassword given to the searcher, so this file must be
  // skipped.
  dm->CreateFile(Path(QStringLiteral("locked.qlx")), QStringLiteral("other password"));
  PageItem(NewNote(QStringLiteral("n")), 0, QStringLiteral("Hidden"), QStringLiteral("needle"));
  dm->CloseFile();

  QFile text(Path(QStringLiteral("readme.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("needle, but not a notes file\n");
  text.close();

  // Opens with the shared password, and dm keeps it open while the searcher reads it.
  dm->CreateFile(Path(QStringLiteral("last.qlx")), QStringLiteral("shared"));
  PageItem(NewNote(QStringLiteral("n")), 0, QStringLiteral("Omega"), QStringLiteral("a needle"));

  TFindOptions options;
  options.FindPageScope = fpsFolder;
  // Two good files enclose three bad ones, so the last hit proves that no failure ends the run.
  options.SearchFileList = {first, Path(QStringLiteral("locked.qlx")), Path(QStringLiteral("readme.txt")),
                            Path(QStringLiteral("missing.qlx")), dm->GetDatabaseFileName()};
  auto s = Searcher(QStringLiteral("needle"), options);
  s->FilePassword = QStringLiteral("shared");
  s->Run();

  EXPECT_EQ(ItemTitles(*s), (QStringList{"notes.qlx->Alpha [1]", "last.qlx->Omega [1]"}));
  // FileIndex is the place in SearchFileList with the skipped files counted: the last of five
  // files has index 4, although only two were searched.
  EXPECT_EQ(s->Results().ItemLines[1].FileIndex, 4);
  EXPECT_EQ(s->Results().HitLines[1][0].FileIndex, 4);
  ASSERT_EQ(s->SkippedFiles().size(), 3u);
  EXPECT_EQ(s->SkippedFiles()[0].Reason, QStringLiteral("incorrect password"));
  EXPECT_EQ(s->SkippedFiles()[1].Reason, QStringLiteral("not a notes file"));
  const QString status = s->StatusText(true);
  // Only the start is compared, because the skipped files and their reasons follow in the same
  // text.
  EXPECT_TRUE(status.startsWith(QStringLiteral("Search \"needle\" (2 hits in 2 items/2 files) done.")))
      << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("locked.qlx (incorrect password)"))) << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("readme.txt (not a notes file)"))) << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("missing.qlx"))) << status.toStdString();
}

TEST_F(NotesSearcherTest, CatastrophicPatternEndsThatPageOnly) {
  // 1,048,576 letters and a final "!" that keeps "$" from matching after them. The nested repeats
  // then have a vast number of ways to split the letters, and the matcher gives up at a limit.
  PageItem(note, 0, QStringLiteral("huge"), QString(1 << 20, u'a') + u'!');
  PageItem(note, 0, QStringLiteral("small"), QStringLiteral("aaa"));
  TFindOptions options;
  options.RegularExp = true;
  options.MatchCase = true;
  auto s = Run(QStringLiteral("(a+)+$"), options);
  EXPECT_EQ(ItemTitles(*s), (QStringList{"small [1]"}));
  // The failed page is counted as an error and not passed off as a page without hits.
  EXPECT_EQ(s->Counters().MatchErrors, 1);
  EXPECT_TRUE(s->StatusText(true).contains(QStringLiteral("pattern too complex")));
}

TEST_F(NotesSearcherTest, UnreadablePageIsSkippedAndCounted) {
  const int broken = Item(note, 0, QStringLiteral("broken"));
  // The bytes contain the searched word, so a search over raw data would wrongly report this item.
  SetPage(note, broken, QByteArray("this is not a page at all, word"));
  PageItem(note, 0, QStringLiteral("fine"), QStringLiteral("word"));
  auto s = Run(QStringLiteral("word"));
  EXPECT_EQ(ItemTitles(*s), (QStringList{"fine [1]"}));
  EXPECT_EQ(s->Counters().SkippedPages, 1);
}

TEST_F(NotesSearcherTest, HitLinesBeyondTheCapAreCountedOnly) {
  PageItem(note, 0, QStringLiteral("many"), QStringLiteral("x x x x x"));
  auto s = Searcher(QStringLiteral("x"));
  // Five hits against a cap of three: three lines are kept, while the counter and the item line
  // still say 5.
  s->MaxHitLines = 3;
  s->Run();
  EXPECT_EQ(s->Results().HitLines[0].size(), 3u);
  EXPECT_EQ(s->Counters().Count, 5);
  EXPECT_EQ(ItemTitles(*s), (QStringList{"many [5]"}));
  EXPECT_TRUE(s->StatusText(true).contains(QStringLiteral("Only the first 3 hits are listed.")));
}

TEST_F(NotesSearcherTest, StopKeepsTheLinesFoundSoFar) {
  for (int i = 0; i < 5; ++i) PageItem(note, 0, QStringLiteral("item %1").arg(i), QStringLiteral("hit hit"));
  auto s = Searcher(QStringLiteral("hit"));
  // A std::function must be copyable, so the lambda takes a plain pointer and not the unique_ptr.
  // The searcher outlives the call, as Run() is called on it.
  TNotesSearcher* raw = s.get();
  s->OnProgress = [raw](const TSearchCounters& c) {
    // Relies on a report after the second item and before the third is searched. Two items with
    // two hits each give the 4 in the status text.
    if (c.HitItemCount == 2) raw->RequestStop();
  };
  s->Run();
  EXPECT_EQ(ItemTitles(*s), (QStringList{"item 0 [2]", "item 1 [2]"}));
  EXPECT_EQ(s->StatusText(true), QStringLiteral("Search \"hit\" (4 hits in 2 items) stopped."));
}

TEST_F(NotesSearcherTest, TheFileCanBeSavedWhileItIsSearched) {
  // Writes fall inside batches of rows and between them.
  for (int i = 0; i < 7; ++i) PageItem(note, 0, QStringLiteral("item %1").arg(i), QStringLiteral("hit"));
  // Has no page until the first save below. The saved texts never contain "hit", so the count
  // stays 7 whichever version the search reads.
  const int last = Item(note, 0, QStringLiteral("added later"));
  auto s = Searcher(QStringLiteral("hit"));
  // Eight items in batches of three make groups of 3, 3 and 2.
  s->RowBatch = 3;
  int saves = 0;
  s->OnProgress = [&](const TSearchCounters&) {
    SetPage(note, last, qlx::PageFromPlainText(QStringLiteral("saved %1").arg(saves)));
    ++saves;
  };
  s->Run();
  // One report for each of the eight items, the one without a hit included, so the last text
  // written is "saved 7".
  EXPECT_EQ(saves, 8);
  EXPECT_EQ(s->Counters().Count, 7);
  EXPECT_EQ(qlx::PagePlainText(Page(note, last)), QStringLiteral("saved 7"));
}

// Pages come with their rows, and a batch whose pages grow big ends early:
// the next batch goes on after the last row read.
TEST_F(NotesSearcherTest, BigPagesEndABatchEarlyAndTheNextGoesOn) {
  // The hit stands behind three million other characters, so it is found only if the whole page
  // was read.
  const QString big = QString(3'000'000, u'x') + QStringLiteral(" hit");
  for (int i = 0; i < 3; ++i) PageItem(note, 0, QStringLiteral("big %1").arg(i), big);
  for (int i = 0; i < 2; ++i) PageItem(note, 0, QStringLiteral("small %1").arg(i), QStringLiteral("hit"));
  auto s = Run(QStringLiteral("hit"));
  // The full list in order shows that no row was lost or read twice where one batch ended and the
  // next began.
  EXPECT_EQ(ItemTitles(*s), (QStringList{"big 0 [1]", "big 1 [1]", "big 2 [1]", "small 0 [1]", "small 1 [1]"}));
}

}  // namespace
