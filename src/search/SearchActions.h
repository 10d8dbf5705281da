#pragma once

#include <QString>

// The six actions of the search button's drop-down, numbered as the page
// scope they search (TFindPageScope): 0 whole file, 1 current tab, 2 current
// subtree, 3 current item, 4 with tags, 5 in files. The default-action setting
// holds one of these numbers.
constexpr int kSearchActionCount = 6;

// Whether AAction names one of the six actions.
constexpr bool IsSearchAction(int AAction) { return AAction >= 0 && AAction < kSearchActionCount; }

// The language key of an action in section Main ("SearchWholeFile", …), the
// name its menu item carries without the "mi" prefix; empty out of range.
QString SearchActionKey(int AAction);

// The action's caption from the program's language file, English by default
// ("Search whole file", …, "Search in files..."); empty out of range.
QString SearchActionCaption(int AAction);
