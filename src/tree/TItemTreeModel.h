#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <functional>
#include <vector>

#include "tree/TItemInfo.h"

class QMimeData;

// The item tree of one note: one node per item, each holding its TItemInfo.
//
// Nodes keep their parent, their children in order and their own row, so
// parent/row lookups, inserts, moves and removals only touch the sibling list
// concerned; a hash finds a node by item ID. The model changes nothing in the
// store: TItemTreeOps writes the store and keeps the model in step.
class TItemTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The icon of the focused node (SelectedIndex), for the view's delegate.
  static constexpr int kSelectedIconRole = Qt::UserRole + 1;
  // Dragged tree items: the note ID and the item IDs (see DragData).
  static constexpr const char* kDragMimeType = "application/x-quillnest-tree-items";

  explicit TItemTreeModel(int noteID, QObject* parent = nullptr);
  ~TItemTreeModel() override;

  int NoteID() const { return FNoteID; }

  // Turns an in-program icon number into a picture; without a provider
  // nodes show no icon.
  void SetIconProvider(std::function<QIcon(int iconNumber)> provider);

  // A read-only model (a read-only file) allows no in-place editing and no
  // dragging or dropping.
  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return FReadOnly; }

  // --- QAbstractItemModel ---------------------------------------------------
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // EditRole: emits TitleEdited and leaves the caption alone.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDragActions() const override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  // Only this note's own items may be dropped; the view reports the drop and
  // the window moves the items, so dropMimeData itself changes nothing.
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

  // --- Nodes ------------------------------------------------------------------
  TItemInfo& Info(const QModelIndex& node);  // node must be valid
  const TItemInfo& Info(const QModelIndex& node) const;
  QModelIndex IndexOfID(int itemID) const;  // invalid when unknown

  // Inserts a node at `row` of `parent` (-1 or past the end: appended).
  QModelIndex AddNode(const QModelIndex& parent, int row, const TItemInfo& info);
  // Moves a node with its subtree. `row` counts in the new parent's child list
  // as it is before the node leaves its old place (Qt's move semantics):
  // moving within one parent from row 1 to row 4 puts the node before the
  // child that was at row 4, so it ends at row 3; -1 appends. A move into the
  // node's own subtree, and a move onto its own place, change nothing.
  void MoveNode(const QModelIndex& node, const QModelIndex& newParent, int row);
  void RemoveNode(const QModelIndex& node);  // with its subtree
  void Clear();
  // Repaints a node after Info() was edited; a changed ID is re-indexed.
  void InfoChanged(const QModelIndex& node);

  // Adds the rows of a tree query under `parent` in one step: each row is
  // appended, then every row whose parent ID (in Tag) names another of these
  // rows becomes that row's last child, unless that row lies inside it. Rows
  // whose parent is not among them stay directly under `parent`.
  void AddBuiltNodes(const QModelIndex& parent, std::vector<TItemInfo> rows);

  // Reorders the children of each of `parents` (invalid: the top level) in
  // one layout change; `reorder` gets each child list and returns it
  // permuted.
  void ReorderChildren(const QModelIndexList& parents, const std::function<void(QModelIndexList& children)>& reorder);

  int NodeCount() const { return FNodeCount; }  // all nodes
  // 1-based position in tree (pre-)order; walks the tree up to the node.
  int TreeOrderPosition(const QModelIndex& node) const;
  int DescendantCount(const QModelIndex& node) const;
  // The nodes below `top` (invalid: the whole tree) in tree order, parents
  // before children, collapsed branches included; `top` itself not listed.
  QModelIndexList Descendants(const QModelIndex& top = QModelIndex()) const;
  // The node's siblings from the node (or the one after it) to the last.
  QModelIndexList SiblingsFrom(const QModelIndex& node, bool includeStart) const;
  // Whether `node` is `ancestor` or lies anywhere below it.
  static bool IsSameOrInside(const QModelIndex& node, const QModelIndex& ancestor);
  // The nodes sorted into tree order.
  static QModelIndexList InTreeOrder(QModelIndexList nodes);

  // Reads the drag data of tree items; false when it is not such data.
  static bool DragData(const QMimeData& data, int& noteID, QList<int>& itemIDs);

 signals:
  // In-place editing accepted a new title. The model does not change the
  // caption: the window writes the store and then sets Info().Caption.
  void TitleEdited(const QModelIndex& node, const QString& newTitle);

 private:
  struct TNode;

  TNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(TNode* node) const;
  QIcon IconOf(int iconNumber) const;
  static void RenumberRows(TNode* parent, int from);
  static TNode* NextInTreeOrder(const TNode* node, const TNode* stop);
  void IndexSubtree(TNode* top);
  int ForgetSubtree(TNode* top);  // unhashes and frees; returns the node count

  int FNoteID;
  bool FReadOnly = false;
  TNode* FRoot;
  QHash<int, TNode*> FByID;
  int FNodeCount = 0;
  std::function<QIcon(int)> FIconProvider;
  mutable QHash<int, QIcon> FIconCache;
};
