/*
 * Checks that date texts are read into QDateTime values, that malformed ones are refused, and that
 * written text reads back unchanged.
 */
#include <gtest/gtest.h>

#include "common/DateText.h"
#include "support/QtPrinters.h"

namespace {

struct TCase {
  const char16_t* Text;
  QDateTime Expected;  // invalid: the text is refused
};

}  // namespace

// A date alone means midnight, and seconds may be left out. Milliseconds need all three digits:
// .123 is read, .12 is refused.
TEST(DateTextTest, ReadsTheStoredFormsAndRefusesAnythingElse) {
  const QDate day(2026, 12, 14);
  const TCase cases[] = {
      {u"2026-12-14", QDateTime(day, QTime(0, 0))},
      {u"2026-12-14 09:05", QDateTime(day, QTime(9, 5))},
      {u"2026-12-14 09:05:07", QDateTime(day, QTime(9, 5, 7))},
      {u"2026-12-14T09:05:07", QDateTime(day, QTime(9, 5, 7))},
      {u"2026-12-14 09:05:07.123", QDateTime(day, QTime(9, 5, 7, 123))},
      {u"  2026-12-14 09:05:07 ", QDateTime(day, QTime(9, 5, 7))},
      {u"2026-13-14", {}},
      {u"2026-02-30", {}},
      {u"2026-12-14 24:00:00", {}},
      {u"2026-12-14 09:60:00", {}},
      {u"2026/12/14", {}},
      {u"2026-12-14 09:05:0x", {}},
      {u"-026-12-14", {}},
      {u"2026-12-14 09:05:07.12", {}},
      {u"", {}},
  };
  for (const TCase& c : cases) {
    const QString text = QString::fromUtf16(c.Text);
    // Two invalid QDateTime values compare equal, so this one check covers accepted and refused
    // texts.
    EXPECT_EQ(qlx::SqlTextToDateTime(text), c.Expected) << text.toStdString();
  }
}

TEST(DateTextTest, WrittenTextReadsBackToTheSameTime) {
  // The second value has 999 milliseconds, so the written text must carry them.
  for (const QDateTime& value : {QDateTime(QDate(1999, 1, 2), QTime(3, 4, 5)),
                                 QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))})
    EXPECT_EQ(qlx::SqlTextToDateTime(qlx::DateTimeToSqlText(value)), value);
}
