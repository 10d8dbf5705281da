#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace qlx {
class IniFile;
class TMRUList;
}  // namespace qlx

// "Manage Recents List": the recent and favourite files and folders in a
// tree of two groups. The pointer selects the row it is over; a small panel
// at the right end of a selected entry pins, unpins or removes it. A click
// on an entry, or Enter, closes the dialog with that entry. The lists are
// written to the settings file when the dialog goes.
class TfrmFavorite : public QDialog {
  Q_OBJECT

 public:
  enum TGroup { grFiles = 0, grFolders = 1 };

  explicit TfrmFavorite(qlx::IniFile& AIni, QWidget* AParent = nullptr);
  ~TfrmFavorite() override;

  // The selected entry's path; empty when no entry is selected.
  QString SelectedPath() const;

  QTreeWidget* Tree() const { return FTree; }
  QWidget* ButtonPanel() const { return FPanel; }
  // Selects the entry at ARow of AGroup (for the pointer and for tests).
  void SelectEntry(TGroup AGroup, int ARow);
  void PinSelected();
  void UnPinSelected();
  void DeleteSelected();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Rebuild();
  void AddEntry(QTreeWidgetItem* AGroup, const QString& APath, bool APinned);
  void PlacePanel();
  QTreeWidgetItem* SelectedEntry() const;
  void ChangeSelected(const std::function<void(const QString& path, bool inFolders)>& AChange, bool ARebuild);
  void OnClicked(QTreeWidgetItem* AItem);

  std::unique_ptr<qlx::TMRUList> FLists;
  QTreeWidget* FTree;
  QWidget* FPanel;
};
