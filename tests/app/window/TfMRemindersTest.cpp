// Reminders in the main window: the check at opening, Go to, the setting
// command, and what closing the file does with alerts.
#include <QComboBox>
#include <QPushButton>

#include "WindowFixture.h"
#include "reminders/TReminderStore.h"
#include "reminders/widget/TfrmRemindSetting.h"
#include "reminders/widget/TfrmReminder.h"

namespace {

// Drives the main window over a real notes file with a clock the tests set, so that reminders come
// due on demand. The reminders are first stored through the data module and the file is closed
// again; a test then fixes the clock and only after that opens the file in the window, because
// opening already runs the check. Results are read from the alert window and from the stored
// reminder records, where a raised alert shows as a due time moved on.
class TfMRemindersTest : public WindowFixture {
 protected:
  // The two-note file with a daily 09:00 reminder on A1 and B1, and one on a
  // GUID whose item was deleted.
  QString MakeFileWithReminders() {
    const QString file = MakeTwoNoteFile();
    dm->OpenFile(file, QString());
    // The GUIDs are kept in members because the tests look the reminders up by them after this
    // session of the file has ended.
    guidA1 = dm->GetGuid(alpha, a1);
    guidB1 = dm->GetGuid(beta, b1);
    qlx::TReminderStore store(*dm);
    // The third GUID is fresh and belongs to no item, so three reminders are stored but only two
    // can raise an alert.
    for (const QUuid& guid : {guidA1, guidB1, QUuid::createUuid()}) {
      qlx::TRemindItem item;
      item.Memo = QStringLiteral("memo");
      item.StartDateTime = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
      item.Pattern = 2;
      store.SetReminder(guid, item);
    }
    dm->CloseFile();
    return file;
  }

  // The lambda holds its own copy of the time, so the window may keep calling it after this
  // returns. The clock stands still until the next SetClock.
  void SetClock(const QDateTime& ANow) {
    Window().SetReminderClock([ANow] { return ANow; });
  }

  QUuid guidA1, guidB1;
};

TEST_F(TfMRemindersTest, OpeningRunsTheCheckAndGoToShowsTheItem) {
  const QString file = MakeFileWithReminders();
  SetClock(QDateTime(QDate(2026, 5, 4), QTime(9, 0, 30)));
  Window().NoteFileOpen(file, QString(), -1, -1);

  TfrmReminder* alerts = Window().ReminderWindow();
  ASSERT_NE(alerts, nullptr) << "the check ran when the file opened";
  EXPECT_TRUE(alerts->isVisible());
  ASSERT_EQ(alerts->RowCount(), 2) << "the reminder of the deleted item raises nothing";
  EXPECT_EQ(alerts->TitleText(), QStringLiteral("B1"));

  // The clock has not moved, but both reminders now point to 5 May 09:00, which is still ahead, so
  // a second check adds no rows. The new time is a whole day after the start and not after the
  // clock's 09:00:30.
  Window().CheckReminders();
  EXPECT_EQ(alerts->RowCount(), 2) << "alerted once per due time";
  EXPECT_EQ(Window().Store().GetRemindRecord(guidA1).RemindDateTime, QDateTime(QDate(2026, 5, 5), QTime(9, 0)));

  // The signal is emitted by hand, so this covers the window's answer to it and not the alert
  // window's own button.
  emit alerts->GoToRequested(guidA1);
  EXPECT_EQ(Window().ActiveNote()->Note.ID, alpha);
  EXPECT_EQ(Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID, a1);
}

// A session whose only change is that alerts moved reminders on still
// writes the file at close, so it is backed up like any written file.
TEST_F(TfMRemindersTest, ClosingClearsTheAlertsAndBacksUpAFileChangedOnlyByAlerts) {
  // With backups made at close and no question asked, the number of files in the backup folder
  // tells whether closing wrote the file.
  setting->AutoBackup = true;
  setting->BackupInterval = 0;
  setting->PromptBackup = false;
  const QString file = MakeFileWithReminders();
  const QDir backups(folders.DefaultBackupDir());

  SetClock(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().NoteFileClose(true));
  EXPECT_EQ(backups.entryList(QDir::Files).size(), 0) << "nothing came due, nothing written";

  // Exactly 09:00 already counts as due; the session at 08:00 above left the reminders alone.
  SetClock(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_EQ(Window().ReminderWindow()->RowCount(), 2);
  ASSERT_TRUE(Window().NoteFileClose(true));
  ASSERT_TRUE(Window().ReminderWindow());
  EXPECT_EQ(Window().ReminderWindow()->RowCount(), 0) << "the rows of the closed file are gone";
  EXPECT_FALSE(Window().ReminderWindow()->isVisible());
  EXPECT_EQ(backups.entryList(QDir::Files).size(), 1);

  // The file is opened again to show that the moved time reached the disk and was not just held by
  // the closed session.
  dm->OpenFile(file, QString());
  EXPECT_EQ(dm->GetRemindRecord(guidB1).RemindDateTime, QDateTime(QDate(2026, 5, 5), QTime(9, 0)));
  dm->CloseFile();
}

TEST_F(TfMRemindersTest, ReminderCommandSetsAndClearsTheFocusedItemsReminder) {
  const QString file = MakeTwoNoteFile();
  SetClock(QDateTime(QDate(2026, 5, 4), QTime(7, 0)));
  Window().NoteFileOpen(file, QString(), -1, -1);
  ASSERT_TRUE(Window().JumpToItem(alpha, a2));

  // Starts as true so that the expectation of false below also fails if the dialog code never ran.
  bool clearShown = true;
  // The handler has to be in place before the command, which returns only after its modal dialog
  // has closed.
  OnDialog<TfrmRemindSetting>([&](TfrmRemindSetting& ADialog) {
    clearShown = !ADialog.ClearButton()->isHidden();
    ADialog.TimeBox()->setEditText(QStringLiteral("07:30"));
  });
  Window().SetReminderCommand();
  EXPECT_FALSE(clearShown) << "no reminder yet: no Clear";
  const QUuid guid = dm->GetGuid(alpha, a2);
  ASSERT_FALSE(guid.isNull()) << "the item was given a GUID";
  // Only the time was typed, so the date is the one the dialog offered, the day of the fixed
  // clock.
  EXPECT_EQ(dm->GetRemindRecord(guid).RemindDateTime, QDateTime(QDate(2026, 5, 4), QTime(7, 30)));

  auto* timer = new QTimer;
  timer->setInterval(10);
  // The command blocks in the dialog's event loop, so a timer started beforehand looks for the
  // dialog every 10 ms. A tick that finds none returns and the next one tries again.
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    auto* dialog = qobject_cast<TfrmRemindSetting*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // Stopped before the click so that no later tick handles the dialog twice. Deletion is
    // deferred because the timer is still emitting the signal that runs this code.
    timer->stop();
    timer->deleteLater();
    clearShown = !dialog->ClearButton()->isHidden();
    dialog->ClearButton()->click();
  });
  timer->start();
  Window().SetReminderCommand();
  EXPECT_TRUE(clearShown);
  // Clearing keeps the record under the same GUID and flags it as deleted, so it can still be read
  // here.
  EXPECT_EQ(dm->GetRemindRecord(guid).Flag, qlx::TReminderStore::kDeleted);
}

}  // namespace
