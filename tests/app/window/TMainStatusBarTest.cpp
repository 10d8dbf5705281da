// The status bar's panels: their widths, the hint panel and the clicks.
#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>

#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"

namespace {

using TWidths = std::array<int, TMainStatusBar::kPanelCount>;

TEST(MainStatusBarWidths, EachPanelTakesItsShareTruncated) {
  EXPECT_EQ(TMainStatusBar::PanelWidths(1000), (TWidths{300, 150, 140, 140, 40, 40, 40, 150}));
  // Each share is cut down on its own: 30% of 999 is 299.7 and becomes 299. The eight widths then
  // add up to 992, so up to a few pixels of the bar belong to no panel. At 24 pixels a 4% share is
  // 0.96 and gives 0.
  EXPECT_EQ(TMainStatusBar::PanelWidths(999), (TWidths{299, 149, 139, 139, 39, 39, 39, 149}));
  EXPECT_EQ(TMainStatusBar::PanelWidths(24), (TWidths{7, 3, 3, 3, 0, 0, 0, 3}));
}

TEST(MainStatusBarHint, FirstCarriageReturnBecomesASlash) {
  // The first "\r" turns into " / ", and the blank that followed it stays, hence two blanks before
  // "[*]". The second "\r" is kept as it is.
  EXPECT_EQ(TMainStatusBar::HintPanelText(QStringLiteral("Options:\r [*] Case\r [ ] Word")),
            QStringLiteral("Options: /  [*] Case\r [ ] Word"));
  EXPECT_EQ(TMainStatusBar::HintPanelText(QStringLiteral("Save the page")), QStringLiteral("Save the page"));
  EXPECT_EQ(TMainStatusBar::HintPanelText(QString()), QString());
}

class MainStatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = new TMainStatusBar;
    // The window takes ownership of the bar here, so the raw pointer is never deleted by the
    // fixture.
    window.setStatusBar(bar);
    window.resize(1000, 400);
    window.show();
    // The panels get their real widths from the layout, which needs the window on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  QMainWindow window;
  TMainStatusBar* bar = nullptr;
};

TEST_F(MainStatusBarTest, PanelsFollowTheBarWidthOnEveryResize) {
  for (int width : {1000, 640}) {
    SCOPED_TRACE(width);
    window.resize(width, 400);
    // The new size reaches the bar's layout through events, so they must run before the widths are
    // read.
    QCoreApplication::processEvents();
    const TWidths expected = TMainStatusBar::PanelWidths(bar->width());
    for (int i = 1; i < TMainStatusBar::kPanelCount; ++i) EXPECT_EQ(bar->Panel(i)->width(), expected[i]) << i;
    // The stretching first panel gets what the bar's own margins leave.
    EXPECT_LE(bar->Panel(0)->width(), expected[0]);
    // The 12 pixels are the tolerance for those margins.
    EXPECT_GE(bar->Panel(0)->width(), expected[0] - 12);
  }
}

TEST_F(MainStatusBarTest, HintPanelShowsTheHelpTextThenTheCommandUnderTheMouse) {
  EXPECT_EQ(bar->PanelText(0), QStringLiteral("For Help, press F1"));

  TMainActions actions(&window);
  // The action sends its status tip to the window, which is the same way a menu reports the
  // command under the mouse.
  actions.Action(u"ActionFileOpen")->showStatusText(&window);
  EXPECT_EQ(bar->PanelText(0), QStringLiteral("Open a notes file"));

  QStatusTipEvent tip(QStringLiteral("first\rsecond"));
  QCoreApplication::sendEvent(&window, &tip);
  EXPECT_EQ(bar->PanelText(0), QStringLiteral("first / second"));

  // An empty tip clears the panel; the help text from the start does not come back.
  QStatusTipEvent none{QString()};
  QCoreApplication::sendEvent(&window, &none);
  EXPECT_EQ(bar->PanelText(0), QString());
  EXPECT_TRUE(bar->Panel(1)->isVisible());  // hints never cover the other panels
}

TEST_F(MainStatusBarTest, PanelsKeepTextAndPictureAndReportClicks) {
  bar->SetPanelText(6, QStringLiteral("RO"));
  bar->SetPanelImage(6, -1);
  bar->SetPanelText(7, QStringLiteral("(3)"));
  bar->SetPanelImage(7, 13);
  EXPECT_EQ(bar->PanelText(6), QStringLiteral("RO"));
  EXPECT_EQ(bar->PanelImage(6), -1);
  EXPECT_EQ(bar->PanelImage(7), 13);

  QSignalSpy clicks(bar, &TMainStatusBar::PanelClicked);
  QSignalSpy menus(bar, &TMainStatusBar::PanelContextMenu);
  // The right click on panel 1 that follows must not be reported, so the count of one also proves
  // that PanelClicked is for the left button.
  QTest::mouseClick(bar->Panel(6), Qt::LeftButton);
  QTest::mouseClick(bar->Panel(1), Qt::RightButton);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 6);

  const QPoint inside(5, 5);
  // A context menu request is an event of its own, so it is sent straight to the panel. The signal
  // carries the panel's index and the global position.
  QContextMenuEvent context(QContextMenuEvent::Mouse, inside, bar->Panel(7)->mapToGlobal(inside));
  QCoreApplication::sendEvent(bar->Panel(7), &context);
  ASSERT_EQ(menus.count(), 1);
  EXPECT_EQ(menus.at(0).at(0).toInt(), 7);
  EXPECT_EQ(menus.at(0).at(1).toPoint(), bar->Panel(7)->mapToGlobal(inside));
}

}  // namespace
