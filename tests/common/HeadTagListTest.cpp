/*
 * Exercises THeadTagList, which keeps tags and bookmarks together as the lines of one text. A
 * bookmark line is an accent, a GUID in braces and a name; a line without the accent is a tag. The
 * tests cover parsing, listing, sorted adding, removal and bookmark edits, and mostly compare
 * Lines() exactly, so order counts. Case is ignored when tags are searched or removed, but not
 * when AddSorted drops duplicates.
 */
#include "common/HeadTagList.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace qlx {
namespace {

const QUuid kItemA = QUuid::fromString(u"{0F8FAD5B-D9CB-469F-A165-70867728950E}");
const QUuid kItemB = QUuid::fromString(u"{7C9E6679-7425-40DE-944B-E07FC1F90AE7}");
// The text of kItemA as BookmarkLine writes it: upper-case digits and 38 characters with the
// braces, so left(37) below cuts off just the closing brace.
const QString kItemAText = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}");

class HeadTagListTest : public ::testing::Test {
 protected:
  // Sorting and lower-casing follow the user's locale; pin one for the test.
  void SetUp() override {
    // QLocale() gives the current default, so it has to be saved before setDefault replaces it.
    saved_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  // Without this the pinned locale would stay in force for later tests of the same process.
  void TearDown() override { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// CRLF, LF and a lone CR all end a line, and empty lines are dropped. ToText joins with CRLF and
// puts none after the last line.
TEST_F(HeadTagListTest, ReadsAndWritesLines) {
  const THeadTagList list = THeadTagList::FromText(
      QStringLiteral("work\r\n\r\nhome\n`") + kItemAText + QStringLiteral("x\r"));
  EXPECT_EQ(list.Lines(), QStringList({"work", "home", '`' + kItemAText + 'x'}));
  EXPECT_EQ(list.ToText(), "work\r\nhome\r\n`" + kItemAText + "x");
  EXPECT_EQ(THeadTagList::FromText(u"").Count(), 0);
}

TEST_F(HeadTagListTest, ParsesBookmarkLines) {
  struct TCase {
    QString Line;
    bool IsBookmark;
    QString Name;
  };
  // The name is whatever follows the GUID's closing brace, so it may be empty or contain a brace
  // of its own.
  const TCase kCases[] = {
      {'`' + kItemAText, true, QString()},
      {'`' + kItemAText + "Chapter 1", true, QStringLiteral("Chapter 1")},
      {'`' + kItemAText + "a } b", true, QStringLiteral("a } b")},
      {'`' + kItemAText.toLower() + "lower", true, QStringLiteral("lower")},
      {'`' + kItemAText.left(37), false, {}},        // no closing brace
      {QStringLiteral("`{not-a-guid}name"), false, {}},
      {QStringLiteral("`"), false, {}},
      {kItemAText + "name", false, {}},              // no accent: a tag
  };
  for (const TCase& c : kCases) {
    QUuid guid;
    QString name;
    EXPECT_EQ(THeadTagList::ParseBookmarkLine(c.Line, guid, name), c.IsBookmark)
        << c.Line.toStdString();
    if (c.IsBookmark) {
      EXPECT_EQ(guid, kItemA) << c.Line.toStdString();
      EXPECT_EQ(name, c.Name) << c.Line.toStdString();
    }
  }
  EXPECT_EQ(THeadTagList::BookmarkLine(kItemA, "Chapter 1"), '`' + kItemAText + "Chapter 1");
}

TEST_F(HeadTagListTest, ListsTagsAndBookmarks) {
  // The broken bookmark appears in neither list: its accent keeps it from being a tag, and without
  // a GUID it is no bookmark.
  const THeadTagList list(QStringList{"Work", "homework", "`" + kItemAText + "work notes",
                                      "Play", "ÄRGER", "`broken bookmark"});
  EXPECT_EQ(list.Tags(), QStringList({"Work", "homework", "Play", "ÄRGER"}));
  // The filter matches anywhere in a tag, so WORK also finds homework, but not the bookmark called
  // work notes.
  EXPECT_EQ(list.Tags(u"WORK"), QStringList({"Work", "homework"}));
  EXPECT_EQ(list.Tags(u"är"), QStringList({"ÄRGER"}));
  const auto bookmarks = list.Bookmarks();
  ASSERT_EQ(bookmarks.size(), 1);
  EXPECT_EQ(bookmarks[0].Guid, kItemA);
  EXPECT_EQ(bookmarks[0].Name, QStringLiteral("work notes"));
}

TEST_F(HeadTagListTest, AddSortedSortsWholeListAndDropsExactDuplicates) {
  struct TCase {
    QStringList Before;
    QStringList Added;
    QStringList After;
    bool Changed;
  };
  const QString bookmark = '`' + kItemAText + "zz";
  // Changed does not report a mere reordering: b, a with nothing added is sorted but gives false,
  // while b, a, b plus a shrinks to two lines and gives true.
  const TCase kCases[] = {
      // case-insensitive and locale-aware: not code-point order
      {{"zebra", "Banana"}, {"Äpfel"}, {"Äpfel", "Banana", "zebra"}, true},
      {{"cherry", bookmark}, {"apple"}, {bookmark, "apple", "cherry"}, true},
      {{"work"}, {"work"}, {"work"}, false},
      {{"work"}, {"Work"}, {"work", "Work"}, true},
      {{"b", "a"}, {"c", "c", ""}, {"a", "b", "c"}, true},
      {{"b", "a"}, {}, {"a", "b"}, false},
      {{"b", "a", "b"}, {"a"}, {"a", "b"}, true},  // shrinks: still written back
  };
  for (const TCase& c : kCases) {
    THeadTagList list(c.Before);
    // A single addition goes through the string overload and other counts through the list
    // overload, so both are tested.
    const bool changed =
        c.Added.size() == 1 ? list.AddSorted(c.Added.front()) : list.AddSorted(c.Added);
    EXPECT_EQ(list.Lines(), c.After) << c.Before.join('|').toStdString();
    EXPECT_EQ(changed, c.Changed) << c.Before.join('|').toStdString();
  }
}

TEST_F(HeadTagListTest, RemoveTagIgnoresCase) {
  THeadTagList list(QStringList{"Work", "home", "work", "`" + kItemAText + "work"});
  // The result is the number of lines removed; the bookmark named work stays.
  EXPECT_EQ(list.RemoveTag(u"WORK"), 2);
  EXPECT_EQ(list.Lines(), QStringList({"home", "`" + kItemAText + "work"}));
  EXPECT_EQ(list.RemoveTag(u"missing"), 0);
}

TEST_F(HeadTagListTest, EditsBookmarks) {
  THeadTagList list(QStringList{"tag"});
  // A bookmark is identified by GUID and name together, and the name is compared without case:
  // second is accepted for kItemA, FIRST is not.
  EXPECT_TRUE(list.AddBookmark(kItemA, "first"));
  EXPECT_TRUE(list.AddBookmark(kItemB, "other"));
  EXPECT_TRUE(list.AddBookmark(kItemA, "second"));
  EXPECT_FALSE(list.AddBookmark(kItemA, "FIRST"));  // already there

  // Renaming keeps the line's place. The second attempt fails because no bookmark is called first
  // any more.
  EXPECT_TRUE(list.EditBookmark(kItemA, "first", "renamed"));
  EXPECT_FALSE(list.EditBookmark(kItemA, "first", "again"));
  EXPECT_EQ(list.Lines(), QStringList({"tag", THeadTagList::BookmarkLine(kItemA, "renamed"),
                                       THeadTagList::BookmarkLine(kItemB, "other"),
                                       THeadTagList::BookmarkLine(kItemA, "second")}));

  EXPECT_TRUE(list.DeleteBookmark(kItemB, "other"));
  EXPECT_FALSE(list.DeleteBookmark(kItemB, "other"));
  EXPECT_EQ(list.Count(), 3);
}

TEST_F(HeadTagListTest, RemovesEveryBookmarkOfAnItem) {
  THeadTagList list(QStringList{"tag", THeadTagList::BookmarkLine(kItemA, "one"),
                                THeadTagList::BookmarkLine(kItemB, "other"),
                                '`' + kItemAText.toLower() + "two", kItemAText + "tag"});
  EXPECT_EQ(list.RemoveBookmarksOf(QUuid()), 0);
  // The parsed GUID is compared, so the lower-case line goes too; the last line has no accent and
  // stays as a tag.
  EXPECT_EQ(list.RemoveBookmarksOf(kItemA), 2);
  EXPECT_EQ(list.Lines(), QStringList({"tag", THeadTagList::BookmarkLine(kItemB, "other"),
                                       kItemAText + "tag"}));
}

}  // namespace
}  // namespace qlx
