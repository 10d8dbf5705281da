// Copy To Clipboard and Paste From Clipboard through the real window, its
// clipboard (offscreen platform) and a real notes file.

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/widget/SystemClipboard.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

// Runs the tree's copy and paste commands in a real window and checks the result in the clipboard,
// the tree and the notes file. OpenFile makes and opens the two-note file, then Focus picks the
// tab and node that a triggered command works on. Tests compare the tree text or the raw file
// bytes before and after a paste. The link test needs no open file, because it talks to the
// clipboard functions directly.
class TfMClipboardTest : public WindowFixture {
 protected:
  // "Alpha" with A1 > A1a and A2, "Beta" with B1; opened on Alpha / A1.
  void OpenFile() {
    // A failed ASSERT leaves this helper but not the calling test, which then runs on without an
    // open file.
    file = MakeTwoNoteFile(QStringLiteral("clip.qlx"));
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // The note must be open in the window, since the lookup result is dereferenced unchecked.
  TItemTreeModel& Model(int ANoteID) { return *Window().NoteOfID(ANoteID)->Model; }
  QModelIndex NodeOf(int ANoteID, int AItemID) { return Model(ANoteID).IndexOfID(AItemID); }
  QAction* Command(QStringView AName) { return Window().Actions()->Action(AName); }

  // Commands are triggered without arguments, so the tab and node set here decide what is copied
  // and where it lands.
  void Focus(int ANoteID, int AItemID) {
    Window().SetActiveTab(Window().TabIndexOfID(ANoteID));
    Window().NoteOfID(ANoteID)->View->SetFocusedNode(NodeOf(ANoteID, AItemID));
  }

  // Uses EXPECT because the ASSERT macros return without a value and so compile only in void
  // functions.
  QByteArray FileBytes() const {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  // Set by OpenFile, which must run before FileBytes.
  QString file;
};

TEST_F(TfMClipboardTest, CopiedSubtreeIsPastedBelowTheFocusedItem) {
  OpenFile();
  Focus(alpha, a1);
  Command(u"TreeCopyToClipboard")->trigger();
  const QMimeData* contents = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(contents && contents->hasFormat(QString::fromLatin1(SystemClipboard::kItemsMimeType)));

  Focus(beta, b1);
  ASSERT_TRUE(Command(u"TreePasteFromClipboard")->isEnabled());
  Command(u"TreePasteFromClipboard")->trigger();
  Command(u"TreePasteFromClipboard")->trigger();
  // Two pastes give two sibling copies, both with their child A1a.
  EXPECT_EQ(TreeText(Model(beta), {}), QStringList({"B1", "  A1", "    A1a", "  A1", "    A1a"}));
  EXPECT_TRUE(Window().NoteOfID(beta)->View->isExpanded(NodeOf(beta, b1)));
  EXPECT_EQ(Model(beta).Info(NodeOf(beta, b1)).ImageIndex, ItemIcon::kParent);  // B1 now has children
  const std::vector<TItemRecord> pasted = dm->GetChildItems(beta, b1);
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_EQ(dm->GetChildItems(beta, pasted[0].ID).size(), 1u);
  // A pasted item gets a Guid of its own instead of sharing the source's.
  EXPECT_NE(pasted[0].Guid, dm->GetGuid(alpha, a1));

  // Without a focused item the copy goes to the end of the top level.
  Window().NoteOfID(beta)->View->SetFocusedNode(QModelIndex());
  Command(u"TreePasteFromClipboard")->trigger();
  // The first five rows are B1 and the two earlier copies, so mid(5) leaves just the new top-level
  // one.
  EXPECT_EQ(TreeText(Model(beta), {}).mid(5), QStringList({"A1", "  A1a"}));
}

TEST_F(TfMClipboardTest, UnreadablePayloadShowsAnErrorAndPastesNothing) {
  OpenFile();
  Focus(beta, b1);
  const QByteArray before = FileBytes();
  SystemClipboard::PutObject(QString::fromLatin1(SystemClipboard::kItemsMimeType), QByteArray("TPF0\x0fTQLXClipBrdData\x00\x07Rec", 27));
  Answer(QMessageBox::Ok);
  Command(u"TreePasteFromClipboard")->trigger();
  EXPECT_TRUE(answered.startsWith(QStringLiteral("The clipboard data could not be read."))) << answered.toStdString();
  EXPECT_EQ(TreeText(Model(beta), {}), QStringList({"B1"}));
  EXPECT_EQ(FileBytes(), before);

  // A clipboard without items does nothing at all.
  QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
  // Emptied so that a message from the next paste could not be mistaken for the earlier one.
  answered.clear();
  Command(u"TreePasteFromClipboard")->trigger();
  EXPECT_TRUE(answered.isEmpty());
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(TfMClipboardTest, LinkPayloadCarriesItsLinkAsPlainText) {
  const TQLXClipBrdLink link{QStringLiteral("QLX://{6f9619ff-8b86-d011-b42d-00c04fc964ff}"), QStringLiteral("Tab\\Item")};
  SystemClipboard::PutLink(link);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), link.Link);
  const std::optional<QByteArray> bytes = SystemClipboard::GetObject(QString::fromLatin1(SystemClipboard::kLinkMimeType));
  ASSERT_TRUE(bytes.has_value());
  TQLXClipBrdLink read;
  ASSERT_TRUE(qlx::DecodeClipBrdLink(*bytes, read));
  EXPECT_TRUE(read == link);
  EXPECT_FALSE(SystemClipboard::GetObject(QString::fromLatin1(SystemClipboard::kItemsMimeType)).has_value());
}

TEST_F(TfMClipboardTest, PasteIsOffInTheRecycleBin) {
  OpenFile();
  EXPECT_TRUE(Command(u"TreePasteFromClipboard")->isEnabled());
  // Triggering a checkable action flips it, so a recycle bin that is already shown must be left
  // alone.
  if (!Command(u"NoteRecycleBin")->isChecked()) Command(u"NoteRecycleBin")->trigger();
  Window().SetActiveTab(Window().TabIndexOfID(Schema::kRecycleBinNoteID));
  EXPECT_FALSE(Command(u"TreePasteFromClipboard")->isEnabled());
}
