/*
 * Checks the conversion of Qt date formats into insert-date patterns, first pair by pair and then
 * for the default list, which puts the four system formats before five fixed ones.
 */
#include "config/DateFormats.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

TEST(DateFormatsTest, TurnsQtFormatsIntoInsertDatePatterns) {
  // Months become lower case, so minutes turn into n to stay distinct: h:mm:ss AP t gives h:nn:ss
  // ampm, with the time zone dropped. Literal text moves into double quotes together with the
  // spaces next to it, and '' inside it becomes one apostrophe.
  const std::pair<const char*, const char*> cases[] = {
      {"dddd, MMMM d, yyyy", "dddd, mmmm d, yyyy"},
      {"M/d/yy", "m/d/yy"},
      {"dd.MM.yyyy", "dd.mm.yyyy"},
      {"h:mm:ss AP t", "h:nn:ss ampm"},
      {"HH:mm", "hh:nn"},
      {"h:mm ap", "h:nn ampm"},
      {"HH:mm:ss.zzz", "hh:nn:ss.zzz"},
      {"d 'de' MMMM 'de' yyyy", "d\" de \"mmmm\" de \"yyyy"},
      {"yyyy'年'M'月'd'日'", "yyyy\"年\"m\"月\"d\"日\""},
      {"HH 'o''clock'", "hh\" o'clock\""},
      {"yyyy-MM-ddTHH:mm", "yyyy-mm-dd\"T\"hh:nn"},
  };
  for (const auto& [qt, expected] : cases)
    EXPECT_EQ(InsertDateFormatFromQt(QString::fromUtf8(qt)), QString::fromUtf8(expected)) << qt;
}

TEST(DateFormatsTest, DefaultsStartWithTheSystemFormats) {
  const QStringList system = SystemDateFormats(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_EQ(system.size(), 4);
  for (const QString& format : system) {
    EXPECT_FALSE(format.isEmpty());
    EXPECT_FALSE(format.contains(u'M')) << format.toStdString();  // months are lower case
  }
  const QStringList defaults = DefaultDateFormats(system);
  EXPECT_EQ(defaults.mid(0, 4), system);
  EXPECT_EQ(defaults.mid(4), QStringList({"m/d/yyyy", "dddd, mmmm dd, yyyy", "mmmm dd, yyyy",
                                          "m/d/yy", "hh:nn:ss ampm"}));
}

}  // namespace
}  // namespace qlx
