/*
 * Serves search results as a two-level tree over two parallel vectors: entry n of the hit lists
 * holds the children of item line n. There are no node objects; an index finds its line by its row
 * and internal id. Batches go in at the end only, so the item rows held in those ids stay right
 * until Clear resets the model.
 */
#include "search/widget/TSearchResultModel.h"

TSearchResultModel::TSearchResultModel(QObject* AParent) : QAbstractItemModel(AParent) {}

void TSearchResultModel::AppendBatch(const TSearchResults& ABatch) {
  // An empty batch would announce a last row before the first. With 5 lines shown and 3 arriving,
  // rows 5 to 7 are announced.
  if (ABatch.ItemLines.empty()) return;
  const int first = ItemLineCount();
  beginInsertRows({}, first, first + int(ABatch.ItemLines.size()) - 1);
  FLines.ItemLines.insert(FLines.ItemLines.end(), ABatch.ItemLines.begin(), ABatch.ItemLines.end());
  FLines.HitLines.insert(FLines.HitLines.end(), ABatch.HitLines.begin(), ABatch.HitLines.end());
  endInsertRows();
}

void TSearchResultModel::Clear() {
  beginResetModel();
  FLines = {};
  endResetModel();
}

// The row is not checked against the vectors, so the index must belong to the present contents.
// The pointer leads into a vector: don't keep it past the next AppendBatch or Clear.
const TSearchResultData* TSearchResultModel::Line(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return nullptr;
  if (AIndex.internalId() == 0) return &FLines.ItemLines[size_t(AIndex.row())];
  return &FLines.HitLines[size_t(AIndex.internalId() - 1)][size_t(AIndex.row())];
}

const std::vector<TSearchResultData>& TSearchResultModel::HitLinesOf(const QModelIndex& AIndex) const {
  static const std::vector<TSearchResultData> kNone;
  if (!AIndex.isValid()) return kNone;
  // A hit line with id 4 belongs to item row 3, so an item line and its hits give the same list.
  const size_t itemRow = AIndex.internalId() == 0 ? size_t(AIndex.row()) : size_t(AIndex.internalId() - 1);
  return FLines.HitLines[itemRow];
}

QModelIndex TSearchResultModel::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  if (AColumn != 0 || ARow < 0 || ARow >= rowCount(AParent)) return {};
  // The third hit under item row 3 gets row 2 and id 4; parent() takes the 1 off again.
  return createIndex(ARow, 0, AParent.isValid() ? quintptr(AParent.row() + 1) : quintptr(0));
}

QModelIndex TSearchResultModel::parent(const QModelIndex& AIndex) const {
  if (!AIndex.isValid() || AIndex.internalId() == 0) return {};
  return createIndex(int(AIndex.internalId() - 1), 0, quintptr(0));
}

int TSearchResultModel::rowCount(const QModelIndex& AParent) const {
  if (!AParent.isValid()) return ItemLineCount();
  if (AParent.internalId() != 0) return 0;  // hit lines have no children
  return int(FLines.HitLines[size_t(AParent.row())].size());
}

int TSearchResultModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TSearchResultModel::data(const QModelIndex& AIndex, int ARole) const {
  const TSearchResultData* line = Line(AIndex);
  if (!line) return {};
  switch (ARole) {
    case Qt::DisplayRole:
      return line->Before + line->Middle + line->After;
    case BeforeRole:
      return line->Before;
    case MiddleRole:
      return line->Middle;
    case AfterRole:
      return line->After;
    case Qt::DecorationRole:
      if (line->ImageIndex >= 0 && FIconProvider) return FIconProvider(line->ImageIndex);
      return {};
    default:
      return {};
  }
}
