// The template menu builder: where the entries go, their names, captions,
// hints and state, rebuilding, and what choosing one calls.
#include <QAction>
#include <QMenu>
#include <QSet>

#include "templates/widget/TTemplateMenu.h"

namespace {

// The IDs 7 and 3 differ from the positions 0 and 1, so a callback handed the position instead of
// the ID would be caught. "Q&A" is there for the ampersand, which has a special meaning in menu
// texts.
TTemplateMenuEntries SampleEntries(bool AEnabled) {
  TTemplateMenuEntries entries;
  entries.Items = {{7, QStringLiteral("Report"), QIcon()}, {3, QStringLiteral("Q&A"), QIcon()}};
  entries.Files = {QStringLiteral("/cfg/templates/a.txt"), QStringLiteral("/cfg/templates/b.rtf")};
  entries.Enabled = AEnabled;
  return entries;
}

QStringList Texts(const QMenu& AMenu) {
  QStringList texts;
  for (const QAction* action : AMenu.actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return texts;
}

TEST(TTemplateMenuTest, ItemsThenFilesFromTheFirstPositionWithUniqueDynamicNames) {
  QMenu menu;
  menu.addAction(QStringLiteral("From &Clipboard"));
  menu.addAction(QStringLiteral("From &Files..."));
  menu.addSeparator();
  QList<int> chosenItems;
  QStringList chosenFiles;
  auto build = [&] {
    // Position 3 is the first one after the two fixed entries and the separator.
    TTemplateMenu::Build(menu, 3, SampleEntries(true), [&](int id) { chosenItems << id; },
                         [&](const QString& path) { chosenFiles << path; });
  };
  build();
  // The ampersand is doubled because Qt would otherwise take it as the mark of a shortcut letter.
  // Files show their name only; the full path is in the status tip.
  const QStringList expected = {"From &Clipboard", "From &Files...", "-", "Report", "Q&&A", "a.txt", "b.rtf"};
  EXPECT_EQ(Texts(menu), expected);
  const QList<QAction*> first = menu.actions().mid(3);
  EXPECT_EQ(first[0]->statusTip(), QStringLiteral("Report"));
  EXPECT_EQ(first[2]->statusTip(), QStringLiteral("/cfg/templates/a.txt"));

  QSet<QString> names;
  // The names are collected before the second build, which takes these entries out of the menu;
  // the pointers in `first` are not used after it.
  for (const QAction* action : first) names << action->objectName();
  build();  // opened again: the old entries go, the fixed ones stay
  EXPECT_EQ(Texts(menu), expected);
  for (const QAction* action : menu.actions().mid(3)) {
    EXPECT_TRUE(action->objectName().startsWith(u"Dyn_")) << action->objectName().toStdString();
    names << action->objectName();
  }
  // Four names from each of the two builds. A name used twice would merge in the set and give
  // fewer than 8.
  EXPECT_EQ(names.size(), 8) << "every entry ever built has its own name";

  // Index 4 is "Q&&A", whose ID is 3, and index 6 is "b.rtf", which must hand over its whole path.
  menu.actions()[4]->trigger();
  menu.actions()[6]->trigger();
  EXPECT_EQ(chosenItems, QList<int>{3});
  EXPECT_EQ(chosenFiles, QStringList{"/cfg/templates/b.rtf"});
}

TEST(TTemplateMenuTest, EntriesGoBeforeTheFixedEntriesOfASubmenuAndFollowTheEnabledState) {
  QMenu menu;
  QAction* manage = menu.addAction(QStringLiteral("&Manage Templates..."));
  // Both rounds use the same menu, so the size of 5 in the second one, four entries and the fixed
  // one, also shows that the first four were replaced.
  for (const bool enabled : {false, true}) {
    TTemplateMenu::Build(menu, 0, SampleEntries(enabled), [](int) {}, [](const QString&) {});
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions.back(), manage);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(actions[i]->isEnabled(), enabled) << i;
    EXPECT_TRUE(manage->isEnabled()) << "fixed entries keep their own state";
  }
  // Building with no entries clears what the last build added and leaves the fixed entry as it
  // was.
  TTemplateMenu::Build(menu, 0, TTemplateMenuEntries(), [](int) {}, [](const QString&) {});
  EXPECT_EQ(menu.actions(), QList<QAction*>{manage});
}

}  // namespace
