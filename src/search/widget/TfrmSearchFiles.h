#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qlx {
class IniFile;
}

// "Search in Files": the notes files a search over several files runs on.
// The tree shows the saved search folders (the recent-folder list of the
// global settings) with the notes files found directly in each. A click on a
// node's check box (not on its text) checks or unchecks it: a folder passes
// its state to all its files, a file makes its folder checked, unchecked or
// partly checked. Adding and removing folders changes the saved list at
// once, whatever button closes the dialog.
class TfrmSearchFiles : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSearchFiles(qlx::IniFile& ACfg, QWidget* AParent = nullptr);

  // Runs the dialog: the checked files on OK, nothing on Cancel.
  static std::optional<QStringList> Choose(qlx::IniFile& ACfg, QWidget* AParent = nullptr);

  // The full path of every checked file, in tree order.
  QStringList CheckedFiles() const;

  // The folder browser behind "Add &Folder"; gives the chosen folder or an
  // empty text when cancelled. Replaceable, so that the folder can be given
  // without a browser.
  std::function<QString()> OnBrowseFolder;

  // Puts AFolder first in the saved list and adds its node at the end of
  // the tree (or selects its node when the tree shows it already).
  void AddFolder(const QString& AFolder);
  // Asks, then takes the selected folder off the saved list and the tree.
  void RemoveSelectedFolder();

  QTreeWidget* Tree() const { return FTree; }
  QPushButton* RemoveButton() const { return FRemove; }

 private:
  QTreeWidgetItem* AddFolderNode(const QString& AFolder);
  QTreeWidgetItem* FindFolderNode(const QString& AFolder) const;
  void CheckStateChanged(QTreeWidgetItem* AItem);
  void UpdateRemoveButton();
  QString BrowseFolder();

  qlx::IniFile& FCfg;
  QTreeWidget* FTree;
  QPushButton* FRemove;
  bool FSettingChecks = false;
};
