#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "search/PageFind.h"
#include "search/TNotesSearcher.h"

namespace qlx {
class IniFile;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTextEdit;
class QToolButton;
class QTreeView;
class TSearchResultModel;
class TSearchThread;
class THitMarks;
class TFoldingGroup;

// What the Search page needs from the window around it.
struct TSearchHost {
  std::function<QString()> OpenFileName;  // empty while no file is open
  std::function<int()> CurrentNoteID;     // the note of the tab shown
  // ",id," of the focused item, with ASubtree followed by every item below
  // it, children before their parent.
  std::function<QString(bool ASubtree)> ItemIDList;
  std::function<QString()> FilePassword;  // tried on every file searched
  std::function<QByteArray(const TNotesSearcher::TItemPasswordRequest&)> AskItemPassword;
  std::function<void()> BeforeRun;  // writes the page shown, so the search sees it
  std::function<bool(int ANoteID, int AItemID)> OpenItem;
  std::function<QTextEdit*()> Editor;  // the page editor showing the opened item
  std::function<THitMarks*()> HitMarks;  // the red frames over that editor
  std::function<void()> FocusTree;
  std::function<void(int AAttachID)> ShowAttachment;
  std::function<void(const QString& AFileName)> OpenFile;
  std::function<bool(int ANoteID, int AItemID, const QString& ATag)> AddItemTag;  // true when it changed
  std::function<void(const QString& ATag)> TagAdded;  // after Add Tag changed at least one item
  std::function<std::optional<QStringList>()> ChooseTags;  // the tags of a tag-scoped search
  std::function<void()> ToggleTaskPane;
  std::function<QIcon(int)> ItemIcon;
};

// The task pane's Search page: the search box with its recent texts, the
// Search button with its drop-down of scopes, the option and scope boxes,
// the status line and the result tree. Runs are searched by a worker
// thread; its lines are shown as it finds them.
class TSearchPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxRecentTexts = qlx::kMaxRecentFindTexts;

  TSearchPage(qlx::IniFile& ASettings, QWidget* AParent = nullptr);
  ~TSearchPage() override;

  void SetHost(TSearchHost AHost) { FHost = std::move(AHost); }

  // Starts a run over the scope numbered AScope (0 whole file … 5 files);
  // false when nothing started.
  bool StartSearch(int AScope);
  void StartDefaultSearch() { StartSearch(FDefaultAction); }
  void StopSearch();
  bool IsRunning() const;
  // Shows the page's search box filled with AText, all selected.
  void FocusSearchBox(const QString& AText);
  // Opens the item of the focused result line and selects the hit; false
  // when the line belongs to another file or the item could not be opened.
  bool JumpToResult(bool AFocus);
  // Hit marks go when the page is edited or another item or tab is chosen.
  void ClearHitMarks();
  // Tags the items of the selected item lines of the open file with the
  // search text.
  void AddTagToSelectedItems();
  // The recent search texts, most recent first.
  QStringList RecentTexts() const;
  // Takes the recent texts from the settings again (another box that shares
  // them wrote them there).
  void ReadRecentTexts();
  void WriteSettings();

  QComboBox* SearchBox() const { return FSearchBox; }
  QToolButton* SearchButton() const { return FSearchButton; }
  QTreeView* ResultTree() const { return FTree; }
  QLabel* StatusLabel() const { return FStatus; }
  TSearchResultModel* ResultModel() const { return FModel; }
  THitMarks* HitMarks() const;
  const TFindDate& FindDate() const { return FFindDate; }
  int DefaultAction() const { return FDefaultAction; }
  void SetDefaultAction(int AAction);
  // The option boxes by their captions without access keys ("Whole word" …).
  QCheckBox* Box(const QString& ACaption) const;

 signals:
  void RunFinished();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void BuildControls();
  void ReadSettings();
  TFindOptions OptionsFromBoxes() const;
  void AddRecentText(const QString& AText);
  void RecentTextChosen(int AIndex);
  void SetRunning(bool ARunning);
  void RunEnded();
  void ShowPatternError(const TSearchPattern::TError& AError);
  void CurrentLineChanged(const QModelIndex& ACurrent);
  void MarkItemHits(const QModelIndex& AIndex);
  void ShowResultMenu(const QPoint& APos);
  void ModifiedBoxToggled(bool AOn);
  void UpdateModifiedCaption();
  QString SearchText() const;
  QString FileOfLine(const TSearchResultData& ALine) const;

  qlx::IniFile& FSettings;
  TSearchHost FHost;
  QComboBox* FSearchBox = nullptr;
  QToolButton* FSearchButton = nullptr;
  QMenu* FScopeMenu = nullptr;
  QCheckBox* FWholeWord = nullptr;
  QCheckBox* FMatchCase = nullptr;
  QCheckBox* FRegularExp = nullptr;
  QCheckBox* FModified = nullptr;
  QCheckBox* FContent = nullptr;
  QCheckBox* FSkipEncrypted = nullptr;
  QCheckBox* FTitle = nullptr;
  QCheckBox* FAttach = nullptr;
  TFoldingGroup* FOptionsGroup = nullptr;
  TFoldingGroup* FScopeGroup = nullptr;
  QLabel* FStatus = nullptr;
  QTreeView* FTree = nullptr;
  TSearchResultModel* FModel = nullptr;
  std::unique_ptr<TSearchThread> FThread;
  QStringList FSearchFileList;  // the files of the last run, by FileIndex
  TFindDate FFindDate;
  int FDefaultAction = 0;
  bool FJumping = false;
};
