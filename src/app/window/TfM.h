#pragma once

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/TQLXHistory.h"
#include "attachments/TAttachItem.h"
#include "attachments/widget/TOpenedCopies.h"
#include "config/AppFolders.h"
#include "config/TTreeStyle.h"
#include "links/LinkOpener.h"
#include "platform/TInstanceLock.h"
#include "platform/TInstanceMessage.h"
#include "search/TNotesSearcher.h"
#include "store/StoreRecords.h"
#include "tree/TItemInfo.h"
#include "tree/TItemTreeOps.h"
#include "app/window/TNoteDialog.h"
#include "app/window/TNoteTabBar.h"

class QLabel;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
struct TTemplateMenuEntries;
class TItemTreeModel;
class TAttachPane;
class TAttachments;
class TQLXImportExport;
class TBookmarksPage;
class TItemTreeView;
class TLinkController;
struct TLinkPickers;
class TLockPanel;
class TMainActions;
class TMainStatusBar;
class TPageEditor;
class TReminderSound;
class TfrmReminder;
class TfrmReminderEntries;
class TStartPanel;
struct TCaretFormat;
class TTaskPane;
class TSearchPage;
class TFiltersPage;
class TTagsPage;
class TfrmFind;
class THitMarks;
class QLineEdit;
struct TSearchHost;
class Tdm;

namespace qlx {
class TGlobalCfg;
enum class TAttachShow : quint8;
class TGlobalHotKey;
class TQLXCmdLine;
class TQLXSetting;
class TReminderStore;
struct TRemindInfo;
}  // namespace qlx

// The main window: one notes file at a time, its notes as tabs, the item tree
// of the active note on the left and the page of the focused item on the right.
//
// Tree changes are written to the store by the commands that make them; the
// only thing Save writes is the page shown in the editor, so the modified
// state belongs to that page alone.
class TfM : public QMainWindow {
  Q_OBJECT

 public:
  // The deferred start runs as this event after the window is built.
  static constexpr int WM_APPSTART = 0x0800;

  // The note shown on a tab, with its tree.
  struct TNoteView {
    TNoteRecord Note;
    std::unique_ptr<TItemTreeModel> Model;
    TItemTreeView* View = nullptr;  // owned by the tree stack
  };

  TfM(Tdm& dm, qlx::TGlobalCfg& cfg, qlx::TQLXSetting& setting, const qlx::AppFolders& folders,
      QWidget* parent = nullptr);
  ~TfM() override;

  // The command line handed to the deferred start; taken over by the window.
  void SetCommandLine(std::unique_ptr<qlx::TQLXCmdLine> cmdLine);

  // --- Notes files ------------------------------------------------------------
  int NoteFileOpen(const QString& FN, const QString& APassword, int ALastNoteID, int ALastItemID);
  void NoteFileNew(const QString& AFileName);
  bool NoteFileClose(bool ACloseMutex);
  void NoteFileSave();
  void SaveCopyTo(const QString& APath);
  void SetReadOnlyCheck(bool AChecked);
  // Closes the open file (false when the user keeps it open), runs AWork on
  // the closed file with the password it was open with, and opens it again
  // with that password (AWork may change it), also when AWork raises.
  bool WithFileClosed(const std::function<void(const QString& AFileName, QString& APassword)>& AWork);
  bool SwitchNodeConfirm(TNoteView* ANote);
  void SetModified(bool AValue);
  bool IsModified() const { return FModified; }
  bool FileIsOpen() const;
  bool FileIsReadonly() const { return FFileIsReadonly; }
  QString OpenFileName() const;
  void AutoSaveTick();

  // --- Notes (tabs) -------------------------------------------------------------
  TNoteView* NewNote2(bool ASilent, const QString& ANoteName, bool ASetActive, bool ANewItem);
  bool NewNote(const TNoteRecord& ARecord, bool ANewItem, bool ASetActive);
  void RenameNote();
  void DeleteNote(bool DelToBin);
  void EmptyRecycle();
  void ShowSpecialTab(int ANoteID, bool AShow);
  void SetActiveNoteColor(quint32 AColor);
  void TabPropertiesCommand();
  bool SetActiveTab(int AIndex);
  TNoteView* ActiveNote() const;
  TNoteView* NoteOfID(int ANoteID) const;
  int TabIndexOfID(int ANoteID) const;
  int NoteIDOfTab(int AIndex) const;
  QList<int> TabNoteIDs() const;

  // --- Items --------------------------------------------------------------------
  QModelIndex FocusedNode() const;
  TItemTreeView* ActiveTree() const;
  void ShowItem(TNoteView* ANote, const QModelIndex& ANode);
  void ApplyWrapMode(qlx::TQLXWordWrap AMode, bool ARelayout, bool AStore);
  // Adds an item after, before or under the focused one (from the note's
  // default template when it has one), opens its title for editing and
  // returns it; invalid when nothing was added.
  QModelIndex AddItemCommand(TAddItemType AType);
  void DeleteItems(bool APrompt, bool DelToBin);

  // --- Window state -------------------------------------------------------------
  void EnableActions(bool AFileIsOpened, bool AFileIsReadOnly, bool AEditorIsReadOnly);
  void EnableControls(bool AEnable);
  void UpdateEditorActions();
  void ShowCaretFormat(const TCaretFormat& AFormat);
  void UpdateCaption();
  void ToggleTreePanel();
  void ToggleFocus();
  void ActivateMainWindow();

  // --- Instances and start-up ---------------------------------------------------
  void HandleInstanceMessage(const qlx::TInstanceMessage& AMessage);
  void OpenDroppedFiles(const QStringList& APaths);
  void AppStart();
  void MRUOpen(const QString& APath);

  // --- Navigation: history, jumps, bookmarks (TfMNavigation.cpp) ----------------
  // Records a shown item in the history, unless a history jump is running.
  void AddToHistory(int ANoteID, int AItemID, int AImgIdx, const QString& ACaption);
  // Brings an item on screen, switching tabs when needed (item -1: the tab
  // only). True when it is shown or nothing had to be done; false when the
  // user kept the current page, or (GUID) the item is in no tab's tree.
  bool JumpToItem(int ANoteID, int AItemID);
  bool JumpToItem(const QUuid& AGuid);
  // Steps back (or ahead) ASteps places in the history and jumps there.
  void HistoryJump(bool AForward, int ASteps);
  int HistorySteps(bool AForward) const;
  QModelIndex PlaceNode(const TqlxLocation& APlace) const;
  const TQLXHistory& History() const { return FHistory; }
  // Gives ANode of the active note a GUID when it has none; returns it.
  QUuid CheckGuid(const QModelIndex& ANode);
  QUuid CheckGuid(int ANoteID, int AItemID);
  void IniBookmarkList();
  void IniDocBookmarkList();
  // Insert -> Bookmark...: names the caret's paragraph, pinned on request.
  void InsertBookmark();
  // Insert -> Table of Contents -> Document bookmarks.
  void InsertTocBookmarks();
  // File -> Favorites...: the recents dialog; its choice is opened.
  void ShowFavorites();
  TTaskPane* TaskPane() const { return FTaskPane; }
  TBookmarksPage* BookmarksPage() const { return FBookmarksPage; }
  TSearchPage* SearchPage() const { return FSearchPage; }
  TFiltersPage* FiltersPage() const { return FFiltersPage; }
  TTagsPage* TagsPage() const { return FTagsPage; }
  // The Find and Replace dialog; null until first opened.
  TfrmFind* FindDialog() const { return FFindDialog; }
  THitMarks* HitMarks() const { return FHitMarks; }

  // --- Item looks and properties (TfMLooks.cpp) -----------------------------------
  // The Rename submenu: AMenuItem is TreePasteClip, TreePasteDateTime or TreePasteSelect.
  void PasteNodeName(const QString& AMenuItem);
  // Read-Only: the selected items take the opposite of the first one's lock.
  void LockItems();
  // Bold (ItemStyle::kBold) and Strikethrough (kStrikeOut) by the first selected item.
  void ToggleTitleStyleBit(qint32 ABit);
  void ClearTitleStyle();
  // Colours, bold and strike-through of the style for the nodes, in one script.
  void ApplyTreeStyle(const qlx::TTreeStyle& AStyle, const QModelIndexList& ANodes);
  void TreeStyleCommand();
  // The named styles of the settings before the fixed entries of the style menu.
  void RebuildStyleMenu();
  void SetTreeNodeCustomImage();
  // AIcon -1: the default pair. With ASubtree the descendants get the same pair.
  void SetItemIcons(const QModelIndexList& ANodes, int AIcon, bool ASubtree);
  void ItemPropertiesCommand();
  void AddItemBatchCommand();
  void AddItemBatch(const QString& AText);
  void LoadCustomIcons();
  void ForgetCustomIcons();

  // --- Passwords (TfMPasswords.cpp) -----------------------------------------------
  // File Password: sets, changes or removes the file password, which closes
  // the file, rebuilds it under the new password and opens it again.
  void FilePasswordCommand();
  // Item Password: sets, changes or clears the item password; enciphered
  // items follow a change, and all become plain when it is cleared.
  void ItemPasswordCommand();
  // Tree -> Encrypt: enciphers or deciphers the selected items, as the first
  // of them decides.
  void EncryptCommand();
  TLockPanel* LockPanel() const { return FLockPanel; }

  // --- File maintenance (TfMMaintain.cpp) -----------------------------------------
  // Compact and Repair ask first, then rebuild the file closed and open it
  // again; false when the user said no or kept the file open.
  bool CompactCommand();
  bool RepairCommand();
  void MaintainCommand();

  // --- Attachments (TfMAttachments.cpp) --------------------------------------------
  // Adds APaths to the focused item (those that exist; links relative to the
  // notes file's folder with ARelative), with a progress dialog for large
  // files that cancels all of them. False when nothing was added.
  bool AddAttachmentPaths(TAttachKind AKind, const QStringList& APaths, bool ARelative);
  // Files dropped onto the list: folders as folder links, files as file
  // links with ALink, else embedded; one failing path does not stop the rest.
  void DropAttachmentPaths(const QStringList& APaths, bool ALink);
  // Opens one attachment: a link's target, or an embedded file written to
  // the attachment folder and watched for changes. False on an error shown.
  bool OpenAttachment(int AAttachID);
  // The question about each changed opened attachment (the application's
  // activation runs it).
  void CheckOpenedAttachments();
  void SetAttachShow(qlx::TAttachShow AMode);
  TAttachPane* AttachPane() const { return FAttachPane; }
  const TOpenAttachTracker& OpenAttachTracker() const { return FOpenedCopies->Tracker(); }
  const TAttachmentFolder& AttachmentFolder() const { return FOpenedCopies->Folder(); }
  // Where changed copies that could not be taken back into the notes file
  // (a read-only one) are kept: "Quillnest attachments" in the documents.
  const QString& KeptAttachmentsFolder() const { return FOpenedCopies->KeptFolder(); }

  // --- Links (TfMLinks.cpp) ----------------------------------------------------------
  // Follows a link target: an item, attachment or bookmark, another notes
  // file, a web address, a local file or folder.
  void OpenURL(const QString& ATarget);
  // How followed links reach the system (tests record them instead).
  void SetLinkLauncher(qlx::TLinkLauncher ALauncher);
  void HyperlinkCommand();
  void LinkToItemCommand();
  void LinkToFileCommand();
  // Inserts a linked paragraph per file ("file://" URLs, or paths relative
  // to the notes file's folder with ARelative).
  void InsertFileLinks(const QStringList& APaths, bool ARelative);
  void CopyItemLink(bool AExternal);
  void SendDesktopLink(bool AInternet);
  void SendDesktopFile();
  void InsertTocSubtree(bool AAllLevels);
  TLinkController* Links() const { return FLinks; }
  // --- Templates (TfMTemplates.cpp) ------------------------------------------------
  // Copies template item ATemplateID with its subtree into ANote after,
  // before or under the focused item, and focuses and selects the new node
  // (invalid when nothing was added).
  QModelIndex AddItemTemplate(TNoteView& ANote, TAddItemType AType, int ATemplateID);
  // The template entries of the "Add Item After" drop-down.
  void AddItemFromTemplateItem(int ATemplateID);
  void AddItemFromTemplateFile(const QString& APath);
  // The entries of Insert -> Template: at the caret, as one editing step.
  void InsertTemplateItem(int ATemplateID);
  void InsertTemplateFile(const QString& APath);
  // Send To -> Template...
  void SendToTemplate();
  // --- Reminders (TfMReminders.cpp) ------------------------------------------------
  // One run of the alert check: due reminders are listed in the "Reminder"
  // window with a sound, and their next times stored.
  void CheckReminders();
  // Tree -> Reminder...: sets, changes or clears the focused item's reminder.
  void SetReminderCommand();
  // View -> Reminder Entries...
  void ShowReminderEntries();
  // The clock of the alert check (tests set their own).
  void SetReminderClock(std::function<QDateTime()> AClock) { FReminderClock = std::move(AClock); }
  TfrmReminder* ReminderWindow() const;
  TfrmReminderEntries* ReminderEntriesWindow() const;

  // Parts for tests and the benchmark.
  Tdm& Store() const { return FDm; }
  TPageEditor* Editor() const { return FEditor; }
  TMainActions* Actions() const { return FActions; }
  TMainStatusBar* MainStatusBar() const { return FStatusBar; }
  TNoteTabBar* TabBar() const { return FTabBar; }
  TStartPanel* StartPanel() const { return FStartPanel; }
  TItemTreeOps& TreeOps() { return FTreeOps; }

 protected:
  bool event(QEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  // Building the window
  void BuildLayout();
  void BindCommands();
  void BindFileCommands();
  void BindTabCommands();
  void BindTreeCommands();
  void BindEditorCommands();
  void BindViewCommands();
  void BindNavigationCommands();
  void BindLookCommands();
  void BindPasswordCommands();
  void BindMaintenanceCommands();
  void BindClipboardCommands();
  void BindImportCommands();
  void BindLinkCommands();
  void BindSearchCommands();
  void BindFindCommands();
  void BindGoToCommands();
  void GoToAnything();
  void ApplyUiSettings();
  void ApplyTabBarSettings();
  void WriteUiSettings();
  void SetupTray();
  void RegisterHotKey();

  // Opening and closing
  bool OpenConnection(const QString& FN, const QString& APassword);
  bool CheckNotesFile(const QString& FN);
  void ShowOpenError(const std::exception& AError);
  void OpenInNewWindow(const QString& FN);
  void CloseFailedOpen();
  bool CheckTableVersion();
  void LoadNotes(int ALastNoteID, int ALastItemID);
  void StartFileTimer();
  void WriteViewState();
  void BackUp(const QString& AFileName);
  void ClearWindowForNoFile();

  // Tabs and trees
  TNoteView* AddNoteTab(const TNoteRecord& ARecord, int AIndex, bool AFillTree);
  void FillTree(TNoteView& ANote);
  void RemoveNoteTab(int AIndex);
  void ApplyNoteLook(TNoteView& ANote);
  void ApplyTabColor(int AIndex);
  void ShowActiveNoteColors(TNoteView& ANote);
  bool TabChanging(int AFrom, int ATo);
  void ShowActiveNote(bool ALoad);
  void OnTabMoved(int AFrom, int ATo);
  void UpdateRecycleCaption();
  void SetTreePanelWidth(TNoteView& ANote);
  int TreePanelWidth96() const;
  TNoteView* NoteOfModel(const TItemTreeModel* AModel) const;
  TItemTreeModel* TreeOfNote(int ANoteID) const;
  int InsertIndexForNote() const;
  std::vector<TTemplateChoice> TemplateChoices();

  // Items
  void OnFocusChanged(TNoteView* ANote, const QModelIndex& ANode);
  void OnTitleEdited(TNoteView* ANote, const QModelIndex& ANode, const QString& ATitle);
  void OnItemsDropped(TNoteView* ANote, const QModelIndex& ATarget, TDropPosition APos);
  void LoadPage(TNoteView* ANote, const QModelIndex& ANode, const QByteArray& APassword);
  void ClearEditorNoItem();
  void UpdatePositionPanel();
  void UpdateModifiedTimePanel(const QDateTime& AModified);
  void UpdateCaretPanel();
  void ShowAttachmentCount(int ACount);  // status panel 7
  void UpdateReadOnlyPanel();
  void OnStatusPanelClicked(int APanel);
  void ToggleItemLiveSpelling();
  void LockItemAgain();
  void TransferSelection(bool AIsMove, int APlaceNoteID = 0);
  void TransferNodes(bool AIsMove, TNoteView* ANote, const QModelIndexList& ANodes, int ADestNoteID,
                     TAddItemType AMode, int ATargetID);
  void OnItemsDroppedOnTab(int AIndex, bool ACopy);
  void SortCommand();
  void MergeCommand();
  void RenameItemCommand();
  void MoveCommand(void (TItemTreeOps::*AMove)(TItemTreeModel&, const QModelIndexList&));
  void RunWithTreeFrozen(const std::function<void()>& AWork);
  void OpenViewer();

  // Item clipboard (TfMClipboard.cpp)
  void CopyItemsToClipboard();
  void PasteItemsFromClipboard();
  void AddPastedNodes(TNoteView& ANote, const QModelIndex& ATarget, const QList<int>& ARoots);
  void FillRecentMenu(QMenu& AMenu);

  // Questions
  int AskSaveChanges(const QString& ATitle);

  Tdm& FDm;
  qlx::TGlobalCfg& FCfg;
  qlx::TQLXSetting& FSetting;
  qlx::AppFolders FFolders;
  std::unique_ptr<qlx::TQLXCmdLine> FCmdLine;

  TMainActions* FActions = nullptr;
  TMainStatusBar* FStatusBar = nullptr;
  TNoteTabBar* FTabBar = nullptr;
  QWidget* FMainPanel = nullptr;
  QSplitter* FSplitter = nullptr;
  QStackedWidget* FTreeStack = nullptr;
  QStackedWidget* FEditorStack = nullptr;
  TPageEditor* FEditor = nullptr;
  TLockPanel* FLockPanel = nullptr;
  TStartPanel* FStartPanel = nullptr;  // in place of the notes while no file is open
  QSystemTrayIcon* FTray = nullptr;
  qlx::TGlobalHotKey* FHotKey = nullptr;

  std::map<int, std::unique_ptr<TNoteView>> FNotes;  // by note ID, every note with a tab
  TItemTreeOps FTreeOps;
  qlx::TFileLock FFileLock;
  QTimer FMinuteTimer;
  int FAutoSaveCounter = 0;
  bool FModified = false;
  bool FFileIsReadonly = false;
  bool FReadOnlyChecked = false;
  bool FSwitchingTabs = false;
  int FShownNoteID = 0;  // the note whose tree and page are shown
  bool FLoadingPage = false;
  bool FSuppressLoading = false;
  bool FUpdatingFormat = false;
  QString FOpenPassword;  // the password the open file was opened with
  quint32 FHeadBits = 0;
  QPointer<QWidget> FLastViewer;

  // Navigation state (TfMNavigation.cpp)
  void BuildTaskPane();
  void PageShown(TNoteView* ANote, const QModelIndex& ANode);
  void ClearNavigation();
  void FillHistoryMenu(QMenu& AMenu, bool AForward);
  void ShowNoteTab(TNoteView* ANote, bool ALoadContent);
  void ShowJumpTarget(TNoteView* ANote, const QModelIndex& ANode);
  bool GoToCheckpoint(const QString& AName);
  void ChoosePinnedBookmark(QListWidgetItem* AItem);
  void PinDocBookmark();
  void DeleteDocBookmarks();
  void RenameDocBookmark();
  void UnpinBookmarks();
  TQLXHistory FHistory;
  bool NotAddToHistory = false;
  TTaskPane* FTaskPane = nullptr;
  TBookmarksPage* FBookmarksPage = nullptr;

  // Search (TfMSearch.cpp)
  TSearchHost SearchHost();
  QByteArray AskSearchItemPassword(const TNotesSearcher::TItemPasswordRequest& ARequest);
  void GlobalSearch();
  void BindFilters();
  void BindTags();
  // Tree -> Tags...: edits the focused item's tags and gives the result to
  // every selected item.
  void TagsCommand();
  TSearchPage* FSearchPage = nullptr;
  TFiltersPage* FFiltersPage = nullptr;
  TTagsPage* FTagsPage = nullptr;
  THitMarks* FHitMarks = nullptr;  // the editor's red frames: Search page and Find dialog

  // Find and Replace (TfMFind.cpp)
  void OpenFindDialog(bool AReplace);
  void FindNextCommand();
  // The Find dialog's or the Search page's text box while it has the focus:
  // the edit commands act on it.
  QLineEdit* FocusedSearchTextBox() const;
  TfrmFind* FFindDialog = nullptr;

  // Item looks state (TfMLooks.cpp)
  bool AskDateTimeTitle(const QString& ATitle, QString& AResult);
  void UpdateLockCheck(const TItemInfo* AInfo);
  QModelIndexList StyleTargets() const;  // the selection, else the focused node
  void WriteTitleLooks(const QModelIndexList& ANodes, const std::function<void(TItemInfo&)>& AChange);
  void RefreshIcons();
  void RenumberIconUse(int ADeleted);
  QList<QAction*> FStyleActions;

  // Password state (TfMPasswords.cpp)
  void UnlockItem();
  QByteArray EncryptionPassword(bool AEncipher, QString& ANewHint, bool& AStoresNewPassword);
  void RecodeItemContents(int ANoteID, int AItemID, const QByteArray& APassword, bool AEncipher);
  void MarkAllItemsPlain();

  // Attachment state (TfMAttachments.cpp)
  void BuildAttachmentPane();
  void BindAttachmentCommands();
  void LoadAttachments(TNoteView* ANote, const QModelIndex& ANode);
  void ApplyAttachShow();
  TItemInfo* FocusedInfo() const;
  void AttachmentsAdded(const std::vector<TAttachItem>& AItems);
  void AttachmentsRemoved(const QList<int>& AAttachIDs);
  void AddAttachmentsCommand(TAttachKind AKind);
  void OpenSelectedAttachments();
  void OpenAttachmentWith();
  void SaveSelectedAttachments(bool AEachUnderAName);
  void DeleteSelectedAttachments();
  void MoveSelectedAttachments();
  void RenameSelectedAttachment();
  void CommentSelectedAttachment();
  void ShowAttachmentsList();
  QString AttachmentFileToOpen(const TAttachItem& AItem);
  QStringList AttachmentFilesToDrag();
  void CloseAttachments();
  void ShowAttachmentError(const QString& AText);
  void WriteAttachPaneSettings();
  std::unique_ptr<TAttachments> FAttachments;
  std::unique_ptr<TOpenedCopies> FOpenedCopies;
  TAttachPane* FAttachPane = nullptr;

  // Maintenance state (TfMMaintain.cpp)
  bool RebuildCommand(bool ARepair);
  void WriteBackup(const QString& AFileName);
  void CloseWaitDialog();
  class TWaitDialog* FWaitDialog = nullptr;  // between the start and the end of a rebuild

  // Link state (TfMLinks.cpp)
  struct TItemChoice {
    QString DisplayText;
    QUuid Guid;
  };
  std::optional<TItemChoice> ChooseItem(const QString& ADisplayText);
  TLinkPickers LinkPickers();
  QString NotesFolder() const;
  bool PageLinksWritable() const;
  TLinkController* FLinks = nullptr;
  qlx::TLinkLauncher FLinkLauncher = qlx::TLinkLauncher::System();
  // Templates (TfMTemplates.cpp)
  void BindTemplateCommands();
  TTemplateMenuEntries TemplateMenuEntries();
  bool EditorTakesText() const;
  QModelIndex AddItemFromDefaultTemplate(TNoteView& ANote, TAddItemType AType);
  void AddItemFromClipboard();
  void ManageTemplates();
  // Reminder state (TfMReminders.cpp)
  void BindReminderCommands();
  void CloseReminderWindows();
  qlx::TReminderStore& Reminders();
  void RaiseReminderAlert(const qlx::TRemindInfo& AInfo);
  bool SnoozeReminder(const QUuid& AGuid, int AMinutes);
  void GoToReminderItem(const QUuid& AGuid);
  std::unique_ptr<qlx::TReminderStore> FReminderStore;
  std::function<QDateTime()> FReminderClock;
  QPointer<TfrmReminder> FReminderWindow;
  QPointer<TfrmReminderEntries> FReminderEntries;
  TReminderSound* FReminderSound = nullptr;

  // Imports (TfMImportExport.cpp)
  TQLXImportExport& ImportExport();
  void ShowImportedNote(const TNoteRecord& ANote);
  bool AddImportedFileItem(const QString& ATitle, const QByteArray& APage);
  std::unique_ptr<TQLXImportExport> FImportExport;
  QPersistentModelIndex FLastImportedItem;  // where the next imported file goes
};
