#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

struct TItemRecord;

// The fixed item filters of the Filters page, in the order of its list.
enum class TItemFilter {
  Encrypted,
  ReadOnly,
  WithAttachments,
  WithReminders,
  WithTags,
  ModifiedThisWeek,
  CreatedThisWeek,
  ModifiedToday,
  CreatedToday,
};
inline constexpr int kItemFilterCount = 9;

// The filter's name in the list ("All encrypted items" …).
QString ItemFilterCaption(TItemFilter AFilter);

// The item query of a filter, "#T" standing for each note's ID, for the
// store's all-notes item query; dates are taken from ANow. Empty when the
// filter cannot apply (attachments in a file without an attachment table).
QString ItemFilterSql(TItemFilter AFilter, const QDateTime& ANow, bool AHasAttachTable);

// How the result lists of the Filters and Tags pages are sorted.
enum class TItemSortKey { Title, Created, Modified };
// Titles compare without case (the stored escapes undone), dates as dates;
// equal lines keep their order.
void SortItemRecords(std::vector<TItemRecord>& ARecords, TItemSortKey AKey, bool ADescending);
