// Building trees from item tables.
#include "TreeFixture.h"
#include "common/IconNumbers.h"

namespace {

using TreeBuilderTest = TreeFixture;

// B is written before A, but ItemOrder 1 and 0 put A first. Orphan has order 0 too, yet is
// expected after both.
TEST_F(TreeBuilderTest, RowsFindTheirParentsInItemOrderAndOrphansGoToTheTop) {
  // Written out of order: children before their parents, ItemOrder given.
  auto row = [&](int parent, int order, const char* caption) {
    return dm->AddItem(note, parent, order, QString::fromLatin1(caption), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
  };
  const int b = row(0, 1, "B");
  const int a = row(0, 0, "A");
  row(b, 1, "B2");
  row(b, 0, "B1");
  const int a1 = row(a, 0, "A1");
  row(a1, 0, "A1x");
  row(999, 0, "Orphan");  // its parent does not exist

  TItemTreeModel& tree = Tree(note);
  EXPECT_EQ(TreeShape(tree), QStringLiteral("A(A1(A1x)) B(B1 B2) Orphan"));
  EXPECT_EQ(tree.NodeCount(), 7);
  // Tag holds the ID of the parent row.
  EXPECT_EQ(tree.Info(Node(tree, QStringLiteral("A1x"))).Tag, a1);
}

TEST_F(TreeBuilderTest, RecordsTakeEveryColumnOfTheRow) {
  // The quote and the backslash must survive being written to the database and read back.
  const QString caption = QStringLiteral("it's a \\ path");
  QUuid guid;
  const int id = dm->AddItem(note, 0, 0, caption, qlx::kMainBuiltInIcons, 3, qlx::ColorValueFromRgb(1, 2, 3),
                             qlx::kSystemColorFlag | 5, ItemStyle::kItalic | ItemStyle::kWrapRuler, &guid);
  // AddItem is given neither flag, so they are set directly in the row.
  dm->ExecSQL(QStringLiteral("update Table%1 set Lock = True, Encrypt = True where ID = %2").arg(note).arg(id));
  // The stored number differs from the one passed in: custom icons are kept from kCustomIconBase
  // upwards and must be mapped back on loading, as checked below.
  ASSERT_EQ(Int(QStringLiteral("select ImageIndex from Table%1").arg(note)), qlx::kCustomIconBase);

  TItemTreeModel& tree = Tree(note);
  ASSERT_EQ(tree.rowCount(), 1);
  const TItemInfo& info = tree.Info(tree.index(0, 0));
  EXPECT_EQ(info.Caption, caption);
  EXPECT_EQ(info.ID, id);
  EXPECT_EQ(info.ImageIndex, qlx::kMainBuiltInIcons);  // the first custom icon
  EXPECT_EQ(info.SelectedIndex, 3);
  EXPECT_EQ(info.TextColor, qlx::ColorValueFromRgb(1, 2, 3));
  EXPECT_EQ(info.TextBGColor, qlx::kSystemColorFlag | 5);
  EXPECT_EQ(info.TextFontStyle, ItemStyle::kItalic | ItemStyle::kWrapRuler);
  EXPECT_TRUE(info.ReadOnly);
  EXPECT_TRUE(info.Encrypt);
  EXPECT_EQ(info.Guid, guid);
  EXPECT_EQ(info.Modified, dm->GetItemRecords(note, QStringLiteral("select MDate from Table#T")).front().MDate);
  // Needed besides the comparison, since two invalid dates would also be equal.
  EXPECT_TRUE(info.Modified.isValid());
  EXPECT_EQ(info.AttachCount, -1);  // not counted yet
}

TEST_F(TreeBuilderTest, RowsBuiltUnderANodeStayBelowIt) {
  const auto ids = Write(note, QStringLiteral("P Q"));
  TItemTreeModel& tree = Tree(note);
  // Written after the tree was built, so the model still holds only P and Q.
  const auto more = Write(note, QStringLiteral("X(Y) Z"), 500);  // 500: no such item
  // The ID condition selects just X, Y and Z. X and Z name parent 500, which is not among the
  // rows, so they land under the given node P instead of at the top; Y finds X as usual.
  BuildTree(*dm, tree,
            QStringLiteral("Select * from Table%1 where ID > %2 Order by ParentID, ItemOrder")
                .arg(note)
                .arg(ids.at(QStringLiteral("Q"))),
            Node(tree, QStringLiteral("P")));
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P(X(Y) Z) Q"));
  EXPECT_EQ(tree.IndexOfID(more.at(QStringLiteral("Y"))), Node(tree, QStringLiteral("Y")));
}

}  // namespace
