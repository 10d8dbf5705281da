#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "search/TItemData.h"

// The entries of the "Go to Anything" list: column 0 the caption (its pieces
// under PiecesRole), column 1 the type.
class TAllItemsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int PiecesRole = Qt::UserRole + 1;
  using QAbstractTableModel::QAbstractTableModel;

  void SetEntries(std::vector<TItemData> AEntries);
  // Icons by the in-program icon number; none when not set.
  void SetIconProvider(std::function<QIcon(int)> AProvider) { FIconProvider = std::move(AProvider); }
  const std::vector<TItemData>& Entries() const { return FEntries; }
  // Caption column without case, type column tab-item-attachment; stable.
  void SortBy(int AColumn, Qt::SortOrder AOrder);

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

 private:
  std::function<QIcon(int)> FIconProvider;
  std::vector<TItemData> FEntries;
};

