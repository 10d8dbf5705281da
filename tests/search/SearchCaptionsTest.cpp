// The texts the search page shows for its date filter and button actions.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "config/LanguageFile.h"
#include "search/SearchActions.h"
#include "search/SearchDateCaption.h"

namespace {

// Turns days into the times a date choice holds: start of the first day to 23:59:59 of the last.
// Dates left out become invalid times, which is enough for the choices that are shown by name.
TFindDate Range(TDateRange ARange, QDate AFrom = {}, QDate ATo = {}) {
  return {ARange, AFrom.startOfDay(), QDateTime(ATo, QTime(23, 59, 59))};
}

// Opens a language file for the program while it lives.
class TProgramLanguage {
 public:
  // Writes the content to a temporary file and opens it as the program's language. A failure
  // leaves FOpened false, so a test should check Opened() before it compares captions.
  explicit TProgramLanguage(const QByteArray& AContent) {
    const QString path = FDir.filePath(QStringLiteral("Test.lng"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(AContent);
    // Closing writes out what is still buffered, so Open() reads the complete text.
    file.close();
    FOpened = qlx::ProgramLanguage().Open(path);
  }
  // The language is shared by the whole program. Left open, it would change the captions that
  // later tests expect in English.
  ~TProgramLanguage() { qlx::ProgramLanguage().Close(); }
  bool Opened() const { return FOpened; }

 private:
  QTemporaryDir FDir;
  bool FOpened = false;
};

TEST(SearchCaptionsTest, ModifiedDateCaptionNamesTheChoiceOrTheDays) {
  const QDate from(2026, 1, 5), to(2026, 12, 31);
  struct TCase {
    TFindDate Date;
    QString Caption;
  };
  // Some named choices carry dates as well, which the caption must ignore. The year 987 has to be
  // padded to four digits.
  const TCase kCases[] = {
      {Range(drToday, from, to), QStringLiteral("Modified: Today")},
      {Range(drYesterday), QStringLiteral("Modified: Yesterday")},
      {Range(drThisWeek), QStringLiteral("Modified: This week")},
      {Range(drThisMonth, from, to), QStringLiteral("Modified: This month")},
      {Range(drSpecify, from, to), QStringLiteral("Modified: 2026-01-05 To 2026-12-31")},
      {Range(drSpecify, to, to), QStringLiteral("Modified: 2026-12-31 To 2026-12-31")},
      {Range(drSpecify, QDate(987, 3, 4), QDate(2026, 2, 1)), QStringLiteral("Modified: 0987-03-04 To 2026-02-01")},
      {Range(TDateRange(5)), QStringLiteral("Modified: This week")},  // a broken value: no choice made
  };
  for (const TCase& c : kCases) EXPECT_EQ(ModifiedDateCaption(c.Date), c.Caption) << c.Caption.toStdString();
}

TEST(SearchCaptionsTest, CaptionsComeFromTheLanguageFile) {
  // The first %s takes the date choice and the second must stay as it is. Today's name and most
  // action captions are left out to show the fallback to English.
  const TProgramLanguage language(
      "[Main]\r\nlkModifiedDate=Ge\xc3\xa4ndert %s (%s)\r\nSearchInFiles=In Dateien suchen...\r\n"
      "[DateRange]\r\nlblTo=bis\r\nrbThisMonth=Diesen Monat\r\n");
  ASSERT_TRUE(language.Opened());
  EXPECT_EQ(ModifiedDateCaption(Range(drSpecify, QDate(2026, 1, 5), QDate(2026, 2, 1))),
            QStringLiteral("Geändert 2026-01-05 bis 2026-02-01 (%s)"))
      << "the choice goes in once and is not read as a format";
  EXPECT_EQ(ModifiedDateCaption(Range(drThisMonth)), QStringLiteral("Geändert Diesen Monat (%s)"));
  EXPECT_EQ(DateRangeName(drToday), QStringLiteral("Today")) << "a missing key keeps the English text";
  EXPECT_EQ(SearchActionCaption(5), QStringLiteral("In Dateien suchen..."));
  EXPECT_EQ(SearchActionCaption(0), QStringLiteral("Search whole file"));
}

TEST(SearchCaptionsTest, SixActionsNumberedByPageScope) {
  const QStringList captions{"Search whole file",   "Search current tab",  "Search current subtree",
                             "Search current item", "Search with tags...", "Search in files..."};
  // Must stop the test on failure, since the loop below uses the action number as an index into
  // captions.
  ASSERT_EQ(kSearchActionCount, captions.size());
  for (int action = 0; action < kSearchActionCount; ++action) EXPECT_EQ(SearchActionCaption(action), captions[action]);
  // A page scope can be passed as an action number: fpsTags is 4 and fpsFolder is 5.
  EXPECT_EQ(SearchActionCaption(fpsTags), captions[4]);
  EXPECT_EQ(SearchActionCaption(fpsFolder), captions[5]);
  // -1 and 6 lie just outside the valid range of 0 to 5. They must give empty texts.
  for (int outside : {-1, 6, 100}) {
    EXPECT_FALSE(IsSearchAction(outside));
    EXPECT_TRUE(SearchActionCaption(outside).isEmpty());
    EXPECT_TRUE(SearchActionKey(outside).isEmpty());
  }
}

}  // namespace
