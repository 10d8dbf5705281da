#pragma once

#include <QDialog>
#include <QIcon>
#include <vector>

#include "attachments/TAttachments.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;
class TAttachListModel;

namespace qlx {
class IniFile;
}

// "Attachments List": every attachment of the file, for picking one. A tab
// selector and a search box filter it; the part of each name that matches
// the first search word is highlighted. Enter or a double-click picks the
// focused row. Its bounds are kept in section AttachList.
class TfrmAttachList : public QDialog {
  Q_OBJECT

 public:
  struct TNoteChoice {
    int NoteID = 0;
    QString Caption;
    QIcon Icon;
  };

  TfrmAttachList(TAttachments& AAttachments, std::vector<TNoteChoice> ANotes, qlx::IniFile& ASettings,
                 bool AShowIcons, QWidget* AParent = nullptr);
  ~TfrmAttachList() override;

  // The picked attachment (after exec() returned Accepted).
  const TAttachments::TListEntry* Chosen() const;

  // Parts for tests.
  QComboBox* NoteBox() const { return FNoteBox; }
  QLineEdit* SearchBox() const { return FSearch; }
  QComboBox* MatchBox() const { return FMatch; }
  QCheckBox* CaseBox() const { return FCase; }
  QTreeView* List() const { return FList; }
  QString CountText() const;
  // The ranges of a name drawn highlighted for the current search.
  QList<QPair<int, int>> HighlightRanges(const QString& AName) const;

 protected:
  void done(int AResult) override;

 private:
  void Reload();
  void PickFocused();

  TAttachments& FAttachments;
  qlx::IniFile& FSettings;
  std::vector<TAttachments::TListEntry> FEntries;
  int FChosen = -1;
  QComboBox* FNoteBox;
  QLineEdit* FSearch;
  QComboBox* FMatch;
  QCheckBox* FCase;
  QTreeView* FList;
  TAttachListModel* FModel;
  QLabel* FHint;
  QLabel* FCount;
};
