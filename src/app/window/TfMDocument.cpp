// Opening, creating, saving, copying and closing the notes file.

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QSplitter>
#include <QTabBar>

#include "app/WindowTexts.h"
#include "app/window/StatusImages.h"
#include "platform/TBusyCursor.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TStartPanel.h"
#include "app/window/TfM.h"
#include "search/widget/TFiltersPage.h"
#include "search/widget/TTagsPage.h"
#include "backup/TQLXBackup.h"
#include "common/DateText.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TMRUList.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "engine/EVelException.h"
#include "engine/VelDatabase.h"
#include "platform/LaunchInstance.h"
#include "platform/TInstanceChannel.h"
#include "protection/ItemCipher.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace keys = qlx::keys;
namespace images = qlx::StatusImageNumber;

namespace {

constexpr quint32 kBitAlwaysSaveView = 0x08000000;
constexpr quint32 kBitEbook = 0x40000000;
constexpr quint32 kBitEditorFocus = 0x80000000;

// The file cannot be written by anybody (no write permission bits), or not by
// this user. The bits decide even for the superuser, who may write anyway.
bool HasReadOnlyAttribute(const QString& AFileName) {
  const QFileInfo info(AFileName);
  if (!info.exists()) return false;
  // WriteUser says what this process may do; the other three are the bits.
  const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return !(info.permissions() & write) || !info.isWritable();
}

}  // namespace

bool TfM::FileIsOpen() const { return FDm.VelDatabase.Connected(); }

QString TfM::OpenFileName() const { return FileIsOpen() ? FDm.GetDatabaseFileName() : QString(); }

// --- Opening ---------------------------------------------------------------------

int TfM::NoteFileOpen(const QString& FN, const QString& APassword, int ALastNoteID, int ALastItemID) {
  if (FileIsOpen() && OpenFileName() == FN) return 0;
  // A file that cannot be opened is refused before the open file is closed.
  if (!CheckNotesFile(FN)) return 0;

  qlx::TFileLock newLock;
  if (!newLock.Acquire(FN)) {
    qlx::TInstanceMessage message;
    message.Code = qlx::TInstanceMessage::mcShow;
    message.FileName = FN;
    qlx::TInstanceChannel().SendToAll(message);
    return 0;
  }
  if (!NoteFileClose(false)) return 0;  // the new lock goes with newLock
  FFileLock = std::move(newLock);

  FStatusBar->SetPanelText(0, qlx::LangText(u"strLoading", QStringLiteral("Loading... (%s)")).replace(QStringLiteral("%s"), FN));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  FFileIsReadonly = HasReadOnlyAttribute(FN) || FReadOnlyChecked;
  if (!OpenConnection(FN, APassword)) return 0;

  const THeadRecord head = FDm.GetHeadRecord();
  if (head.Bits & kBitEbook) {
    QMessageBox::information(this, qlx::kProgramName,
                             QStringLiteral("To modify this ebook, you need edit original qlx file and re-create it."));
    CloseFailedOpen();
    return 0;
  }
  if (!CheckTableVersion()) return 0;
  FHeadBits = head.Bits;
  FOpenPassword = FDm.VelDatabase.Password();  // also when it was asked for

  EnableControls(true);
  {
    TBusyCursor busy;
    LoadNotes(ALastNoteID, ALastItemID);
  }
  IniBookmarkList();
  FTagsPage->Refill();
  SetModified(false);
  UpdateCaption();
  FStatusBar->SetPanelText(0, QString());
  const QModelIndex focused = FocusedNode();
  EnableActions(FileIsOpen(), FFileIsReadonly, !focused.isValid() || ActiveNote()->Model->Info(focused).ReadOnly);
  StartFileTimer();
  return 0;
}

// Connects read-only; engine errors as the open rules say.
bool TfM::OpenConnection(const QString& FN, const QString& APassword) {
  try {
    FDm.OpenFile(FN, APassword);
    return true;
  } catch (const std::exception& error) {
    CloseFailedOpen();
    ShowOpenError(error);
    return false;
  }
}

// Whether FN can be a notes file (it exists and holds a database of the
// engine); otherwise the error opening it would give is shown.
bool TfM::CheckNotesFile(const QString& FN) {
  try {
    TVelDatabase::CheckDatabaseFile(FN);
    return true;
  } catch (const std::exception& error) {
    ShowOpenError(error);
    return false;
  }
}

// A refused password says nothing (its dialog has said it); a file of
// another kind is an "Invalid QLX file"; anything else shows its message.
void TfM::ShowOpenError(const std::exception& AError) {
  const auto* engineError = dynamic_cast<const EVelException*>(&AError);
  if (engineError && engineError->NativeErrorCode() == VelError::IncorrectPassword) return;
  QString text = QString::fromUtf8(AError.what());
  if (engineError && engineError->NativeErrorCode() == VelError::InvalidFileFormat)
    text.prepend(QStringLiteral("Invalid QLX file:  "));
  QMessageBox::critical(this, qlx::kProgramName, text);
}

// Starts another window on the notes file FN; a file that cannot be opened
// gets its error here, and no window starts for it.
void TfM::OpenInNewWindow(const QString& FN) {
  if (CheckNotesFile(FN)) qlx::LaunchInstance(FN, false);
}

void TfM::CloseFailedOpen() {
  if (FDm.VelDatabase.Connected()) FDm.CloseFile();
  FDm.VelDatabase.SetDatabaseFileName(QString());
  FStatusBar->SetPanelText(0, QString());
  FFileLock.Release();
  FFileIsReadonly = false;
}

// Files of a newer table structure are refused; older ones are upgraded when
// the user agrees.
bool TfM::CheckTableVersion() {
  const int version = FDm.GetTableStructVer();
  if (version > Schema::kTableStructVersion) {
    QMessageBox::information(this, qlx::kProgramName,
                             QStringLiteral("This File was created/modified by the higher version of Quillnest.\r"
                                            "Please use the latest version to open it!"));
    CloseFailedOpen();
    return false;
  }
  if (version < Schema::kTableStructVersion) {
    QMessageBox box(QMessageBox::Question, qlx::kProgramName, QStringLiteral("Quillnest need upgrade this file"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(QStringLiteral("it recommend to make a backup before open it, continued?"));
    if (box.exec() != QMessageBox::Yes) {
      CloseFailedOpen();
      return false;
    }
    if (!FDm.SetModifyMode()) {
      QMessageBox::critical(this, qlx::kProgramName,
                            QStringLiteral("This file is read only or opened by another application, the upgrade "
                                           "canceled, Please check it and try again."));
      CloseFailedOpen();
      return false;
    }
    bool upgraded = false;
    try {
      TBusyCursor busy;
      upgraded = FDm.UpgradeTable(version);
    } catch (const std::exception& error) {
      QMessageBox::critical(this, qlx::kProgramName, QString::fromUtf8(error.what()));
    }
    if (!upgraded) {
      CloseFailedOpen();
      return false;
    }
  }
  return true;
}

// Builds a tab and a tree for every visible note, then the special tabs, and
// shows the note and item the file (or the caller) names.
void TfM::LoadNotes(int ALastNoteID, int ALastItemID) {
  FTabBar->setVisible(true);
  LoadCustomIcons();
  FSwitchingTabs = true;
  for (const TNoteRecord& record : FDm.GetNoteRecords(false, false, false)) {
    if (!FDm.TableExists(Schema::ItemTableName(record.ID))) continue;
    TNoteRecord note = record;
    if (note.TreeWidth < 1) note.TreeWidth = FSetting.DefaultTreeWidth;
    TNoteView* view = AddNoteTab(note, FTabBar->count(), true);
    const int selectID = (ALastNoteID == note.ID && ALastItemID != -1) ? ALastItemID : note.SelectedItemID;
    const QModelIndex node = view->Model->IndexOfID(selectID);
    if (node.isValid()) view->View->SetFocusedNode(node);
  }
  if (FCfg.Read(keys::ui::Templates)) ShowSpecialTab(Schema::kTemplatesNoteID, true);
  if (FCfg.Read(keys::ui::recycle)) ShowSpecialTab(Schema::kRecycleBinNoteID, true);
  FSwitchingTabs = false;
  if (FTabBar->count() == 0) return;

  const int target = ALastNoteID != -1 ? ALastNoteID : FDm.GetHeadRecord().ActiveNoteIndex;
  int index = TabIndexOfID(target);
  if (index < 0) index = FTabBar->count() - 1;
  FSwitchingTabs = true;
  FTabBar->setCurrentIndex(index);
  FSwitchingTabs = false;
  ShowActiveNote(true);
  if (isVisible()) {
    if (FHeadBits & kBitEditorFocus) FEditor->setFocus();
    else if (ActiveTree()) ActiveTree()->setFocus();
  }
}

// The first automatic save comes AutoSaveValue minutes after opening: the
// timer's first tick is one minute after opening.
void TfM::StartFileTimer() {
  FAutoSaveCounter = 0;
  FMinuteTimer.start();
  CheckReminders();
}

// --- Creating ----------------------------------------------------------------------

void TfM::NoteFileNew(const QString& AFileName) {
  if (!NoteFileClose(true)) return;
  const QFileInfo info(AFileName);
  const QString fileName = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".qlx");
  try {
    FDm.CreateFile(fileName, QString());
  } catch (const std::exception& error) {
    FDm.VelDatabase.SetDatabaseFileName(QString());
    QMessageBox::critical(this, qlx::kProgramName,
                          QStringLiteral("Error: %s").replace(QStringLiteral("%s"), QString::fromUtf8(error.what())));
    return;
  }
  FFileIsReadonly = false;
  FHeadBits = 0;
  EnableControls(true);
  FTabBar->setVisible(true);
  if (FCfg.Read(keys::ui::Templates)) ShowSpecialTab(Schema::kTemplatesNoteID, true);
  if (FCfg.Read(keys::ui::recycle)) ShowSpecialTab(Schema::kRecycleBinNoteID, true);
  NewNote2(true, QString(), true, true);
  UpdateCaption();
  EnableActions(true, FDm.VelDatabase.ReadOnly(), false);
  StartFileTimer();
}

// --- Saving ------------------------------------------------------------------------

void TfM::NoteFileSave() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid() || FFileIsReadonly || !FModified) return;
  TBusyCursor busy;
  TItemInfo& info = note->Model->Info(node);
  QByteArray page = FEditor->SavePage();
  if (info.Encrypt) {  // stored enciphered under the session item password
    QByteArray password = FDm.SessionItemPassword();
    page = qlx::EncryptBytes(page, password);
    password.fill(0);
  }
  QBuffer stream(&page);
  stream.open(QIODevice::ReadOnly);
  if (info.Encrypt) FDm.EditRVFDataWithEncrypt(note->Note.ID, info.ID, stream, true);
  else FDm.EditRVFData(note->Note.ID, info.ID, stream);
  info.Modified = QDateTime::currentDateTime();
  FDm.ExecSQL(StoreSql::Format("update table%d set MDate = '%s' where ID = %d",
                               {note->Note.ID, StoreSql::Esc(qlx::DateTimeToSqlText(info.Modified)), info.ID}));
  UpdateModifiedTimePanel(info.Modified);
  SetModified(false);
  IniDocBookmarkList();
}

void TfM::SetModified(bool AValue) {
  if (!FileIsOpen() || FFileIsReadonly || FEditor->isReadOnly()) return;
  if (FModified != AValue) {
    FModified = AValue;
    FStatusBar->SetPanelImage(6, FModified ? images::kModified : images::kSaved);
  }
  FActions->SetPageModified(FModified);
}

// Asks whether the page of ATitle may be saved: Yes, No or Cancel.
int TfM::AskSaveChanges(const QString& ATitle) {
  QMessageBox box(QMessageBox::Warning, qlx::kProgramName,
                  QStringLiteral("Do you want to save the changes you made to '%s'?").replace(QStringLiteral("%s"), ATitle),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec();
}

// Before another item or note is shown: keep the view state of the note
// being left, then save or drop the page.
bool TfM::SwitchNodeConfirm(TNoteView* ANote) {
  if (ANote) {
    const QModelIndex node = ANote->View->currentIndex();
    if (node.isValid()) {
      ANote->Note.TreeVisible = FSplitter->sizes().value(0) > 0;
      if (ANote->Note.TreeVisible) ANote->Note.TreeWidth = TreePanelWidth96();
      if (!FEditor->isReadOnly() || FEditorStack->currentWidget() == FEditor)
        ANote->Model->Info(node).EditorSelection = FEditor->SaveSelection();
    }
  }
  if (!FModified) return true;
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  if (!FSetting.AutoSaveSwitchNode || shift) {
    const QModelIndex node = FocusedNode();
    const QString title = node.isValid() ? ActiveNote()->Model->Info(node).Caption : QString();
    switch (AskSaveChanges(title)) {
      case QMessageBox::Yes:
        NoteFileSave();
        return true;
      case QMessageBox::No:
        SetModified(false);
        return true;
      default:
        return false;
    }
  }
  NoteFileSave();
  return true;
}

void TfM::AutoSaveTick() {
  ++FAutoSaveCounter;
  const int every = std::max(5, FSetting.AutoSaveValue);
  if (FSetting.AutoSave && !FFileIsReadonly && FAutoSaveCounter % every == 0 && FileIsOpen() && FModified)
    NoteFileSave();
}

// --- Save a Copy, Read-only -----------------------------------------------------------

void TfM::SaveCopyTo(const QString& APath) {
  const QString current = OpenFileName();
  if (current.isEmpty() || APath == current) return;
  WithFileClosed([this, &APath](const QString& AFileName, QString&) {
    const QFileInfo info(APath);
    const QString target = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".qlx");
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    // Copy beside the target first, then rename over it: an interrupted copy
    // never destroys a file that was there.
    if (!QFile::copy(AFileName, temporary) || !QFile::setPermissions(temporary, QFile::permissions(AFileName) |
                                                                                    QFileDevice::WriteOwner) ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
      QFile::remove(temporary);
      QMessageBox::critical(this, qlx::kProgramName, tr("Could not write the copy \"%1\".").arg(target));
    }
  });
}

void TfM::SetReadOnlyCheck(bool AChecked) {
  FReadOnlyChecked = AChecked;
  if (FileIsOpen()) WithFileClosed([](const QString&, QString&) {});
}

bool TfM::WithFileClosed(const std::function<void(const QString& AFileName, QString& APassword)>& AWork) {
  const QString file = OpenFileName();
  QString password = FOpenPassword;
  if (file.isEmpty() || !NoteFileClose(true)) return false;
  try {
    AWork(file, password);
  } catch (...) {
    NoteFileOpen(file, password, -1, -1);
    password.fill(QChar(0));
    throw;
  }
  NoteFileOpen(file, password, -1, -1);
  password.fill(QChar(0));
  return true;
}

// --- Closing -------------------------------------------------------------------------

bool TfM::NoteFileClose(bool ACloseMutex) {
  if (FileIsOpen() && FModified) {
    if (!FSetting.AutoSaveClose) {
      const QModelIndex node = FocusedNode();
      const QString title = node.isValid() ? ActiveNote()->Model->Info(node).Caption : QString();
      const int answer = AskSaveChanges(title);
      if (answer == QMessageBox::Cancel) return false;
      if (answer == QMessageBox::Yes) NoteFileSave();
    } else {
      NoteFileSave();
    }
  }
  FMinuteTimer.stop();
  FAutoSaveCounter = 0;
  CloseReminderWindows();
  const bool connected = FileIsOpen();
  if (connected) WriteViewState();
  // Changed copies of opened attachments are taken back while the file is open.
  if (connected) CloseAttachments();
  // Written during this session (the view state may have just switched it),
  // or about to be: reminder changes, alerts included, are written at close.
  const bool written = connected && (!FDm.VelDatabase.ReadOnly() || FDm.HasRemindChanges());
  const QString closedFile = OpenFileName();

  EnableActions(false, false, false);
  EnableControls(false);
  FSwitchingTabs = true;
  while (FTabBar->count() > 0) RemoveNoteTab(FTabBar->count() - 1);
  FSwitchingTabs = false;

  if (connected) {
    TBusyCursor busy;
    FDm.CloseFile();
    FDm.VelDatabase.SetReadOnly(false);
    FFileIsReadonly = false;
    if (ACloseMutex) FFileLock.Release();
    FDm.VelDatabase.SetDatabaseFileName(QString());
    FDm.VelDatabase.SetPassword(QString());
    FOpenPassword.fill(QChar(0));
    FOpenPassword.clear();
    FCfg.WriteDefault(keys::Options::Lastfile, closedFile);
    FCfg.UpdateFile();
    if (!FCfg.IsReadOnly()) qlx::TMRUList(FCfg).Add(closedFile);
    FStartPanel->Refresh();
    if (FSetting.AutoBackup && written) BackUp(closedFile);
  }
  ClearWindowForNoFile();
  ClearNavigation();
  FFiltersPage->Clear();
  FTagsPage->Clear();
  return true;
}

// The automatic backup of a file written in this session, when it is due.
void TfM::BackUp(const QString& AFileName) {
  qlx::TQLXBackup backup = qlx::TQLXBackup::Create(AFileName, FFolders, FSetting, FCfg);
  if (!backup.NeedsBackup(FSetting.BackupInterval)) return;
  if (FSetting.PromptBackup &&
      QMessageBox::question(this, qlx::TQLXBackup::kConfirmTitle.toString(), backup.ConfirmQuestion(),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  WriteBackup(AFileName);
}

void TfM::ClearWindowForNoFile() {
  UpdateCaption();
  ForgetCustomIcons();
  FModified = false;
  // Every panel about the file and its item goes blank, as at start.
  for (int panel = 1; panel < TMainStatusBar::kPanelCount; ++panel) {
    FStatusBar->SetPanelText(panel, QString());
    FStatusBar->SetPanelImage(panel, -1);
  }
  FTabBar->setVisible(false);
}

// Writes the active note, the focus and every note's selected item and tree
// panel. A file that was only read is left untouched unless it asks to keep
// its view state always.
void TfM::WriteViewState() {
  if ((FHeadBits & kBitAlwaysSaveView) && !FFileIsReadonly) FDm.SetModifyMode();
  if (FDm.VelDatabase.ReadOnly()) return;
  QStringList script;
  if (TNoteView* active = ActiveNote()) {
    if (FSplitter->sizes().value(0) > 0) active->Note.TreeWidth = TreePanelWidth96();
    if (active->Note.ID != Schema::kRecycleBinNoteID)
      script << StoreSql::Format("update HeadTable set ActiveNoteIndex=%d;", {active->Note.ID});
  }
  const bool editorFocus = FEditor->hasFocus();
  script << StoreSql::Format("update HeadTable set Bits=%d;", {int(FHeadBits | (editorFocus ? kBitEditorFocus : 0))});
  for (int noteID : TabNoteIDs()) {
    if (!FDm.NoteIDExisted(noteID)) continue;
    TNoteView* note = NoteOfID(noteID);
    const QModelIndex node = note->View->currentIndex();
    if (node.isValid()) {
      const int itemID = note->Model->Info(node).ID;
      if (FDm.ItemIDExisted(noteID, itemID))
        script << StoreSql::Format("update NoteTable set SelectedItemID=%d where id=%d;", {itemID, noteID});
    }
    script << StoreSql::Format("update NoteTable set TreeWidth=%d where id=%d;", {note->Note.TreeWidth, noteID});
    script << StoreSql::Format(note->Note.TreeVisible ? "update NoteTable set TreeVisible=True where id=%d;"
                                                      : "update NoteTable set TreeVisible=False where id=%d;",
                               {noteID});
  }
  FDm.ExecSQL(QStringLiteral("START TRANSACTION;\n") + script.join(QLatin1Char('\n')) + QStringLiteral("\nCOMMIT;"));
}
