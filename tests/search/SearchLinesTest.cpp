/*
 * Checks the texts of single result lines without a notes file or a searcher. A line is split into
 * Before, Middle and After around the hit, and the tests cover how much context a page hit gets,
 * how titles and attachment names are split and where long texts are cut. The page cases come from
 * a table run through ContextCases; the other tests call the builders directly. Hit counts are
 * added last, because AppendHitCount() extends the After part of a finished line.
 */
#include <gtest/gtest.h>

#include "search/SearchLines.h"

namespace {

// The texts are UTF-8 and become QString in the test, so positions count UTF-16 units and not
// bytes.
struct TContextCase {
  const char* Page;
  const char* Hit;  // found with indexOf
  const char* Before;
  const char* After;
};

class ContextCases : public ::testing::TestWithParam<TContextCase> {};

TEST_P(ContextCases, ReachesOverTwoWordsWithinTheLine) {
  const TContextCase& c = GetParam();
  const QString page = QString::fromUtf8(c.Page);
  const QString hit = QString::fromUtf8(c.Hit);
  const int start = int(page.indexOf(hit));
  // Guards the table itself: a Hit that does not occur in Page gives -1 and no usable start.
  ASSERT_GE(start, 0);
  const TSearchResultData line = SearchLines::PageHitLine(page, start, int(hit.size()));
  EXPECT_EQ(line.Before, QString::fromUtf8(c.Before));
  EXPECT_EQ(line.Middle, hit);
  EXPECT_EQ(line.After, QString::fromUtf8(c.After));
  // The start passed in counts from 0, MatchPos from 1: "delta" at index 17 is reported as 18.
  EXPECT_EQ(line.MatchPos, start + 1);
  EXPECT_EQ(line.MatchLen, hit.size());
  EXPECT_EQ(line.Kind, skNode);
}

// A lone CR or LF ends the context just as the pair does. In "v2, 10.5 hit" the digits do not use
// up the two words, so the context reaches back to the start of the line.
INSTANTIATE_TEST_SUITE_P(
    Search, ContextCases,
    ::testing::Values(TContextCase{"alpha beta gamma delta", "delta", "beta gamma ", ""},
                      TContextCase{"alpha beta gamma delta", "alpha", "", " beta gamma"},
                      TContextCase{"alpha beta gamma delta", "beta", "alpha ", " gamma delta"},
                      // A 25-letter word before the hit: the blank and its last 19 letters.
                      TContextCase{"abcdefghijklmnopqrstuvwxy hit", "hit", "ghijklmnopqrstuvwxy ", ""},
                      // The same cap on the right side.
                      TContextCase{"hit abcdefghijklmnopqrstuvwxy", "hit", "", " abcdefghijklmnopqrs"},
                      // Line breaks end the context on both sides.
                      TContextCase{"one two\r\nhit\r\nthree", "hit", "", ""},
                      TContextCase{"one two\rthree hit four\nfive", "hit", "three ", " four"},
                      // The last character of the page after the hit.
                      TContextCase{"find hitx", "hit", "find ", "x"},
                      // Digits and punctuation are not letters.
                      TContextCase{"v2, 10.5 hit", "hit", "v2, 10.5 ", ""},
                      TContextCase{"\xC3\xBC" "ber f\xC3\xBC" "r hit", "hit", "\xC3\xBC" "ber f\xC3\xBC" "r ", ""}));

TEST(SearchLines, ItemLineSplitsTheTitleAroundTheHit) {
  // A length of 0 means that the title has no hit: the whole title goes into Before and the other
  // parts stay empty.
  const TSearchResultData plain = SearchLines::ItemLine(QStringLiteral("Shopping list"), 0, 0);
  EXPECT_EQ(plain.Before, QStringLiteral("Shopping list"));
  EXPECT_TRUE(plain.Middle.isEmpty());
  EXPECT_TRUE(plain.After.isEmpty());
  EXPECT_EQ(plain.Kind, skCaption);
  EXPECT_EQ(plain.AttachID, -1);

  // Start 5 and length 4 cut "Shopping list" into "Shopp", "ing " with its blank, and "list".
  const TSearchResultData split = SearchLines::ItemLine(QStringLiteral("Shopping list"), 5, 4);
  EXPECT_EQ(split.Before, QStringLiteral("Shopp"));
  EXPECT_EQ(split.Middle, QStringLiteral("ing "));
  EXPECT_EQ(split.After, QStringLiteral("list"));
}

// The last argument tells whether several files are searched. Only then is the title given a
// prefix, and that is the bare file name without its folder.
TEST(SearchLines, SeveralFilesShowTheFileName) {
  EXPECT_EQ(SearchLines::ItemLineTitle(QStringLiteral("Title"), QStringLiteral("/home/u/notes/a.qlx"), true),
            QStringLiteral("a.qlx->Title"));
  EXPECT_EQ(SearchLines::ItemLineTitle(QStringLiteral("Title"), QStringLiteral("/home/u/notes/a.qlx"), false),
            QStringLiteral("Title"));
}

TEST(SearchLines, AttachmentLineNamesTheAttachment) {
  // The offset 7 counts within the name alone; the label is put in front afterwards. MatchPos
  // stays 0, as there is no place on a page to point to.
  const TSearchResultData line = SearchLines::AttachHitLine(QStringLiteral("report-2026.pdf"), 7, 4);
  EXPECT_EQ(line.Before, QStringLiteral("[Attachment] report-"));
  EXPECT_EQ(line.Middle, QStringLiteral("2026"));
  EXPECT_EQ(line.After, QStringLiteral(".pdf"));
  EXPECT_EQ(line.Kind, skAttach);
  EXPECT_EQ(line.MatchPos, 0);
}

TEST(SearchLines, TextsAreCutToOneHundredCharacters) {
  const QString longTitle = QString(150, u'x');
  // The hit covers the second half of 300 characters. Before and Middle are each cut from 150 to
  // 100, so the limit holds for each part and not for the line as a whole.
  const TSearchResultData split = SearchLines::ItemLine(longTitle + longTitle, 150, 150);
  EXPECT_EQ(split.Before.size(), 100);
  EXPECT_EQ(split.Middle.size(), 100);
  EXPECT_EQ(split.After.size(), 0);

  TSearchResultData line = SearchLines::ItemLine(QStringLiteral("t"), 0, 1);
  // With 98 characters in place, " [12]" would make 103, and the cut at 100 keeps only its first
  // two characters.
  line.After = QString(98, u'a');
  SearchLines::AppendHitCount(line, 12);
  EXPECT_EQ(line.After, QString(98, u'a') + QStringLiteral(" ["));

  // A title that looks like a format string must come through unchanged when the count is added.
  TSearchResultData counted = SearchLines::ItemLine(QStringLiteral("%d %1"), 0, 0);
  SearchLines::AppendHitCount(counted, 4);
  EXPECT_EQ(counted.Before, QStringLiteral("%d %1"));
  EXPECT_EQ(counted.After, QStringLiteral(" [4]"));
}

}  // namespace
