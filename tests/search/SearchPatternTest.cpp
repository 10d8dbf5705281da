/*
 * Checks TSearchPattern on plain strings: what Compile() makes of the search options and what
 * Match() returns for a subject. A table drives the cases that look for the first match, and
 * separate tests cover repeated matching, malformed patterns, patterns that backtrack without end,
 * broken UTF-16 and very long matches. A pattern must compile before it is matched, and a match's
 * Start and Length mean something only when its Status is Found.
 */
#include <gtest/gtest.h>

#include "search/SearchTypes.h"
#include "search/TSearchPattern.h"

namespace {

// Start and Length count UTF-16 units of the converted subject, not bytes of the UTF-8 literal, so
// an accented letter written as two bytes counts as one.
struct TCase {
  const char* Text;
  bool WholeWord;
  bool MatchCase;
  bool RegularExp;
  const char* Subject;
  int Start;  // -1: no match
  int Length;
};

// Carries over just the three switches that the table varies; the rest keep their defaults.
TFindOptions Options(const TCase& c) {
  TFindOptions o;
  o.WholeWord = c.WholeWord;
  o.MatchCase = c.MatchCase;
  o.RegularExp = c.RegularExp;
  return o;
}

class PatternCases : public ::testing::TestWithParam<TCase> {};

TEST_P(PatternCases, FindsTheFirstNonEmptyMatch) {
  const TCase& c = GetParam();
  TSearchPattern pattern;
  ASSERT_FALSE(pattern.Compile(QString::fromUtf8(c.Text), Options(c)));
  const TSearchPattern::TMatch m = pattern.Match(QString::fromUtf8(c.Subject));
  if (c.Start < 0) {
    EXPECT_EQ(m.Status, TSearchPattern::TMatch::NotFound);
  } else {
    // Stops here when nothing was found, so that a failure is reported once and not again through
    // meaningless positions.
    ASSERT_EQ(m.Status, TSearchPattern::TMatch::Found);
    EXPECT_EQ(m.Start, c.Start);
    EXPECT_EQ(m.Length, c.Length);
  }
}

// In "abxxc" the pattern "x*" matches the empty string at 0 and 1; both are passed over and the
// result is 2 with length 2. The cases "^b" and "a$" find nothing around a line break because the
// anchors mean the start and end of the page, not of a line.
INSTANTIATE_TEST_SUITE_P(
    Search, PatternCases,
    ::testing::Values(
        // Literal text: every metacharacter stands for itself.
        TCase{"a+b", false, false, false, "aab a+b", 4, 3}, TCase{"(x)", false, false, false, "x (x)", 2, 3},
        TCase{"$1.00", false, false, false, "cost $1.00 or $1x00", 5, 5},
        TCase{"[a-z]*", false, false, false, "abc [a-z]*", 4, 6},
        TCase{"a\\b|c", false, false, false, "a\\b|c", 0, 5}, TCase{"{2}?^", false, false, false, "x{2}?^", 1, 5},
        // CR LF in the text finds a paragraph break.
        TCase{"end\r\nnext", false, false, false, "the end\r\nnext", 4, 9},
        // Leading and trailing blanks stay part of the text.
        TCase{" cat ", false, false, false, "concat cat dog", 6, 5},
        // Whole word: at the page's start and end, before punctuation; not
        // inside other words.
        TCase{"cat", true, false, false, "cat", 0, 3}, TCase{"cat", true, false, false, "a cat.", 2, 3},
        TCase{"cat", true, false, false, "the cat", 4, 3}, TCase{"cat", true, false, false, "cats concat", -1, 0},
        TCase{"cat", true, false, false, "concat cat", 7, 3},
        TCase{"\xC3\xA9t\xC3\xA9", true, false, false, "l\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 5, 3},
        // Case: off by default, exact when asked.
        TCase{"Cat", false, false, false, "the CAT", 4, 3}, TCase{"Cat", false, true, false, "the CAT cat Cat", 12, 3},
        TCase{"\xC3\x84pfel", false, false, false, "\xC3\xA4PFEL", 0, 5},
        // Regular expressions as typed; whole word has no effect on them.
        TCase{"c.t", false, false, true, "cot", 0, 3}, TCase{"ca", true, false, true, "concat", 3, 2},
        TCase{"^b", false, false, true, "a\r\nb", -1, 0}, TCase{"a$", false, false, true, "a\r\nb", -1, 0},
        // A pattern that can match the empty string gives only real matches.
        TCase{"x*", false, false, true, "abxxc", 2, 2}, TCase{"x*", false, false, true, "abc", -1, 0},
        TCase{"(?=a)", false, false, true, "ba", -1, 0}));

TEST(SearchPattern, LaterMatchesStartWhereAsked) {
  TSearchPattern pattern;
  ASSERT_FALSE(pattern.CompilePattern(QStringLiteral("ab"), false));
  const QString subject = QStringLiteral("ab ab ab");
  std::vector<int> starts;
  for (int from = 0;;) {
    const auto m = pattern.Match(subject, from);
    if (m.Status != TSearchPattern::TMatch::Found) break;
    starts.push_back(m.Start);
    // Goes on right behind the last match: 0, then from 2 to the match at 3, then from 5 to the
    // one at 6. Since matches are never empty, the position grows each time and the loop ends.
    from = m.Start + m.Length;
  }
  EXPECT_EQ(starts, (std::vector<int>{0, 3, 6}));
}

TEST(SearchPattern, MalformedPatternGivesPcreMessageAndOffset) {
  TSearchPattern pattern;
  TFindOptions options;
  options.RegularExp = true;
  const auto error = pattern.Compile(QStringLiteral("ab("), options);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message, QStringLiteral("missing closing parenthesis"));
  // The offset is the end of the three typed characters, where the parenthesis is missed.
  EXPECT_EQ(error->Offset, 3);
  // The same text searched literally is fine.
  options.RegularExp = false;
  // The same object is compiled again after a failure, and the new pattern must fully replace the
  // old one.
  EXPECT_FALSE(pattern.Compile(QStringLiteral("ab("), options));
  EXPECT_EQ(pattern.Match(QStringLiteral("xab(")).Start, 1);
}

TEST(SearchPattern, CatastrophicBacktrackingEndsWithAnError) {
  TSearchPattern pattern;
  ASSERT_FALSE(pattern.CompilePattern(QStringLiteral("(a+)+$"), true));
  // The "!" after 1,048,576 letters rules out a match at "$", and the nested repeats have far too
  // many splits to try them all.
  const QString page = QString(1 << 20, u'a') + u'!';
  const TSearchPattern::TMatch m = pattern.Match(page);
  // Failed has to stay distinct from NotFound: the page was not searched to the end, so nothing is
  // known about its matches.
  EXPECT_EQ(m.Status, TSearchPattern::TMatch::Failed);
  EXPECT_FALSE(m.Error.isEmpty());
}

TEST(SearchPattern, LoneSurrogatesInThePageDoNotStopTheSearch) {
  TSearchPattern pattern;
  ASSERT_FALSE(pattern.CompilePattern(QStringLiteral("cat"), false));
  QString page = QStringLiteral("x cat");
  // Half of a surrogate pair makes the string invalid UTF-16, and a strict check would refuse the
  // whole page. The lone unit still counts as one position, which puts "cat" at 3.
  page.insert(0, QChar(0xD800));
  const auto m = pattern.Match(page);
  ASSERT_EQ(m.Status, TSearchPattern::TMatch::Found);
  EXPECT_EQ(m.Start, 3);
}

}  // namespace

namespace {

TEST(SearchPattern, LongRepeatedGroupsOnABigPageStillMatch) {
  TSearchPattern pattern;
  ASSERT_FALSE(pattern.CompilePattern(QStringLiteral("(a|b)+x"), true));
  // 200,000 letters and an "x", with the group repeated once for each letter. Limits that end
  // runaway patterns must still leave room for this long but straightforward match, so a change to
  // them has to satisfy both tests.
  const QString page = QStringLiteral("ab").repeated(100'000) + u'x';
  const TSearchPattern::TMatch m = pattern.Match(page);
  ASSERT_EQ(m.Status, TSearchPattern::TMatch::Found) << m.Error.toStdString();
  EXPECT_EQ(m.Start, 0);
  EXPECT_EQ(m.Length, page.size());
}

}  // namespace
