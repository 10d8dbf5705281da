#pragma once

#include <QDate>
#include <QUuid>
#include <QWidget>
#include <functional>

#include "reminders/widget/TRemindEntriesModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace qlx {
class TReminderStore;
}

// "Reminder Entries": every live reminder of the open file, to edit, delete
// or go to, and the sound played by alerts. Not modal; one at a time.
class TfrmReminderEntries : public QWidget {
  Q_OBJECT

 public:
  TfrmReminderEntries(qlx::TReminderStore& AStore, std::function<TRemindItemLabel(const QUuid&)> ALabelOf,
                      bool APlaySound, const QString& ASoundFile, QWidget* AParent = nullptr);

  // Reads the rows again and selects ASelectRow (kept within the list).
  void Refresh(int ASelectRow);
  void EditSelected();
  // Asks first unless AAsked is already true.
  void DeleteSelected(bool AAsked = false);

  TRemindEntriesModel* Model() const { return FModel; }
  QTableView* View() const { return FView; }
  int CurrentRow() const;
  bool PlaySound() const;
  QString SoundFile() const;

 signals:
  void GoToRequested(const QUuid& AGuid);
  // Closing the window hands over the sound settings to store.
  void SoundSettingsChosen(bool APlaySound, const QString& ASoundFile);

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void UpdateButtons();
  void ChooseSoundFile();

  qlx::TReminderStore& FStore;
  TRemindEntriesModel* FModel = nullptr;
  QTableView* FView = nullptr;
  QPushButton* FEdit = nullptr;
  QPushButton* FDelete = nullptr;
  QCheckBox* FPlaySound = nullptr;
  QLineEdit* FSoundFile = nullptr;
  QToolButton* FBrowse = nullptr;
};
