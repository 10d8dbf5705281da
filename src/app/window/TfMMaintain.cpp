// File maintenance: compaction, repair and the Maintain dialog.

#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>

#include "app/WindowTexts.h"
#include "app/window/TMainActions.h"
#include "app/window/TMaintainDialog.h"
#include "importexport/widget/TWaitDialog.h"
#include "app/window/TfM.h"
#include "backup/TQLXBackup.h"
#include "config/LanguageFile.h"
#include "store/Schema.h"
#include "store/Tdm.h"

void TfM::BindMaintenanceCommands() {
  // The store reports a rebuild's progress; the wait dialog shows it and
  // carries "Abort" back.
  FDm.OnMaintenanceStart = [this](const QString& AMessage) {
    // Created at the first message and reused for further ones until CloseWaitDialog deletes it.
    if (!FWaitDialog) FWaitDialog = new TWaitDialog(this);
    FWaitDialog->Start(AMessage);
  };
  FDm.OnMaintenanceProgress = [this](int APercent) {
    // The return value tells the store whether to go on; without a dialog there is nobody to
    // abort, so it continues.
    if (!FWaitDialog) return true;
    FWaitDialog->SetProgress(APercent);
    // Lets the dialog repaint and receive a click on "Abort" during the rebuild. It comes before
    // Terminated() is read, so a click handled here stops the work at this very report.
    QApplication::processEvents();
    return !FWaitDialog->Terminated();
  };
  FDm.OnMaintenanceEnd = [this] { CloseWaitDialog(); };
  FActions->Bind(u"ActionFileMaintain", [this] { MaintainCommand(); });
}

void TfM::CloseWaitDialog() {
  // Deleting null does nothing, and the pointer is cleared afterwards, so the repeated calls
  // during one rebuild do no harm.
  delete FWaitDialog;  // gives the other windows back
  FWaitDialog = nullptr;
}

bool TfM::CompactCommand() { return RebuildCommand(false); }

bool TfM::RepairCommand() { return RebuildCommand(true); }

// Returns false when no file is open or the question is cancelled; otherwise the result is that of
// WithFileClosed.
bool TfM::RebuildCommand(bool ARepair) {
  if (!FileIsOpen()) return false;
  QMessageBox question(QMessageBox::Information, qlx::kProgramName,
                       ARepair ? qlx::LangText(u"RepairTip", QStringLiteral("Do you want to repair the current file?"))
                               : qlx::LangText(u"CompressTip", QStringLiteral("Do you want to compress the current file?")),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
  question.setInformativeText(
      ARepair ? QStringLiteral("Repair a file to repair data corruption that could occur due to hard disk failure, power "
                               "loss or improper operating system shutdown, repair time depends on file size.")
              : QStringLiteral("Compacting a file removes any empty space from a file, compression time depends on "
                               "file size."));
  if (question.exec() != QMessageBox::Ok) return false;

  return WithFileClosed([this, ARepair](const QString& AFileName, QString& APassword) {
    // The engine says nothing more after a stopped or failed rebuild.
    const auto closeWait = qScopeGuard([this] { CloseWaitDialog(); });
    QString log;
    const Tdm::TRebuildResult result =
        ARepair ? FDm.RepairFile(AFileName, APassword, log) : FDm.CompactFile(AFileName, APassword);
    // Closed here already, ahead of the guard, so that the wait dialog is gone before the message
    // boxes below appear.
    CloseWaitDialog();
    if (result == Tdm::TRebuildResult::NoDiskSpace)
      QMessageBox::warning(this, qlx::kProgramName, qlx::LangText(u"NoDiskSpace", QStringLiteral("Disk space is not enough!")));
    // Only a repair is given the log to fill, so compaction never shows this report.
    if (!log.isEmpty()) {
      // Centred on the screen: the window is empty while the file is closed.
      QMessageBox report(QMessageBox::Information, qlx::kProgramName, log, QMessageBox::Ok);
      report.exec();
    }
  });
}

void TfM::WriteBackup(const QString& AFileName) {
  qlx::TQLXBackup backup = qlx::TQLXBackup::Create(AFileName, FFolders, FSetting, FCfg);
  QString error = backup.Backup();
  // Old copies are pruned only once the new backup has succeeded, so a failed one costs no earlier
  // copy. Either error ends in the same message.
  if (error.isEmpty()) error = backup.DeleteOldBackups(FSetting.BackupCopies);
  if (!error.isEmpty()) QMessageBox::critical(this, qlx::TQLXBackup::kErrorTitle.toString(), error);
}

void TfM::MaintainCommand() {
  if (!FileIsOpen()) return;
  const int recycled = FDm.GetTabCount(Schema::kRecycleBinNoteID);
  const std::optional<QDateTime> lastBackup =
      qlx::TQLXBackup::Create(OpenFileName(), FFolders, FSetting, FCfg).GetLastBackupTime();
  TMaintainDialog dialog(recycled, lastBackup, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const TMaintainChoice choice = dialog.Choice();
  // The order matters: emptying the bin first lets compaction reclaim the space its items took,
  // and the backup comes last so that it copies the finished file. Compaction and repair each ask
  // again, and cancelling one does not stop the steps after it.
  if (choice.EmptyRecycle) EmptyRecycle();
  if (choice.Compact) CompactCommand();
  if (choice.Repair) RepairCommand();
  if (choice.Backup) WithFileClosed([this](const QString& AFileName, QString&) { WriteBackup(AFileName); });
}
