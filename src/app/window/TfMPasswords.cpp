// Passwords: the file and item password commands, the lock panel and
// enciphering items.

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>

#include "app/WindowTexts.h"
#include "platform/TBusyCursor.h"
#include "app/window/PasswordDialogs.h"
#include "app/window/TLockPanel.h"
#include "app/window/TMainActions.h"
#include "app/window/TfM.h"
#include "config/LanguageFile.h"
#include "protection/ItemCipher.h"
#include "protection/PasswordHint.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Overwrites the bytes of a password copy when it goes out of scope.
class TWipeOnExit {
 public:
  explicit TWipeOnExit(QByteArray& ABytes) : FBytes(ABytes) {}
  ~TWipeOnExit() { FBytes.fill(0); }
  TWipeOnExit(const TWipeOnExit&) = delete;
  TWipeOnExit& operator=(const TWipeOnExit&) = delete;

 private:
  QByteArray& FBytes;
};

// Rebuilds the closed file AFileName under ANewPassword and writes the hint
// into its header (an empty hint clears it). Returns the engine's error, or
// an empty text when the password was changed.
QString RebuildWithPassword(Tdm& AStore, const QString& AFileName, const QString& ACurrentPassword,
                            const QString& ANewPassword, const QString& AHint) {
  QString log;
  if (!AStore.ChangeFilePassword(AFileName, ACurrentPassword, ANewPassword, log))
    return log.isEmpty() ? QStringLiteral("The password could not be changed.") : log;
  if (qlx::WritePasswordHint(AFileName, AHint) < 0)
    return QStringLiteral("The password hint could not be written to \"%1\".").arg(AFileName);
  return QString();
}

// The page or attachment data enciphered or deciphered.
QByteArray Recoded(const QByteArray& AData, const QByteArray& APassword, bool AEncipher) {
  return AEncipher ? qlx::EncryptBytes(AData, APassword) : qlx::DecryptBytes(AData, APassword);
}

}  // namespace

void TfM::BindPasswordCommands() {
  FActions->Bind(u"ActionFilePassword", [this] { FilePasswordCommand(); });
  FActions->Bind(u"ActionItemPassword", [this] { ItemPasswordCommand(); });
  FActions->Bind(u"TreeEncrypt", [this] { EncryptCommand(); });
  connect(FLockPanel, &TLockPanel::UnlockRequested, this, &TfM::UnlockItem);
}

// --- File password -------------------------------------------------------------------------

void TfM::FilePasswordCommand() {
  if (!FileIsOpen()) return;
  const QString current = FDm.VelDatabase.Password();
  TSetFilePasswordDialog dialog(current, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString newPassword = dialog.NewPassword();
  if (newPassword == current) {
    QMessageBox::information(this, qlx::kProgramName,
                             QStringLiteral("Nothing to change, the new password is same as old password."));
    return;
  }
  // Writable now, so that closing keeps the active note and item: the file
  // comes back showing them.
  FDm.SetModifyMode();
  QString error;
  WithFileClosed([&](const QString& AFileName, QString& APassword) {
    TBusyCursor busy;
    error = RebuildWithPassword(FDm, AFileName, APassword, newPassword, dialog.Hint());
    if (error.isEmpty()) APassword = newPassword;
  });
  if (!error.isEmpty()) QMessageBox::critical(this, qlx::kProgramName, error);
  else if (FileIsOpen())
    QMessageBox::information(this, qlx::kProgramName,
                             qlx::LangText(u"strPassChange", QStringLiteral("The password has been changed.")));
}

// --- Item password --------------------------------------------------------------------------

void TfM::ItemPasswordCommand() {
  if (!FileIsOpen() || FFileIsReadonly) return;
  TSetItemPasswordDialog dialog(FDm.HasNotePass(), Tdm::GetItemPassHint(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  QByteArray oldPassword = dialog.OldPassword();
  QByteArray newPassword = dialog.NewPassword();
  const TWipeOnExit wipeOld(oldPassword), wipeNew(newPassword);
  // A changed page is written under the password it was shown with.
  NoteFileSave();
  {
    TBusyCursor busy;
    if (!oldPassword.isEmpty()) FDm.ReEncryptDB(oldPassword, newPassword);
    FDm.SetNotePass(newPassword, dialog.Hint());
  }
  FDm.ForgetItemPassword();
  TNoteView* note = ActiveNote();
  const QModelIndex focused = FocusedNode();
  const bool showsEnciphered = note && focused.isValid() && note->Model->Info(focused).Encrypt;
  if (newPassword.isEmpty()) {
    FLockPanel->ClearPassword();
    MarkAllItemsPlain();
  }
  if (showsEnciphered) ShowItem(note, focused);
}

void TfM::MarkAllItemsPlain() {
  for (auto& [id, note] : FNotes) {
    TItemTreeModel& model = *note->Model;
    for (const QModelIndex& node : model.Descendants()) {
      if (!model.Info(node).Encrypt) continue;
      model.Info(node).Encrypt = false;
      model.InfoChanged(node);
    }
  }
}

// --- Lock panel -----------------------------------------------------------------------------

void TfM::UnlockItem() {
  QByteArray password = FLockPanel->Password().toUtf8();
  const TWipeOnExit wipe(password);
  if (!Tdm::PassIsRight(password)) {
    ShowIncorrectPassword(this);
    FLockPanel->SelectPassword();
    return;
  }
  FDm.SetSessionItemPassword(password);
  FLockPanel->ClearPassword();
  ShowItem(ActiveNote(), FocusedNode());
}

// --- Tree -> Encrypt -------------------------------------------------------------------------

void TfM::EncryptCommand() {
  TNoteView* note = ActiveNote();
  if (!note || FFileIsReadonly) return;
  const QModelIndexList selected = note->View->SelectedNodes();
  if (selected.isEmpty()) return;
  const QModelIndex focused = FocusedNode();
  if (selected.contains(focused)) NoteFileSave();

  const bool encipher = !note->Model->Info(selected.first()).Encrypt;
  QString newHint;
  bool storesNewPassword = false;
  QByteArray password = EncryptionPassword(encipher, newHint, storesNewPassword);
  const TWipeOnExit wipe(password);
  if (password.isEmpty() || !FDm.SetModifyMode()) return;

  bool focusedChanged = false;
  {
    TBusyCursor busy;
    for (const QModelIndex& node : selected) {
      TItemInfo& info = note->Model->Info(node);
      if (info.Encrypt == encipher) continue;
      RecodeItemContents(note->Note.ID, info.ID, password, encipher);
      // A new item password belongs to the file once an item uses it.
      if (storesNewPassword) {
        FDm.SetNotePass(password, newHint);
        storesNewPassword = false;
      }
      info.Encrypt = encipher;
      note->Model->InfoChanged(node);
      focusedChanged = focusedChanged || node == focused;
    }
  }
  if (!focusedChanged) return;
  if (encipher) FDm.ForgetItemPassword();
  ShowItem(note, focused);
}

// The password to encipher or decipher with: the file's item password asked
// for, or, when enciphering in a file without one, a new password (with its
// hint) that the caller stores once the first item is enciphered. Empty when
// the user cancels.
QByteArray TfM::EncryptionPassword(bool AEncipher, QString& ANewHint, bool& AStoresNewPassword) {
  if (!AEncipher || FDm.HasNotePass()) return AskItemPassword();
  QMessageBox question(QMessageBox::Information, qlx::kProgramName, QStringLiteral("Set Item Password"),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
  question.setInformativeText(
      QStringLiteral("To encrypt an item, you need set an item password, Do you want to set it now?"));
  if (question.exec() != QMessageBox::Ok) return QByteArray();
  TSetItemPasswordDialog dialog(false, QString(), this);
  if (dialog.exec() != QDialog::Accepted) return QByteArray();
  ANewHint = dialog.Hint();
  AStoresNewPassword = true;
  return dialog.NewPassword();
}

// Rewrites the page and the embedded attachments of one item enciphered (or
// deciphered) and sets its Encrypt column. Link attachments have no data and
// stay as they are. All of it changes in one transaction: an item whose
// bytes and mark disagreed would show garbage or keep secret text plain.
void TfM::RecodeItemContents(int ANoteID, int AItemID, const QByteArray& APassword, bool AEncipher) {
  FDm.RunInTransaction([&] {
    QByteArray page;
    if (auto blob = FDm.GetRVFData(ANoteID, AItemID)) {
      page = blob->readAll();
      FDm.FreeBLOBStream(std::move(blob));
    }
    page = Recoded(page, APassword, AEncipher);
    QBuffer pageStream(&page);
    pageStream.open(QIODevice::ReadOnly);
    FDm.EditRVFData(ANoteID, AItemID, pageStream);

    QList<int> attachments;
    FDm.GetAttachIDList(ANoteID, AItemID, attachments);
    for (int attachID : attachments)
      FDm.RecodeAttachment(attachID, AEncipher ? QByteArray() : APassword, AEncipher ? APassword : QByteArray());
    FDm.ExecSQL(StoreSql::Format(AEncipher ? "update Table%d set Encrypt=true where ID = %d"
                                           : "update Table%d set Encrypt=false where ID = %d",
                                 {ANoteID, AItemID}));
  });
}
