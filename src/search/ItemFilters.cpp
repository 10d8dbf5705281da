/*
 * Supplies the caption and the SQL text of each fixed filter, and sorts the records shown in a
 * result list. The queries leave "#T" in place for the caller to fill in, and the date filters get
 * their bounds from the helpers of the date filter unit. Sorting works on records already loaded
 * and does not depend on which filter found them.
 */
#include "search/ItemFilters.h"

#include <algorithm>
#include <array>

#include "common/SqlText.h"
#include "config/LanguageFile.h"
#include "search/SearchDateFilter.h"
#include "store/StoreRecords.h"

namespace {

struct TFilterText {
  const char16_t* Key;
  const char16_t* English;
};

// Indexed by the value of TItemFilter, so the rows must stay in the order of the enum; a filter
// added there needs its row here and a higher kItemFilterCount.
constexpr std::array<TFilterText, kItemFilterCount> kFilters{{
    {u"strFilterEncrypted", u"All encrypted items"},
    {u"strFilterReadOnly", u"All read-only items"},
    {u"strFilterAttachments", u"All items with attachments"},
    {u"strFilterReminders", u"All items with reminders"},
    {u"strFilterTags", u"All items with tags"},
    {u"strFilterModifiedWeek", u"Modified this week"},
    {u"strFilterCreatedWeek", u"Created this week"},
    {u"strFilterModifiedToday", u"Modified today"},
    {u"strFilterCreatedToday", u"Created today"},
}};

}  // namespace

QString ItemFilterCaption(TItemFilter AFilter) {
  const TFilterText& text = kFilters.at(size_t(AFilter));
  return qlx::LangText(text.Key, QString::fromUtf16(text.English));
}

QString ItemFilterSql(TItemFilter AFilter, const QDateTime& ANow, bool AHasAttachTable) {
  switch (AFilter) {
    case TItemFilter::Encrypted:
      return QStringLiteral("select * from Table#T where Encrypt = True");
    case TItemFilter::ReadOnly:
      return QStringLiteral("select * from Table#T where Lock = True");
    case TItemFilter::WithAttachments:
      if (!AHasAttachTable) return QString();
      // The inner select reduces several attachments of an item to one row, so the item is listed
      // once. The condition on attach.pid also removes the items that the left join kept without
      // an attachment.
      return QStringLiteral(
          "select table#T.* from table#T left join (select distinct pid, nid from attach) attach "
          "on attach.nid = table#T.id where attach.pid = #T");
    case TItemFilter::WithReminders:
      // Flag 2 marks a reminder deleted in this session.
      return QStringLiteral(
          "select table#T.* from table#T left join memory remind on remind.guid = table#T.guid "
          "where remind.guid is not null and (remind.Flag <> 2)");
    case TItemFilter::WithTags:
      // Tags cleared in the tag dialog are stored as an empty text.
      return QStringLiteral("select * from Table#T where tags is not null and tags <> ''");
    case TItemFilter::ModifiedThisWeek:
      // There is no upper bound, so a date later than ANow passes as well. With ANow on Wednesday
      // the 15th the bound is Monday the 13th at midnight.
      return QStringLiteral("select * from Table#T where MDate >= ") + SqlDateTimeLiteral(StartOfWeek(ANow));
    case TItemFilter::CreatedThisWeek:
      return QStringLiteral("select * from Table#T where CDate >= ") + SqlDateTimeLiteral(StartOfWeek(ANow));
    case TItemFilter::ModifiedToday:
      return QStringLiteral("select * from Table#T where MDate >= ") + SqlDateTimeLiteral(StartOfToday(ANow));
    case TItemFilter::CreatedToday:
      return QStringLiteral("select * from Table#T where CDate >= ") + SqlDateTimeLiteral(StartOfToday(ANow));
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // about a filter without a case.
  return QString();
}

void SortItemRecords(std::vector<TItemRecord>& ARecords, TItemSortKey AKey, bool ADescending) {
  const auto less = [AKey](const TItemRecord& A, const TItemRecord& B) {
    switch (AKey) {
      case TItemSortKey::Created:
        return A.CDate < B.CDate;
      case TItemSortKey::Modified:
        return A.MDate < B.MDate;
      case TItemSortKey::Title:
        break;
    }
    // Unescaping both sides makes the order follow the text as read, not the escape characters of
    // its stored form.
    return qlx::UnescapeText(A.Caption).compare(qlx::UnescapeText(B.Caption), Qt::CaseInsensitive) < 0;
  };
  // Descending order swaps the arguments instead of reversing the result. Equal records thus keep
  // their order in both directions, and the comparison stays strict, as std::stable_sort requires.
  if (ADescending)
    std::stable_sort(ARecords.begin(), ARecords.end(), [&](const TItemRecord& A, const TItemRecord& B) { return less(B, A); });
  else
    std::stable_sort(ARecords.begin(), ARecords.end(), less);
}
