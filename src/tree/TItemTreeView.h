#pragma once

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "tree/TItemInfo.h"

class TItemDelegate;
class TItemSelectionModel;
class TItemTreeModel;
class TRowSelectStyle;

// The tree control of one note.
//
// Selection is limited to siblings of one parent; a right click selects; a
// title is edited in place after a click on the already selected node (when
// no double click follows within 800 ms and the tree still has the focus),
// not for locked items or a read-only model; typing searches the visible titles. Items are dragged
// only within the tree (drops from elsewhere are refused) or out of it, for
// example onto a note tab, as kDragMimeType data of TItemTreeModel.
class TItemTreeView : public QTreeView {
  Q_OBJECT

 public:
  static constexpr int kEditDelayMs = 800;
  static constexpr int kSearchTimeoutMs = 500;
  static constexpr int kSearchLength = 101;  // title characters compared by the search

  explicit TItemTreeView(QWidget* parent = nullptr);
  ~TItemTreeView() override;

  void setModel(QAbstractItemModel* model) override;  // installs the vetoing selection model
  TItemTreeModel* ItemModel() const;

  // Asked before the current (focused) node changes by the user; false keeps
  // the focus and the selection where they are.
  std::function<bool(const QModelIndex& from, const QModelIndex& to)> OnFocusChanging;

  QModelIndexList SelectedNodes() const;  // in tree order
  // Programmatic focus, not put to OnFocusChanging; scrolls the node into view.
  void SetFocusedNode(const QModelIndex& node, bool select = true);
  void SetRowSelect(bool on);  // highlight whole rows, not just the titles
  bool RowSelect() const { return FRowSelect; }
  // Qt's tree view lays out expanded rows recursively, one call per level,
  // so no row at kMaxExpandedLevel (0: the top level) or deeper is ever
  // expanded: a chain of items of any depth cannot overflow the stack. Rows
  // below it stay inside a collapsed row; they can still be focused.
  static constexpr int kMaxExpandedLevel = 1000;
  static int Level(const QModelIndex& node);  // 0 for the top level
  // Expands the ancestors of `node` from the top down, as far as the bound
  // allows. (QTreeView::expandAll, expandRecursively and the ancestor
  // expansion of scrollTo have no bound: use these instead.)
  void ExpandPathTo(const QModelIndex& node);
  void ExpandAll();
  void ExpandSubTree(const QModelIndex& node);
  void CollapseSubTree(const QModelIndex& node);
  // Scrolls to `index`, or to its deepest ancestor that can be shown.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  void keyboardSearch(const QString& search) override;
  bool EditingTitle() const { return state() == EditingState; }

 signals:
  void FocusChanged(const QModelIndex& node);                            // after the current node changed
  void ItemsDropped(const QModelIndex& target, TDropPosition position);  // a drag inside the tree ended
  void TreeMenuRequested(const QPoint& globalPos);                       // context click, not while editing a title

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool AcceptsDrag(const QDropEvent* event) const;
  bool TitleIsCut(const QModelIndex& node) const;
  void StartDelayedEdit();
  void CancelDelayedEdit();
  QModelIndex NextVisible(const QModelIndex& node) const;  // wraps to the first
  // Expands `top` (at level `level`) and every row below it that has
  // children, down to the bound, in one layout pass.
  void ExpandBelow(const QModelIndex& top, int level);
  void RefuseTooDeepExpansion(const QModelIndex& node);

  TItemSelectionModel* FSelection = nullptr;
  TItemDelegate* FDelegate;
  TRowSelectStyle* FStyle;
  bool FRowSelect = false;
  bool FPressRefused = false;    // the last press was vetoed: ignore its drag and release
  bool FPressOnFocused = false;  // the last press hit the title of the focused, selected node
  QTimer FEditTimer;
  QPersistentModelIndex FEditNode;
  QString FSearchText;
  QElapsedTimer FSearchClock;
};
