#pragma once

#include <QIcon>
#include <QUuid>
#include <QWidget>
#include <functional>

#include "reminders/TRemindItem.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Reminder" alert window: one row per reminder that came due (at most
// one per GUID), with the selected row's title and memo above the list. It is
// a top-level window with its own taskbar entry; closing it discards it.
class TfrmReminder : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmReminder(QWidget* AParent = nullptr);

  // Snoozes AGuid by AMinutes; false when nothing was snoozed (no file open).
  std::function<bool(const QUuid& AGuid, int AMinutes)> OnSnooze;

  // Lists an alert (or refreshes and selects the row of its GUID) and brings
  // the window up.
  void AddAlert(const qlx::TRemindInfo& AInfo, const QString& ATitle, const QIcon& AIcon);
  // Empties the list and hides the window (the file closed).
  void DismissAll();
  void Dismiss();
  void Snooze(int AMinutes);

  int RowCount() const;
  QUuid RowGuid(int ARow) const;
  int SelectedRow() const;
  void SelectRow(int ARow);
  QString TitleText() const;
  QString MemoText() const;
  QMenu* SnoozeMenu() const { return FSnoozeMenu; }

 signals:
  void GoToRequested(const QUuid& AGuid);

 private:
  QTreeWidgetItem* RowOf(const QUuid& AGuid) const;
  void RemoveRow(QTreeWidgetItem* ARow);
  void UpdateSelection();

  QLabel* FTitle = nullptr;
  QLabel* FMemo = nullptr;
  QTreeWidget* FList = nullptr;
  QPushButton* FGoTo = nullptr;
  QPushButton* FDismiss = nullptr;
  QPushButton* FDismissAll = nullptr;
  QToolButton* FSnooze = nullptr;
  QMenu* FSnoozeMenu = nullptr;
};
