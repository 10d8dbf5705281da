// Reminders in the main window: the alert check on the minute timer, the
// "Reminder" alert window, "Reminder..." and "Reminder Entries...".
#include <QDateTime>

#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "common/IconNumbers.h"
#include "common/SqlText.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "reminders/TReminderStore.h"
#include "reminders/widget/TReminderSound.h"
#include "reminders/widget/TfrmRemindSetting.h"
#include "reminders/widget/TfrmReminder.h"
#include "reminders/widget/TfrmReminderEntries.h"
#include "store/Tdm.h"
#include "tree/TIconList.h"
#include "tree/TItemTreeModel.h"

namespace {

// The title (stored escapes undone) and icon of the item with AGuid.
TRemindItemLabel ItemLabel(Tdm& ADm, const QUuid& AGuid) {
  // The stored icon number starts at -1 and is filled by GetCaptionByGuid. If it is still negative
  // after the call, the caption goes back exactly as received, with a null icon and no unescaping.
  int stored = -1;
  const QString caption = ADm.GetCaptionByGuid(AGuid, stored);
  if (stored < 0) return {caption, QIcon()};
  return {qlx::UnescapeText(caption),
          qlx::TIconList::Program().Icon(qlx::IconFromStored(stored, ADm.BuiltInIconCount))};
}

}  // namespace

void TfM::BindReminderCommands() {
  FActions->Bind(u"TreeReminder", [this] { SetReminderCommand(); });
  FActions->Bind(u"ViewReminderEntries", [this] { ShowReminderEntries(); });
}

// Creates the store on first use and then hands out the same one, so every reminder command and
// the alert check work on one object tied to FDm.
qlx::TReminderStore& TfM::Reminders() {
  if (!FReminderStore) FReminderStore = std::make_unique<qlx::TReminderStore>(FDm);
  return *FReminderStore;
}

void TfM::CheckReminders() {
  // The timer can fire while no file is open, and then there are no rows to check.
  if (!FileIsOpen()) return;
  // FReminderClock replaces the system clock when it is set. Snoozing and the settings dialog pick
  // their time the same way, so all three must stay on one clock or alerts would fall due at the
  // wrong moment.
  const QDateTime now = FReminderClock ? FReminderClock() : QDateTime::currentDateTime();
  const std::vector<qlx::TRemindInfo> alerts =
      qlx::RunAlertCheck(Reminders(), FDm, now, [this](const QUuid& AGuid) {
        // Only the result of the lookup matters here: it tells the check whether the GUID still
        // belongs to an item. The two IDs are filled in and dropped.
        int note = 0, item = 0;
        return FDm.GetIDByGuid(AGuid, note, item);
      });
  for (const qlx::TRemindInfo& alert : alerts) RaiseReminderAlert(alert);
}

void TfM::RaiseReminderAlert(const qlx::TRemindInfo& AInfo) {
  // The window is built for the first alert and reused afterwards, so several due reminders gather
  // in one window through AddAlert.
  if (!FReminderWindow) {
    // A window of its own (no parent), so it has its own taskbar entry.
    FReminderWindow = new TfrmReminder;
    FReminderWindow->OnSnooze = [this](const QUuid& AGuid, int AMinutes) { return SnoozeReminder(AGuid, AMinutes); };
    connect(FReminderWindow, &TfrmReminder::GoToRequested, this, &TfM::GoToReminderItem);
    // It has no parent, so it goes with the main window explicitly.
    TfrmReminder* window = FReminderWindow;
    // The lambda holds a copy of the pointer because destroyed is emitted from the QObject
    // destructor, when the members of TfM are already gone. Passing window as the context drops
    // the connection if that window dies first, which rules out a second delete.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
  }
  const TRemindItemLabel label = ItemLabel(FDm, AInfo.Guid);
  FReminderWindow->AddAlert(AInfo, label.Title, label.Icon);
  if (!FReminderSound) FReminderSound = new TReminderSound(this);
  // The sound settings are read at each alert, so a choice made in the entries window applies from
  // the next alert on.
  FReminderSound->Play(FCfg.PlaySound, FCfg.SoundFile);
}

// Moves the alert to AMinutes from now, not from the time it was due: 15 minutes gives now plus
// 900 seconds. The product is computed in 64 bits so a large value cannot overflow int. Returns
// false, with nothing stored, when no file is open.
bool TfM::SnoozeReminder(const QUuid& AGuid, int AMinutes) {
  if (!FileIsOpen()) return false;
  const QDateTime now = FReminderClock ? FReminderClock() : QDateTime::currentDateTime();
  Reminders().Snooze(AGuid, now.addSecs(qint64(AMinutes) * 60));
  return true;
}

void TfM::GoToReminderItem(const QUuid& AGuid) {
  if (!FileIsOpen()) return;
  JumpToItem(AGuid);
  ActivateMainWindow();
}

void TfM::SetReminderCommand() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) return;
  const QUuid guid = CheckGuid(node);
  if (guid.isNull()) return;
  const std::optional<TRemindRecord> row = Reminders().LiveRow(guid);
  const QString subject = note->Model->Info(node).Caption;
  const QDateTime now = FReminderClock ? FReminderClock() : QDateTime::currentDateTime();
  // The second argument tells the dialog whether the item already has a live reminder, since
  // ItemForSetting supplies values to edit in either case.
  TfrmRemindSetting dialog(Reminders().ItemForSetting(guid, subject, now), row.has_value(), now.date(), this);
  const int answer = dialog.exec();
  // The dialog has three outcomes: accepting stores its values, kClear removes the reminder, and
  // anything else returns before the refresh because nothing changed.
  if (answer == QDialog::Accepted) Reminders().SetReminder(guid, dialog.Item());
  else if (answer == TfrmRemindSetting::kClear) Reminders().ClearReminder(guid);
  else return;
  if (FReminderEntries) FReminderEntries->Refresh(0);
}

void TfM::ShowReminderEntries() {
  if (!FileIsOpen()) return;
  // Built once and kept. The signal connections are made in this branch so that reopening the
  // window does not connect them twice.
  if (!FReminderEntries) {
    FReminderEntries = new TfrmReminderEntries(
        Reminders(), [this](const QUuid& AGuid) { return ItemLabel(FDm, AGuid); }, FCfg.PlaySound, FCfg.SoundFile,
        this);
    connect(FReminderEntries, &TfrmReminderEntries::GoToRequested, this, &TfM::GoToReminderItem);
    connect(FReminderEntries, &TfrmReminderEntries::SoundSettingsChosen, this,
            [this](bool APlaySound, const QString& ASoundFile) {
              // The choice always reaches the settings in memory. With a read-only configuration
              // it stops there and lasts for this session only; otherwise the fields are written
              // first and the file is updated from them.
              FCfg.PlaySound = APlaySound;
              FCfg.SoundFile = ASoundFile;
              if (FCfg.IsReadOnly()) return;
              FCfg.WriteFields();
              FCfg.UpdateFile();
            });
  }
  FReminderEntries->show();
  // show() does nothing for a window that is already visible, so it is also raised and activated
  // in case it lies behind others.
  FReminderEntries->raise();
  FReminderEntries->activateWindow();
}

TfrmReminder* TfM::ReminderWindow() const { return FReminderWindow; }
TfrmReminderEntries* TfM::ReminderEntriesWindow() const { return FReminderEntries; }

// The windows show the rows of the file being closed.
void TfM::CloseReminderWindows() {
  // Either window may never have been opened, hence the checks. Both are kept for reuse with the
  // next file.
  if (FReminderWindow) FReminderWindow->DismissAll();
  if (FReminderEntries) FReminderEntries->close();
}
