/*
 * Runs the structural edits on a note's item tree: adding, deleting, moving, transferring and
 * merging items. Most edits of existing nodes change the model first and then derive ParentID and
 * ItemOrder from the rows it now reports, so the SQL must come after the node moves. Transfers go
 * the other way: the store copies the rows, then the tree reads them back. Commands that move or
 * remove nodes hold them as persistent indexes, because each step shifts the rows of later ones.
 * Parents switch between the plain and the parent icon as they gain their first child or lose
 * their last.
 */
#include "tree/TItemTreeOps.h"

#include <QSet>
#include <algorithm>

#include "common/IconNumbers.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TreeBuilder.h"

using StoreSql::Format;

TItemTreeOps::TItemTreeOps(Tdm& dm, std::function<TItemTreeModel*(int noteID)> treeOfNote, int builtInIcons)
    : FDm(dm), FTreeOfNote(std::move(treeOfNote)), FBuiltInIcons(builtInIcons) {}

// --- Adding -------------------------------------------------------------------------

QModelIndex TItemTreeOps::AddItem(TItemTreeModel& tree, TAddItemType type, const QString& caption,
                                  const QModelIndex& target, qlx::TQLXWordWrap wordWrap, const QByteArray& page) {
  const int note = tree.NoteID();
  if (note == Schema::kRecycleBinNoteID) return {};
  if (type == TAddItemType::atChild && !target.isValid()) return {};
  if (note == Schema::kTemplatesNoteID && !FDm.CheckSpecialTable(Schema::ItemTableName(note), true)) return {};
  if (!CanWrite()) return {};

  // An invalid target has an invalid parent, which stands for the top level, and row -1 appends.
  // With a target at row 2, "after" gives row 3, while "before" gives row 2 and pushes the target
  // to row 3.
  QModelIndex parent = target.parent();
  int row = -1;
  if (type == TAddItemType::atAfter && target.isValid()) row = target.row() + 1;
  if (type == TAddItemType::atBefore) row = target.isValid() ? target.row() : 0;
  if (type == TAddItemType::atChild) parent = target;

  const TItemInfo info = InitItemInfo(caption, ItemIcon::kPlain, ItemIcon::kPlainSelected, wordWrap, false);
  // The node enters the tree before its row exists in the store, so that the model can work out
  // the final row number. Until the store returns an ID, the node must not be written by ID.
  const QPersistentModelIndex node = tree.AddNode(parent, row, info);
  try {
    // Only the siblings behind the new node are renumbered, since the node has no stored row yet.
    // Inserting at row 2 of four siblings rewrites the old rows 2 and 3 as 3 and 4. A child is
    // appended, so it shifts nothing.
    if (type != TAddItemType::atChild) UpdateItemOrder(tree, false, node);
    QUuid guid;
    const int id = FDm.AddItem(note, ItemIDOf(tree, parent), node.row(), info.Caption, info.ImageIndex,
                               info.SelectedIndex, info.TextColor, info.TextBGColor, info.TextFontStyle, &guid, page);
    TItemInfo& added = tree.Info(node);
    added.ID = id;
    added.Guid = guid;
    // The node was hashed without its real ID; this call re-indexes it so that IndexOfID finds it.
    tree.InfoChanged(node);
  } catch (...) {
    // When the store fails, the node is taken out again, so the tree does not show an item that
    // has no row.
    tree.RemoveNode(node);
    throw;
  }
  if (type == TAddItemType::atChild) MarkHasChildren(tree, target);
  return node;
}

// Nodes of all levels count: a tree with 7 nodes gives "New Item 7". Existing captions are not
// looked at, so the result may repeat one.
QString TItemTreeOps::NewItemCaption(const TItemTreeModel& tree) {
  return QStringLiteral("New Item ") + QString::number(tree.NodeCount());
}

// --- Sibling order ----------------------------------------------------------------------

void TItemTreeOps::UpdateItemOrder(TItemTreeModel& tree, bool includeStart, const QModelIndex& start) {
  UpdateItemOrder(tree, tree.SiblingsFrom(start, includeStart));
}

// A node may be listed more than once; its lines run in list order, so the last one decides its
// stored number.
void TItemTreeOps::UpdateItemOrder(TItemTreeModel& tree, const QModelIndexList& nodes) {
  QStringList lines;
  for (const QModelIndex& node : nodes)
    if (node.isValid()) lines << OrderLine(tree, node);
  RunOrderScript(lines);
}

// The row is read from the index when the line is built, so the model must already be in its new
// order. The closing semicolon lets the lines be joined into one script.
QString TItemTreeOps::OrderLine(const TItemTreeModel& tree, const QModelIndex& node) const {
  return Format("update Table%d set ItemOrder = %d where ID = %d;", {tree.NoteID(), node.row(), tree.Info(node).ID});
}

// One transaction for the whole list; inside a caller's transaction the lines
// simply join it.
void TItemTreeOps::RunOrderScript(const QStringList& lines) {
  if (lines.isEmpty()) return;
  // The script's own COMMIT would end the caller's transaction early, so here the lines run
  // without the wrapping.
  if (FDm.VelDatabase.InTransaction()) {
    FDm.ExecSQL(lines.join(u'\n'));
    return;
  }
  try {
    FDm.ExecSQL(QStringLiteral("START TRANSACTION;\n") + lines.join(u'\n') + QStringLiteral("\nCOMMIT;"));
  } catch (...) {
    // A script that fails halfway can leave its transaction open. A second error during the
    // rollback is swallowed, and the throw below still passes on the first one.
    try {
      if (FDm.VelDatabase.InTransaction()) FDm.VelDatabase.Rollback();
    } catch (...) {  // the original error matters more
    }
    throw;
  }
}

// An invalid start means that no sibling needs a new number, so callers can pass a neighbour or
// remembered node without testing it.
void TItemTreeOps::RenumberFrom(TItemTreeModel& tree, const QPersistentModelIndex& start) {
  if (start.isValid()) UpdateItemOrder(tree, true, start);
}

// --- Deleting -----------------------------------------------------------------------------

QModelIndex TItemTreeOps::DeleteItems(TItemTreeModel& tree, const QModelIndexList& nodes, bool toBin) {
  if (nodes.isEmpty() || !CanWrite()) return {};
  const int note = tree.NoteID();
  const bool intoBin = toBin && note != Schema::kRecycleBinNoteID;
  if (intoBin && !FDm.CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true)) return {};
  QPersistentModelIndex focus;
  // In tree order a parent comes before its descendants. If both are listed, removing the parent
  // invalidates the descendant's persistent index, and the test below skips it.
  for (const QPersistentModelIndex& node : Persistent(TItemTreeModel::InTreeOrder(nodes))) {
    if (!node.isValid()) continue;
    const int id = tree.Info(node).ID;
    if (intoBin) {
      // Stays false when the store copied nothing; the node then remains in the tree and the loop
      // goes on with the next.
      bool moved = false;
      // "After" without a target appends at the top level of the bin.
      CopyInto(true, note, id, TAddItemType::atAfter, {}, Schema::kRecycleBinNoteID, moved);
      if (!moved) continue;
    } else {
      FDm.DeleteItem(note, id);
    }
    focus = DoDeleteItem(tree, node);
  }
  return focus;
}

// Parent and neighbour must be fetched before the removal, because afterwards the node's index
// leads nowhere. Removing row 2 of five makes the old row 3 the neighbour; it becomes row 2, and
// rows 2 and 3 are written. Removing the last row picks the one before it, whose number is
// unchanged.
QModelIndex TItemTreeOps::DoDeleteItem(TItemTreeModel& tree, const QModelIndex& node) {
  if (!node.isValid()) return {};
  const QPersistentModelIndex parent = node.parent();
  QPersistentModelIndex neighbour = node.siblingAtRow(node.row() + 1);
  if (!neighbour.isValid()) neighbour = node.siblingAtRow(node.row() - 1);
  tree.RemoveNode(node);
  RenumberFrom(tree, neighbour);
  // In the recycle bin a parent keeps its icon even when its last child goes.
  if (tree.NoteID() != Schema::kRecycleBinNoteID) MarkChildless(tree, parent);
  return neighbour.isValid() ? QModelIndex(neighbour) : QModelIndex(parent);
}

// --- Moving within a tree --------------------------------------------------------------------

void TItemTreeOps::MoveUp(TItemTreeModel& tree, const QModelIndexList& nodes) { MoveByOne(tree, nodes, -1); }

void TItemTreeOps::MoveDown(TItemTreeModel& tree, const QModelIndexList& nodes) { MoveByOne(tree, nodes, +1); }

// Each node passes its unselected neighbour in direction `step`; nodes are
// taken from the side they move to, so a block moves as a block and a block
// already at the end of its list stays.
void TItemTreeOps::MoveByOne(TItemTreeModel& tree, const QModelIndexList& nodes, int step) {
  if (!CanWrite()) return;
  TPersistentList list = Persistent(TItemTreeModel::InTreeOrder(nodes));
  // Moving rows 1 and 2 down starts with row 2, which passes row 3; row 1 then finds that same
  // unselected neighbour in front of it. Starting with row 1 would find the selected row 2 and
  // leave it behind.
  if (step > 0) std::reverse(list.begin(), list.end());
  const QSet<int> selected = IDsOf(tree, list);
  QModelIndexList touched;
  for (const QPersistentModelIndex& node : list) {
    const QPersistentModelIndex neighbour = QModelIndex(node).siblingAtRow(node.row() + step);
    if (!neighbour.isValid() || selected.contains(tree.Info(neighbour).ID)) continue;
    // The target row counts before the node leaves its place, hence the +1 going down: from row 1
    // past row 2 means row 3, and the node ends at row 2.
    tree.MoveNode(node, node.parent(), step < 0 ? neighbour.row() : neighbour.row() + 1);
    // These are plain indexes that keep the row of this moment. A neighbour passed by several
    // nodes is listed each time, and its last entry, written last, holds the final row.
    touched << node << neighbour;
  }
  UpdateItemOrder(tree, touched);
}

void TItemTreeOps::MoveLeft(TItemTreeModel& tree, const QModelIndexList& nodes) {
  if (nodes.isEmpty() || !CanWrite()) return;
  const TPersistentList list = Persistent(TItemTreeModel::InTreeOrder(nodes));
  const QPersistentModelIndex oldParent = list.first().parent();
  if (!oldParent.isValid()) return;
  // Must be found before the moves, while the nodes are still siblings; from here on the old list
  // has to close its gaps.
  const QPersistentModelIndex remembered = FirstUnselectedAfter(tree, list);
  const int newParentID = ItemIDOf(tree, oldParent.parent());
  // Each node goes directly behind the old parent, so the last one is taken first to keep the
  // order. With the parent at row 1 and children B and C, C lands at row 2, then B takes row 2 and
  // pushes C to 3.
  for (auto node = list.rbegin(); node != list.rend(); ++node) {
    tree.MoveNode(*node, oldParent.parent(), oldParent.row() + 1);
    SetParentID(tree, *node, newParentID);
  }
  RenumberFrom(tree, remembered);
  // Covers the moved block and the siblings of the old parent that it pushed down.
  RenumberFrom(tree, list.first());
  MarkChildless(tree, oldParent);
}

void TItemTreeOps::MoveRight(TItemTreeModel& tree, const QModelIndexList& nodes) {
  if (nodes.isEmpty() || !CanWrite()) return;
  const TPersistentList list = Persistent(TItemTreeModel::InTreeOrder(nodes));
  // The sibling above the first selected node becomes the parent; a first node at row 0 has none,
  // and the command does nothing.
  const QPersistentModelIndex newParent = QModelIndex(list.first()).siblingAtRow(list.first().row() - 1);
  if (!newParent.isValid()) return;
  const QPersistentModelIndex remembered = FirstUnselectedAfter(tree, list);
  for (const QPersistentModelIndex& node : list) {
    tree.MoveNode(node, newParent, -1);
    // Nodes are appended in tree order, so each row is already final here and the existing
    // children of the new parent need no renumbering.
    SetParentAndOrder(tree, node);
  }
  RenumberFrom(tree, remembered);
  MarkHasChildren(tree, newParent);
}

void TItemTreeOps::Drop(TItemTreeModel& tree, const QModelIndexList& selected, const QModelIndex& target,
                        TDropPosition pos) {
  if (selected.isEmpty() || !target.isValid()) return;
  // One selected node that is the target, or contains it, cancels the whole drop before anything
  // is written.
  for (const QModelIndex& node : selected)
    if (TItemTreeModel::IsSameOrInside(target, node)) return;
  if (!CanWrite()) return;
  const TPersistentList list = Persistent(TItemTreeModel::InTreeOrder(selected));
  const QPersistentModelIndex oldParent = list.first().parent();
  const QPersistentModelIndex remembered = FirstUnselectedAfter(tree, list);
  const QPersistentModelIndex place = target;

  if (pos == TDropPosition::On) {
    for (const QPersistentModelIndex& node : list) {
      tree.MoveNode(node, place, -1);
      SetParentAndOrder(tree, node);
    }
    RenumberFrom(tree, remembered);
    if (oldParent != place) MarkChildless(tree, oldParent);
    MarkHasChildren(tree, place);
    return;
  }

  if (pos == TDropPosition::Above) {
    // The row of the target is read anew for each node: every insertion pushes the target down by
    // one, so the next node lands between the previous one and the target.
    for (const QPersistentModelIndex& node : list) tree.MoveNode(node, place.parent(), place.row());
  } else {
    for (auto node = list.rbegin(); node != list.rend(); ++node) tree.MoveNode(*node, place.parent(), place.row() + 1);
  }
  const bool parentChanged = place.parent() != oldParent;
  // Within the same parent only the order changes, so ParentID and the parent's icon are left
  // alone.
  if (parentChanged) {
    const int newParentID = ItemIDOf(tree, place.parent());
    for (const QPersistentModelIndex& node : list) SetParentID(tree, node, newParentID);
    MarkChildless(tree, oldParent);
  }
  // The moved block starts with the first selected node whichever way it was
  // dropped; renumbering from it covers the whole block.
  RenumberFrom(tree, remembered);
  RenumberFrom(tree, list.first());
}

// --- Transfer between places and notes -----------------------------------------------------

QModelIndex TItemTreeOps::TransferItem(bool isMove, int srcNoteID, TAddItemType mode, const QModelIndex& target,
                                       const QModelIndex& srcNode, int destNoteID) {
  TItemTreeModel* source = FTreeOfNote(srcNoteID);
  if (!source || !srcNode.isValid() || srcNode.model() != source) return {};
  // Inserting the copy into this same tree can shift the source node, so its position must be
  // tracked until it is removed.
  const QPersistentModelIndex node = srcNode;
  bool done = false;
  const QPersistentModelIndex created =
      CopyInto(isMove, srcNoteID, source->Info(srcNode).ID, mode, target, destNoteID, done);
  // The test uses `done` and not `created`, because a destination without a tree gives an invalid
  // index even though the rows were moved. The store part is finished by then, so only the node
  // has to go.
  if (done && isMove) DoDeleteItem(*source, node);
  return created;
}

// Copies or moves the rows in the store and, when the destination note has a
// tree, adds the new node with its subtree there. `done` tells whether the
// store was changed.
QModelIndex TItemTreeOps::CopyInto(bool isMove, int srcNoteID, int srcItemID, TAddItemType mode,
                                   const QModelIndex& target, int destNoteID, bool& done) {
  done = false;
  const bool special = destNoteID == Schema::kRecycleBinNoteID || destNoteID == Schema::kTemplatesNoteID;
  if (special && !FDm.CheckSpecialTable(Schema::ItemTableName(destNoteID), true)) return {};
  if (!CanWrite()) return {};
  TItemTreeModel* dest = FTreeOfNote(destNoteID);
  const bool hasTarget = dest && target.isValid() && target.model() == dest;
  int parentID = 0;
  // As a child, the target itself is the parent; otherwise the item shares the target's parent.
  // Without a usable target the parent ID stays 0, the top level.
  if (hasTarget) parentID = mode == TAddItemType::atChild ? dest->Info(target).ID : ItemIDOf(*dest, target.parent());
  const QPersistentModelIndex place = hasTarget ? target : QModelIndex();

  const int newID = FDm.CopyItems(isMove, srcNoteID, destNoteID, srcItemID, parentID);
  if (newID == 0) return {};
  done = true;
  return dest ? InsertTransferred(*dest, newID, mode, place) : QModelIndex();
}

QModelIndex TItemTreeOps::InsertTransferred(TItemTreeModel& tree, int itemID, TAddItemType mode,
                                            const QModelIndex& target) {
  const int note = tree.NoteID();
  const std::vector<TItemInfo> rows = ReadItemInfos(FDm, Format("select * from Table%d where ID = %d", {note, itemID}));
  if (rows.empty()) return {};
  QModelIndex parent = target.parent();
  int row = -1;
  if (mode == TAddItemType::atBefore) row = target.isValid() ? target.row() : 0;
  if (mode == TAddItemType::atAfter && target.isValid()) row = target.row() + 1;
  if (mode == TAddItemType::atChild) parent = target;
  const QPersistentModelIndex node = tree.AddNode(parent, row, rows.front());
  // The store writes the copied subtree after its top item, and item IDs
  // only grow, so the rows below the new item are those with a higher ID.
  BuildTree(FDm, tree,
            Format("Select ID, ParentID, Caption, ImageIndex, SelectedIndex, TextColor, TextBGColor, TextFontStyle, "
                   "Lock, Guid, MDate, Encrypt from Table%d where ID > %d Order by ParentID, ItemOrder",
                   {note, itemID}),
            node);
  // The store was given a parent but no position, so the new item's own number is written here
  // too, along with those of the siblings behind it.
  UpdateItemOrder(tree, true, node);
  if (mode == TAddItemType::atChild) MarkHasChildren(tree, target);
  return node;
}

// --- Merging -----------------------------------------------------------------------------------

void TItemTreeOps::MergeAttachments(TItemTreeModel& tree, const QModelIndex& target, const QModelIndexList& others) {
  if (!target.isValid() || !CanWrite()) return;
  const int note = tree.NoteID();
  const int targetID = tree.Info(target).ID;
  if (FDm.TableExists(Schema::kAttachTable))
    for (const QModelIndex& other : others)
      FDm.ExecSQL(
          Format("UPDATE Attach SET NID = %d WHERE PID = %d and NID = %d", {targetID, note, tree.Info(other).ID}));
  // Only the target's count is refreshed; the other nodes keep their old counts until
  // MergeChildrenAndDelete removes them.
  tree.Info(target).AttachCount = FDm.GetAttachCount(note, targetID);
  tree.InfoChanged(target);
}

void TItemTreeOps::MergeChildrenAndDelete(TItemTreeModel& tree, const QModelIndex& target,
                                          const QModelIndexList& others) {
  if (!target.isValid() || !CanWrite()) return;
  const int note = tree.NoteID();
  const QPersistentModelIndex place = target;
  const TPersistentList list = Persistent(TItemTreeModel::InTreeOrder(others));
  for (const QPersistentModelIndex& other : list) {
    // The children are collected before any is transferred, since each transfer removes a row from
    // this parent and would upset a running row count. They must leave before the second loop,
    // because RemoveNode takes the whole subtree along.
    QModelIndexList children;
    for (int row = 0; row < tree.rowCount(other); ++row) children << tree.index(row, 0, other);
    for (const QPersistentModelIndex& child : Persistent(children))
      TransferItem(true, note, TAddItemType::atChild, place, child, note);
  }
  // Starts one past the last row and drops to the lowest row removed. With rows 1 and 3 going, the
  // second is found at row 2 after the first removal, so the minimum stays 1 and renumbering
  // starts there.
  int firstGoneRow = tree.rowCount(place.parent());
  for (const QPersistentModelIndex& other : list) {
    if (!other.isValid()) continue;
    FDm.DeleteItem(note, tree.Info(other).ID);
    firstGoneRow = std::min(firstGoneRow, other.row());
    tree.RemoveNode(other);
  }
  RenumberFrom(tree, tree.index(firstGoneRow, 0, place.parent()));
}

// --- Helpers -----------------------------------------------------------------------------------

bool TItemTreeOps::CanWrite() { return FDm.SetModifyMode(); }

// The result doubles as the ParentID to store, so items at the top level carry 0.
int TItemTreeOps::ItemIDOf(const TItemTreeModel& tree, const QModelIndex& node) {
  return node.isValid() ? tree.Info(node).ID : 0;
}

// The model keeps the icon numbers as given, while the store receives them converted by
// StoredIconNumber with the built-in icon count.
void TItemTreeOps::SetIconPair(TItemTreeModel& tree, const QModelIndex& node, int imageIndex, int selectedIndex) {
  TItemInfo& info = tree.Info(node);
  info.ImageIndex = imageIndex;
  info.SelectedIndex = selectedIndex;
  tree.InfoChanged(node);
  FDm.ExecSQL(Format("update table%d set ImageIndex = %d, SelectedIndex = %d where ID = %d",
                     {tree.NoteID(), qlx::StoredIconNumber(imageIndex, FBuiltInIcons),
                      qlx::StoredIconNumber(selectedIndex, FBuiltInIcons), info.ID}));
}

// Only the plain icon is replaced, so an icon of another kind survives, and a second call writes
// nothing.
void TItemTreeOps::MarkHasChildren(TItemTreeModel& tree, const QModelIndex& node) {
  if (node.isValid() && tree.Info(node).ImageIndex == ItemIcon::kPlain)
    SetIconPair(tree, node, ItemIcon::kParent, ItemIcon::kParentSelected);
}

// Asks the model for children, so it must run after the nodes have left this parent.
void TItemTreeOps::MarkChildless(TItemTreeModel& tree, const QModelIndex& node) {
  if (node.isValid() && !tree.hasChildren(node) && tree.Info(node).ImageIndex == ItemIcon::kParent)
    SetIconPair(tree, node, ItemIcon::kPlain, ItemIcon::kPlainSelected);
}

// Leaves ItemOrder as it was; the caller has to renumber the new siblings afterwards.
void TItemTreeOps::SetParentID(TItemTreeModel& tree, const QModelIndex& node, int parentID) {
  FDm.ExecSQL(Format("update Table%d set ParentID = %d where ID = %d", {tree.NoteID(), parentID, tree.Info(node).ID}));
}

// Takes both values from the model, so the node must already stand in its new place.
void TItemTreeOps::SetParentAndOrder(TItemTreeModel& tree, const QModelIndex& node) {
  FDm.ExecSQL(Format("update Table%d set ParentID = %d, ItemOrder = %d where ID = %d",
                     {tree.NoteID(), ItemIDOf(tree, node.parent()), node.row(), tree.Info(node).ID}));
}

TItemTreeOps::TPersistentList TItemTreeOps::Persistent(const QModelIndexList& nodes) {
  return TPersistentList(nodes.begin(), nodes.end());
}

QSet<int> TItemTreeOps::IDsOf(const TItemTreeModel& tree, const TPersistentList& nodes) {
  QSet<int> ids;
  for (const QPersistentModelIndex& node : nodes) ids.insert(tree.Info(node).ID);
  return ids;
}

// The list must not be empty and its nodes must be valid. With rows 1 and 3 of five selected, row
// 2 is returned: once both have left, it becomes row 1 and row 4 becomes row 2, so renumbering
// from it reaches each shifted sibling.
QPersistentModelIndex TItemTreeOps::FirstUnselectedAfter(const TItemTreeModel& tree, const TPersistentList& nodes) {
  const QSet<int> selected = IDsOf(tree, nodes);
  for (const QModelIndex& sibling : tree.SiblingsFrom(nodes.first(), false))
    if (!selected.contains(tree.Info(sibling).ID)) return sibling;
  return {};
}
