#pragma once

#include <QString>

#include "search/SearchTypes.h"

// The language section of the date-range dialog; its choices and the word
// between two dates are translated there.
inline constexpr QStringView kDateRangeSection = u"DateRange";

// The name of a date-range choice as the dialog shows it ("Today",
// "Yesterday", "This week", "This month", "Specify dates"), from the
// language file (section DateRange, keys rbToday … rbSpecify).
QString DateRangeName(TDateRange ARange);
// The language key of that choice, also the object name of its button.
QString DateRangeKey(TDateRange ARange);

// The caption of the search page's modified-date box once a range is chosen:
// "Modified: %s" (section Main, key lkModifiedDate) with the choice's name,
// or for specified dates "yyyy-mm-dd To yyyy-mm-dd" ("To" is key lblTo of
// section DateRange).
QString ModifiedDateCaption(const TFindDate& ADate);
