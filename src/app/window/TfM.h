#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "config/AppFolders.h"
#include "platform/TInstanceLock.h"
#include "platform/TInstanceMessage.h"
#include "store/StoreRecords.h"
#include "tree/TItemInfo.h"
#include "tree/TItemTreeOps.h"
#include "app/window/TNoteDialog.h"
#include "app/window/TNoteTabBar.h"

class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class TItemTreeModel;
class TItemTreeView;
class TMainActions;
class TMainStatusBar;
class TPageEditor;
class Tdm;

namespace qlx {
class TGlobalCfg;
class TGlobalHotKey;
class TQLXCmdLine;
class TQLXSetting;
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
  void AddItemCommand(TAddItemType AType);
  void DeleteItems(bool APrompt, bool DelToBin);
  bool GoToItem(int ANoteID, int AItemID);

  // --- Window state -------------------------------------------------------------
  void EnableActions(bool AFileIsOpened, bool AFileIsReadOnly, bool AEditorIsReadOnly);
  void EnableControls(bool AEnable);
  void UpdateEditorActions();
  void UpdateCaption();
  void ToggleTreePanel();
  void ToggleFocus();
  void ActivateMainWindow();

  // --- Instances and start-up ---------------------------------------------------
  void HandleInstanceMessage(const qlx::TInstanceMessage& AMessage);
  void OpenDroppedFiles(const QStringList& APaths);
  void AppStart();
  void MRUOpen(const QString& APath);

  // Parts for tests and the benchmark.
  Tdm& Store() const { return FDm; }
  TPageEditor* Editor() const { return FEditor; }
  TMainActions* Actions() const { return FActions; }
  TMainStatusBar* MainStatusBar() const { return FStatusBar; }
  TNoteTabBar* TabBar() const { return FTabBar; }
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
  void ApplyUiSettings();
  void ApplyTabBarSettings();
  void WriteUiSettings();
  void SetupTray();
  void RegisterHotKey();

  // Opening and closing
  bool OpenConnection(const QString& FN, const QString& APassword);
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
  QLabel* FLockPanel = nullptr;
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
  bool FLoadingPage = false;
  bool FSuppressLoading = false;
  bool FUpdatingFormat = false;
  QString FOpenPassword;
  quint32 FHeadBits = 0;
  QPointer<QWidget> FLastViewer;
};
