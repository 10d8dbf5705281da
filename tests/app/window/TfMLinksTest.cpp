// Links through the real window: making them with the dialogs, following
// them, item links on the clipboard, tables of contents and desktop links.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTreeWidget>

#include "WindowFixture.h"
#include "support/QtPrinters.h"
#include "app/window/TMainActions.h"
#include "common/GuidText.h"
#include "editor/widget/TPageEditor.h"
#include "links/LinkEditing.h"
#include "links/LinkTexts.h"
#include "links/widget/TLinkController.h"
#include "links/widget/TfrmHyperText.h"
#include "links/widget/TfrmItemLink.h"
#include "tree/TItemTreeView.h"
#include "tree/TNoteItemTree.h"

namespace {

// Makes, edits and follows links in the real window, with a recorder in place of the launcher so
// that no outside program starts. OpenFile prepares the file and the page, Select and Trigger run
// a command on a piece of text, and TargetOf reads the link back out of the page. Links to items
// are checked by the note and item that end up in focus, links to files or other instances by the
// entries in started. Dialog handlers are registered before the command that opens the dialog.
class TfMLinksTest : public WindowFixture {
 protected:
  // "Alpha" with A1 > A1a and A2, "Beta" with B1; opened on Alpha / A1
  // with the page "See the plan here".
  void OpenFile(const std::function<void()>& AChangeFile = {}) {
    const QString file = MakeTwoNoteFile(QStringLiteral("links.qlx"));
    // Lets a test alter the stored rows before the window sees them. dm closes the file again so
    // that the window opens it with the change in place.
    if (AChangeFile) {
      dm->OpenFile(file, QString());
      AChangeFile();
      dm->CloseFile();
    }
    setting->AutoSaveSwitchNode = true;  // following a link saves the page it leaves
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
    Window().Editor()->insertPlainText(QStringLiteral("See the plan here"));
    Window().SetLinkLauncher(Recorder());
  }
  // Notes each request and reports success. A program start becomes the program, a space and its
  // arguments joined by "|"; an opened address becomes its fully encoded text.
  qlx::TLinkLauncher Recorder() {
    qlx::TLinkLauncher launcher;
    launcher.Start = [this](const QString& AProgram, const QStringList& AArguments, const QString&, QString&) {
      started << AProgram + " " + AArguments.join('|');
      return true;
    };
    launcher.Open = [this](const QUrl& AUrl) {
      started << AUrl.toString(QUrl::FullyEncoded);
      return true;
    };
    return launcher;
  }
  void Select(const QString& AText) { Window().Editor()->setTextCursor(Window().Editor()->document()->find(AText)); }
  QString TargetOf(const QString& AText) {
    QTextCursor found = Window().Editor()->document()->find(AText);
    return qlx::LinkTargetAt(found);
  }
  int FocusedID() { return Window().ActiveNote()->Model->Info(Window().FocusedNode()).ID; }
  // Reads the GUID through dm, so the file has to be open.
  QString B1Link() { return qlx::ItemLinkTarget(dm->GetGuid(beta, b1)); }
  void Trigger(QStringView AName) { Window().Actions()->Action(AName)->trigger(); }
  // A Ctrl+click on the middle of AText.
  void CtrlClick(const QString& AText) {
    TPageEditor& editor = *Window().Editor();
    QTextCursor found = editor.document()->find(AText);
    // Lands inside the link rather than on its edge: "great" spans 8 to 13, which gives position
    // 10.
    found.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = editor.cursorRect(found).center();
    // Only the release is sent, so following a link must hang on that event. The position is in
    // viewport coordinates, as cursorRect gives them, and no button is held any more.
    QMouseEvent release(QEvent::MouseButtonRelease, at, editor.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(editor.viewport(), &release);
  }
  QStringList started;
};

TEST_F(TfMLinksTest, HyperlinkDialogMakesALinkThatACtrlClickFollows) {
  OpenFile();
  Select(QStringLiteral("plan"));
  const QString target = B1Link();
  OnDialog<TfrmHyperText>([&](TfrmHyperText& ADialog) {
    EXPECT_EQ(ADialog.windowTitle(), "Insert Hyperlink");
    EXPECT_EQ(ADialog.TextBox()->text(), "plan");
    EXPECT_FALSE(ADialog.RemoveButton()->isVisible());
    // A target of nothing but blanks counts as empty and keeps OK disabled.
    ADialog.TargetBox()->setText("   ");
    EXPECT_FALSE(ADialog.OkButton()->isEnabled());
    // The blanks around the target have to be gone from the stored link, which is compared with
    // the bare target below.
    ADialog.TargetBox()->setText(" " + target + " ");
    ADialog.ToolTipBox()->setText("the plan");
  });
  Trigger(u"InsertHyperlink");
  EXPECT_EQ(Window().Editor()->toPlainText(), "See the plan here");
  EXPECT_EQ(TargetOf("plan"), target);
  EXPECT_TRUE(Window().IsModified());

  // Editing the link from a caret inside it: the dialog shows it.
  QTextCursor caret = Window().Editor()->document()->find(QStringLiteral("pl"));
  // Leaves a bare caret between "pl" and "an". The command must find the whole link from there,
  // since the new text replaces all of "plan".
  caret.clearSelection();
  Window().Editor()->setTextCursor(caret);
  OnDialog<TfrmHyperText>([&](TfrmHyperText& ADialog) {
    EXPECT_EQ(ADialog.windowTitle(), "Edit Hyperlink");
    EXPECT_EQ(ADialog.TargetBox()->text(), target);
    EXPECT_EQ(ADialog.ToolTipBox()->text(), "the plan");
    ADialog.TextBox()->setText("great plan");
  });
  Trigger(u"InsertHyperlink");
  EXPECT_EQ(Window().Editor()->toPlainText(), "See the great plan here");
  EXPECT_EQ(TargetOf("great plan"), target);

  CtrlClick(QStringLiteral("great"));
  // Lets events still queued from the click run before the active note is checked.
  QApplication::processEvents();
  EXPECT_EQ(Window().ActiveNote()->Note.ID, beta);
  EXPECT_EQ(FocusedID(), b1);
  // The hint of the link on A1's page names the item it leads to.
  EXPECT_EQ(qlx::LinkHint(target, Window().Links()->CaptionOf), "B1");
}

TEST_F(TfMLinksTest, LinkToItemGivesTheChosenItemAGuidFirst) {
  // An item of an older file, without a GUID.
  OpenFile([&] { dm->ExecSQL(QStringLiteral("update Table%1 set guid = null where ID = %2").arg(beta).arg(b1)); });
  ASSERT_TRUE(dm->GetGuid(beta, b1).isNull());
  Select(QStringLiteral("here"));
  OnDialog<TfrmItemLink>([&](TfrmItemLink& ADialog) {
    QTreeWidget& tree = *ADialog.Tree();
    QTreeWidgetItem* betaNote = tree.findItems("Beta", Qt::MatchExactly).value(0);
    // A fatal assertion here leaves only the handler, not the test; the checks after the trigger
    // still run.
    ASSERT_NE(betaNote, nullptr);
    betaNote->setExpanded(true);
    ASSERT_EQ(betaNote->childCount(), 1);
    tree.setCurrentItem(betaNote);
    EXPECT_EQ(ADialog.ItemID(), 0);  // a note cannot be linked to
    tree.setCurrentItem(betaNote->child(0));
  });
  Trigger(u"InsertLinkToItem");
  const QUuid guid = dm->GetGuid(beta, b1);
  ASSERT_FALSE(guid.isNull());
  EXPECT_EQ(TargetOf("here"), qlx::ItemLinkTarget(guid));
  Window().OpenURL(qlx::ItemLinkTarget(guid));
  EXPECT_EQ(FocusedID(), b1);
}

TEST_F(TfMLinksTest, CopiedItemLinksPasteAsLinksAndExternalOnesStartAnotherInstance) {
  OpenFile();
  Window().ActiveTree()->SetFocusedNode(Window().ActiveNote()->Model->IndexOfID(a2));
  Trigger(u"TreeCopyItemLink");
  const QString link = qlx::ClipboardItemLinkTarget(dm->GetGuid(alpha, a2));
  EXPECT_EQ(QApplication::clipboard()->text(), link);
  // A1a's page is empty, so after the paste it holds nothing but the link. Its text is the note's
  // caption, a backslash and the item's caption.
  Window().ActiveTree()->SetFocusedNode(Window().ActiveNote()->Model->IndexOfID(a1a));
  Window().Editor()->paste();
  EXPECT_EQ(Window().Editor()->toPlainText(), "Alpha\\A2");
  EXPECT_EQ(TargetOf("Alpha\\A2"), link);

  Trigger(u"TreeCopyItemLinkExternal");
  const QString external = QApplication::clipboard()->text();
  EXPECT_EQ(external, "qlx://" + Window().OpenFileName() + "/" + qlx::GuidToText(dm->GetGuid(alpha, a1a)));
  // The address names the file that is already open, yet it goes to a new instance of this program
  // with the whole link as its one argument. The single entry in started also shows that nothing
  // before it used the launcher.
  Window().OpenURL(external);
  EXPECT_EQ(started, QStringList{QCoreApplication::applicationFilePath() + " " + external});
}

TEST_F(TfMLinksTest, SubtreeTablesOfContentsIndentByTreeDepth) {
  const QString file = MakeTwoNoteFile(QStringLiteral("toc.qlx"));
  dm->OpenFile(file, QString());
  const int a1a1 = MakeItem(alpha, a1a, 0, QStringLiteral("A1a1"));
  // Gets the next ID after its parent in the same note, which is why its GUID is read below with
  // a1a1 + 1.
  MakeItem(alpha, a1a1, 0, QStringLiteral("A1a1x"));
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), alpha, a2);
  Trigger(u"InsertTocAllLevels");  // A2 has no children: nothing
  EXPECT_EQ(Window().Editor()->toPlainText(), "");
  Window().ActiveTree()->SetFocusedNode(Window().ActiveNote()->Model->IndexOfID(a1));
  Trigger(u"InsertTocAllLevels");
  // Eight blanks for each level below the first one listed: A1a has none, A1a1 has 8 and A1a1x has
  // 16. A1 itself is not listed.
  EXPECT_EQ(Window().Editor()->toPlainText(), "A1a\n        A1a1\n                A1a1x\n");
  EXPECT_EQ(TargetOf("A1a1x"), qlx::ItemLinkTarget(dm->GetGuid(alpha, a1a1 + 1)));
  QTextCursor indent = Window().Editor()->document()->find(QStringLiteral("        A1a1"));
  // One past the start, so the format read is that of the first blank of the indent.
  indent.setPosition(indent.selectionStart() + 1);
  EXPECT_FALSE(indent.charFormat().isAnchor()) << "the indent is not part of the link";

  Window().ActiveTree()->SetFocusedNode(Window().ActiveNote()->Model->IndexOfID(a1a));
  Trigger(u"InsertTocOneLevel");
  // One level stops at the direct children, so A1a1x is left out.
  EXPECT_EQ(Window().Editor()->toPlainText(), "A1a1\n");
}

TEST_F(TfMLinksTest, DesktopLinksStartThisProgramOnTheItem) {
  // The desktop folder comes from the user's folder settings.
  QTemporaryDir home;
  // The test does not create this folder, so the commands have to.
  const QString desktop = home.filePath("Schreibtisch");
  QFile dirs(home.filePath("user-dirs.dirs"));
  ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
  // Qt reads user-dirs.dirs in XDG_CONFIG_HOME to find the desktop folder. The assertion below
  // makes sure of that before anything is written there.
  dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
  dirs.close();
  const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), desktop);

  const QString file = MakeTwoNoteFile(QStringLiteral("my notes.qlx"));
  dm->OpenFile(file, QString());
  // A slash and a colon cannot stay in the file names, so both files are expected as "a_b_ c":
  // each becomes an underscore and the blank remains.
  dm->ExecSQL(QStringLiteral("update Table%1 set caption = 'a/b: c' where ID = %2").arg(alpha).arg(a1));
  dm->CloseFile();
  Window().NoteFileOpen(file, QString(), alpha, a1);
  Window().Editor()->insertPlainText(QStringLiteral("the page"));
  Trigger(u"TreeSendDesktopLnk");
  Trigger(u"TreeSendDesktopFile");
  // Put back before the checks below, as a fatal one among them would leave the test early.
  qputenv("XDG_CONFIG_HOME", previous);

  QFile page(QDir(desktop).filePath("a_b_ c.rtf"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains("the page"));

  const QString launcher = QDir(desktop).filePath("a_b_ c.desktop");
  ASSERT_TRUE(QFileInfo::exists(launcher));
  QProcess validate;
  // Needs the desktop-file-validate tool on the machine; without it waitForFinished returns false
  // and the test fails here.
  validate.start("desktop-file-validate", {launcher});
  ASSERT_TRUE(validate.waitForFinished(30000));
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  QFile written(launcher);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The notes file's path contains a blank and therefore has to stand in quotes, followed by the
  // item's GUID.
  EXPECT_TRUE(written.readAll().contains(
      QStringLiteral("\"%1\" %2").arg(file, qlx::GuidToText(dm->GetGuid(alpha, a1))).toUtf8()));
}

TEST_F(TfMLinksTest, DroppedFilesBecomeFileLinks) {
  OpenFile();
  QFile note(Path("read me.txt"));
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.close();
  // Dropped on the page: a link in the "file://" form where it was dropped.
  TPageEditor& editor = *Window().Editor();
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(Path("read me.txt"))});
  // The found cursor stands at the end of "here", the end of the page, so the link is expected
  // right behind that word.
  const QPoint end = editor.cursorRect(editor.document()->find(QStringLiteral("here"))).bottomRight();
  // A drop is preceded by a drag enter, and the editor has to accept that one for files.
  QDragEnterEvent enter(end, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(end), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &drop);
  QApplication::processEvents();
  const QString url = QUrl::fromLocalFile(Path("read me.txt")).toString(QUrl::FullyEncoded);
  EXPECT_EQ(editor.toPlainText(), "See the plan here" + url + "\n");
  EXPECT_EQ(TargetOf(url), url);
  Window().OpenURL(url);
  Window().InsertFileLinks({Path("read me.txt")}, true);
  // The first link shows its blank encoded as "%20", so this search can only hit the second, whose
  // target is the bare file name.
  EXPECT_EQ(TargetOf("read me.txt"), "read me.txt");
  Window().OpenURL("read me.txt");  // relative to the notes file's folder
  // Both links lead to the same address: the bare name is completed with the notes file's folder
  // before it is opened.
  EXPECT_EQ(started, (QStringList{url, url}));
}

}  // namespace
