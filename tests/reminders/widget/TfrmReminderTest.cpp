// The "Reminder" alert window: one row per GUID, dismiss and snooze.
#include <gtest/gtest.h>

#include <QMenu>

#include "reminders/widget/TfrmReminder.h"

namespace {

// Pattern 2 with Value1 1 is a daily reminder for every day. Title and icon are not part of the
// info; AddAlert takes them separately.
qlx::TRemindInfo Alert(const QUuid& AGuid, const QString& AMemo) {
  qlx::TRemindInfo info;
  info.Guid = AGuid;
  info.Memo = AMemo;
  info.Pattern = 2;
  info.Value1 = 1;
  return info;
}

// Each AddAlert selects the row it concerns. A GUID already listed gets its title and memo
// replaced in place, so the selection goes back from row 1 to row 0 and the count stays at 2.
TEST(TfrmReminderTest, OneRowPerGuidAndTheSelectedRowsLabels) {
  TfrmReminder window;
  const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
  window.AddAlert(Alert(a, QStringLiteral("first")), QStringLiteral("Item A"), QIcon());
  window.AddAlert(Alert(b, QStringLiteral("second")), QStringLiteral("Item B"), QIcon());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.SelectedRow(), 1);
  EXPECT_EQ(window.TitleText(), QStringLiteral("Item B"));

  window.AddAlert(Alert(a, QStringLiteral("first again")), QStringLiteral("Item A renamed"), QIcon());
  EXPECT_EQ(window.RowCount(), 2) << "a reminder due again keeps its one row";
  EXPECT_EQ(window.SelectedRow(), 0);
  EXPECT_EQ(window.TitleText(), QStringLiteral("Item A renamed"));
  EXPECT_EQ(window.MemoText(), QStringLiteral("first again"));
}

TEST(TfrmReminderTest, DismissAndSnoozeRemoveRowsAndHideTheEmptyWindow) {
  TfrmReminder window;
  std::vector<std::pair<QUuid, int>> snoozed;
  bool fileOpen = true;
  // The window removes the row only if this handler returns true. Returning false stands for a
  // file that is not open, and the row must then stay so that the alert is not lost.
  window.OnSnooze = [&](const QUuid& AGuid, int AMinutes) {
    if (!fileOpen) return false;
    snoozed.emplace_back(AGuid, AMinutes);
    return true;
  };
  QList<QUuid> guids;
  for (int i = 0; i < 4; ++i) {
    guids << QUuid::createUuid();
    window.AddAlert(Alert(guids.back(), QString()), QStringLiteral("Item %1").arg(i), QIcon());
  }

  // Rows follow the order of guids. Dismissing row 3 leaves 0, 1, 2 and selects 2; dismissing row
  // 1 then leaves guids[0] and guids[2], with guids[2] moved up into the selected place.
  window.SelectRow(3);
  window.Dismiss();
  EXPECT_EQ(window.RowCount(), 3);
  EXPECT_EQ(window.SelectedRow(), 2) << "the last row was dismissed: the new last one is selected";
  window.SelectRow(1);
  window.Dismiss();
  EXPECT_EQ(window.RowGuid(window.SelectedRow()), guids[2]) << "the row now at the same place";

  // The tests below address spans by position, so the order and number of the menu entries matter.
  // Triggering one snoozes the selected row by that entry's minutes.
  const QList<QAction*> spans = window.SnoozeMenu()->actions();
  ASSERT_EQ(spans.size(), 15);
  EXPECT_EQ(spans[4]->text(), QStringLiteral("1 hour"));
  EXPECT_EQ(spans[8]->text(), QStringLiteral("0.5 day"));
  EXPECT_EQ(spans[14]->text(), QStringLiteral("2 weeks"));
  spans[4]->trigger();
  ASSERT_EQ(snoozed.size(), 1u);
  EXPECT_EQ(snoozed[0], std::make_pair(guids[2], 60));
  EXPECT_EQ(window.RowCount(), 1);

  fileOpen = false;
  spans[14]->trigger();
  EXPECT_EQ(window.RowCount(), 1) << "nothing is snoozed without a file";
  fileOpen = true;
  spans[14]->trigger();
  // Two weeks are 14 * 24 * 60 = 20160 minutes. guids[0] was the last row left, so the window is
  // now empty.
  EXPECT_EQ(snoozed.back(), std::make_pair(guids[0], 14 * 24 * 60));
  EXPECT_EQ(window.RowCount(), 0);
  EXPECT_FALSE(window.isVisible()) << "the empty window hides";

  // A GUID dismissed earlier is not remembered: its next alert adds a row again and shows the same
  // window object.
  window.AddAlert(Alert(guids[1], QString()), QStringLiteral("back"), QIcon());
  EXPECT_TRUE(window.isVisible()) << "the next alert shows it again";
  window.DismissAll();
  EXPECT_EQ(window.RowCount(), 0);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
