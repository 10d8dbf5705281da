#pragma once

#include <QList>
#include <QWidget>

#include "common/HeadTagList.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

// The Bookmarks page of the task panel: the pinned bookmarks of the notes
// file (lbBookmarks) over the checkpoint names of the page shown
// (lbDocBookmarks). Clicking a label folds the other list while both show,
// and shows both again otherwise. The page only shows the lists and reports
// what the user chose; the window acts on it.
class TBookmarksPage : public QWidget {
  Q_OBJECT

 public:
  using TBookmark = qlx::THeadTagList::TBookmark;

  explicit TBookmarksPage(QWidget* AParent = nullptr);

  void SetPinned(const QList<TBookmark>& ABookmarks);
  void SetDocBookmarks(const QStringList& ANames);

  QListWidget* PinnedList() const { return FPinned; }
  QListWidget* DocList() const { return FDoc; }
  // The bookmark an entry of the pinned list holds.
  static TBookmark BookmarkOf(const QListWidgetItem& AItem);
  // Selected entries, last first (so they can be deleted in that order).
  static QList<QListWidgetItem*> SelectedLastFirst(const QListWidget& AList);

  // The labels' folding: which lists show.
  void ClickLabel(bool APinnedLabel);

 signals:
  void PinnedChosen(QListWidgetItem* AItem);
  void DocBookmarkChosen(const QString& AName);
  void UnpinRequested();
  void PinRequested();
  void AddRequested();
  void DeleteRequested();
  void RenameRequested();
  void RefreshRequested();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void BuildMenus();
  void ShowLists(bool APinned, bool ADoc);

  QLabel* FPinnedLabel;
  QLabel* FDocLabel;
  QListWidget* FPinned;
  QListWidget* FDoc;
  QVBoxLayout* FLayout;
};
