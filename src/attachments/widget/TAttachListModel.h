#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <functional>
#include <vector>

#include "attachments/TAttachItem.h"

// The cell texts shared by the attachment pane and the Attachments List.
namespace AttachCells {
// trunc(bytes / 1024) + 1 with thousands separators, + " KB".
QString SizeText(qint64 ABytes);
// The Attachments List's packed size: "<1 KB" up to 1024 bytes, else
// trunc(bytes / 1024) + " KB".
QString ListPackSizeText(qint64 ABytes);
// "yyyy-M-d h:mm".
QString DateText(const QDateTime& AValue);
// The total packed size of a list: "<1 MB" up to 1048576 bytes, else MB
// with one decimal.
QString TotalSizeText(qint64 ABytes);
// The icon of a file or folder by its name, from the desktop's icon theme,
// or a generic file or folder icon when the theme has none.
QIcon FileIcon(const QString& APath, bool AFolder);
}  // namespace AttachCells

// The attachments of one item as a seven-column list: name, comment, size,
// packed size, date modified, date created, target. Sorting by a column
// orders the list itself: names, comments and targets without regard to
// case, sizes as numbers, dates as dates.
class TAttachListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { colName, colComment, colSize, colPackSize, colModified, colCreated, colTarget, kColumnCount };
  // The path an icon is looked up for: a link's target made absolute.
  using TResolve = std::function<QString(const QString& ATarget)>;

  explicit TAttachListModel(TResolve AResolve, QObject* AParent = nullptr);

  void SetItems(std::vector<TAttachItem> AItems);
  const std::vector<TAttachItem>& Items() const { return FItems; }
  const TAttachItem& Item(int ARow) const { return FItems.at(ARow); }
  int RowOfID(int AAttachID) const;
  void Append(const std::vector<TAttachItem>& AItems);
  // Replaces the row of AItem.AID (when listed).
  void Replace(const TAttachItem& AItem);
  void Remove(const QList<int>& AAttachIDs);
  void SetShowIcons(bool AShow);
  // The Attachments List's cells: "Pack Size" with "<1 KB" for small data.
  void SetListCells(bool AList) { FListCells = AList; }

  QString ColumnCaption(int AColumn) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  void sort(int AColumn, Qt::SortOrder AOrder) override;

 private:
  QIcon IconOf(const TAttachItem& AItem) const;

  std::vector<TAttachItem> FItems;
  TResolve FResolve;
  bool FShowIcons = true;
  bool FListCells = false;
  mutable QHash<QString, QIcon> FIconCache;
};
