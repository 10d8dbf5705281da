/*
 * Maps an action number to its language key and its translated caption through one table, with the
 * English text as the fallback.
 */
#include "search/SearchActions.h"

#include <array>

#include "config/LanguageFile.h"

namespace {

struct TSearchAction {
  const char16_t* Key;
  const char16_t* English;
};

// The position in this table is the action number, so the rows must keep the order of
// TFindPageScope.
constexpr std::array<TSearchAction, kSearchActionCount> kActions{{
    {u"SearchWholeFile", u"Search whole file"},
    {u"SearchCurrentTab", u"Search current tab"},
    {u"SearchCurrentSubtree", u"Search current subtree"},
    {u"SearchCurrentItem", u"Search current item"},
    {u"SearchWithTags", u"Search with tags..."},
    {u"SearchInFiles", u"Search in files..."},
}};

}  // namespace

QString SearchActionKey(int AAction) {
  // The range check comes first because operator[] does not check the index itself.
  return IsSearchAction(AAction) ? QString::fromUtf16(kActions[AAction].Key) : QString();
}

QString SearchActionCaption(int AAction) {
  if (!IsSearchAction(AAction)) return QString();
  return qlx::LangText(kActions[AAction].Key, QString::fromUtf16(kActions[AAction].English), u"Main");
}
