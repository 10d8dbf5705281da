#pragma once

#include <QAbstractItemModelTester>
#include <map>
#include <memory>

#include "store/TdmFixture.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeOps.h"
#include "tree/TreeBuilder.h"

// The tree as text: captions separated by blanks, children in parentheses.
inline QString TreeShape(const TItemTreeModel& tree, const QModelIndex& parent = {}) {
  QStringList parts;
  for (int row = 0; row < tree.rowCount(parent); ++row) {
    const QModelIndex node = tree.index(row, 0, parent);
    QString part = tree.Info(node).Caption;
    if (tree.hasChildren(node)) part += QLatin1Char('(') + TreeShape(tree, node) + QLatin1Char(')');
    parts << part;
  }
  return parts.join(QLatin1Char(' '));
}

// Every node in tree order.
inline std::vector<QModelIndex> AllNodes(const TItemTreeModel& tree, const QModelIndex& parent = {}) {
  std::vector<QModelIndex> nodes;
  for (int row = 0; row < tree.rowCount(parent); ++row) {
    nodes.push_back(tree.index(row, 0, parent));
    for (const QModelIndex& below : AllNodes(tree, nodes.back())) nodes.push_back(below);
  }
  return nodes;
}

inline QModelIndex Node(const TItemTreeModel& tree, const QString& caption) {
  for (const QModelIndex& node : AllNodes(tree))
    if (tree.Info(node).Caption == caption) return node;
  ADD_FAILURE() << "no node " << caption.toStdString();
  return {};
}

inline QModelIndexList Nodes(const TItemTreeModel& tree, const QStringList& captions) {
  QModelIndexList nodes;
  for (const QString& caption : captions) nodes << Node(tree, caption);
  return nodes;
}

// A notes file with one note whose items are written from a compact shape
// text such as "P(A B) Q" (P with children A and B, then Q), the note's tree
// built from the file, and the structural commands working on both.
class TreeFixture : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    note = NewNote(QStringLiteral("N"));
    ops = std::make_unique<TItemTreeOps>(
        *dm, [this](int id) { return FTrees.count(id) ? FTrees.at(id).get() : nullptr; }, qlx::kMainBuiltInIcons);
  }

  // Writes the items of `shape` below `parent` of `noteID`, each with its
  // sibling position as ItemOrder and icon pair 2/3 when it has children,
  // else 0/1. Returns the IDs by title.
  std::map<QString, int> Write(int noteID, const QString& shape, int parent = 0) {
    std::map<QString, int> ids;
    int pos = 0;
    WriteLevel(noteID, shape, pos, parent, ids);
    return ids;
  }

  // The tree of a note, built from the file and known to the commands.
  TItemTreeModel& Tree(int noteID) {
    auto model = std::make_unique<TItemTreeModel>(noteID);
    BuildTree(*dm, *model, TreeQuery(Schema::ItemTableName(noteID)));
    // Checks every change signal of the model; owned by the model.
    new QAbstractItemModelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal, model.get());
    TItemTreeModel& tree = *model;
    FTrees[noteID] = std::move(model);
    return tree;
  }
  void DropTree(int noteID) { FTrees.erase(noteID); }

  // The tree as the file holds it now, built afresh after reopening.
  QString StoredShape(int noteID) {
    Reopen();
    TItemTreeModel fresh(noteID);
    BuildTree(*dm, fresh, TreeQuery(Schema::ItemTableName(noteID)));
    return TreeShape(fresh);
  }

  // After reopening the file: every row of the note has the parent and the
  // ItemOrder of its node, and there is a row for every node.
  void ExpectFileMatches(const TItemTreeModel& tree) {
    Reopen();
    std::map<int, std::pair<int, int>> stored;  // ID -> (ParentID, ItemOrder)
    TVelQuery q;
    q.SetDatabaseName(QStringLiteral("db"));
    q.SQL() << QStringLiteral("select ID, ParentID, ItemOrder from Table%1").arg(tree.NoteID());
    q.Open();
    for (; !q.Eof(); q.Next()) stored[q.Fields(0).AsInteger()] = {q.Fields(1).AsInteger(), q.Fields(2).AsInteger()};
    for (const QModelIndex& node : AllNodes(tree)) {
      SCOPED_TRACE(tree.Info(node).Caption.toStdString());
      const int parentID = node.parent().isValid() ? tree.Info(node.parent()).ID : 0;
      EXPECT_EQ(stored[tree.Info(node).ID], std::make_pair(parentID, node.row()));
    }
    EXPECT_EQ(int(stored.size()), tree.NodeCount());
  }

  int StoredInt(const QString& column, int noteID, int itemID) {
    return int(Int(QStringLiteral("select %1 from Table%2 where ID = %3").arg(column).arg(noteID).arg(itemID)));
  }

  int note = 0;
  std::unique_ptr<TItemTreeOps> ops;

 private:
  void WriteLevel(int noteID, const QString& shape, int& pos, int parent, std::map<QString, int>& ids) {
    int order = 0;
    while (pos < shape.size() && shape[pos] != u')') {
      if (shape[pos] == u' ') {
        ++pos;
        continue;
      }
      const qsizetype start = pos;
      while (pos < shape.size() && shape[pos] != u' ' && shape[pos] != u'(' && shape[pos] != u')') ++pos;
      const QString caption = shape.mid(start, pos - start);
      const bool hasChildren = pos < shape.size() && shape[pos] == u'(';
      const int icon = hasChildren ? ItemIcon::kParent : ItemIcon::kPlain;
      const int id = dm->AddItem(noteID, parent, order++, caption, icon, icon + 1, qlx::kNoColor, qlx::kNoColor, 0);
      ids[caption] = id;
      if (hasChildren) {
        ++pos;
        WriteLevel(noteID, shape, pos, id, ids);
        ++pos;  // ')'
      }
    }
  }

  std::map<int, std::unique_ptr<TItemTreeModel>> FTrees;
};
