#pragma once

#include <QDockWidget>
#include <QHash>

#include "attachments/widget/TAttachListModel.h"

class TAttachListView;

// The dockable "Attachments" pane: the attachments of the focused item. A
// click on a column heading sorts by it; each column remembers its direction
// and the next click on it sorts the other way.
class TAttachPane : public QDockWidget {
  Q_OBJECT

 public:
  explicit TAttachPane(TAttachListModel::TResolve AResolve, QWidget* AParent = nullptr);

  TAttachListModel& Model() const { return *FModel; }
  TAttachListView* View() const { return FView; }
  // The selected attachments in list order.
  QList<TAttachItem> Selected() const;
  // Selects the row of AAttachID alone and makes it current.
  void SelectID(int AAttachID);

 signals:
  void OpenRequested();

 private:
  void SortBy(int AColumn);

  TAttachListModel* FModel;
  TAttachListView* FView;
  QHash<int, Qt::SortOrder> FNextOrder;
};
