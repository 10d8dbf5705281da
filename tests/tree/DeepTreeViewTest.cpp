// A chain of items far deeper than any call stack, as repeated adds can
// build it in a file: the note's tree is built from the store, shown,
// expanded and collapsed, focused at its bottom and deleted. Qt's tree view
// lays out expanded rows recursively, so the view keeps rows beyond a
// bound collapsed.
#include <QTest>

#include "TreeFixture.h"
#include "tree/TItemTreeView.h"

namespace {

constexpr int kDepth = 100000;

class DeepTreeViewTest : public TreeFixture {
 protected:
  static int Level(const QModelIndex& node) { return TItemTreeView::Level(node); }
};

TEST_F(DeepTreeViewTest, AHundredThousandLevelsAreShownExpandedAndDeleted) {
  int top = 0;
  int bottom = 0;
  dm->RunInTransaction([&] {
    for (int level = 0; level < kDepth; ++level) {
      bottom = dm->AddItem(note, bottom, 0, QStringLiteral("L%1").arg(level), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
      if (level == 0) top = bottom;
    }
  });
  const int after = dm->AddItem(note, 0, 1, QStringLiteral("After"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);

  TItemTreeModel& tree = Tree(note);
  ASSERT_EQ(tree.NodeCount(), kDepth + 1);
  const QPersistentModelIndex deepest = tree.IndexOfID(bottom);
  ASSERT_TRUE(deepest.isValid());
  EXPECT_EQ(Level(deepest), kDepth - 1);

  TItemTreeView view;
  view.setModel(&tree);
  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  // Focused at the bottom: the rows are expanded down to the view's bound,
  // and the deepest row that can be shown stands for the focused one.
  constexpr int kBound = TItemTreeView::kMaxExpandedLevel;
  QModelIndex shown = deepest;
  for (int level = Level(deepest); level > kBound; --level) shown = shown.parent();
  const QPersistentModelIndex lastOpen = shown.parent();
  view.SetFocusedNode(deepest);
  QApplication::processEvents();
  EXPECT_EQ(view.currentIndex(), QModelIndex(deepest));
  EXPECT_TRUE(view.isExpanded(lastOpen));
  EXPECT_TRUE(view.isExpanded(tree.IndexOfID(top)));
  EXPECT_FALSE(view.isExpanded(shown));
  const int shownTop = view.visualRect(shown).top();
  EXPECT_TRUE(shownTop >= 0 && shownTop < view.viewport()->height()) << "scrolled to the deepest shown row: " << shownTop;

  // No way of expanding goes past the bound: commands, the mouse or
  // keyboard (through QTreeView::expand), the jump of the window.
  view.collapseAll();
  view.ExpandAll();
  QApplication::processEvents();
  EXPECT_TRUE(view.isExpanded(lastOpen));
  EXPECT_FALSE(view.isExpanded(shown));
  view.expand(shown);
  EXPECT_FALSE(view.isExpanded(shown));
  view.CollapseSubTree(tree.IndexOfID(top));
  EXPECT_FALSE(view.isExpanded(lastOpen));
  EXPECT_FALSE(view.isExpanded(tree.IndexOfID(top)));
  view.setCurrentIndex(tree.IndexOfID(top));
  QTest::keyClick(&view, Qt::Key_Asterisk);
  EXPECT_TRUE(view.isExpanded(lastOpen));
  EXPECT_FALSE(view.isExpanded(shown));
  view.ExpandPathTo(deepest);
  EXPECT_FALSE(view.isExpanded(shown));
  QApplication::processEvents();

  ops->DeleteItems(tree, {tree.IndexOfID(top)}, false);
  QApplication::processEvents();
  EXPECT_EQ(tree.NodeCount(), 1);
  EXPECT_EQ(TreeShape(tree), QStringLiteral("After"));
  EXPECT_EQ(StoredShape(note), QStringLiteral("After"));
  EXPECT_EQ(tree.Info(tree.index(0, 0)).ID, after);
}

}  // namespace
