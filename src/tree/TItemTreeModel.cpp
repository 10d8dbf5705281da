/*
 * Keeps the items of one note as a tree of heap nodes and presents it to Qt views. An index
 * carries its node's pointer, and the invisible FRoot stands for the invalid index, so top-level
 * nodes need no special handling. Three things must agree after each structural change: the
 * Children vectors, the Row cached in each node, and FByID with FNodeCount. The changing methods
 * update them between Qt's begin and end calls, so views never see a half-made tree. Title edits
 * and drops are not carried out here: the first leave as a signal, the second are only checked.
 */
#include "tree/TItemTreeModel.h"

#include <QBrush>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <numeric>

#include "tree/ItemColors.h"

// The pointers own nothing by themselves: deleting a node leaves its children alive, so whole
// branches are freed through ForgetSubtree.
struct TItemTreeModel::TNode {
  explicit TNode(TItemInfo info = {}, TNode* parent = nullptr) : Info(std::move(info)), Parent(parent) {}

  TItemInfo Info;
  TNode* Parent = nullptr;
  std::vector<TNode*> Children;
  int Row = 0;       // index in Parent->Children
  int HashedID = 0;  // the key under which FByID holds this node
};

namespace {

// Union-find over the rows of one build: tells the top-level node whose
// subtree a row currently lies in, so the "parent lies inside the moved row"
// check stays cheap even on very deep chains.
class TTopFinder {
 public:
  explicit TTopFinder(int count) : FLink(count), FTop(count) {
    std::iota(FLink.begin(), FLink.end(), 0);
    std::iota(FTop.begin(), FTop.end(), 0);
  }
  int TopOf(int row) { return FTop[Find(row)]; }
  // Row `moved` (a top-level row) becomes part of the subtree of `into`.
  void Join(int moved, int into) {
    // The merged set keeps the representative and the top row of `into`, since `moved` is no
    // longer at the top.
    const int top = TopOf(into);
    const int set = Find(into);
    FLink[Find(moved)] = set;
    FTop[set] = top;
  }

 private:
  int Find(int row) {
    while (FLink[row] != row) {
      // Each step links the row to its grandparent, which shortens the chain for later searches.
      FLink[row] = FLink[FLink[row]];
      row = FLink[row];
    }
    return row;
  }
  std::vector<int> FLink;
  std::vector<int> FTop;
};

// The path of rows from the top level down to a node.
std::vector<int> RowPath(QModelIndex node) {
  // The third child of the second top-level node gives {1, 2}; the invalid index gives an empty
  // path.
  std::vector<int> path;
  for (; node.isValid(); node = node.parent()) path.push_back(node.row());
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

TItemTreeModel::TItemTreeModel(int noteID, QObject* parent)
    : QAbstractItemModel(parent), FNoteID(noteID), FRoot(new TNode) {}

TItemTreeModel::~TItemTreeModel() { ForgetSubtree(FRoot); }

void TItemTreeModel::SetIconProvider(std::function<QIcon(int)> provider) {
  FIconProvider = std::move(provider);
  FIconCache.clear();
  // Every node's icon changes: an empty layout change repaints them all,
  // nested rows included, and keeps selection and expansion.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void TItemTreeModel::SetReadOnly(bool readOnly) { FReadOnly = readOnly; }

// --- QAbstractItemModel ---------------------------------------------------------

QModelIndex TItemTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const TNode* p = NodeOf(parent);
  if (column != 0 || row < 0 || row >= int(p->Children.size())) return {};
  // The node pointer in the index is what NodeOf reads back; the row is only a position and may go
  // stale.
  return createIndex(row, 0, p->Children[size_t(row)]);
}

QModelIndex TItemTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  // For a top-level node the parent is FRoot, which IndexOf turns into the invalid index Qt
  // expects.
  return IndexOf(NodeOf(child)->Parent);
}

int TItemTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0) return 0;
  return int(NodeOf(parent)->Children.size());
}

int TItemTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool TItemTreeModel::hasChildren(const QModelIndex& parent) const { return !NodeOf(parent)->Children.empty(); }

QVariant TItemTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TItemInfo& info = NodeOf(index)->Info;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
      return info.Caption;
    case Qt::DecorationRole:
      return FIconProvider ? QVariant(IconOf(info.ImageIndex)) : QVariant();
    case kSelectedIconRole:
      return FIconProvider ? QVariant(IconOf(info.SelectedIndex)) : QVariant();
    case Qt::ForegroundRole: {
      // A value without a valid colour returns an empty variant, which leaves the view's own
      // colour in force.
      const QColor color = qlx::ColorOfValue(info.TextColor);
      return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::BackgroundRole: {
      const QColor color = qlx::ColorOfValue(info.TextBGColor);
      return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::FontRole: {
      const qint32 style = info.TextFontStyle;
      if (!(style & ItemStyle::kFontMask)) return {};
      QFont font;  // only the set properties override the view's font
      if (style & ItemStyle::kBold) font.setBold(true);
      if (style & ItemStyle::kItalic) font.setItalic(true);
      if (style & ItemStyle::kUnderline) font.setUnderline(true);
      if (style & ItemStyle::kStrikeOut) font.setStrikeOut(true);
      return font;
    }
    default:
      return {};
  }
}

bool TItemTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // The node stays unchanged and dataChanged is not sent. The new title shows only once the
  // caption in Info has been replaced and InfoChanged called.
  emit TitleEdited(index, value.toString());
  return true;
}

Qt::ItemFlags TItemTreeModel::flags(const QModelIndex& index) const {
  // The invalid index is the empty area of the view; allowing drops there makes the top level a
  // target.
  if (!index.isValid()) return FReadOnly ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (FReadOnly) return result;
  result |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  // A locked item only loses title editing; it can still be dragged and dropped on.
  if (!NodeOf(index)->Info.ReadOnly) result |= Qt::ItemIsEditable;
  return result;
}

Qt::DropActions TItemTreeModel::supportedDragActions() const { return Qt::MoveAction | Qt::CopyAction; }

Qt::DropActions TItemTreeModel::supportedDropActions() const { return Qt::MoveAction; }

QStringList TItemTreeModel::mimeTypes() const { return {QString::fromLatin1(kDragMimeType)}; }

QMimeData* TItemTreeModel::mimeData(const QModelIndexList& indexes) const {
  QList<qint32> ids;
  // Tree order makes the dragged IDs independent of the order in which the nodes were selected.
  for (const QModelIndex& node : InTreeOrder(indexes)) ids.append(NodeOf(node)->Info.ID);
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // DragData reads the note number and the ID list in this same order, so both must change
  // together.
  out << qint32(FNoteID) << ids;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kDragMimeType), bytes);
  return data;
}

bool TItemTreeModel::DragData(const QMimeData& data, int& noteID, QList<int>& itemIDs) {
  const QString type = QString::fromLatin1(kDragMimeType);
  if (!data.hasFormat(type)) return false;
  QDataStream in(data.data(type));
  qint32 note = 0;
  QList<qint32> ids;
  in >> note >> ids;
  // The results are written only after a complete read; on failure the caller's variables keep
  // their values.
  if (in.status() != QDataStream::Ok) return false;
  noteID = note;
  itemIDs = ids;
  return true;
}

bool TItemTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex&) const {
  int noteID = 0;
  QList<int> ids;
  // Only moves within the same note qualify, whatever the position; the target itself is not
  // examined here.
  return !FReadOnly && action == Qt::MoveAction && data && DragData(*data, noteID, ids) && noteID == FNoteID;
}

// Inserts nothing and reports the drop as not handled by the model.
bool TItemTreeModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) { return false; }

// --- Nodes ------------------------------------------------------------------------

TItemInfo& TItemTreeModel::Info(const QModelIndex& node) {
  // An invalid index would silently give the record of FRoot, hence the check. After changing the
  // record through this reference, call InfoChanged so that FByID and the views follow.
  Q_ASSERT(node.isValid() && node.model() == this);
  return NodeOf(node)->Info;
}

const TItemInfo& TItemTreeModel::Info(const QModelIndex& node) const {
  Q_ASSERT(node.isValid() && node.model() == this);
  return NodeOf(node)->Info;
}

QModelIndex TItemTreeModel::IndexOfID(int itemID) const {
  const auto it = FByID.constFind(itemID);
  return it == FByID.constEnd() ? QModelIndex() : IndexOf(*it);
}

QModelIndex TItemTreeModel::AddNode(const QModelIndex& parent, int row, const TItemInfo& info) {
  TNode* p = NodeOf(parent);
  const int count = int(p->Children.size());
  // A row outside the list, such as -1, means append.
  if (row < 0 || row > count) row = count;
  beginInsertRows(parent, row, row);
  auto* node = new TNode(info, p);
  p->Children.insert(p->Children.begin() + row, node);
  // Also gives the new node its own Row, which starts as 0.
  RenumberRows(p, row);
  IndexSubtree(node);
  ++FNodeCount;
  endInsertRows();
  return IndexOf(node);
}

// `row` counts positions before the node is taken out, as beginMoveRows does; a row outside the
// list means the end. A move into the node's own subtree is ignored, as it would cut the branch
// off from the root.
void TItemTreeModel::MoveNode(const QModelIndex& node, const QModelIndex& newParent, int row) {
  TNode* n = NodeOf(node);
  TNode* to = NodeOf(newParent);
  if (!node.isValid() || IsSameOrInside(newParent, node)) return;
  TNode* from = n->Parent;
  const int fromRow = n->Row;
  const int count = int(to->Children.size());
  if (row < 0 || row > count) row = count;
  // Both rows name the place where the node already is, and beginMoveRows would refuse them.
  if (from == to && (row == fromRow || row == fromRow + 1)) return;
  if (!beginMoveRows(IndexOf(from), fromRow, fromRow, newParent, row)) return;
  from->Children.erase(from->Children.begin() + fromRow);
  // Taking the node out shifts later siblings up by one. In A, B, C, D, moving A to row 3 inserts
  // it at 2 and gives B, C, A, D.
  const int toRow = (from == to && row > fromRow) ? row - 1 : row;
  to->Children.insert(to->Children.begin() + toRow, n);
  n->Parent = to;
  if (from == to) {
    // Rows before the smaller of the two positions have not changed.
    RenumberRows(to, std::min(fromRow, toRow));
  } else {
    RenumberRows(from, fromRow);
    RenumberRows(to, toRow);
  }
  endMoveRows();
}

void TItemTreeModel::RemoveNode(const QModelIndex& node) {
  if (!node.isValid()) return;
  TNode* n = NodeOf(node);
  TNode* p = n->Parent;
  const int row = n->Row;
  beginRemoveRows(IndexOf(p), row, row);
  // Unlinked before it is freed, so that the parent never keeps a pointer to a deleted node.
  p->Children.erase(p->Children.begin() + row);
  RenumberRows(p, row);
  FNodeCount -= ForgetSubtree(n);
  endRemoveRows();
}

void TItemTreeModel::Clear() {
  beginResetModel();
  // FRoot itself stays, because NodeOf relies on it for the invalid index.
  for (TNode* child : FRoot->Children) ForgetSubtree(child);
  FRoot->Children.clear();
  FByID.clear();
  FNodeCount = 0;
  endResetModel();
}

void TItemTreeModel::InfoChanged(const QModelIndex& node) {
  if (!node.isValid()) return;
  TNode* n = NodeOf(node);
  // Info.ID may already have been overwritten through Info, so HashedID is the only record of the
  // old key. The old entry is erased only if it still points to this node, as another node may
  // have taken over that ID.
  if (n->Info.ID != n->HashedID) {
    const auto it = FByID.find(n->HashedID);
    if (it != FByID.end() && *it == n) FByID.erase(it);
    n->HashedID = n->Info.ID;
    FByID.insert(n->HashedID, n);
  }
  emit dataChanged(node, node);
}

// Hangs a flat list of rows under `parent`, after its present children. Each row names its parent
// by ID in Tag, and parents may come later in the list than their children. A Tag that matches no
// row of this list leaves the row directly under `parent`.
void TItemTreeModel::AddBuiltNodes(const QModelIndex& parent, std::vector<TItemInfo> rows) {
  if (rows.empty()) return;
  const int count = int(rows.size());
  std::vector<TNode*> nodes(rows.size());
  QHash<int, int> rowOfID;
  rowOfID.reserve(count);
  for (int i = 0; i < count; ++i) {
    nodes[size_t(i)] = new TNode(std::move(rows[size_t(i)]));
    const int id = nodes[size_t(i)]->Info.ID;
    if (!rowOfID.contains(id)) rowOfID.insert(id, i);  // the first row of an ID wins
  }
  rows.clear();

  TTopFinder tops(count);
  std::vector<TNode*> level;  // the rows that stay directly under `parent`
  for (int i = 0; i < count; ++i) {
    TNode* node = nodes[size_t(i)];
    const auto it = rowOfID.constFind(node->Info.Tag);
    // Row i is still a top row here, so finding it as the top of its wanted parent means a cycle.
    // If row 0 has ID 1 and Tag 2, and row 1 has ID 2 and Tag 1, row 0 goes under row 1, and row 1
    // then stays at the top. A row naming itself also stays.
    if (it != rowOfID.constEnd() && tops.TopOf(*it) != i) {
      TNode* newParent = nodes[size_t(*it)];
      node->Parent = newParent;
      node->Row = int(newParent->Children.size());
      newParent->Children.push_back(node);
      tops.Join(i, *it);
    } else {
      level.push_back(node);
    }
  }

  // Never empty: the top row of every group of rows stays at this level.
  TNode* p = NodeOf(parent);
  const int first = int(p->Children.size());
  // One announcement is enough: deeper rows already hang under the level rows and appear with
  // them. With 2 children present and 3 level rows, the range is 2 to 4.
  beginInsertRows(parent, first, first + int(level.size()) - 1);
  for (TNode* node : level) {
    node->Parent = p;
    node->Row = int(p->Children.size());
    p->Children.push_back(node);
  }
  FByID.reserve(FByID.size() + count);
  for (TNode* node : level) IndexSubtree(node);
  FNodeCount += count;
  endInsertRows();
}

void TItemTreeModel::ReorderChildren(const QModelIndexList& parents,
                                     const std::function<void(QModelIndexList&)>& reorder) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Read after the signal, since views may create persistent indexes in response to it.
  const QModelIndexList before = persistentIndexList();
  for (const QModelIndex& parent : parents) {
    TNode* p = NodeOf(parent);
    QModelIndexList children;
    children.reserve(qsizetype(p->Children.size()));
    for (TNode* child : p->Children) children.append(IndexOf(child));
    // The callback may only change the order. Dropping or repeating an entry would lose a node or
    // list it twice, and the assertion checks just the count.
    reorder(children);
    Q_ASSERT(children.size() == qsizetype(p->Children.size()));
    for (qsizetype i = 0; i < children.size(); ++i) p->Children[size_t(i)] = NodeOf(children[i]);
    RenumberRows(p, 0);
  }
  QModelIndexList after;
  after.reserve(before.size());
  // Nodes keep their address while sorted, so each old index leads to its node and from there to
  // the new row.
  for (const QModelIndex& old : before) after.append(createIndex(NodeOf(old)->Row, old.column(), NodeOf(old)));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Counts from 1 in pre-order, with 0 for the invalid index; the walk starts at the top, so the
// cost grows with the position.
int TItemTreeModel::TreeOrderPosition(const QModelIndex& node) const {
  if (!node.isValid()) return 0;
  const TNode* target = NodeOf(node);
  int position = 1;
  for (const TNode* n = NextInTreeOrder(FRoot, nullptr); n && n != target; n = NextInTreeOrder(n, nullptr)) ++position;
  return position;
}

// The node itself is not counted; the invalid index counts the whole tree.
int TItemTreeModel::DescendantCount(const QModelIndex& node) const {
  const TNode* top = NodeOf(node);
  int count = 0;
  for (const TNode* n = NextInTreeOrder(top, top); n; n = NextInTreeOrder(n, top)) ++count;
  return count;
}

QModelIndexList TItemTreeModel::SiblingsFrom(const QModelIndex& node, bool includeStart) const {
  QModelIndexList result;
  if (!node.isValid()) return result;
  const TNode* p = NodeOf(node)->Parent;
  for (int row = node.row() + (includeStart ? 0 : 1); row < int(p->Children.size()); ++row)
    result.append(createIndex(row, 0, p->Children[size_t(row)]));
  return result;
}

bool TItemTreeModel::IsSameOrInside(const QModelIndex& node, const QModelIndex& ancestor) {
  // The invalid index stands for the top level, which contains everything.
  if (!ancestor.isValid()) return true;
  for (QModelIndex n = node; n.isValid(); n = n.parent())
    if (n == ancestor) return true;
  return false;
}

QModelIndexList TItemTreeModel::InTreeOrder(QModelIndexList nodes) {
  std::vector<std::pair<std::vector<int>, QModelIndex>> keyed;
  keyed.reserve(size_t(nodes.size()));
  for (const QModelIndex& node : nodes) keyed.emplace_back(RowPath(node), node);
  // Paths compare row by row and a shorter prefix sorts first, so a parent {1} comes before its
  // child {1, 0}, and that before {2}.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  nodes.clear();
  for (const auto& entry : keyed) nodes.append(entry.second);
  return nodes;
}

// --- Helpers ------------------------------------------------------------------------

TItemTreeModel::TNode* TItemTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : FRoot;
}

QModelIndex TItemTreeModel::IndexOf(TNode* node) const {
  return node == FRoot ? QModelIndex() : createIndex(node->Row, 0, node);
}

QIcon TItemTreeModel::IconOf(int iconNumber) const {
  if (iconNumber < 0) return {};
  auto it = FIconCache.find(iconNumber);
  // Null icons are cached too, so each number is asked for once. Changed icons show only after
  // SetIconProvider has emptied the cache.
  if (it == FIconCache.end()) it = FIconCache.insert(iconNumber, FIconProvider(iconNumber));
  return *it;
}

void TItemTreeModel::RenumberRows(TNode* parent, int from) {
  for (size_t row = size_t(from); row < parent->Children.size(); ++row) parent->Children[row]->Row = int(row);
}

QModelIndexList TItemTreeModel::Descendants(const QModelIndex& top) const {
  const TNode* start = top.isValid() ? NodeOf(top) : FRoot;
  QModelIndexList nodes;
  for (const TNode* n = NextInTreeOrder(start, start); n; n = NextInTreeOrder(n, start))
    nodes << IndexOf(const_cast<TNode*>(n));
  return nodes;
}

// The node after `node` in pre-order, staying inside the subtree of `stop`
// (nullptr: the whole tree).
TItemTreeModel::TNode* TItemTreeModel::NextInTreeOrder(const TNode* node, const TNode* stop) {
  if (!node->Children.empty()) return node->Children.front();
  // Climbs until an ancestor has a next sibling. The test against `stop` comes before its siblings
  // are looked at, so the walk also works on a branch already unlinked from its parent. Row must
  // be correct for every node below `stop`.
  for (; node && node != stop; node = node->Parent) {
    const TNode* p = node->Parent;
    if (p && size_t(node->Row) + 1 < p->Children.size()) return p->Children[size_t(node->Row) + 1];
  }
  return nullptr;
}

void TItemTreeModel::IndexSubtree(TNode* top) {
  for (TNode* n = top; n; n = NextInTreeOrder(n, top)) {
    n->HashedID = n->Info.ID;
    // For a repeated ID the node inserted last replaces the earlier one in the hash.
    FByID.insert(n->HashedID, n);
  }
}

int TItemTreeModel::ForgetSubtree(TNode* top) {
  // Collected first: the walk needs the links that freeing destroys.
  std::vector<TNode*> nodes;
  for (TNode* n = top; n; n = NextInTreeOrder(n, top)) nodes.push_back(n);
  for (TNode* n : nodes) {
    const auto it = FByID.find(n->HashedID);
    // With a repeated ID the entry may belong to another node, which must stay findable.
    if (it != FByID.end() && *it == n) FByID.erase(it);
    delete n;
  }
  // FRoot is left out because FNodeCount does not include it.
  return int(nodes.size()) - (top == FRoot ? 1 : 0);
}
