#pragma once

#include <QDialog>
#include <QThread>
#include <QTimer>
#include <vector>

#include "search/GoToQuery.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;
class QAction;
class TAllItemsModel;
class TGoToWorker;
namespace qlx {
class IniFile;
}

// The "Go to Anything" window: lists tabs, items and attachments whose titles
// hold the typed words; with an empty box the targets chosen before.
class TfrmAllItems : public QDialog {
  Q_OBJECT
 public:
  // ANoteIDs: the visible notes in tab order.
  TfrmAllItems(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs, int ABuiltInIcons,
               QWidget* AParent = nullptr);
  ~TfrmAllItems() override;

  // Places the window by the section AllItems of ASettings (Left, Top, Width,
  // Height); keys that are missing leave the default. Never written back.
  void ApplyBounds(const qlx::IniFile& ASettings);

  // Shows the entries' icons (none without a provider).
  void SetIconProvider(std::function<QIcon(int)> AProvider);

  // The chosen entry after OK, when one was focused.
  std::optional<TItemData> Chosen() const { return FChosen; }

  // The targets chosen before, newest first, for the whole run of the program.
  static std::vector<TItemData>& RecentTargets();

  // The list as shown, for tests and the window.
  const TAllItemsModel& Model() const { return *FModel; }
  QLineEdit* Box() const { return FBox; }
  QTreeView* List() const { return FList; }
  QComboBox* TypeFilter() const { return FType; }
  QAction* FromStartOption() const { return FFromStart; }
  QAction* CaseOption() const { return FCase; }

 signals:
  void Listed();  // the list shows a new filling

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void Refill();
  void StartQuery();
  void ShowFound(int AGeneration, const std::vector<TItemData>& AEntries);
  void ShowFailure(int AGeneration, const QString& AMessage);
  void SortByHeader(int AColumn);
  void Choose();

  QComboBox* FType;
  QLineEdit* FBox;
  QAction* FFromStart;
  QAction* FAnywhere;
  QAction* FCase;
  QAction* FClear;
  QTreeView* FList;
  QLabel* FStatus;  // why the last query failed, hidden otherwise
  TAllItemsModel* FModel;
  QTimer FDebounce;
  QThread FThread;
  TGoToWorker* FWorker;
  int FGeneration = 0;
  std::vector<Qt::SortOrder> FNextOrder{Qt::AscendingOrder, Qt::AscendingOrder};
  std::optional<TItemData> FChosen;
};
