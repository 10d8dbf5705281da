// Placing batch lines by their TAB indent, and titles made from dates.

#include <gtest/gtest.h>

#include "app/window/DateTimeTitle.h"
#include "app/window/ItemBatchPlan.h"
#include "support/QtPrinters.h"

namespace {

using P = TBatchStep::TPlace;

// Target in an expected step is the index of an earlier step of the same plan, or -1 when there is
// none to refer to.
struct TPlanCase {
  const char* Name;
  QString Text;
  std::vector<TBatchStep> Expected;
};

TEST(ItemBatchPlanTest, PlacesEachLineRelativeToThePreviousItem) {
  // Depth is judged against the previous item, one level at a time. In the first case D has two
  // TABs fewer than C but goes after C's parent B, index 1, and so ends up beside B under A.
  const TPlanCase cases[] = {
      {"one level up from a deep line goes after the previous item's parent",
       QStringLiteral("A\n\tB\n\t\tC\nD"),
       {{QStringLiteral("A"), P::After, -1}, {QStringLiteral("B"), P::LastChild, 0},
        {QStringLiteral("C"), P::LastChild, 1}, {QStringLiteral("D"), P::After, 1}}},
      {"two levels deeper is still a child; empty lines are empty titles",
       QStringLiteral("A\r\n\t\tB\r\n\r\n"),
       {{QStringLiteral("A"), P::After, -1}, {QStringLiteral("B"), P::LastChild, 0}, {QString(), P::After, 0}}},
      {"a first indented line goes to the top level, so do lines after it",
       QStringLiteral("\tA\n\tB\nC"),
       {{QStringLiteral("A"), P::After, -1}, {QStringLiteral("B"), P::After, 0}, {QStringLiteral("C"), P::After, -1}}},
      {"inner TAB characters belong to the title", QStringLiteral("a\tb"), {{QStringLiteral("a\tb"), P::After, -1}}},
  };
  for (const TPlanCase& c : cases) {
    const std::vector<TBatchStep> plan = PlanItemBatch(c.Text);
    // Stops here on a wrong count, since the loop below indexes Expected by the plan's size.
    ASSERT_EQ(plan.size(), c.Expected.size()) << c.Name;
    for (size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].Title, c.Expected[i].Title) << c.Name << " line " << i;
      EXPECT_EQ(plan[i].Place, c.Expected[i].Place) << c.Name << " line " << i;
      EXPECT_EQ(plan[i].Target, c.Expected[i].Target) << c.Name << " line " << i;
    }
  }
}

TEST(DateTimeTitleTest, FormatsPatternsAndFillsTitlePatterns) {
  // One-digit day, month, minute-free hour parts and 5 ms make padding visible: d gives 7, dd
  // gives 07, zzz gives 005.
  const QDateTime moment(QDate(2024, 3, 7), QTime(15, 4, 9, 5));
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  // Here mm is the month and nn the minute. The hour 15 turns into 3 once ampm is in the pattern,
  // and text in either kind of quotes is copied as it stands.
  const struct {
    const char* Pattern;
    const char* Expected;
  } cases[] = {
      {"yyyy-mm-dd hh:nn:ss", "2024-03-07 15:04:09"},
      {"d/m/yy h:n", "7/3/24 15:4"},
      {"ddd, mmmm d", "Thu, March 7"},
      {"h:nn ampm", "3:04 PM"},
      {"\"day\" d 'at' zzz", "day 7 at 005"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDatePattern(QString::fromUtf8(c.Pattern), moment, english), QString::fromUtf8(c.Expected))
        << c.Pattern;

  // Placeholders match in any letter case. The title is put in without being scanned again, so its
  // own <DATETIME> survives.
  EXPECT_EQ(ApplyTitlePattern(QStringLiteral("<title> (<DateTime>) <TITLE>"), QStringLiteral("today"),
                              QStringLiteral("Plan <DATETIME>")),
            QStringLiteral("Plan <DATETIME> (today) Plan <DATETIME>"));
}

}  // namespace
