#include "common/ItemTags.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

TEST(ItemTagsTest, SplitsStoredList) {
  struct TCase {
    QString Stored;
    QStringList Tags;
  };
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
    EXPECT_NE(stored, QStringLiteral(","));
  }
}

TEST(ItemTagsTest, LikePatternEscapesTheTag) {
  EXPECT_EQ(ItemTagLikePattern(u"work"), QStringLiteral("%,work,%"));
  EXPECT_EQ(ItemTagLikePattern(u"Bob's \\ tag"), QStringLiteral("%,Bob\\ss \\b tag,%"));
}

}  // namespace
}  // namespace qlx
