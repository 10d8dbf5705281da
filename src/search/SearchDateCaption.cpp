/*
 * Builds the captions for a modified-date choice from the language file. Keys and names both go
 * through Texts, which replaces an unknown range, and ModifiedDateCaption puts either that name or
 * two formatted days into a translated pattern.
 */
#include "search/SearchDateCaption.h"

#include <array>

#include "config/LanguageFile.h"

namespace {

struct TRangeText {
  const char16_t* Key;
  const char16_t* English;
};

constexpr std::array<TRangeText, 5> kRanges{{
    {u"rbToday", u"Today"},
    {u"rbYesterday", u"Yesterday"},
    {u"rbThisWeek", u"This week"},
    {u"rbThisMonth", u"This month"},
    {u"rbSpecify", u"Specify dates"},
}};

QString DayText(const QDateTime& ADay) { return ADay.date().toString(QStringLiteral("yyyy-MM-dd")); }

// A value that names no choice counts as "This week", as an unmade choice does.
const TRangeText& Texts(TDateRange ARange) {
  // The rows of kRanges follow the order of TDateRange; this check keeps a stray value from
  // indexing outside them.
  return ARange >= drToday && ARange <= drSpecify ? kRanges[ARange] : kRanges[drThisWeek];
}

}  // namespace

QString DateRangeKey(TDateRange ARange) { return QString::fromUtf16(Texts(ARange).Key); }

QString DateRangeName(TDateRange ARange) {
  return qlx::LangText(Texts(ARange).Key, QString::fromUtf16(Texts(ARange).English), kDateRangeSection);
}

QString ModifiedDateCaption(const TFindDate& ADate) {
  const QString choice =
      ADate.ModifiedRange == drSpecify
          ? DayText(ADate.ModifiedDateFrom) + u' ' + qlx::LangText(u"lblTo", QStringLiteral("To"), kDateRangeSection) +
                u' ' + DayText(ADate.ModifiedDateTo)
          : DateRangeName(ADate.ModifiedRange);
  // The choice is put in place of "%s" once and taken literally.
  QString caption = qlx::LangText(u"lkModifiedDate", QStringLiteral("Modified: %s"), u"Main");
  // In the English pattern the marker is at index 10, which gives "Modified: Today". A translation
  // without the marker is shown unchanged, without the choice.
  const qsizetype at = caption.indexOf(QStringLiteral("%s"));
  return at < 0 ? caption : caption.replace(at, 2, choice);
}
