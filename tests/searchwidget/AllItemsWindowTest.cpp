/*
 * Drives TfrmAllItems the way a user does: text and keys go to its box, and the rows are read back
 * from its model. The fixture fills a fresh file with one note and three items, and the tests open
 * one or more windows on it. Queries are answered from a worker thread, so a test waits for
 * Listed, mostly through Type, before it looks at the matches. The recent targets are static and
 * outlive a window, which is why they are cleared both before and after a test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "common/IconNumbers.h"
#include "search/widget/TAllItemsModel.h"
#include "search/widget/TfrmAllItems.h"
#include "store/TdmFixture.h"

namespace {

// The real window over a real file, its queries on its worker thread.
class AllItemsWindowTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    TfrmAllItems::RecentTargets().clear();
    NewFile();
    note = NewNote("Spare parts");
    for (const char* title : {"beta report", "Alpha repair", "gamma"}) ids << Item(note, 0, title);
  }
  void TearDown() override {
    TfrmAllItems::RecentTargets().clear();
    TdmFixture::TearDown();
  }

  std::unique_ptr<TfrmAllItems> Window() {
    return std::make_unique<TfrmAllItems>(dm->GetDatabaseFileName(), QString(), QList<int>{note},
                                          qlx::kMainBuiltInIcons);
  }

  // Types ABox and waits for the list that answers it.
  static void Type(TfrmAllItems& AWindow, const QString& ABox) {
    // The spy must exist before the text changes. If the list already came during setText the wait
    // is skipped, because wait() would sit out the time for a second signal. ABox must differ from
    // the text in the box, as setText with the same text emits no change. A failed ASSERT leaves
    // only this helper, not the calling test.
    QSignalSpy listed(&AWindow, &TfrmAllItems::Listed);
    AWindow.Box()->setText(ABox);
    if (listed.isEmpty()) {
      ASSERT_TRUE(listed.wait(5000));
    }
  }

  static QStringList Captions(const TfrmAllItems& AWindow) {
    QStringList out;
    for (const TItemData& e : AWindow.Model().Entries()) out << e.Caption();
    return out;
  }

  static void Go(TfrmAllItems& AWindow, int ARow) {
    AWindow.show();  // Enter reaches the default button of a shown window
    AWindow.List()->setCurrentIndex(AWindow.Model().index(ARow, 0));
    QTest::keyClick(AWindow.Box(), Qt::Key_Return);
  }

  int note = 0;
  QList<int> ids;
};

TEST_F(AllItemsWindowTest, TypingListsMatchesOffTheKeystrokePath) {
  auto window = Window();
  Type(*window, "re");
  EXPECT_EQ(Captions(*window), (QStringList{"beta report", "Alpha repair", "Spare parts"}));
  // Both words must occur: "beta report" has "re" but no "pa" and drops out.
  Type(*window, "re pa");
  EXPECT_EQ(Captions(*window), (QStringList{"Alpha repair", "Spare parts"}));
  // Only the first word is marked.
  const QList<TTitlePiece> pieces = window->Model().Entries()[0].StrList;
  EXPECT_EQ(pieces, (QList<TTitlePiece>{{"Alpha ", false}, {"re", true}, {"pair", false}}));
  // A box of blanks is empty: the (so far empty) recent targets.
  Type(*window, "   ");
  EXPECT_TRUE(Captions(*window).isEmpty());
}

TEST_F(AllItemsWindowTest, ANewerQuerySupersedesTheOlder) {
  auto window = Window();
  QSignalSpy listed(window.get(), &TfrmAllItems::Listed);
  // "a" matches all four captions and "gam" only one, so the rows show which query was answered.
  window->Box()->setText("a");
  window->Box()->setText("gam");
  ASSERT_TRUE(listed.wait(5000));
  QTest::qWait(400);  // nothing later replaces it
  EXPECT_EQ(listed.size(), 1);
  EXPECT_EQ(Captions(*window), QStringList{"gamma"});
}

TEST_F(AllItemsWindowTest, ListKeysMoveTheListWhileTheBoxKeepsTheText) {
  auto window = Window();
  window->show();
  Type(*window, "a");
  ASSERT_EQ(window->Model().rowCount(), 4);
  QTest::keyClick(window->Box(), Qt::Key_Down);
  QTest::keyClick(window->Box(), Qt::Key_Down);
  // The first Down lands on row 0, as no row is current yet, and the second on row 1.
  EXPECT_EQ(window->List()->currentIndex().row(), 1);
  QTest::keyClick(window->Box(), Qt::Key_End);
  EXPECT_EQ(window->List()->currentIndex().row(), 3);
  QTest::keyClick(window->Box(), Qt::Key_Up);
  EXPECT_EQ(window->List()->currentIndex().row(), 2);
  EXPECT_EQ(window->Box()->text(), "a");
}

TEST_F(AllItemsWindowTest, HeaderClicksSortAscendingThenDescending) {
  auto window = Window();
  Type(*window, "a");
  QHeaderView* header = window->List()->header();
  // The rows are read right after the signal, so the sort has to be done inside the slot. Case is
  // ignored: a case-sensitive order would put "Spare parts" before "beta report".
  emit header->sectionClicked(0);
  EXPECT_EQ(Captions(*window), (QStringList{"Alpha repair", "beta report", "gamma", "Spare parts"}));
  emit header->sectionClicked(0);
  EXPECT_EQ(Captions(*window), (QStringList{"Spare parts", "gamma", "beta report", "Alpha repair"}));
  emit header->sectionClicked(1);  // tabs before items
  EXPECT_EQ(Captions(*window).first(), "Spare parts");
  emit header->sectionClicked(1);
  EXPECT_EQ(Captions(*window).last(), "Spare parts");
}

TEST_F(AllItemsWindowTest, TheLastChosenTargetComesFirstAndOnlyOnce) {
  {
    auto window = Window();
    Type(*window, "gam");
    Go(*window, 0);
    ASSERT_EQ(window->result(), QDialog::Accepted);
    ASSERT_TRUE(window->Chosen());
    EXPECT_EQ(window->Chosen()->ID, ids[2]);
    EXPECT_EQ(window->Chosen()->TabID, note);
  }
  {
    auto window = Window();
    Type(*window, "beta");
    Go(*window, 0);
  }
  auto window = Window();
  // Nothing is typed here: a new window lists the recent targets at once, the latest first.
  EXPECT_EQ(Captions(*window), (QStringList{"beta report", "gamma"}));
  Go(*window, 1);  // gamma again: moved to the front, not added twice
  auto again = Window();
  EXPECT_EQ(Captions(*again), (QStringList{"gamma", "beta report"}));
  // Both recent targets are items, so the tab filter leaves no row.
  again->TypeFilter()->setCurrentIndex(rtTab);
  EXPECT_TRUE(Captions(*again).isEmpty());
  // Recent entries show their whole caption unmarked.
  again->TypeFilter()->setCurrentIndex(rtAll);
  EXPECT_EQ(again->Model().Entries()[0].StrList, (QList<TTitlePiece>{{"gamma", false}}));
}

}  // namespace
