// "Go to Anything" in the real window: Ctrl+G's command runs the finder and
// jumps to the chosen item, tab or attachment.

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "attachments/widget/TAttachPane.h"
#include "common/SqlText.h"
#include "engine/VelTable.h"
#include "search/widget/TAllItemsModel.h"
#include "search/widget/TfrmAllItems.h"
#include "tree/TItemTreeModel.h"

namespace {

// Runs the finder of the "ViewGoToAnything" command on a two-note file with one attachment and
// checks where the window lands. OpenFile writes the attachment through dm, closes the file there
// and opens it in the window. GoTo then types into the modal finder and picks an entry, after
// which the test reads the active note, the focused item and the attachment pane.
class TfMGoToTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The recent targets are static and outlive a window, so they are cleared before and after
    // each test. Otherwise the count of three at the end could include another test's jumps.
    TfrmAllItems::RecentTargets().clear();
  }
  void TearDown() override {
    TfrmAllItems::RecentTargets().clear();
    WindowFixture::TearDown();
  }

  // The two-note file with the attachment "plan.pdf" on B1, open in the window at A1.
  void OpenFile() {
    const QString file = MakeTwoNoteFile(QStringLiteral("goto.qlx"));
    dm->OpenFile(file, QString());
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::kAttachTable, true));
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::kAttachTable);
    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("PID")).SetAsInteger(beta);
    table.FieldByName(QStringLiteral("NID")).SetAsInteger(b1);
    // The name goes into the table in its escaped form, while the finder is later asked for the
    // plain "plan".
    table.FieldByName(QStringLiteral("Name")).SetAsString(qlx::EscapeText(QStringLiteral("plan.pdf")));
    table.FieldByName(QStringLiteral("Flag")).SetAsInteger(0);
    table.FieldByName(QStringLiteral("Data")).SetAsBytes(QByteArrayLiteral("pdf"));
    table.Post();
    table.Close();
    // Read while the file is still open in dm, and later compared with the ID of the row selected
    // in the attachment pane.
    attachment = dm->GetAttachLastAutoinc();
    dm->CloseFile();
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // Ctrl+G's command with ABox typed and the first listed entry chosen with Enter.
  void GoTo(const QString& ABox) {
    bool listed = false;
    // Registered before the trigger below, which returns only when the dialog is finished. That is
    // also why the handler may hold references to listed and ABox.
    OnDialog<TfrmAllItems>(
        [&](TfrmAllItems& AWindow) {
          // The spy exists before the text is set, so it is connected when the search reports its
          // result. A report with no rows does not count as listed.
          QSignalSpy spy(&AWindow, &TfrmAllItems::Listed);
          AWindow.Box()->setText(ABox);
          listed = spy.wait(5000) && AWindow.Model().rowCount() > 0;
          QTest::keyClick(AWindow.Box(), Qt::Key_Down);
          QTest::keyClick(AWindow.Box(), Qt::Key_Return);  // chooses; the helper's accept keeps it accepted
        });
    Window().Actions()->Action(u"ViewGoToAnything")->trigger();
    // Fails as well when the dialog never came up, since listed then keeps its false.
    EXPECT_TRUE(listed) << ABox.toStdString();
  }

  int FocusedItem() { return Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID; }

  int attachment = 0;
};

TEST_F(TfMGoToTest, JumpsToTheChosenItemTabAndAttachment) {
  EXPECT_FALSE(Window().Actions()->Action(u"ViewGoToAnything")->isEnabled()) << "no open file";
  OpenFile();
  EXPECT_EQ(Window().Actions()->Action(u"ViewGoToAnything")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
  GoTo(QStringLiteral("a1a"));
  EXPECT_EQ(Window().ActiveNote()->Note.ID, alpha);
  EXPECT_EQ(FocusedItem(), a1a);

  GoTo(QStringLiteral("beta"));
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);

  GoTo(QStringLiteral("plan"));
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  // An attachment has no place of its own in the tree, so the jump focuses the item that holds it
  // and selects its row in the pane.
  EXPECT_EQ(FocusedItem(), b1);
  EXPECT_TRUE(Window().AttachPane()->isVisible());
  const QList<TAttachItem> selected = Window().AttachPane()->Selected();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].AID, attachment);
  EXPECT_EQ(TfrmAllItems::RecentTargets().size(), 3u);
}

}  // namespace
