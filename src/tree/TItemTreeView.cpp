/*
 * Builds on QTreeView a tree whose focus changes can be refused, whose expansion is bounded, and
 * whose drags just report where they ended. User input enters through the event handlers, which
 * let QTreeView act and then check whether FSelection refused the change. setModel creates
 * FSelection, so selection, focus and search do nothing before it has run. Press, release and the
 * edit timer share FPressRefused, FPressOnFocused and FEditNode. Expansion walks explicit lists
 * instead of recursing and stops at kMaxExpandedLevel; scrollTo relies on it to open the path to a
 * node.
 */
#include "tree/TItemTreeView.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "tree/TItemDelegate.h"
#include "tree/TItemSelectionModel.h"
#include "tree/TItemTreeModel.h"

// Whether the selection highlight also covers the branch area left of a
// node, that is whether whole rows look selected.
class TRowSelectStyle : public QProxyStyle {
 public:
  // Set through TItemTreeView::SetRowSelect, which also repaints: the hint is asked for while
  // painting, so a change alone shows nothing.
  bool RowSelect = false;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ItemView_ShowDecorationSelected) return RowSelect ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

TItemTreeView::TItemTreeView(QWidget* parent)
    : QTreeView(parent), FDelegate(new TItemDelegate(this)), FStyle(new TRowSelectStyle) {
  // QWidget::setStyle does not take ownership, so the view is made the parent and deletes the
  // style.
  FStyle->setParent(this);
  setStyle(FStyle);
  setItemDelegate(FDelegate);
  setHeaderHidden(true);
  // Lets QTreeView measure one row and use that height for all, which keeps layouts of large trees
  // cheap. Rows of differing height would be drawn wrongly.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Titles are edited in place after a slow second click or for a new item;
  // F2 belongs to the window's Rename command, which asks in a dialog.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  connect(this, &QTreeView::expanded, this, &TItemTreeView::RefuseTooDeepExpansion);
  setDefaultDropAction(Qt::MoveAction);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // One column as wide as the widest title, at least as wide as the view.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  FEditTimer.setSingleShot(true);
  FEditTimer.setInterval(kEditDelayMs);
  connect(&FEditTimer, &QTimer::timeout, this, [this] {
    // The persistent index turns invalid if its row was removed during the delay, and the focus
    // may have moved by then; in both cases no editor opens. edit() works although the edit
    // triggers are off.
    if (FEditNode.isValid() && FEditNode == currentIndex()) edit(FEditNode);
  });
}

TItemTreeView::~TItemTreeView() = default;

void TItemTreeView::setModel(QAbstractItemModel* model) {
  // QTreeView::setModel puts a plain selection model in place, so the vetoing one has to be
  // installed after it. The previous one is remembered here because the view does not delete it.
  QItemSelectionModel* old = selectionModel();
  QTreeView::setModel(model);
  QItemSelectionModel* standard = selectionModel();
  // Uses the model the view really holds, not the argument: for a null argument Qt substitutes an
  // internal empty model, and setSelectionModel rejects a selection model made for another one.
  FSelection = new TItemSelectionModel(standard->model(), this);
  // OnFocusChanging is looked up at each question, so it can be set or replaced after setModel.
  // With no handler every change is allowed.
  FSelection->Veto = [this](const QModelIndex& from, const QModelIndex& to) {
    return !OnFocusChanging || OnFocusChanging(from, to);
  };
  setSelectionModel(FSelection);
  connect(FSelection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    CancelDelayedEdit();
    emit FocusChanged(current);
  });
  // When the same model is set again, QTreeView returns early and both pointers name one object.
  // The comparison keeps it from being deleted twice.
  if (old && old != standard) delete old;
  delete standard;
}

TItemTreeModel* TItemTreeView::ItemModel() const { return qobject_cast<TItemTreeModel*>(model()); }

QModelIndexList TItemTreeView::SelectedNodes() const {
  return FSelection ? TItemTreeModel::InTreeOrder(FSelection->selectedRows()) : QModelIndexList();
}

void TItemTreeView::SetFocusedNode(const QModelIndex& node, bool select) {
  if (!FSelection) return;
  // With select false the NoUpdate flag moves the focus and leaves the selection as it is. An
  // invalid node is passed on too, but there is nothing to scroll to.
  FSelection->SetCurrentUnasked(
      node, select ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
  if (node.isValid()) scrollTo(node);
}

// The style decides about the branch area and the delegate is told separately, so both must get
// the same value or a row would be highlighted in part.
void TItemTreeView::SetRowSelect(bool on) {
  FRowSelect = on;
  FStyle->RowSelect = on;
  FDelegate->SetRowSelect(on);
  viewport()->update();
}

int TItemTreeView::Level(const QModelIndex& node) {
  int level = 0;
  for (QModelIndex up = node.parent(); up.isValid(); up = up.parent()) ++level;
  return level;
}

void TItemTreeView::ExpandPathTo(const QModelIndex& node) {
  std::vector<QModelIndex> ancestors;
  // Collected from the parent upwards, so the topmost ancestor is last; ancestorAt turns this
  // round and makes 0 the top level. For a node at level 1003 there are 1003 ancestors, of which
  // levels 0 to 999 are expanded.
  for (QModelIndex up = node.parent(); up.isValid(); up = up.parent()) ancestors.push_back(up);
  const int levels = std::min(int(ancestors.size()), kMaxExpandedLevel);
  const auto ancestorAt = [&](int level) { return ancestors[ancestors.size() - 1 - size_t(level)]; };
  // Every focus change scrolls: a path that is open already needs no layout.
  bool open = true;
  for (int level = 0; level < levels && open; ++level) open = isExpanded(ancestorAt(level));
  if (open) return;
  // While a layout is pending, expand() only records the row: the one layout
  // afterwards then costs no more than the rows it shows.
  scheduleDelayedItemsLayout();
  for (int level = 0; level < levels; ++level) expand(ancestorAt(level));
  executeDelayedItemsLayout();
}

void TItemTreeView::ExpandAll() {
  if (!model()) return;
  scheduleDelayedItemsLayout();
  for (int row = 0; row < model()->rowCount(rootIndex()); ++row) ExpandBelow(model()->index(row, 0, rootIndex()), 0);
  executeDelayedItemsLayout();
}

void TItemTreeView::ExpandSubTree(const QModelIndex& node) {
  if (!node.isValid()) return;
  scheduleDelayedItemsLayout();
  ExpandBelow(node, Level(node));
  executeDelayedItemsLayout();
}

// Depth-first with its own stack, so a deep chain of items costs heap and not call stack. A node
// is expanded before its children are pushed; leaves are pushed as well and dropped when popped.
// The callers schedule the layout before and execute it after.
void TItemTreeView::ExpandBelow(const QModelIndex& top, int level) {
  std::vector<std::pair<QModelIndex, int>> pending{{top, level}};
  while (!pending.empty()) {
    const auto [node, nodeLevel] = pending.back();
    pending.pop_back();
    if (nodeLevel >= kMaxExpandedLevel || !model()->hasChildren(node)) continue;
    expand(node);
    for (int row = 0; row < model()->rowCount(node); ++row) pending.emplace_back(model()->index(row, 0, node), nodeLevel + 1);
  }
}

void TItemTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  // The path is opened within the bound first, so that QTreeView::scrollTo has no ancestors of the
  // shown row left to expand on its own.
  ExpandPathTo(index);
  QModelIndex shown = index;
  // Rows at level 1000 can still be seen, inside their expanded parent at 999. For an index at
  // level 1003 the loop climbs three parents and scrolls to the ancestor at 1000.
  for (int level = Level(index); level > kMaxExpandedLevel; --level) shown = shown.parent();
  QTreeView::scrollTo(shown, hint);
}

// Expansion by mouse or keyboard goes through QTreeView directly.
void TItemTreeView::RefuseTooDeepExpansion(const QModelIndex& node) {
  // The signal arrives when the node is already expanded, so it is closed again. Level 999 is the
  // deepest that stays open.
  if (Level(node) >= kMaxExpandedLevel) collapse(node);
}

void TItemTreeView::CollapseSubTree(const QModelIndex& node) {
  if (!node.isValid()) return;
  QModelIndexList pending{node};
  while (!pending.isEmpty()) {
    const QModelIndex next = pending.takeLast();
    if (!isExpanded(next)) continue;  // nothing below a collapsed node is shown expanded
    // Children are queued after their parent was closed; isExpanded still answers for them, as the
    // view records expansion per node and not by visibility.
    collapse(next);
    for (int row = 0; row < model()->rowCount(next); ++row) pending.append(model()->index(row, 0, next));
  }
}

// --- Incremental search ----------------------------------------------------------

void TItemTreeView::keyboardSearch(const QString& search) {
  if (search.isEmpty() || !model() || !FSelection) return;
  // A pause of more than 500 ms starts a new search text. The clock restarts with each key, so the
  // limit applies between keys and not to the whole word.
  if (!FSearchClock.isValid() || FSearchClock.elapsed() > kSearchTimeoutMs) FSearchText.clear();
  FSearchClock.start();
  const bool continues = !FSearchText.isEmpty();
  FSearchText += search;

  const QModelIndex current = currentIndex();
  // A continued search tests the current node again, since it may match the longer text too: after
  // "a" found "Abc", a quick "b" stays there. A new search begins one row further, so pressing the
  // same letter after a pause moves on to the next match.
  const QModelIndex first = current.isValid() ? (continues ? current : NextVisible(current)) : NextVisible({});
  const QString wanted = FSearchText.left(kSearchLength);
  for (QModelIndex node = first; node.isValid();) {
    if (node.data(Qt::DisplayRole).toString().left(kSearchLength).startsWith(wanted, Qt::CaseInsensitive)) {
      FSelection->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      FSelection->ClearRefusal();
      // The focus change may have been refused, so this scrolls to the node that is current now,
      // not to the one found.
      scrollTo(currentIndex());
      return;
    }
    node = NextVisible(node);
    if (node == first) break;
  }
}

// An invalid node, or one with nothing below it, gives the first row. In an empty tree that is an
// invalid index, which ends the search loop.
QModelIndex TItemTreeView::NextVisible(const QModelIndex& node) const {
  const QModelIndex below = node.isValid() ? indexBelow(node) : QModelIndex();
  return below.isValid() ? below : model()->index(0, 0, rootIndex());
}

// --- Mouse and keyboard ----------------------------------------------------------------

void TItemTreeView::mousePressEvent(QMouseEvent* event) {
  CancelDelayedEdit();
  const QPoint pos = event->position().toPoint();
  const QModelIndex hit = indexAt(pos);
  // Must be worked out before QTreeView handles the press, which itself moves the focus and
  // selection; afterwards a first click on any node would look like a click on the focused one.
  // indexAt also answers for the branch area, visualRect leaves it out.
  FPressOnFocused = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && hit.isValid() &&
                    hit == currentIndex() && FSelection && FSelection->isSelected(hit) && visualRect(hit).contains(pos);
  // Cleared before the press so that an earlier refusal is not taken for this one, and again
  // afterwards so that it does not affect later changes.
  if (FSelection) FSelection->ClearRefusal();
  QTreeView::mousePressEvent(event);
  FPressRefused = FSelection && FSelection->Refused();
  if (FSelection) FSelection->ClearRefusal();
}

void TItemTreeView::mouseMoveEvent(QMouseEvent* event) {
  if (FPressRefused) return;
  QTreeView::mouseMoveEvent(event);
}

void TItemTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (FPressRefused) {
    FPressRefused = false;
    FPressOnFocused = false;
    // QTreeView does not see this release, so the state that the press may have left behind is
    // reset here.
    setState(NoState);
    event->accept();
    return;
  }
  const bool clickOnFocused = FPressOnFocused && indexAt(event->position().toPoint()) == currentIndex();
  FPressOnFocused = false;
  QTreeView::mouseReleaseEvent(event);
  // The edit waits for the timer because a double click may still follow. If QTreeView has opened
  // an editor already, none is scheduled.
  if (clickOnFocused && state() != EditingState) StartDelayedEdit();
}

void TItemTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The release of the first click may have started the edit timer; a double click must not end in
  // a title editor.
  CancelDelayedEdit();
  QTreeView::mouseDoubleClickEvent(event);
}

void TItemTreeView::keyPressEvent(QKeyEvent* event) {
  CancelDelayedEdit();
  if (FSelection) FSelection->ClearRefusal();
  if (event->key() == Qt::Key_Asterisk && currentIndex().isValid()) {
    ExpandSubTree(currentIndex());  // QTreeView's own would expand without a bound
    event->accept();
  } else {
    QTreeView::keyPressEvent(event);
  }
  if (FSelection) FSelection->ClearRefusal();
}

// A command that took the focus (the Rename dialog, for one) must not find a
// title editor opening behind it.
void TItemTreeView::focusOutEvent(QFocusEvent* event) {
  CancelDelayedEdit();
  QTreeView::focusOutEvent(event);
}

void TItemTreeView::contextMenuEvent(QContextMenuEvent* event) {
  if (state() == EditingState) return;
  event->accept();
  emit TreeMenuRequested(event->globalPos());
}

void TItemTreeView::StartDelayedEdit() {
  FEditNode = currentIndex();
  FEditTimer.start();
}

void TItemTreeView::CancelDelayedEdit() {
  FEditTimer.stop();
  FEditNode = QPersistentModelIndex();
}

// --- Dragging ----------------------------------------------------------------------------

bool TItemTreeView::AcceptsDrag(const QDropEvent* event) const {
  const TItemTreeModel* items = ItemModel();
  // The source is null for drags from another application and a different object for other
  // widgets, so both are refused here.
  return event->source() == this && items && !items->IsReadOnly();
}

void TItemTreeView::dragEnterEvent(QDragEnterEvent* event) {
  if (!AcceptsDrag(event)) {
    event->ignore();
    return;
  }
  QTreeView::dragEnterEvent(event);
}

void TItemTreeView::dragMoveEvent(QDragMoveEvent* event) {
  if (!AcceptsDrag(event)) {
    event->ignore();
    return;
  }
  QTreeView::dragMoveEvent(event);
  // QTreeView works out the drop indicator in its own handler, so the position can be tested only
  // after that call.
  if (dropIndicatorPosition() == OnViewport) event->ignore();  // only over an item
}

void TItemTreeView::dropEvent(QDropEvent* event) {
  // QTreeView::dropEvent is not called, so its clean-up is done here: auto-scroll, drag state and
  // indicator are reset for refused drops too.
  const QModelIndex target = indexAt(event->position().toPoint());
  const DropIndicatorPosition position = dropIndicatorPosition();
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  if (!AcceptsDrag(event) || !target.isValid() || position == OnViewport) {
    event->ignore();
    return;
  }
  // The items are moved by the window; the drag itself removes nothing.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit ItemsDropped(target, position == AboveItem   ? TDropPosition::Above
                            : position == BelowItem ? TDropPosition::Below
                                                    : TDropPosition::On);
}

void TItemTreeView::startDrag(Qt::DropActions) {
  const QModelIndexList nodes = SelectedNodes();
  if (nodes.isEmpty() || !model()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(model()->mimeData(nodes));
  // The result of exec is ignored. QTreeView's own startDrag would remove the dragged rows after a
  // move, but here the receiver of ItemsDropped moves them.
  drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// --- Tool tips and size --------------------------------------------------------------------

bool TItemTreeView::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTreeView::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex node = indexAt(help->pos());
  if (node.isValid() && TitleIsCut(node))
    QToolTip::showText(help->globalPos(), node.data(Qt::ToolTipRole).toString(), viewport(), visualRect(node));
  else
    QToolTip::hideText();
  // Tool tip events end here, so QTreeView does not show the tip for titles that are fully
  // visible.
  return true;
}

bool TItemTreeView::TitleIsCut(const QModelIndex& node) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QRect rect = visualRect(node);
  const int needed = itemDelegateForIndex(node)->sizeHint(option, node).width();
  // Cut on the left when scrolled sideways, or on the right when the title needs more room than is
  // left: starting at 60 and 200 wide, it is cut in a viewport of 240.
  return rect.left() < 0 || rect.left() + needed > viewport()->width();
}

void TItemTreeView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // The column is sized to its contents; this minimum makes it fill the view when all titles are
  // short.
  header()->setMinimumSectionSize(viewport()->width());
}
