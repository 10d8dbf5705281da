// The default action of the search button: its texts, the six choices with
// the current one chosen, and what OK gives.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "ModalAnswer.h"
#include "search/widget/TfrmSearchAction.h"

namespace {

// Opens the dialog on each of the six action numbers, then runs it modally to see what OK and
// Cancel return. An action is a number from 0 to 5 that also picks the radio button and its
// caption, so the order of the captions is part of the check.
TEST(TfrmSearchActionTest, ShowsTheSixActionsWithTheCurrentOneChosen) {
  const QStringList captions{"Search whole file",   "Search current tab",  "Search current subtree",
                             "Search current item", "Search with tags...", "Search in files..."};
  for (int current = 0; current < 6; ++current) {
    TfrmSearchAction dialog(current);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quillnest"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Set the default action of the search button"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblText"))->text(),
              QStringLiteral("You can change the default action of the search button"));
    EXPECT_EQ(dialog.findChildren<QRadioButton*>().size(), 6);
    for (int action = 0; action < 6; ++action) {
      EXPECT_EQ(dialog.Choice(action)->text(), captions[action]);
      EXPECT_EQ(dialog.Choice(action)->isChecked(), action == current);
    }
    EXPECT_EQ(dialog.Chosen(), current);
  }
  // Numbers just below, just above and far beyond the range all fall back to the first action, so
  // there is always one button chosen.
  for (int broken : {-1, 6, 99}) EXPECT_EQ(TfrmSearchAction(broken).Chosen(), 0) << "a stored number out of range";
}

TEST(TfrmSearchActionTest, OkGivesTheChosenActionAndCancelNothing) {
  TModalAnswer choose([](QWidget* AModal) {
    auto* dialog = qobject_cast<TfrmSearchAction*>(AModal);
    if (!dialog) return;
    // The dialog starts on 2, so a result of 5 can come only from this click.
    dialog->Choice(5)->click();
    dialog->accept();
  });
  EXPECT_EQ(TfrmSearchAction::Choose(2), 5);

  TModalAnswer cancel([](QWidget* AModal) {
    auto* dialog = qobject_cast<TfrmSearchAction*>(AModal);
    if (!dialog) return;
    // Another choice is made before Cancel, which shows that the click is dropped and that no
    // value comes back, not even the 2 passed in.
    dialog->Choice(4)->click();
    dialog->reject();
  });
  EXPECT_FALSE(TfrmSearchAction::Choose(2).has_value());
}

}  // namespace
