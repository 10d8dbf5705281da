/*
 * Checks how item tags are split from, joined into and searched in one stored string with a comma
 * on both sides of every tag. Splitting and joining trim the tags, skip empty ones and keep the
 * order of first appearance. The outer commas let a search for ,work, hit that whole tag and not
 * homework.
 */
#include "common/ItemTags.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

TEST(ItemTagsTest, SplitsStoredList) {
  struct TCase {
    QString Stored;
    QStringList Tags;
  };
  // Lists without the outer commas are read as well. Only exact repeats are dropped, so Work and
  // work both stay.
  const TCase kCases[] = {
      {QString(), {}},
      {QStringLiteral(","), {}},
      {QStringLiteral(",,,"), {}},
      {QStringLiteral(",work,home,"), {"work", "home"}},
      {QStringLiteral("work,home"), {"work", "home"}},
      {QStringLiteral(", work , ,home,work,"), {"work", "home"}},
      {QStringLiteral(",Work,work,"), {"Work", "work"}},
      {QStringLiteral(",two words,"), {"two words"}},
  };
  for (const TCase& c : kCases)
    EXPECT_EQ(SplitItemTags(c.Stored), c.Tags) << c.Stored.toStdString();
}

// The spelling typed first wins, also for letters outside ASCII, and blanks inside a tag are kept.
TEST(ItemTagsTest, TypedTagTextDropsRepeatsWithoutRegardToCase) {
  struct TCase {
    QString Text;
    QStringList Tags;
  };
  const TCase kCases[] = {
      {QString(), {}},
      {QStringLiteral(" , ,, "), {}},
      {QStringLiteral("Work, work"), {"Work"}},
      {QStringLiteral("home,WORK , Home,work,x"), {"home", "WORK", "x"}},
      {QStringLiteral("  two words ,three  words"), {"two words", "three  words"}},
      {QStringLiteral("\u00c4rger, \u00e4RGER"), {"\u00c4rger"}},
  };
  for (const TCase& c : kCases) EXPECT_EQ(SplitTagText(c.Text), c.Tags) << c.Text.toStdString();
  EXPECT_EQ(SplitItemTags(u",Work,work,"), QStringList({"Work", "work"})) << "stored lists keep exact duplicates apart";
}

TEST(ItemTagsTest, ContainsTagIgnoresCase) {
  const QStringList tags{"Home", "work"};
  EXPECT_TRUE(ContainsTag(tags, u"home"));
  EXPECT_TRUE(ContainsTag(tags, u"WORK"));
  EXPECT_FALSE(ContainsTag(tags, u"hom"));
  EXPECT_FALSE(ContainsTag({}, u"home"));
}

TEST(ItemTagsTest, JoinsWithCommaAroundEveryTag) {
  struct TCase {
    QStringList Tags;
    QString Stored;
  };
  const TCase kCases[] = {
      {{}, QString()},
      {{""}, QString()},
      {{" ", ""}, QString()},
      {{"work"}, QStringLiteral(",work,")},
      {{"work", "home"}, QStringLiteral(",work,home,")},
      {{" work", "home ", "work"}, QStringLiteral(",work,home,")},
  };
  for (const TCase& c : kCases) {
    const QString stored = JoinItemTags(c.Tags);
    EXPECT_EQ(stored, c.Stored) << c.Tags.join('|').toStdString();
    // No tags are stored as an empty string, even when the list held blank entries.
    EXPECT_NE(stored, QStringLiteral(","));
  }
}

// The tag is escaped before it goes into the pattern: an apostrophe becomes \s and a backslash \b.
// The percent signs allow other tags on either side.
TEST(ItemTagsTest, LikePatternEscapesTheTag) {
  EXPECT_EQ(ItemTagLikePattern(u"work"), QStringLiteral("%,work,%"));
  EXPECT_EQ(ItemTagLikePattern(u"Bob's \\ tag"), QStringLiteral("%,Bob\\ss \\b tag,%"));
}

}  // namespace
}  // namespace qlx
