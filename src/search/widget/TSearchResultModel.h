#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>

#include "search/SearchTypes.h"

// The result tree's lines: one top-level line per item with a hit, its hit
// lines below it. Lines arrive in batches while a run goes on and are
// appended; they are never changed once shown.
class TSearchResultModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The three parts of a line, for the delegate that draws the hit marked.
  enum TRole { BeforeRole = Qt::UserRole + 1, MiddleRole, AfterRole };

  explicit TSearchResultModel(QObject* AParent = nullptr);

  void AppendBatch(const TSearchResults& ABatch);
  void Clear();
  // The line of AIndex; nullptr for an invalid index.
  const TSearchResultData* Line(const QModelIndex& AIndex) const;
  // The hit lines under the item line of AIndex (AIndex may be a hit line).
  const std::vector<TSearchResultData>& HitLinesOf(const QModelIndex& AIndex) const;
  bool IsItemLine(const QModelIndex& AIndex) const { return AIndex.isValid() && !AIndex.parent().isValid(); }
  int ItemLineCount() const { return int(FLines.ItemLines.size()); }

  // Icons of items by their display icon number; none when not set.
  void SetIconProvider(std::function<QIcon(int)> AProvider) { FIconProvider = std::move(AProvider); }

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex parent(const QModelIndex& AIndex) const override;
  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole) const override;

 private:
  // An index's internal id is 0 for an item line and 1 + its item line's
  // row for a hit line.
  TSearchResults FLines;
  std::function<QIcon(int)> FIconProvider;
};
