// The tree control with real mouse and keyboard input on the offscreen
// platform.
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "TreeFixture.h"
#include "tree/TItemTreeView.h"

namespace {

// "Plans(Apple Banana) Queue(Xylo(Deep)) Apricot", all expanded.
class ItemTreeViewTest : public ::testing::Test {
 protected:
  // The nodes go in before the model is attached, and expandAll needs the attached model because
  // expansion is state of the view. Waiting for exposure gives the rows real geometry, which
  // Center and the simulated mouse input depend on.
  void SetUp() override {
    const QModelIndex plans = Add({}, QStringLiteral("Plans"));
    Add(plans, QStringLiteral("Apple"));
    Add(plans, QStringLiteral("Banana"));
    const QModelIndex queue = Add({}, QStringLiteral("Queue"));
    Add(Add(queue, QStringLiteral("Xylo")), QStringLiteral("Deep"));
    Add({}, QStringLiteral("Apricot"));
    view.setModel(&model);
    view.expandAll();
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  }

  QModelIndex Add(const QModelIndex& parent, const QString& caption) {
    TItemInfo info =
        InitItemInfo(caption, ItemIcon::kPlain, ItemIcon::kPlainSelected, qlx::TQLXWordWrap::wwWindow, false);
    // Nodes are only ever added here, so the count gives unique IDs: Plans gets 1, Apple 2, and so
    // on to Apricot with 7.
    info.ID = model.NodeCount() + 1;
    return model.AddNode(parent, -1, info);
  }

  QModelIndex At(const QString& caption) { return Node(model, caption); }
  // Works for visible rows only: a node under a collapsed parent has an empty rectangle.
  QPoint Center(const QString& caption) { return view.visualRect(At(caption)).center(); }
  // Events go to the viewport, because item rectangles are in its coordinates.
  void Click(const QString& caption, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(view.viewport(), button, modifiers, Center(caption));
  }
  QString Current() { return view.currentIndex().isValid() ? model.Info(view.currentIndex()).Caption : QString(); }
  QStringList Selected() {
    QStringList captions;
    for (const QModelIndex& node : view.SelectedNodes()) captions << model.Info(node).Caption;
    return captions;
  }
  // Visibility is tested as well as existence, since a closed editor is hidden first and deleted
  // later.
  bool Editing() {
    const QList<QLineEdit*> editors = view.viewport()->findChildren<QLineEdit*>();
    return std::any_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); });
  }

  // Declared before the tester and the view, so it is destroyed after both of them.
  TItemTreeModel model{3};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  TItemTreeView view;
};

// Tries click, arrow key and typing while the callback refuses, then the same click while it
// agrees. The spy is created after Apple gets the focus, so that first move is not counted.
TEST_F(ItemTreeViewTest, RefusedFocusChangesLeaveFocusAndSelectionAlone) {
  view.SetFocusedNode(At(QStringLiteral("Apple")));
  QSignalSpy focused(&view, &TItemTreeView::FocusChanged);
  QStringList asked;
  bool allow = false;
  // Captures `allow` by reference, so one handler serves both the refusing and the agreeing half
  // of the test.
  view.OnFocusChanging = [&](const QModelIndex& from, const QModelIndex& to) {
    asked << model.Info(from).Caption + u'>' + model.Info(to).Caption;
    return allow;
  };

  Click(QStringLiteral("Queue"));
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClicks(&view, QStringLiteral("ap"));
  EXPECT_EQ(Current(), QStringLiteral("Apple"));
  EXPECT_EQ(Selected(), QStringList{QStringLiteral("Apple")});
  EXPECT_EQ(focused.size(), 0);
  // The second entry starts from Apple, not Queue, which shows that the refused click left the
  // focus in place. Only two entries are compared, leaving open how often typing asks.
  EXPECT_EQ(asked.mid(0, 2), (QStringList{QStringLiteral("Apple>Queue"), QStringLiteral("Apple>Banana")}));

  allow = true;
  Click(QStringLiteral("Queue"));
  EXPECT_EQ(Current(), QStringLiteral("Queue"));
  EXPECT_EQ(Selected(), QStringList{QStringLiteral("Queue")});
  ASSERT_EQ(focused.size(), 1);
  EXPECT_EQ(focused.front().front().toModelIndex(), At(QStringLiteral("Queue")));

  allow = false;
  asked.clear();
  view.SetFocusedNode(At(QStringLiteral("Deep")));  // the program's own moves are not asked
  EXPECT_EQ(Current(), QStringLiteral("Deep"));
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(ItemTreeViewTest, SelectionStaysAmongSiblingsOfOneParent) {
  Click(QStringLiteral("Banana"));
  Click(QStringLiteral("Apple"), Qt::ControlModifier);
  EXPECT_EQ(Selected(), (QStringList{QStringLiteral("Apple"), QStringLiteral("Banana")}));  // tree order

  // Xylo lies under Queue while the selected pair lies under Plans, so even a Ctrl click replaces
  // the selection instead of adding to it.
  Click(QStringLiteral("Xylo"), Qt::ControlModifier);  // another parent: starts afresh
  EXPECT_EQ(Selected(), QStringList{QStringLiteral("Xylo")});

  Click(QStringLiteral("Queue"));
  // On screen the range is Queue, Xylo, Deep, Apricot; only the two top-level nodes may stay
  // selected.
  Click(QStringLiteral("Apricot"), Qt::ShiftModifier);  // the range crosses Xylo and Deep
  EXPECT_EQ(Selected(), (QStringList{QStringLiteral("Queue"), QStringLiteral("Apricot")}));
}

TEST_F(ItemTreeViewTest, RightClickSelectsAndAsksForTheTreeMenu) {
  QSignalSpy menu(&view, &TItemTreeView::TreeMenuRequested);
  Click(QStringLiteral("Banana"), {}, Qt::RightButton);
  EXPECT_EQ(Selected(), QStringList{QStringLiteral("Banana")});
  const QPoint local = Center(QStringLiteral("Banana"));
  // The simulated right click sends just press and release, so the context menu event has to be
  // sent separately. It carries both local and global positions, and the signal is expected to
  // pass on the global one.
  QContextMenuEvent click(QContextMenuEvent::Mouse, local, view.viewport()->mapToGlobal(local));
  QApplication::sendEvent(view.viewport(), &click);
  ASSERT_EQ(menu.size(), 1);
  EXPECT_EQ(menu.front().front().toPoint(), view.viewport()->mapToGlobal(local));

  view.edit(view.currentIndex());  // no menu while a title is being edited
  ASSERT_TRUE(Editing());
  // Sends the same event again with an editor open; the count must stay at the 1 reached before.
  QApplication::sendEvent(view.viewport(), &click);
  EXPECT_EQ(menu.size(), 1);
}

TEST_F(ItemTreeViewTest, TitlesAreEditedInPlaceUnlessLockedOrReadOnly) {
  QSignalSpy edited(&model, &TItemTreeModel::TitleEdited);
  // Locks this one node; the model as a whole stays writable until SetReadOnly further down.
  model.Info(At(QStringLiteral("Apple"))).ReadOnly = true;
  view.SetFocusedNode(At(QStringLiteral("Apple")));
  view.edit(view.currentIndex());
  EXPECT_FALSE(Editing());

  view.SetFocusedNode(At(QStringLiteral("Banana")));
  Click(QStringLiteral("Banana"));  // a click on the selected node: editing after a pause
  // Checked at once, before events are processed, to show that the click does not open the editor
  // immediately.
  EXPECT_FALSE(Editing());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(); }, 3000));
  QLineEdit* editor = view.viewport()->findChild<QLineEdit*>();
  editor->setText(QStringLiteral("Berry"));
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !edited.isEmpty(); }, 1000));  // committed by a queued call
  EXPECT_EQ(edited.front().at(1).toString(), QStringLiteral("Berry"));
  // Finding the node by "Banana" still works because the model keeps the old caption: TitleEdited
  // only reports the node and the new text.
  EXPECT_EQ(model.Info(At(QStringLiteral("Banana"))).ID, model.Info(edited.front().at(0).toModelIndex()).ID);

  model.SetReadOnly(true);
  view.edit(view.currentIndex());
  EXPECT_FALSE(Editing());
  // F2 is the window's Rename command: the view itself never starts editing on a key.
  model.SetReadOnly(false);
  // The model is writable again by now, so a missing editor can't be put down to the read-only
  // state.
  QTest::keyClick(&view, Qt::Key_F2);
  EXPECT_FALSE(Editing());
}

TEST_F(ItemTreeViewTest, TypingFindsTheNextVisibleTitleThatStartsWithIt) {
  view.SetFocusedNode(At(QStringLiteral("Plans")));
  // Both Apple and Apricot start with "ap". The second letter extends the search and must keep
  // Apple, which already matches, rather than move on.
  QTest::keyClicks(&view, QStringLiteral("ap"));
  EXPECT_EQ(Current(), QStringLiteral("Apple"));
  // Waits past the timeout so that the next key begins a new search; otherwise it would be added
  // to "ap".
  QTest::qWait(TItemTreeView::kSearchTimeoutMs + 100);
  QTest::keyClicks(&view, QStringLiteral("A"));  // a new search starts after the focused node
  EXPECT_EQ(Current(), QStringLiteral("Apricot"));
  QTest::qWait(TItemTreeView::kSearchTimeoutMs + 100);
  QTest::keyClicks(&view, QStringLiteral("a"));  // and wraps round
  EXPECT_EQ(Current(), QStringLiteral("Apple"));

  // Collapsing Queue hides Xylo, the one title starting with "xy", so the focus must not move.
  view.collapse(At(QStringLiteral("Queue")));
  QTest::qWait(TItemTreeView::kSearchTimeoutMs + 100);
  QTest::keyClicks(&view, QStringLiteral("xy"));  // hidden titles are not searched
  EXPECT_EQ(Current(), QStringLiteral("Apple"));
}

TEST_F(ItemTreeViewTest, DropsFromOutsideTheTreeAreRefused) {
  QSignalSpy dropped(&view, &TItemTreeView::ItemsDropped);
  // The data comes from the tree's own model, so its format is familiar; what is absent is a
  // running drag, and with it a source widget. The caller owns the object, and it must outlive
  // both events, which hold a plain pointer to it.
  std::unique_ptr<QMimeData> data(model.mimeData({At(QStringLiteral("Apple"))}));
  const QPoint pos = Center(QStringLiteral("Queue"));
  QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(pos, Qt::MoveAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  EXPECT_EQ(dropped.size(), 0);
}

TEST_F(ItemTreeViewTest, CollapsingASubtreeCollapsesEveryLevelBelow) {
  view.CollapseSubTree(At(QStringLiteral("Queue")));
  EXPECT_FALSE(view.isExpanded(At(QStringLiteral("Queue"))));
  // A view remembers the expansion of hidden nodes, so collapsing Queue alone would leave Xylo
  // marked as expanded.
  EXPECT_FALSE(view.isExpanded(At(QStringLiteral("Xylo"))));
  EXPECT_TRUE(view.isExpanded(At(QStringLiteral("Plans"))));
  view.ExpandSubTree(At(QStringLiteral("Queue")));
  EXPECT_TRUE(view.isExpanded(At(QStringLiteral("Xylo"))));
}

// The focused node shows its selected icon; whole-row selection paints the
// highlight across the row, otherwise only behind icon and title.
TEST_F(ItemTreeViewTest, DrawingShowsTheSelectedIconAndTheRowSelection) {
  model.Info(At(QStringLiteral("Apricot"))).SelectedIndex = 9;
  // Icon 9 is drawn green and any other red, so the colour in the row tells which index the view
  // asked for.
  model.SetIconProvider([](int icon) {
    QPixmap picture(16, 16);
    picture.fill(icon == 9 ? Qt::green : Qt::red);
    return QIcon(picture);
  });
  view.SetFocusedNode(At(QStringLiteral("Apricot")));
  const QRect row = view.visualRect(At(QStringLiteral("Apricot")));
  // Grabs the full viewport width, because the area to the right of the title is what row
  // selection changes.
  auto rowImage = [&] {
    return view.viewport()->grab(QRect(0, row.top(), view.viewport()->width(), row.height())).toImage();
  };
  // The selected look tints icons, so colours are compared by what dominates.
  auto hasPixel = [](const QImage& image, const std::function<bool(QColor)>& wanted) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (wanted(image.pixelColor(x, y))) return true;
    return false;
  };
  // Adds up the three channel differences: 3 + 4 + 4 = 11 counts as close, 4 + 4 + 4 = 12 does
  // not.
  auto close = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };

  const QImage titleOnly = rowImage();
  EXPECT_TRUE(hasPixel(titleOnly, [](QColor c) { return c.green() > 150 && c.red() < 100; }));
  EXPECT_FALSE(hasPixel(titleOnly, [](QColor c) { return c.red() > 150 && c.green() < 100; }));
  const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
  // Both highlight colours are accepted, as the test window may or may not be active.
  const QColor inactiveHighlight = view.palette().color(QPalette::Inactive, QPalette::Highlight);
  auto highlighted = [&](const QImage& image) {
    // Samples near the right edge at half height, well clear of the short title.
    const QColor c = image.pixelColor(image.width() - 5, image.height() / 2);
    return close(c, highlight) || close(c, inactiveHighlight);
  };
  EXPECT_FALSE(highlighted(titleOnly));

  view.SetRowSelect(true);
  EXPECT_TRUE(highlighted(rowImage()));
}

}  // namespace
