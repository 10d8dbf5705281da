/*
 * Carries files in both directions between the list and other programs, as local file URLs. A drag
 * out asks the FDragFiles callback for paths; a drag in goes through the same Takes test on enter,
 * move and drop, and ends in the FilesDropped signal, so adding the files is left to whoever
 * listens.
 */
#include "attachments/widget/TAttachListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

TAttachListView::TAttachListView(QWidget* AParent) : QTreeView(AParent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

Qt::DropAction TAttachListView::DropActionFor(Qt::KeyboardModifiers AModifiers) {
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
  // Comparing with the whole mask means Shift or Ctrl alone still copies, while a further key such
  // as Alt changes nothing.
  return (AModifiers & both) == both ? Qt::LinkAction : Qt::CopyAction;
}

void TAttachListView::startDrag(Qt::DropActions) {
  if (!FDragFiles) return;
  const QStringList files = FDragFiles();
  if (files.isEmpty()) return;
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (const QString& file : files) urls << QUrl::fromLocalFile(file);
  data->setUrls(urls);
  auto* drag = new QDrag(this);
  // The drag owns the data from here on.
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool TAttachListView::Takes(const QDropEvent* AEvent) const {
  // startDrag names this view as the source of its QDrag, which is how the list's own rows are
  // recognized.
  if (!FAcceptFiles || AEvent->source() == this) return false;
  const QList<QUrl> urls = AEvent->mimeData()->urls();
  // One local URL is enough: a web link dragged together with a file is accepted here, and
  // dropEvent leaves the link out.
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// An entering drag is answered as a move over the list is.
void TAttachListView::dragEnterEvent(QDragEnterEvent* AEvent) { dragMoveEvent(AEvent); }

void TAttachListView::dragMoveEvent(QDragMoveEvent* AEvent) {
  if (!Takes(AEvent)) {
    AEvent->ignore();
    return;
  }
  // Set afresh at each move, so pressing Shift+Ctrl in mid-drag switches from copy to link.
  AEvent->setDropAction(DropActionFor(AEvent->modifiers()));
  AEvent->accept();
}

void TAttachListView::dropEvent(QDropEvent* AEvent) {
  if (!Takes(AEvent)) {
    AEvent->ignore();
    return;
  }
  QStringList paths;
  for (const QUrl& url : AEvent->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  const Qt::DropAction action = DropActionFor(AEvent->modifiers());
  AEvent->setDropAction(action);
  AEvent->accept();
  emit FilesDropped(paths, action == Qt::LinkAction);
}
