/*
 * Joins the attachment model and its view in a dock and keeps sorting, selection and opening in
 * step between them. Heading clicks go to SortBy, which orders the model's own rows, so row
 * numbers in the view index the model directly; Selected and SelectID rely on that.
 */
#include "attachments/widget/TAttachPane.h"

#include <QHeaderView>
#include <algorithm>

#include "attachments/widget/TAttachListView.h"

TAttachPane::TAttachPane(TAttachListModel::TResolve AResolve, QWidget* AParent)
    : QDockWidget(QStringLiteral("Attachments"), AParent),
      FModel(new TAttachListModel(std::move(AResolve), this)),
      FView(new TAttachListView(this)) {
  setObjectName(QStringLiteral("AttachmentPane"));
  FView->setObjectName(QStringLiteral("AttachmentList"));
  FView->setModel(FModel);
  QHeaderView* header = FView->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  // Section -1 shows no arrow: the rows keep the order they were given until a heading is clicked.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setStretchLastSection(true);
  const int widths[TAttachListModel::kColumnCount] = {200, 140, 70, 80, 125, 125, 200};
  for (int column = 0; column < TAttachListModel::kColumnCount; ++column) header->resizeSection(column, widths[column]);
  connect(header, &QHeaderView::sectionClicked, this, &TAttachPane::SortBy);
  connect(FView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit OpenRequested();
  });
  setWidget(FView);
}

void TAttachPane::SortBy(int AColumn) {
  // A first click on column 2 finds no entry, sorts ascending and stores descending. After a click
  // on column 0, the next one on column 2 still sorts descending.
  const Qt::SortOrder order = FNextOrder.value(AColumn, Qt::AscendingOrder);
  FModel->sort(AColumn, order);
  FView->header()->setSortIndicator(AColumn, order);
  FNextOrder[AColumn] = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

QList<TAttachItem> TAttachPane::Selected() const {
  QModelIndexList rows = FView->selectionModel()->selectedRows();
  // selectedRows promises no order, so the rows are put in list order here.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QList<TAttachItem> items;
  for (const QModelIndex& row : rows) items << FModel->Item(row.row());
  return items;
}

void TAttachPane::SelectID(int AAttachID) {
  const int row = FModel->RowOfID(AAttachID);
  // An ID that is not listed leaves the current selection alone.
  if (row < 0) return;
  const QModelIndex index = FModel->index(row, 0);
  FView->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FView->scrollTo(index);
}
