/*
 * Holds the entries in one vector whose order is the row order, and answers the view straight from
 * it. Loading and sorting both change that vector between beginResetModel and endResetModel, so a
 * view forgets its selection and reads the rows anew.
 */
#include "search/widget/TAllItemsModel.h"

#include <algorithm>

void TAllItemsModel::SetEntries(std::vector<TItemData> AEntries) {
  beginResetModel();
  FEntries = std::move(AEntries);
  endResetModel();
}

void TAllItemsModel::SortBy(int AColumn, Qt::SortOrder AOrder) {
  const auto less = [AColumn](const TItemData& A, const TItemData& B) {
    if (AColumn == 1) return A.ResultType < B.ResultType;
    return A.Caption().compare(B.Caption(), Qt::CaseInsensitive) < 0;
  };
  beginResetModel();
  // Descending swaps the arguments rather than reversing the result, so entries that compare equal
  // keep their order: "b", "A", "a" stays "b", "A", "a" and does not become "b", "a", "A".
  if (AOrder == Qt::AscendingOrder)
    std::stable_sort(FEntries.begin(), FEntries.end(), less);
  else
    std::stable_sort(FEntries.begin(), FEntries.end(), [&](const TItemData& A, const TItemData& B) { return less(B, A); });
  endResetModel();
}

int TAllItemsModel::rowCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : int(FEntries.size()); }

int TAllItemsModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : 2; }

QVariant TAllItemsModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= int(FEntries.size())) return {};
  const TItemData& entry = FEntries[size_t(AIndex.row())];
  if (ARole == Qt::DisplayRole) return AIndex.column() == 0 ? entry.Caption() : ResultTypeText(entry.ResultType);
  if (ARole == PiecesRole && AIndex.column() == 0) return QVariant::fromValue(entry.StrList);
  // A negative ImageIndex means no icon, and the provider is not asked.
  if (ARole == Qt::DecorationRole && AIndex.column() == 0 && FIconProvider && entry.ImageIndex >= 0)
    return FIconProvider(entry.ImageIndex);
  return {};
}

QVariant TAllItemsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  return ASection == 0 ? QStringLiteral("Caption") : QStringLiteral("Type");
}
