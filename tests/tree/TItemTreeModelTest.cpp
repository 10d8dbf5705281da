// The node structure of the tree model: rows, parents, IDs and positions stay
// right through every kind of change, and the roles show the item record.
#include <QMimeData>
#include <QPalette>
#include <QPixmap>
#include <QSignalSpy>

#include "TreeFixture.h"

namespace {

// Checks TItemTreeModel on trees built by hand, with no store behind them. Info makes a record
// whose ID the test picks, so lookups by ID can be compared with known numbers; the fixture
// arranges such records as one starting tree and a test changes it through the model's own calls.
// TreeShape then gives the tree as text and ExpectLookupsAgree compares the ID and position
// lookups with a full walk. Captions double as node names here, so they must stay unique within a
// tree. The last test instead hands a model all its rows at once.
TItemInfo Info(int id, const QString& caption) {
  TItemInfo info =
      InitItemInfo(caption, ItemIcon::kPlain, ItemIcon::kPlainSelected, qlx::TQLXWordWrap::wwWindow, false);
  info.ID = id;
  return info;
}

// "A(B C D) E" with IDs 1..5 in that order, checked by the model tester.
class ItemTreeModelTest : public ::testing::Test {
 protected:
  // Row -1 appends. C is added last, at row 1 between B and D, so the setup covers inserting as
  // well as appending. The index of A stays usable throughout because no row is put before it.
  ItemTreeModelTest() {
    const QModelIndex a = model.AddNode({}, -1, Info(1, QStringLiteral("A")));
    model.AddNode({}, -1, Info(5, QStringLiteral("E")));
    model.AddNode(a, -1, Info(2, QStringLiteral("B")));
    model.AddNode(a, -1, Info(4, QStringLiteral("D")));
    model.AddNode(a, 1, Info(3, QStringLiteral("C")));
  }

  // An empty caption gives the invalid index, which stands for the top level when it is passed as
  // a parent.
  QModelIndex At(const QString& caption) const { return caption.isEmpty() ? QModelIndex() : Node(model, caption); }

  // Every node is found by its ID, and its tree-order position is its place
  // in a full walk.
  void ExpectLookupsAgree() {
    // Positions count from 1, parents before their children: in the starting tree A is 1, B 2, C
    // 3, D 4 and E 5.
    const std::vector<QModelIndex> nodes = AllNodes(model);
    EXPECT_EQ(model.NodeCount(), int(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
      SCOPED_TRACE(model.Info(nodes[i]).Caption.toStdString());
      EXPECT_EQ(model.IndexOfID(model.Info(nodes[i]).ID), nodes[i]);
      EXPECT_EQ(model.TreeOrderPosition(nodes[i]), int(i) + 1);
    }
  }

  // Must stay declared before the tester: members are built in order, so the tester gets a
  // finished model and is already watching when the constructor body adds the nodes.
  TItemTreeModel model{7};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ItemTreeModelTest, MovesKeepRowsParentsAndLookupsRight) {
  ASSERT_EQ(TreeShape(model), QStringLiteral("A(B C D) E"));
  struct Case {
    const char* node;
    const char* newParent;  // "" for the top level
    int row;
    const char* expected;
  };
  // The row is a gap counted while the node is still in its old place. For B to row 2 of "B C D"
  // that gap lies before D, and once B has left it is row 1, giving "C B D". A move into the
  // node's own subtree leaves the tree as it was.
  const Case cases[] = {
      {"B", "A", 3, "A(C D B) E"},                                  // to the end by row count
      {"D", "A", 0, "A(D B C) E"},   {"B", "A", 2, "A(C B D) E"},   // the row counts before B leaves: ends before D
      {"B", "A", 1, "A(B C D) E"},                                  // onto its own place
      {"C", "", 1, "A(B D) C E"},    {"A", "B", -1, "A(B C D) E"},  // into its own subtree
      {"E", "C", -1, "A(B C(E) D)"}, {"B", "", -1, "A(C D) E B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Each case starts again from the same shape, so the order of the table does not matter. The
    // same IDs are used again after Clear, which fails if old lookups survive it.
    model.Clear();
    const QModelIndex a = model.AddNode({}, -1, Info(1, QStringLiteral("A")));
    model.AddNode({}, -1, Info(5, QStringLiteral("E")));
    for (const auto& [id, caption] : {std::pair{2, "B"}, {3, "C"}, {4, "D"}})
      model.AddNode(a, -1, Info(id, QString::fromLatin1(caption)));
    // Persistent, because the move changes the node's row or parent; reading the caption through
    // it afterwards shows that the index followed the node.
    const QPersistentModelIndex moved = At(QString::fromLatin1(c.node));
    model.MoveNode(moved, At(QString::fromLatin1(c.newParent)), c.row);
    EXPECT_EQ(TreeShape(model), QString::fromLatin1(c.expected));
    EXPECT_EQ(model.Info(moved).Caption, QString::fromLatin1(c.node));
    ExpectLookupsAgree();
  }
}

TEST_F(ItemTreeModelTest, RemovedAndClearedNodesAreForgotten) {
  // The count leaves out the node itself: A has B, C and D. The invalid index counts the whole
  // tree.
  EXPECT_EQ(model.DescendantCount(At(QStringLiteral("A"))), 3);
  EXPECT_EQ(model.DescendantCount({}), 5);
  // With false the list starts after the node given, so C yields only D, not C itself and not B
  // before it.
  EXPECT_EQ(model.SiblingsFrom(At(QStringLiteral("C")), false), QModelIndexList{At(QStringLiteral("D"))});

  model.RemoveNode(At(QStringLiteral("A")));
  EXPECT_EQ(TreeShape(model), QStringLiteral("E"));
  // The children must leave the ID lookup together with A, or an ID would still lead to a node
  // that is gone.
  for (int id : {1, 2, 3, 4}) EXPECT_FALSE(model.IndexOfID(id).isValid()) << id;
  ExpectLookupsAgree();

  model.Clear();
  EXPECT_EQ(model.NodeCount(), 0);
  EXPECT_FALSE(model.IndexOfID(5).isValid());
}

TEST_F(ItemTreeModelTest, ReorderAndNewIDsKeepPersistentIndexesAndLookups) {
  const QPersistentModelIndex b = At(QStringLiteral("B"));
  const QPersistentModelIndex e = At(QStringLiteral("E"));
  // The invalid index in the list stands for the top level. The callback gets the children of one
  // parent and reorders them in place, so "A E" becomes "E A" and "B C D" becomes "D C B"; B goes
  // from row 0 to row 2 and E from row 1 to row 0.
  model.ReorderChildren({QModelIndex(), At(QStringLiteral("A"))},
                        [](QModelIndexList& children) { std::reverse(children.begin(), children.end()); });
  EXPECT_EQ(TreeShape(model), QStringLiteral("E A(D C B)"));
  EXPECT_EQ(model.Info(b).Caption, QStringLiteral("B"));
  EXPECT_EQ(b.row(), 2);
  EXPECT_EQ(e.row(), 0);
  ExpectLookupsAgree();

  // Info gives a reference, so the ID is written past the model. InfoChanged has to follow before
  // the next lookup, which must then know 42 and no longer 2.
  model.Info(b).ID = 42;
  model.InfoChanged(b);
  EXPECT_FALSE(model.IndexOfID(2).isValid());
  EXPECT_EQ(model.IndexOfID(42), QModelIndex(b));
}

TEST_F(ItemTreeModelTest, RolesShowTheItemRecord) {
  TItemInfo& styled = model.Info(At(QStringLiteral("B")));
  // The wrap flag shares the field with the font styles and must not disturb the font.
  styled.TextFontStyle = ItemStyle::kBold | ItemStyle::kStrikeOut | ItemStyle::kWrapNone;
  styled.TextColor = qlx::ColorValueFromRgb(255, 0, 0);
  styled.TextBGColor = qlx::kSystemColorFlag | 5;  // the window colour
  styled.ImageIndex = 7;
  styled.SelectedIndex = 8;
  const QModelIndex b = At(QStringLiteral("B"));
  const QModelIndex plain = At(QStringLiteral("C"));

  const QFont font = qvariant_cast<QFont>(b.data(Qt::FontRole));
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.strikeOut());
  EXPECT_FALSE(font.italic());
  EXPECT_FALSE(plain.data(Qt::FontRole).isValid());  // the view's font applies
  EXPECT_EQ(qvariant_cast<QBrush>(b.data(Qt::ForegroundRole)).color(), QColor(255, 0, 0));
  EXPECT_EQ(qvariant_cast<QBrush>(b.data(Qt::BackgroundRole)).color(), QPalette().color(QPalette::Base));
  EXPECT_FALSE(plain.data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(plain.data(Qt::BackgroundRole).isValid());

  EXPECT_FALSE(b.data(Qt::DecorationRole).isValid());  // no icon provider
  QList<int> asked;
  // The provider paints the icon number into the red channel, so one pixel tells which index a
  // role asked for: 7 for the normal picture, 8 for the selected one.
  model.SetIconProvider([&](int icon) {
    asked << icon;
    QPixmap picture(16, 16);
    picture.fill(QColor(icon, 0, 0));
    return QIcon(picture);
  });
  const QIcon normal = qvariant_cast<QIcon>(b.data(Qt::DecorationRole));
  const QIcon selected = qvariant_cast<QIcon>(b.data(TItemTreeModel::kSelectedIconRole));
  EXPECT_EQ(normal.pixmap(16).toImage().pixelColor(0, 0), QColor(7, 0, 0));
  EXPECT_EQ(selected.pixmap(16).toImage().pixelColor(0, 0), QColor(8, 0, 0));
  // A repeated request for the normal icon; the list below would gain another 7 if the provider
  // were asked again.
  b.data(Qt::DecorationRole);
  EXPECT_EQ(asked, (QList<int>{7, 8}));  // each picture made once
}

TEST_F(ItemTreeModelTest, EditingReportsTheTitleAndRespectsLocks) {
  QSignalSpy edited(&model, &TItemTreeModel::TitleEdited);
  const QModelIndex b = At(QStringLiteral("B"));
  const QModelIndex c = At(QStringLiteral("C"));
  model.Info(c).ReadOnly = true;

  EXPECT_TRUE(model.flags(b) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(c) & Qt::ItemIsEditable);
  // A successful setData only reports the wish: it returns true and emits the signal, while the
  // caption in the record stays "B".
  EXPECT_TRUE(model.setData(b, QStringLiteral("Bee")));
  EXPECT_FALSE(model.setData(c, QStringLiteral("Sea")));
  // One signal for two attempts, so the refused edit of C reported nothing.
  ASSERT_EQ(edited.size(), 1);
  EXPECT_EQ(edited.front().at(1).toString(), QStringLiteral("Bee"));
  EXPECT_EQ(model.Info(b).Caption, QStringLiteral("B"));  // the window changes it

  // The lock on the whole model also covers B, whose own record is not read-only.
  model.SetReadOnly(true);
  const Qt::ItemFlags flags = model.flags(b);
  EXPECT_FALSE(flags & (Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
  EXPECT_TRUE(flags & Qt::ItemIsSelectable);
}

TEST_F(ItemTreeModelTest, DragDataCarriesNoteAndIDsInTreeOrder) {
  // E is passed first, yet the IDs come out as 2, 5. The caller owns the object that mimeData
  // returns.
  std::unique_ptr<QMimeData> data(model.mimeData({At(QStringLiteral("E")), At(QStringLiteral("B"))}));
  int noteID = 0;
  QList<int> ids;
  ASSERT_TRUE(TItemTreeModel::DragData(*data, noteID, ids));
  EXPECT_EQ(noteID, 7);
  EXPECT_EQ(ids, (QList<int>{2, 5}));
  EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, {}));

  // Same data, but a model for note 8 refuses what was dragged from note 7.
  TItemTreeModel other(8);
  EXPECT_FALSE(other.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, {}));
  QMimeData text;
  text.setText(QStringLiteral("from elsewhere"));
  EXPECT_FALSE(model.canDropMimeData(&text, Qt::MoveAction, -1, -1, {}));
  model.SetReadOnly(true);
  EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, {}));
}

// Rows as a damaged file may hold them: a chain far deeper than any stack, a
// pair naming each other as parent and a row that is its own parent. All
// stay visible, and freeing the tree does not recurse.
TEST(ItemTreeModelBuild, DeepChainsAndParentLoopsStayVisible) {
  constexpr int kDepth = 100000;
  std::vector<TItemInfo> rows;
  for (int id = 1; id <= kDepth; ++id) {
    rows.push_back(Info(id, QString::number(id)));
    // Tag carries the parent's ID into the build. Row 1 gets 0, which means the top level, and
    // each later row names the one before it.
    rows.back().Tag = id - 1;
  }
  // IDs 100001 and 100002 name each other, and 100003 names itself.
  for (const auto& [id, parent] :
       {std::pair{kDepth + 1, kDepth + 2}, {kDepth + 2, kDepth + 1}, {kDepth + 3, kDepth + 3}}) {
    rows.push_back(Info(id, QString::number(id)));
    rows.back().Tag = parent;
  }
  auto model = std::make_unique<TItemTreeModel>(1);
  model->AddBuiltNodes({}, std::move(rows));

  EXPECT_EQ(model->NodeCount(), kDepth + 3);
  // The three top rows are the head of the chain, one of the pair and the row that was its own
  // parent.
  ASSERT_EQ(model->rowCount(), 3);
  const QModelIndex top = model->index(0, 0);
  EXPECT_EQ(model->Info(top).ID, 1);
  // The 99999 nodes below the first; the deepest one is therefore at position 100000 in tree
  // order.
  EXPECT_EQ(model->DescendantCount(top), kDepth - 1);
  EXPECT_EQ(model->TreeOrderPosition(model->IndexOfID(kDepth)), kDepth);
  // The first of the pair went under the second, which then had to stay.
  EXPECT_EQ(model->Info(model->index(1, 0)).ID, kDepth + 2);
  EXPECT_EQ(model->rowCount(model->index(1, 0)), 1);
  EXPECT_EQ(model->Info(model->index(2, 0)).ID, kDepth + 3);
  model.reset();
}

}  // namespace
