#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QModelIndex;

namespace qlx {
class IniFile;
}  // namespace qlx

// What the window shows while no notes file is open: the commands that
// create or open one, and the recent notes files (favourites first) as a
// list that opens an entry on a click or Enter. The buttons trigger the
// window's own commands. The recent lists are read afresh whenever the panel
// comes back and after each of its own commands, as every user of the lists
// does; whoever changes them while it is shown calls Refresh.
class TStartPanel : public QWidget {
  Q_OBJECT

 public:
  // ANew, AOpen and AManage are the window's New, Open and recents-dialog commands.
  TStartPanel(qlx::IniFile& AIni, QAction* ANew, QAction* AOpen, QAction* AManage, QWidget* AParent = nullptr);

  // Rereads the recent files into the list.
  void Refresh();

  QListWidget* RecentList() const { return FRecent; }

 signals:
  // An entry of the list was chosen; its path as the lists keep it.
  void FileChosen(const QString& APath);

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  QWidget* CommandButton(const QString& AText, QAction* AAction);
  void Choose(const QModelIndex& AEntry);

  qlx::IniFile& FIni;
  QListWidget* FRecent;
  QLabel* FNoRecent;
};
