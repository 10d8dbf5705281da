// The structural commands: each changes tree and file alike, and after each
// the file, reopened and rebuilt, gives the same tree with every ItemOrder
// equal to its node's row.
#include "TreeFixture.h"
#include "common/GuidText.h"

namespace {

using Ops = TItemTreeOps;

// Runs the structural commands of TItemTreeOps on notes in a real store and compares tree and file
// after them. Given writes a shape such as "A(A1) B" into a new note and builds its tree; a test
// then finds nodes by caption, calls a command through ops and checks the new shape, the icons
// and, with ExpectFileMatches, the stored rows. Captions must be unique within a tree for this to
// work. The member note is the one Given made last, so SQL that uses it after two calls reads the
// second note.
class ItemTreeOpsTest : public TreeFixture {
 protected:
  // A fresh note holding `shape`, with its tree.
  TItemTreeModel& Given(const QString& shape) {
    // The rows have to be written before Tree is called, since the tree is built from them.
    // Earlier notes and their trees stay in use when this is called again, as the transfer tests
    // do for source and destination.
    note = NewNote(shape);
    Write(note, shape);
    return Tree(note);
  }

  // Returns the icon held by the tree after comparing both icon fields with the stored row, so one
  // check on the result covers tree and file.
  int Icon(const TItemTreeModel& tree, const QString& caption) {
    const TItemInfo& info = tree.Info(Node(tree, caption));
    EXPECT_EQ(StoredInt(QStringLiteral("ImageIndex"), tree.NoteID(), info.ID), info.ImageIndex)
        << "file and tree differ";
    EXPECT_EQ(StoredInt(QStringLiteral("SelectedIndex"), tree.NoteID(), info.ID), info.SelectedIndex);
    return info.ImageIndex;
  }

  // An empty target name becomes the invalid index, meaning that no target is given. The wrap mode
  // passed here is what the test below expects to find as kWrapNone in the item's style.
  QModelIndex Add(TItemTreeModel& tree, TAddItemType type, const QString& caption, const QString& target) {
    return ops->AddItem(tree, type, caption, target.isEmpty() ? QModelIndex() : Node(tree, target),
                        qlx::TQLXWordWrap::wwNo);
  }
};

// --- Adding ----------------------------------------------------------------------------

TEST_F(ItemTreeOpsTest, AddedItemsTakeTheirPlaceInTreeAndFile) {
  TItemTreeModel& tree = Given(QStringLiteral("A(A1) B"));
  struct Case {
    TAddItemType type;
    const char* caption;
    const char* target;
    const char* expected;
  };
  // The cases build on one tree, so each expected shape is the start of the next case and the
  // order matters. Without a target, "after" means the end of the top level and "before" its
  // start: N3 goes behind N2, N4 ahead of N1. The apostrophe in the last title has to reach the
  // file intact.
  const Case cases[] = {
      {TAddItemType::atBefore, "N1", "A", "N1 A(A1) B"},  // every sibling after it moves
      {TAddItemType::atAfter, "N2", "B", "N1 A(A1) B N2"},
      {TAddItemType::atAfter, "N3", "", "N1 A(A1) B N2 N3"},
      {TAddItemType::atBefore, "N4", "", "N4 N1 A(A1) B N2 N3"},
      {TAddItemType::atAfter, "N5", "A1", "N4 N1 A(A1 N5) B N2 N3"},
      {TAddItemType::atChild, "it's", "B", "N4 N1 A(A1 N5) B(it's) N2 N3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const QModelIndex added = Add(tree, c.type, QString::fromLatin1(c.caption), QString::fromLatin1(c.target));
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(tree.Info(added).Caption, QString::fromLatin1(c.caption));
    EXPECT_EQ(TreeShape(tree), QString::fromLatin1(c.expected));
  }
  const TItemInfo& child = tree.Info(Node(tree, QStringLiteral("it's")));
  EXPECT_EQ(child.TextFontStyle, ItemStyle::kWrapNone);
  EXPECT_EQ(tree.IndexOfID(child.ID), Node(tree, QStringLiteral("it's")));
  // The identity the tree holds must be the one written to the row, in its text form.
  EXPECT_EQ(Value(QStringLiteral("select Guid from Table%1 where ID = %2").arg(note).arg(child.ID)),
            qlx::GuidToText(child.Guid));
  EXPECT_EQ(Icon(tree, QStringLiteral("B")), ItemIcon::kParent);  // gained its first child
  ExpectFileMatches(tree);
  EXPECT_EQ(StoredShape(note), TreeShape(tree));
}

TEST_F(ItemTreeOpsTest, NewItemTitlesCountEveryItemBeforeAdding) {
  TItemTreeModel& tree = Given(QStringLiteral("A"));
  // The number is the count of items already there, not one more: with A alone it is 1, and with A
  // and its new child it is 2.
  EXPECT_EQ(Ops::NewItemCaption(tree), QStringLiteral("New Item 1"));
  ops->AddItem(tree, TAddItemType::atChild, Ops::NewItemCaption(tree), Node(tree, QStringLiteral("A")),
               qlx::TQLXWordWrap::wwWindow);
  EXPECT_EQ(Ops::NewItemCaption(tree), QStringLiteral("New Item 2"));  // children count too

  const QString longTitle(150, u'x');
  const QModelIndex added = ops->AddItem(tree, TAddItemType::atAfter, longTitle, {}, qlx::TQLXWordWrap::wwWindow);
  // The title is cut to the limit before it goes to either side, so tree and file hold the same
  // shortened text.
  EXPECT_EQ(tree.Info(added).Caption, longTitle.left(TItemInfo::kMaxCaption));
  EXPECT_EQ(Value(QStringLiteral("select Caption from Table%1 where ID = %2").arg(note).arg(tree.Info(added).ID)),
            longTitle.left(TItemInfo::kMaxCaption));
}

TEST_F(ItemTreeOpsTest, NothingIsAddedToTheBinOrAsChildOfNothing) {
  // The table has to exist before the bin's tree is built and its rows are counted; a file need
  // not have one yet.
  ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true));
  TItemTreeModel& bin = Tree(Schema::kRecycleBinNoteID);
  EXPECT_FALSE(
      ops->AddItem(bin, TAddItemType::atAfter, QStringLiteral("x"), {}, qlx::TQLXWordWrap::wwWindow).isValid());
  TItemTreeModel& tree = Given(QStringLiteral("A"));
  EXPECT_FALSE(Add(tree, TAddItemType::atChild, QStringLiteral("x"), QString()).isValid());
  // The only node in both trees is the A that was there from the start.
  EXPECT_EQ(bin.NodeCount() + tree.NodeCount(), 1);
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1").arg(Schema::kRecycleBinNoteID)), 0);

  // The templates note gets its table on first use.
  TItemTreeModel templates(Schema::kTemplatesNoteID);
  // This model is made directly and nothing here creates a table for it, so the add itself has to.
  EXPECT_TRUE(
      ops->AddItem(templates, TAddItemType::atAfter, QStringLiteral("T"), {}, qlx::TQLXWordWrap::wwWindow).isValid());
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1").arg(Schema::kTemplatesNoteID)), 1);
}

// --- Deleting ---------------------------------------------------------------------------

TEST_F(ItemTreeOpsTest, DeletingToTheBinMovesTheSubtreeAndRepairsIcons) {
  ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true));
  TItemTreeModel& bin = Tree(Schema::kRecycleBinNoteID);
  TItemTreeModel& tree = Given(QStringLiteral("P(C(C1)) Q"));
  // Taken before the delete, because the node leaves this tree; the same identity must turn up in
  // the bin.
  const QUuid guid = tree.Info(Node(tree, QStringLiteral("C"))).Guid;

  const QModelIndex focus = ops->DeleteItems(tree, {Node(tree, QStringLiteral("C"))}, true);
  // C was the only child of P, so there is no sibling to take the focus.
  EXPECT_EQ(focus, Node(tree, QStringLiteral("P")));  // no sibling left: the parent
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P Q"));
  EXPECT_EQ(Icon(tree, QStringLiteral("P")), ItemIcon::kPlain);  // lost its only child
  EXPECT_EQ(TreeShape(bin), QStringLiteral("C(C1)"));
  EXPECT_EQ(bin.Info(Node(bin, QStringLiteral("C"))).Guid, guid);
  // Both moved rows carry a deletion date, C1 as well as C, though only C was named.
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table65536 where DelDate is not null")), 2);
  ExpectFileMatches(tree);
  ExpectFileMatches(bin);

  // Inside the bin: for good even when asked for the bin; icons stay.
  const QModelIndex binFocus = ops->DeleteItems(bin, {Node(bin, QStringLiteral("C1"))}, true);
  EXPECT_EQ(binFocus, Node(bin, QStringLiteral("C")));
  // C has just lost its only child but keeps the parent icon, unlike P in the ordinary note above.
  EXPECT_EQ(bin.Info(Node(bin, QStringLiteral("C"))).ImageIndex, ItemIcon::kParent);
  EXPECT_FALSE(ops->DeleteItems(bin, {Node(bin, QStringLiteral("C"))}, true).isValid());  // bin now empty
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table65536")), 0);
}

TEST_F(ItemTreeOpsTest, DeletingForGoodRenumbersAndNamesTheNodeToFocus) {
  TItemTreeModel& tree = Given(QStringLiteral("A B C D E"));
  struct Case {
    QStringList deleted;
    const char* focus;  // "" for none
    const char* expected;
  };
  // One tree shrinks through all cases: "A B C D E", then "A D E", then "A D", then nothing. The
  // rows left must be renumbered each time, or the file check fails.
  const Case cases[] = {
      {{"B", "C"}, "D", "A D E"},  // the last one's next sibling
      {{"E"}, "D", "A D"},         // no next sibling: the previous one
      {{"A", "D"}, "", ""},        // the tree is empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const QModelIndex focus = ops->DeleteItems(tree, Nodes(tree, c.deleted), false);
    // The result is invalid once the tree is empty, and Info is read only for a valid index. A
    // null and an empty QString compare equal, so "" matches that case.
    EXPECT_EQ(focus.isValid() ? tree.Info(focus).Caption : QString(), QString::fromLatin1(c.focus));
    EXPECT_EQ(TreeShape(tree), QString::fromLatin1(c.expected));
    ExpectFileMatches(tree);
  }
  // Deleting for good must not create a bin table as a side effect.
  EXPECT_FALSE(dm->TableExists(Schema::ItemTableName(Schema::kRecycleBinNoteID)));
}

// --- Moving within a tree ------------------------------------------------------------------

TEST_F(ItemTreeOpsTest, MovingUpAndDownMovesBlocksAndStopsAtTheEnds) {
  struct Case {
    bool up;
    QStringList moved;
    const char* expected;
  };
  // A block moves one place and keeps its order. B and C going up: B passes A, then C passes A,
  // giving "B C A D". B and D going up each pass their own neighbour, giving "B A D C". A and B
  // going down end as "C A B D", which a step from A first would miss by only swapping the two.
  // When A is at the start, B must not climb over it.
  const Case cases[] = {
      {true, {"A", "B"}, "A B C D"},  // already at the start: nothing moves
      {true, {"B", "C"}, "B C A D"},  {true, {"B", "D"}, "B A D C"},
      {false, {"C", "D"}, "A B C D"}, {false, {"A", "B"}, "C A B D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TItemTreeModel& tree = Given(QStringLiteral("A B C D"));
    if (c.up)
      ops->MoveUp(tree, Nodes(tree, c.moved));
    else
      ops->MoveDown(tree, Nodes(tree, c.moved));
    EXPECT_EQ(TreeShape(tree), QString::fromLatin1(c.expected));
    ExpectFileMatches(tree);
  }
}

TEST_F(ItemTreeOpsTest, MovingLeftPutsTheNodesRightAfterTheirParent) {
  TItemTreeModel& tree = Given(QStringLiteral("P(A B C) Q"));
  ops->MoveLeft(tree, Nodes(tree, {QStringLiteral("B")}));
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P(A C) B Q"));
  // A and C are still below P, so it keeps the parent icon; only the next move takes the last
  // children away.
  EXPECT_EQ(Icon(tree, QStringLiteral("P")), ItemIcon::kParent);
  ExpectFileMatches(tree);

  // Both go right after P in their old order, ahead of B, which had been placed there before.
  ops->MoveLeft(tree, Nodes(tree, {QStringLiteral("A"), QStringLiteral("C")}));
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P A C B Q"));
  EXPECT_EQ(Icon(tree, QStringLiteral("P")), ItemIcon::kPlain);
  ExpectFileMatches(tree);  // ParentID 0 for all of them

  ops->MoveLeft(tree, Nodes(tree, {QStringLiteral("A")}));  // already at the top
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P A C B Q"));
}

TEST_F(ItemTreeOpsTest, MovingRightMakesTheNodesLastChildrenOfThePreviousSibling) {
  TItemTreeModel& tree = Given(QStringLiteral("A B C D"));
  // C joins B under A. Taking B as the previous sibling of C would give "A(B(C)) D" instead.
  ops->MoveRight(tree, Nodes(tree, {QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(TreeShape(tree), QStringLiteral("A(B C) D"));
  EXPECT_EQ(Icon(tree, QStringLiteral("A")), ItemIcon::kParent);
  ExpectFileMatches(tree);

  // A is the first row, so the call changes nothing. D then has A just before it and goes behind
  // the children already there.
  ops->MoveRight(tree, Nodes(tree, {QStringLiteral("A")}));  // no previous sibling
  ops->MoveRight(tree, Nodes(tree, {QStringLiteral("D")}));
  EXPECT_EQ(TreeShape(tree), QStringLiteral("A(B C D)"));
  ExpectFileMatches(tree);
}

TEST_F(ItemTreeOpsTest, DropsMoveTheSelectionAboveBelowOrIntoTheTarget) {
  struct Case {
    QStringList moved;
    const char* target;
    TDropPosition pos;
    const char* expected;
  };
  // On appends to the target's children; Above and Below make the nodes its siblings under the
  // target's own parent. Moving A below C inside P shows the shift of rows: with A gone, C is at
  // row 1 and A belongs at row 2, giving "B C A". The last case empties P, which then has to lose
  // its parent icon.
  const Case cases[] = {
      {{"A", "B"}, "Q", TDropPosition::On, "P(C) Q(X A B)"},
      {{"A", "B"}, "X", TDropPosition::Below, "P(C) Q(X A B)"},
      {{"A", "B"}, "X", TDropPosition::Above, "P(C) Q(A B X)"},
      {{"B"}, "Q", TDropPosition::Below, "P(A C) Q(X) B"},
      {{"C"}, "A", TDropPosition::Above, "P(C A B) Q(X)"},
      {{"A"}, "C", TDropPosition::Below, "P(B C A) Q(X)"},
      {{"A"}, "X", TDropPosition::On, "P(B C) Q(X(A))"},
      {{"A", "B", "C"}, "Q", TDropPosition::Above, "P A B C Q(X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TItemTreeModel& tree = Given(QStringLiteral("P(A B C) Q(X)"));
    ops->Drop(tree, Nodes(tree, c.moved), Node(tree, QString::fromLatin1(c.target)), c.pos);
    EXPECT_EQ(TreeShape(tree), QString::fromLatin1(c.expected));
    // The whole tree is checked, not just the nodes moved, because a drop can change the icon of
    // both the old and the new parent.
    for (const QModelIndex& node : AllNodes(tree)) {
      const bool parent = tree.hasChildren(node);
      EXPECT_EQ(Icon(tree, tree.Info(node).Caption), parent ? ItemIcon::kParent : ItemIcon::kPlain);
    }
    ExpectFileMatches(tree);
  }
}

TEST_F(ItemTreeOpsTest, DroppingOntoTheSelectionOrBelowItDoesNothing) {
  TItemTreeModel& tree = Given(QStringLiteral("P(A(A1) B) Q"));
  // Taken after the note is written, so any difference later comes from the drops.
  const auto before = Snapshot();
  // The three refused drops: onto the node's own child, beside a node that is itself selected, and
  // beside a node two levels below the one moved.
  ops->Drop(tree, Nodes(tree, {QStringLiteral("A")}), Node(tree, QStringLiteral("A1")), TDropPosition::On);
  ops->Drop(tree, Nodes(tree, {QStringLiteral("A"), QStringLiteral("B")}), Node(tree, QStringLiteral("B")),
            TDropPosition::Below);
  ops->Drop(tree, Nodes(tree, {QStringLiteral("P")}), Node(tree, QStringLiteral("A1")), TDropPosition::Above);
  EXPECT_EQ(TreeShape(tree), QStringLiteral("P(A(A1) B) Q"));
  EXPECT_EQ(Snapshot(), before);
}

// --- Transfers ---------------------------------------------------------------------------------

// The folder icon follows children whichever command takes the only child
// away and brings it back.
TEST_F(ItemTreeOpsTest, FolderIconFollowsTheChildThereAndBackAgain) {
  ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true));
  // The bin's tree must be there before the cases run, as the last one finds C in it to bring it
  // back.
  TItemTreeModel& bin = Tree(Schema::kRecycleBinNoteID);
  // C and P are looked up afresh at each use, since a plain index does not survive the moves
  // between the steps.
  const auto C = [](TItemTreeModel& tree) { return Node(tree, QStringLiteral("C")); };
  const auto P = [](TItemTreeModel& tree) { return Node(tree, QStringLiteral("P")); };
  struct Case {
    const char* Name;
    std::function<void(TItemTreeModel&)> Away, Back;
  };
  const std::vector<Case> cases{
      {"left, then right", [&](TItemTreeModel& t) { ops->MoveLeft(t, {C(t)}); },
       [&](TItemTreeModel& t) { ops->MoveRight(t, {C(t)}); }},
      {"dragged away, dropped on it",
       [&](TItemTreeModel& t) { ops->Drop(t, {C(t)}, Node(t, QStringLiteral("Q")), TDropPosition::Below); },
       [&](TItemTreeModel& t) { ops->Drop(t, {C(t)}, P(t), TDropPosition::On); }},
      {"Move To after Q, Move To as child",
       [&](TItemTreeModel& t) {
         // Source and destination are the same note here, so the transfer has to cope with a move
         // inside one tree.
         ops->TransferItem(true, t.NoteID(), TAddItemType::atAfter, Node(t, QStringLiteral("Q")), C(t), t.NoteID());
       },
       [&](TItemTreeModel& t) { ops->TransferItem(true, t.NoteID(), TAddItemType::atChild, P(t), C(t), t.NoteID()); }},
      {"to the recycle bin, Move To back as child", [&](TItemTreeModel& t) { ops->DeleteItems(t, {C(t)}, true); },
       [&](TItemTreeModel& t) {
         // The bin is the source now, so C is looked up there while its new parent is looked up in
         // the note.
         ops->TransferItem(true, Schema::kRecycleBinNoteID, TAddItemType::atChild, P(t), C(bin), t.NoteID());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new note for each case, so a wrong icon left by one cannot hide in the next.
    TItemTreeModel& tree = Given(QStringLiteral("P(C) Q"));
    c.Away(tree);
    EXPECT_FALSE(tree.hasChildren(P(tree)));
    EXPECT_EQ(Icon(tree, QStringLiteral("P")), ItemIcon::kPlain);
    c.Back(tree);
    EXPECT_EQ(TreeShape(tree), QStringLiteral("P(C) Q"));
    EXPECT_EQ(Icon(tree, QStringLiteral("P")), ItemIcon::kParent);
    ExpectFileMatches(tree);
  }
}

TEST_F(ItemTreeOpsTest, CopyingSeveralItemsAfterATargetKeepsTheirOrder) {
  TItemTreeModel& dest = Given(QStringLiteral("T U"));
  TItemTreeModel& source = Given(QStringLiteral("A(A1) B C"));
  // Each item is put directly after T and pushes the earlier ones on: C gives "T C U", B gives "T
  // B C U" and A gives "T A(A1) B C U". Going forwards would end with "T C B A(A1) U".
  const QModelIndexList copied = Nodes(source, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  // As Move To and Copy To do it: "after" in reverse order.
  for (auto node = copied.rbegin(); node != copied.rend(); ++node)
    EXPECT_TRUE(ops->TransferItem(false, source.NoteID(), TAddItemType::atAfter, Node(dest, QStringLiteral("T")), *node,
                                  dest.NoteID())
                    .isValid());
  EXPECT_EQ(TreeShape(dest), QStringLiteral("T A(A1) B C U"));
  EXPECT_EQ(TreeShape(source), QStringLiteral("A(A1) B C"));
  // A copy gets a new identity, also for the items below the one that was copied; the test after
  // this shows that a move keeps it.
  EXPECT_NE(dest.Info(Node(dest, QStringLiteral("A1"))).Guid, source.Info(Node(source, QStringLiteral("A1"))).Guid);
  ExpectFileMatches(dest);
}

TEST_F(ItemTreeOpsTest, MovingKeepsIdentityAndReachesNotesWithoutATree) {
  TItemTreeModel& dest = Given(QStringLiteral("T"));
  TItemTreeModel& source = Given(QStringLiteral("A(A1) B"));
  // The identity of a child is followed, not of the moved item, to show that the whole subtree
  // keeps its own.
  const QUuid guid = source.Info(Node(source, QStringLiteral("A1"))).Guid;
  const QModelIndex moved = ops->TransferItem(true, source.NoteID(), TAddItemType::atBefore, {},
                                              Node(source, QStringLiteral("A")), dest.NoteID());
  EXPECT_EQ(TreeShape(dest), QStringLiteral("A(A1) T"));  // before, no target: the start
  EXPECT_EQ(dest.Info(Node(dest, QStringLiteral("A1"))).Guid, guid);
  EXPECT_EQ(dest.Info(moved).Caption, QStringLiteral("A"));
  EXPECT_EQ(TreeShape(source), QStringLiteral("B"));
  ExpectFileMatches(source);
  ExpectFileMatches(dest);

  const int hidden = NewNote(QStringLiteral("hidden"));  // no tree shown for it
  // The invalid result does not mean failure: there is no tree for that note in which an index
  // could exist. The move itself is proved by the two checks that follow.
  EXPECT_FALSE(
      ops->TransferItem(true, source.NoteID(), TAddItemType::atChild, {}, Node(source, QStringLiteral("B")), hidden)
          .isValid());
  EXPECT_EQ(TreeShape(source), QString());
  EXPECT_EQ(StoredShape(hidden), QStringLiteral("B"));
}

// --- Sorting ------------------------------------------------------------------------------------

TEST_F(ItemTreeOpsTest, TitlesSortByTheirFoldedOrOrdinalForm) {
  struct Case {
    const char* titles;
    bool descending;
    bool caseSensitive;
    const char* expected;
  };
  // Without case, "Ärger" is compared as "Arger" and comes after "Apfel" because r follows p. By
  // code "A B" come before "a b", while without case A ties with a and b with B, so each pair
  // stays as it was. In the last case "a" counts as "A", code 65, below "_" with 95; folding to
  // lower case, 97, would turn the order round.
  const Case cases[] = {
      {"Zebra Ärger Apfel", false, false, "Apfel Ärger Zebra"},
      {"Zebra Ärger Apfel", true, false, "Zebra Ärger Apfel"},
      {"b A a B", false, true, "A B a b"},   // by code
      {"b A a B", false, false, "A a b B"},  // equal titles keep their order
      {"_x ax", false, false, "ax _x"},      // letters fold to upper case, below "_"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Read as UTF-8, since Latin-1 would split the umlaut into two characters.
    TItemTreeModel& tree = Given(QString::fromUtf8(c.titles));
    Ops::TSortOptions options;
    options.Descending = c.descending;
    options.CaseSensitive = c.caseSensitive;
    // These trees are flat, so the level of the first node is the whole tree.
    ops->Sort(tree, tree.index(0, 0), options);
    EXPECT_EQ(TreeShape(tree), QString::fromUtf8(c.expected));
    ExpectFileMatches(tree);
  }
}

TEST_F(ItemTreeOpsTest, SortScopesReachTheirLevels) {
  struct Case {
    Ops::TSortOptions::TScope scope;
    const char* focused;
    const char* expected;
  };
  // The focused node picks the range. Level from c sorts the top row and leaves "z y" below b
  // alone; folders first puts b and d, which have children, ahead of a and c. SubTree from b sorts
  // only its children, and FullTree sorts every level even though y lies deep in it.
  const Case cases[] = {
      {Ops::TSortOptions::Level, "c", "a b(z y) c d(x)"},
      {Ops::TSortOptions::LevelFoldersFirst, "c", "b(z y) d(x) a c"},
      {Ops::TSortOptions::SubTree, "b", "c b(y z) a d(x)"},
      {Ops::TSortOptions::FullTree, "y", "a b(y z) c d(x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TItemTreeModel& tree = Given(QStringLiteral("c b(z y) a d(x)"));
    Ops::TSortOptions options;
    options.Scope = c.scope;
    ops->Sort(tree, Node(tree, QString::fromLatin1(c.focused)), options);
    EXPECT_EQ(TreeShape(tree), QString::fromLatin1(c.expected));
    ExpectFileMatches(tree);
  }
}

TEST_F(ItemTreeOpsTest, SortingByDatePutsTheLatestChangeFirstOnEveryLevel) {
  TItemTreeModel& tree = Given(QStringLiteral("P(P1 P2 P3) Q R"));
  const std::pair<const char*, const char*> dates[] = {
      {"P", "2020-01-01 10:00:00"},  {"Q", "2023-05-01 10:00:00"},  {"R", "2021-01-01 10:00:00"},
      {"P1", "2022-01-01 10:00:00"}, {"P2", "2022-01-01 10:00:01"}, {"P3", "2019-12-31 23:59:59"},
  };
  // The dates go straight into the file, where the tree already built does not see them, so a
  // second tree is read for the sort.
  for (const auto& [caption, date] : dates)
    dm->ExecSQL(QStringLiteral("update Table%1 set MDate = '%2' where ID = %3")
                    .arg(note)
                    .arg(QLatin1String(date))
                    .arg(tree.Info(Node(tree, QString::fromLatin1(caption))).ID));
  TItemTreeModel& reread = Tree(note);

  Ops::TSortOptions options;
  // Descending is left unset, and the latest date still comes first.
  options.ByDate = true;
  options.Scope = Ops::TSortOptions::FullTree;
  ops->Sort(reread, Node(reread, QStringLiteral("P2")), options);
  // P comes last by its own date, 2020, although its child P2 is newer than R. Below P, one second
  // puts P2 ahead of P1.
  EXPECT_EQ(TreeShape(reread), QStringLiteral("Q R P(P2 P1 P3)"));
  ExpectFileMatches(reread);
}

TEST(ItemTreeFold, AccentsAndGreekLettersFoldInRuleOrder) {
  // A Greek letter becomes its capital and digits that rank its forms: "Ά" gives 21, "ά" 3 and "α"
  // 4 after the same letter, so they sort together in that order. Latin letters lose their accent
  // but keep their case here, as "plain text" shows, so ignoring case is not the work of
  // FoldTitle.
  const std::pair<const char*, const char*> cases[] = {
      {"Ärger", "Arger"}, {"plain text", "plain text"}, {"Ά", "Α21"}, {"ά", "Α3"},
      {"Σς", "Σ1Σ3"},     {"Ωμέγα", "Ω2Μ2Ε3Γ2Α4"},
  };
  for (const auto& [title, folded] : cases)
    EXPECT_EQ(TItemTreeOps::FoldTitle(QString::fromUtf8(title)), QString::fromUtf8(folded)) << title;
}

// --- Merging -----------------------------------------------------------------------------------

TEST_F(ItemTreeOpsTest, MergingGathersAttachmentsAndChildrenUnderTheTarget) {
  // Made without Given, so that the member note ends up as the one whose items are merged.
  const int other = NewNote(QStringLiteral("other"));
  const auto otherIDs = Write(other, QStringLiteral("Z1 Z2 Z3"));
  TItemTreeModel& tree = Given(QStringLiteral("T O1(C1(C1a)) O2(C2) X"));
  const auto id = [&](const char* caption) { return tree.Info(Node(tree, QString::fromLatin1(caption))).ID; };
  Attach(note, id("O1"), QStringLiteral("one.txt"));
  Attach(note, id("O2"), QStringLiteral("two.txt"));
  const int sameID = otherIDs.at(QStringLiteral("Z2"));
  // The check on the other note further down means something only if Z2 and O1 really have the
  // same ID, so the test stops here otherwise.
  ASSERT_EQ(sameID, id("O1"));  // items of different notes share IDs
  Attach(other, sameID, QStringLiteral("keep.txt"));
  const QUuid childGuid = tree.Info(Node(tree, QStringLiteral("C1"))).Guid;

  // The same indexes serve both calls, which relies on the merge of attachments leaving the rows
  // alone.
  const QModelIndexList others = Nodes(tree, {QStringLiteral("O1"), QStringLiteral("O2")});
  // Attachments come first because the next command deletes O1 and O2. T had none and gets one
  // from each, and the count in the tree must agree with the one in the file.
  ops->MergeAttachments(tree, Node(tree, QStringLiteral("T")), others);
  EXPECT_EQ(tree.Info(Node(tree, QStringLiteral("T"))).AttachCount, 2);
  EXPECT_EQ(dm->GetAttachCount(note, id("T")), 2);
  EXPECT_EQ(dm->GetAttachCount(other, sameID), 1);  // another note's item keeps its file

  // The children arrive in the order of their old parents, C1 with its own child and then C2,
  // before O1 and O2 go.
  ops->MergeChildrenAndDelete(tree, Node(tree, QStringLiteral("T")), others);
  EXPECT_EQ(TreeShape(tree), QStringLiteral("T(C1(C1a) C2) X"));
  EXPECT_EQ(tree.Info(Node(tree, QStringLiteral("C1"))).Guid, childGuid);  // links to it still work
  ExpectFileMatches(tree);
}

}  // namespace
