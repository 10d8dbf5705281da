/*
 * Presents a list of attachments as a table for Qt views and formats its cells. The rows are
 * FItems in their current order, and the changing methods find a row by attachment ID, since
 * sorting and removing shift row numbers. Each change to the rows is wrapped in the matching begin
 * and end calls or layout signals, which keep attached views and their selections in step. Text
 * comes from the AttachCells helpers, and icons are looked up once per kind and suffix and then
 * cached.
 */
#include "attachments/widget/TAttachListModel.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <algorithm>

#include "config/LanguageFile.h"

namespace AttachCells {

QString SizeText(qint64 ABytes) {
  // Whole kilobytes plus one, so the result is at least 1 KB: 0 and 1023 bytes give "1 KB", 1024
  // gives "2 KB". The fixed English locale groups digits with commas whatever the system language.
  return QLocale(QLocale::English).toString(ABytes / 1024 + 1) + QStringLiteral(" KB");
}

QString ListPackSizeText(qint64 ABytes) {
  // Rounds down, unlike SizeText: 1024 bytes still give "<1 KB", and 1025 to 2047 give "1 KB".
  if (ABytes <= 1024) return QStringLiteral("<1 KB");
  return QLocale(QLocale::English).toString(ABytes / 1024) + QStringLiteral(" KB");
}

QString DateText(const QDateTime& AValue) {
  return AValue.isValid() ? AValue.toString(QStringLiteral("yyyy-M-d h:mm")) : QString();
}

QString TotalSizeText(qint64 ABytes) {
  if (ABytes <= 1048576) return QStringLiteral("<1 MB");
  // One decimal: 1572864 bytes give "1.5 MB".
  return QString::number(double(ABytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QIcon FileIcon(const QString& APath, bool AFolder) {
  QStyle* style = QApplication::style();
  if (AFolder) return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
  // Matching by extension looks at the name alone, so the file need not exist or be readable.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(APath, QMimeDatabase::MatchExtension);
  QIcon icon = QIcon::fromTheme(type.iconName());
  // The icon theme may lack the exact type, so the search widens to the generic type and ends at
  // the style's plain file icon.
  if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
  if (icon.isNull()) icon = style->standardIcon(QStyle::SP_FileIcon);
  return icon;
}

}  // namespace AttachCells

TAttachListModel::TAttachListModel(TResolve AResolve, QObject* AParent)
    : QAbstractTableModel(AParent), FResolve(std::move(AResolve)) {}

void TAttachListModel::SetItems(std::vector<TAttachItem> AItems) {
  // A reset invalidates the views' indexes, so selection and current row are lost here, unlike in
  // sort.
  beginResetModel();
  FItems = std::move(AItems);
  endResetModel();
}

int TAttachListModel::RowOfID(int AAttachID) const {
  const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TAttachItem& item) { return item.AID == AAttachID; });
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TAttachListModel::Append(const std::vector<TAttachItem>& AItems) {
  if (AItems.empty()) return;
  // The last row is inclusive: adding 2 items to 3 announces rows 3 to 4. An empty list would give
  // a last row before the first, hence the early return.
  beginInsertRows({}, int(FItems.size()), int(FItems.size() + AItems.size()) - 1);
  FItems.insert(FItems.end(), AItems.begin(), AItems.end());
  endInsertRows();
}

void TAttachListModel::Replace(const TAttachItem& AItem) {
  const int row = RowOfID(AItem.AID);
  if (row < 0) return;
  FItems[row] = AItem;
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void TAttachListModel::Remove(const QList<int>& AAttachIDs) {
  for (int id : AAttachIDs) {
    // Looked up anew for each ID, because every erase moves the later rows up by one.
    const int row = RowOfID(id);
    if (row < 0) continue;
    beginRemoveRows({}, row, row);
    FItems.erase(FItems.begin() + row);
    endRemoveRows();
  }
}

void TAttachListModel::SetShowIcons(bool AShow) {
  if (FShowIcons == AShow) return;
  FShowIcons = AShow;
  // Without rows the last index would be built from row -1, so an empty table emits nothing.
  if (!FItems.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QString TAttachListModel::ColumnCaption(int AColumn) const {
  switch (AColumn) {
    case colName: return qlx::LangText(u"strAtName", QStringLiteral("Name"), u"Main");
    case colComment: return qlx::LangText(u"strAtComment", QStringLiteral("Comment"), u"Main");
    case colSize: return qlx::LangText(u"strAtSize", QStringLiteral("Size"), u"Main");
    case colPackSize:
      return FListCells ? qlx::LangText(u"strAtPackSize", QStringLiteral("Pack Size"), u"Main")
                        : QStringLiteral("Packed Size");
    case colModified: return qlx::LangText(u"strAtMTime", QStringLiteral("Date Modified"), u"Main");
    case colCreated: return qlx::LangText(u"strAtCTime", QStringLiteral("Date Created"), u"Main");
    case colTarget: return qlx::LangText(u"strAtTarget", QStringLiteral("Target"), u"Main");
    default: return {};
  }
}

int TAttachListModel::rowCount(const QModelIndex& AParent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return AParent.isValid() ? 0 : int(FItems.size());
}

int TAttachListModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : kColumnCount; }

QVariant TAttachListModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= rowCount()) return {};
  const TAttachItem& item = FItems[AIndex.row()];
  if (ARole == Qt::DecorationRole && AIndex.column() == colName && FShowIcons) return IconOf(item);
  if (ARole == Qt::TextAlignmentRole && (AIndex.column() == colSize || AIndex.column() == colPackSize))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // The tooltip shows the same text as the cell.
  if (ARole != Qt::DisplayRole && ARole != Qt::ToolTipRole) return {};
  switch (AIndex.column()) {
    case colName: return item.Name;
    case colComment: return item.Comment;
    case colSize: return item.IsLink() ? QStringLiteral("-") : AttachCells::SizeText(item.Size);
    case colPackSize:
      if (item.IsLink()) return QStringLiteral("-");
      // The two formats differ for small data: 1024 bytes show as "<1 KB" with FListCells and as
      // "2 KB" without.
      return FListCells ? AttachCells::ListPackSizeText(item.PackSize) : AttachCells::SizeText(item.PackSize);
    case colModified: return AttachCells::DateText(item.ModDate);
    case colCreated: return AttachCells::DateText(item.CreateDate);
    case colTarget: return item.IsLink() ? item.Target : QString();
    default: return {};
  }
}

QVariant TAttachListModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  return ColumnCaption(ASection);
}

Qt::ItemFlags TAttachListModel::flags(const QModelIndex& AIndex) const {
  // The invalid index stands for the space outside the rows. Only it accepts drops; the rows
  // themselves can be dragged but not dropped on.
  if (!AIndex.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void TAttachListModel::sort(int AColumn, Qt::SortOrder AOrder) {
  auto less = [AColumn](const TAttachItem& a, const TAttachItem& b) {
    auto text = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; };
    switch (AColumn) {
      case colName: return text(a.Name, b.Name);
      case colComment: return text(a.Comment, b.Comment);
      case colSize: return a.Size < b.Size;
      case colPackSize: return a.PackSize < b.PackSize;
      case colModified: return a.ModDate < b.ModDate;
      case colCreated: return a.CreateDate < b.CreateDate;
      case colTarget: return text(a.Target, b.Target);
      default: return false;
    }
  };
  // Row numbers are sorted instead of the items, so the move of each old row to its new place is
  // known afterwards.
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // Descending order swaps the arguments rather than negating the result, which keeps the
    // comparison strict as std::stable_sort requires. Equal items keep their present order in both
    // directions.
    return AOrder == Qt::AscendingOrder ? less(FItems[a], FItems[b]) : less(FItems[b], FItems[a]);
  });
  // Must be emitted before the persistent indexes are read below, since views may create theirs in
  // response to it.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<TAttachItem> sorted;
  sorted.reserve(FItems.size());
  std::vector<int> newRow(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(FItems[order[i]]));
    // The inverse of order: with order 2, 0, 1 the old rows 0, 1, 2 go to 1, 2, 0.
    newRow[order[i]] = int(i);
  }
  FItems = std::move(sorted);
  // The selection and the current row follow their attachments.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  // Both lists must match entry by entry, as changePersistentIndexList pairs them by position.
  for (const QModelIndex& old : before) after << index(newRow[old.row()], old.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QIcon TAttachListModel::IconOf(const TAttachItem& AItem) const {
  const bool folder = AItem.AttachFlag == akFolderLink;
  // A link's icon follows its resolved target; embedded data has only its stored name to go by.
  const QString path = AItem.IsLink() && FResolve ? FResolve(AItem.Target) : AItem.Name;
  // "Report.PDF" and "a.pdf" share the key "f:pdf", while the prefix keeps a folder link ending in
  // .pdf apart.
  const QString key = (folder ? QStringLiteral("d:") : QStringLiteral("f:")) + QFileInfo(path).suffix().toLower();
  auto it = FIconCache.find(key);
  if (it == FIconCache.end()) it = FIconCache.insert(key, AttachCells::FileIcon(path, folder));
  return *it;
}
