#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <functional>

#include "config/TQLXSetting.h"
#include "tree/TItemInfo.h"

class Tdm;
class TItemTreeModel;

// The structural commands on item trees. Each writes the store at once and
// keeps the tree model in step; none asks anything (the window asks first).
// Every command does nothing when the store cannot be written. Node lists are
// siblings of one parent, as the tree's selection gives them.
//
// Sibling order: an item's ItemOrder is its row among its siblings; every
// command renumbers the rows it shifted, each renumbering in one transaction.
class TItemTreeOps {
 public:
  struct TSortOptions {
    enum TScope { Level, LevelFoldersFirst, SubTree, FullTree };
    bool Descending = false;
    bool ByDate = false;  // by date modified, else by title
    TScope Scope = Level;
    bool CaseSensitive = false;  // titles only
  };

  // `treeOfNote` gives the tree of a note when its tab is shown, else null.
  // `builtInIcons` decides how icon numbers are stored.
  TItemTreeOps(Tdm& dm, std::function<TItemTreeModel*(int noteID)> treeOfNote, int builtInIcons);

  // Adds an item after, before or as the last child of `target` (after and
  // before without a target: the end and the start of the top level; a child
  // needs a target). Returns the new node, invalid when nothing was added
  // (recycle bin, templates table not creatable, read-only store). A
  // non-empty page (the editor's format) is stored with the row.
  QModelIndex AddItem(TItemTreeModel& tree, TAddItemType type, const QString& caption, const QModelIndex& target,
                      qlx::TQLXWordWrap wordWrap, const QByteArray& page = QByteArray());
  // "New Item " followed by the number of items the tree holds.
  static QString NewItemCaption(const TItemTreeModel& tree);

  // Renumbers the siblings from `start` (with or without it) to the last.
  void UpdateItemOrder(TItemTreeModel& tree, bool includeStart, const QModelIndex& start);
  // Renumbers exactly these nodes.
  void UpdateItemOrder(TItemTreeModel& tree, const QModelIndexList& nodes);

  // Deletes the nodes with their subtrees, in tree order: moved to the top
  // level of the recycle bin, or for good (always for good inside the bin).
  // Returns the node to focus when the focused one went: the last removed
  // node's neighbour, else its parent; invalid when the tree is empty (or
  // nothing was deleted).
  QModelIndex DeleteItems(TItemTreeModel& tree, const QModelIndexList& nodes, bool toBin);
  // Removes one node whose rows are already gone from the store, renumbers
  // its siblings and repairs its parent's icon. Returns the node to focus:
  // the next sibling, else the previous one, else the parent.
  QModelIndex DoDeleteItem(TItemTreeModel& tree, const QModelIndex& node);

  // One place up or down among the siblings; a block at the start (end)
  // stays where it is.
  void MoveUp(TItemTreeModel& tree, const QModelIndexList& nodes);
  void MoveDown(TItemTreeModel& tree, const QModelIndexList& nodes);
  // Out one level (right after the old parent) or in one level (as the last
  // children of the previous sibling).
  void MoveLeft(TItemTreeModel& tree, const QModelIndexList& nodes);
  void MoveRight(TItemTreeModel& tree, const QModelIndexList& nodes);
  // A drag inside one tree finished over `target`. Nothing happens when the
  // target is one of the nodes or lies inside one.
  void Drop(TItemTreeModel& tree, const QModelIndexList& selected, const QModelIndex& target, TDropPosition pos);

  // Copies or moves the item of `srcNode` with its subtree, pages, tags and
  // attachments to note `destNoteID`, placed by `mode` relative to `target`
  // (a node of the destination tree; invalid: the top level). Returns the
  // new node in the destination tree; invalid when that note has no tree or
  // nothing was transferred.
  QModelIndex TransferItem(bool isMove, int srcNoteID, TAddItemType mode, const QModelIndex& target,
                           const QModelIndex& srcNode, int destNoteID);

  // Shows an item the store has just copied into the tree's note, with the
  // subtree written after it, placed by `mode` relative to `target`, and
  // renumbers the siblings from it on. Returns the new node.
  QModelIndex InsertTransferred(TItemTreeModel& tree, int itemID, TAddItemType mode, const QModelIndex& target);

  // Sorts the level of `focused`, its subtree or the whole tree.
  void Sort(TItemTreeModel& tree, const QModelIndex& focused, const TSortOptions& options);
  // A title prepared for the case-insensitive comparison: accented Latin
  // vowels folded to their base letter, Greek letters to a base letter and a
  // digit that orders the variants.
  static QString FoldTitle(const QString& title);

  // Merge, first half: the attachments of `others` go to `target`, whose
  // attachment count is refreshed.
  void MergeAttachments(TItemTreeModel& tree, const QModelIndex& target, const QModelIndexList& others);
  // Merge, second half (after the window appended the pages): the children
  // of each of `others` move under `target`, then `others` are deleted.
  void MergeChildrenAndDelete(TItemTreeModel& tree, const QModelIndex& target, const QModelIndexList& others);

  // A node with the plain icon that has got children takes the parent icon.
  void MarkHasChildren(TItemTreeModel& tree, const QModelIndex& node);

 private:
  using TPersistentList = QList<QPersistentModelIndex>;

  bool CanWrite();
  void RunOrderScript(const QStringList& lines);
  QString OrderLine(const TItemTreeModel& tree, const QModelIndex& node) const;
  void RenumberFrom(TItemTreeModel& tree, const QPersistentModelIndex& start);
  static int ItemIDOf(const TItemTreeModel& tree, const QModelIndex& node);  // 0 for the top level
  void SetIconPair(TItemTreeModel& tree, const QModelIndex& node, int imageIndex, int selectedIndex);
  void MarkChildless(TItemTreeModel& tree, const QModelIndex& node);
  void SetParentID(TItemTreeModel& tree, const QModelIndex& node, int parentID);
  void SetParentAndOrder(TItemTreeModel& tree, const QModelIndex& node);
  void MoveByOne(TItemTreeModel& tree, const QModelIndexList& nodes, int step);
  QModelIndex CopyInto(bool isMove, int srcNoteID, int srcItemID, TAddItemType mode, const QModelIndex& target,
                       int destNoteID, bool& done);
  void SortLevels(TItemTreeModel& tree, const QModelIndexList& parents, const TSortOptions& options);
  static TPersistentList Persistent(const QModelIndexList& nodes);
  static QSet<int> IDsOf(const TItemTreeModel& tree, const TPersistentList& nodes);
  static QPersistentModelIndex FirstUnselectedAfter(const TItemTreeModel& tree, const TPersistentList& nodes);

  Tdm& FDm;
  std::function<TItemTreeModel*(int noteID)> FTreeOfNote;
  int FBuiltInIcons;
};
