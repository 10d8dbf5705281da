#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

#include "common/HeadTagList.h"

class QListWidget;
class QRadioButton;

// The bookmark picker: the checkpoint names of the page shown or the pinned
// bookmarks of the notes file, sorted. OK (or a double click) closes the
// dialog only when an entry is selected.
class TfrmBookmarkList : public QDialog {
  Q_OBJECT

 public:
  using TBookmark = qlx::THeadTagList::TBookmark;

  TfrmBookmarkList(QStringList ADocBookmarks, QList<TBookmark> APinned, QWidget* AParent = nullptr);

  // After OK: the chosen checkpoint name (document scope), else empty.
  QString DocBookmarkName() const;
  // After OK: the chosen pinned bookmark (pinned scope), else nothing.
  std::optional<TBookmark> PinnedBookmark() const;

  QRadioButton* PinnedScope() const { return FPinnedScope; }
  QListWidget* List() const { return FList; }

  void accept() override;

 private:
  void Fill();

  QStringList FDocBookmarks;
  QList<TBookmark> FPinned;
  QRadioButton* FDocScope;
  QRadioButton* FPinnedScope;
  QListWidget* FList;
};
