// Templates in the real window on a real notes file: the note's default
// template, the "Add Item After" drop-down, Insert -> Template and Send To ->
// Template.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "templates/TemplateFiles.h"
#include "templates/widget/TCreateTemplateDialog.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Checks how template items kept in the notes file, and template files on disk, become new items
// or page text in the main window, and how a page is saved as a template file. Template items live
// in a note with a fixed ID, so the ordinary item and page calls work on them too. The fixture
// builds such an item with a child, makes it the default of a second note and opens the window
// there. Tests then run a command or a menu entry and compare the tree, the editor text or the
// stored page.
constexpr int kTemplates = Schema::kTemplatesNoteID;

class TfMTemplatesTest : public WindowFixture {
 protected:
  // Template "Report" (page "report body") with child "Section"; note
  // "Work" with X and Y whose default template is "Report"; opened on X.
  void OpenFile() {
    const QString file = Path(QStringLiteral("templates.qlx"));
    dm->CreateFile(file, QString());
    // The table for template items has to be there before the first item is put into it.
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(kTemplates), true));
    report = MakeItem(kTemplates, 0, 0, QStringLiteral("Report"));
    MakeItem(kTemplates, report, 0, QStringLiteral("Section"));
    SetPage(kTemplates, report, qlx::PageFromPlainText(QStringLiteral("report body")));
    TNoteRecord record(dm->GenerateNoteID(), QStringLiteral("Work"), 200, 16);
    // The template is made before the note because the note's record stores the template's item
    // ID.
    record.TplID = report;
    dm->AddNoteRecord(record);
    work = MakeNote(QString(), record.ID);
    x = MakeItem(work, 0, 0, QStringLiteral("X"));
    MakeItem(work, 0, 1, QStringLiteral("Y"));
    dm->CloseFile();
    Window().NoteFileOpen(file, QString(), work, x);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  // The bytes are taken by value because QBuffer works on a QByteArray it does not own; the
  // parameter stays alive as long as the buffer.
  void SetPage(int ANote, int AItem, QByteArray ABytes) {
    QBuffer buffer(&ABytes);
    buffer.open(QIODevice::ReadOnly);
    dm->EditRVFData(ANote, AItem, buffer);
  }

  // The plain text of a stored page.
  QString StoredText(int ANote, int AItem) {
    auto blob = dm->GetRVFData(ANote, AItem);
    // The bytes are copied out before the stream is handed back, since the move gives up ownership
    // and the blob must not be used afterwards.
    const QByteArray bytes = blob->readAll();
    dm->FreeBLOBStream(std::move(blob));
    return qlx::PagePlainText(bytes);
  }

  // Makes the folder if needed and returns the full path. The name is appended directly, so the
  // folder path must end in a separator. The file is closed when the QFile goes out of scope, so
  // it is complete once this returns.
  QString TemplateFile(const QString& AName, const QByteArray& ABytes) {
    EXPECT_TRUE(qlx::EnsureTemplateFolder(folders.TemplatesDir()));
    const QString path = folders.TemplatesDir() + AName;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ABytes);
    return path;
  }

  // The drop-down of "Add Item After" on the tree tool bar, filled as when
  // it opens.
  QMenu& AddAfterMenu() {
    TMainActions& actions = *Window().Actions();
    // The menu hangs on the button the tool bar made for the action, so it is reached through that
    // widget and not through the action.
    auto* button = qobject_cast<QToolButton*>(
        actions.ToolBar(u"tbTree")->widgetForAction(actions.Action(u"TreeAddItemAfter")));
    EXPECT_NE(button, nullptr);
    EXPECT_NE(button->menu(), nullptr);
    // Emitting the signal by hand fills the menu without popping it up.
    emit button->menu()->aboutToShow();
    return *button->menu();
  }

  // The whole text must match, with the mnemonic's ampersand, as in "From &Clipboard". With no
  // match the test is marked as failed and null is returned.
  static QAction* EntryNamed(QMenu& AMenu, const QString& AText) {
    for (QAction* action : AMenu.actions())
      if (action->text() == AText) return action;
    ADD_FAILURE() << "no entry " << AText.toStdString();
    return nullptr;
  }

  TItemTreeModel& WorkTree() { return *Window().NoteOfID(work)->Model; }

  // Item and note IDs, set by OpenFile and 0 until then.
  int report = 0, work = 0, x = 0;
};

TEST_F(TfMTemplatesTest, AddItemAfterUsesTheDefaultTemplate) {
  OpenFile();
  Window().AddItemCommand(TAddItemType::atAfter);
  // The template is copied with its child, which TreeText shows indented by two spaces. X was
  // focused, so the copy lands between X and Y.
  EXPECT_EQ(TreeText(WorkTree()), (QStringList{"X", "Report", "  Section", "Y"}));
  EXPECT_EQ(WorkTree().Info(Window().FocusedNode()).Caption, QStringLiteral("Report"));
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("report body"));
}

TEST_F(TfMTemplatesTest, AMissingDefaultTemplateFallsBackToAPlainItemSilently) {
  OpenFile();
  // Deleted after opening, so the note still names a default template that no longer exists.
  dm->DeleteItem(kTemplates, report);
  const QModelIndex node = Window().AddItemCommand(TAddItemType::atChild);
  ASSERT_TRUE(node.isValid());
  EXPECT_TRUE(WorkTree().Info(node).Caption.startsWith(u"New Item")) << WorkTree().Info(node).Caption.toStdString();
  // X, the new child and Y: no "Section" came along.
  EXPECT_EQ(TreeText(WorkTree()).size(), 3);
}

// The file goes into the page of the item the default template made.
TEST_F(TfMTemplatesTest, ATemplateFileFromTheAddAfterListInsertsIntoTheItemFromTheDefaultTemplate) {
  // Both files are written before the menu is filled, since the list is taken from the folder; the
  // .doc file must not appear in it.
  TemplateFile(QStringLiteral("greeting.txt"), "Hello from a file. ");
  TemplateFile(QStringLiteral("ignored.doc"), "not a template");
  OpenFile();
  QMenu& menu = AddAfterMenu();
  QStringList texts;
  for (const QAction* action : menu.actions()) texts << action->text();
  // The empty text is the separator. Of the template items only the top-level "Report" is listed,
  // not its child, and the files follow.
  EXPECT_EQ(texts, (QStringList{"From &Clipboard", "From &Files...", "", "Report", "greeting.txt"}));

  EntryNamed(menu, QStringLiteral("greeting.txt"))->trigger();
  EXPECT_EQ(TreeText(WorkTree()), (QStringList{"X", "Report", "  Section", "Y"}));
  // The item and its page come first, then the file's text goes in at the start of that page,
  // ahead of "report body".
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("Hello from a file. report body"));
  EXPECT_TRUE(Window().IsModified());
  // StoredText reads the notes file and not the editor, so the change has to be saved first.
  Window().NoteFileSave();
  // Row 1 is the new item, right after X.
  const QModelIndex created = WorkTree().index(1, 0);
  EXPECT_EQ(StoredText(work, WorkTree().Info(created).ID), QStringLiteral("Hello from a file. report body"));
  EXPECT_EQ(StoredText(kTemplates, report), QStringLiteral("report body")) << "the template is unchanged";
}

TEST_F(TfMTemplatesTest, AMissingTemplateItemFromTheListIsReported) {
  OpenFile();
  // The entry is fetched while the template still exists and triggered after its deletion, which
  // gives a list that is out of date.
  QAction* entry = EntryNamed(AddAfterMenu(), QStringLiteral("Report"));
  dm->DeleteItem(kTemplates, report);
  // The answer is prepared first because the message box blocks until it is closed.
  Answer(QMessageBox::Ok);
  entry->trigger();
  EXPECT_EQ(answered, QStringLiteral("Template is not exist.\n"));
  // The refusal comes without leaving an empty item behind.
  EXPECT_EQ(TreeText(WorkTree()), (QStringList{"X", "Y"}));
}

TEST_F(TfMTemplatesTest, InsertTemplateInsertsTheItemPageAtTheCaretAsOneStep) {
  OpenFile();
  TPageEditor& editor = *Window().Editor();
  editor.setPlainText(QStringLiteral("before after"));
  QTextCursor caret = editor.textCursor();
  // Position 7 is just after "before ", six letters and a space.
  caret.setPosition(7);
  editor.setTextCursor(caret);
  Window().InsertTemplateItem(report);
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("before report bodyafter"));
  // A single undo must take out the whole insertion and nothing else.
  editor.undo();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("before after"));
}

TEST_F(TfMTemplatesTest, ADamagedTemplatePageIsRefusedWithAMessage) {
  OpenFile();
  const QByteArray page = qlx::PageFromPlainText(QStringLiteral("report body"));
  // Dropping the last 5 bytes leaves a stored page that is cut short and cannot be read in full.
  SetPage(kTemplates, report, page.left(page.size() - 5));
  TPageEditor& editor = *Window().Editor();
  editor.setPlainText(QStringLiteral("kept"));
  Answer(QMessageBox::Ok);
  Window().InsertTemplateItem(report);
  EXPECT_TRUE(answered.startsWith(u"The template cannot be inserted")) << answered.toStdString();
  // A page that fails to load must leave the editor's text as it was.
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("kept"));
}

TEST_F(TfMTemplatesTest, SendToTemplateWritesTheSelectionOrThePageAsRtf) {
  OpenFile();
  TPageEditor& editor = *Window().Editor();
  editor.setPlainText(QStringLiteral("first part, second part"));
  QTextCursor selection = editor.textCursor();
  selection.setPosition(0);
  // Characters 0 to 10 are "first part".
  selection.setPosition(10, QTextCursor::KeepAnchor);
  editor.setTextCursor(selection);
  // The order matters: the first round creates the file and the second, under the same name, has
  // to confirm replacing it. The selection survives the first round, so the dialog is preset to it
  // again and the second round must switch to the full text.
  for (const bool fromSelection : {true, false}) {
    OnDialog<TCreateTemplateDialog>([&](TCreateTemplateDialog& dialog) {
      EXPECT_TRUE(dialog.FromSelection()) << "preset while the page has a selection";
      // The spaces around the name are trimmed, so the file read back below is "Saved.rtf".
      dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("  Saved  "));
      if (!fromSelection) dialog.findChild<QRadioButton*>(QStringLiteral("rbFullText"))->setChecked(true);
    });
    if (!fromSelection) Answer(QMessageBox::Yes);  // the first round made the file
    Window().SendToTemplate();
    QTextDocument saved;
    QString error;
    ASSERT_TRUE(qlx::ReadTemplateFile(folders.TemplatesDir() + QStringLiteral("Saved.rtf"), saved, &error))
        << error.toStdString();
    EXPECT_EQ(saved.toPlainText(), fromSelection ? QStringLiteral("first part") : editor.toPlainText());
  }
}

// A plain item (the default template is not used), titled from the first
// line of the clipboard, with the clipboard pasted into its page.
TEST_F(TfMTemplatesTest, FromClipboardTitlesAPlainItemAndPastesIntoItsPage) {
  OpenFile();
  QApplication::clipboard()->setText(QStringLiteral("  Shopping list\nmilk, bread"));
  EntryNamed(AddAfterMenu(), QStringLiteral("From &Clipboard"))->trigger();
  // The title loses the leading spaces of the clipboard's first line, while the page keeps them.
  // No "Section" below the new item shows that the default template stayed out.
  EXPECT_EQ(TreeText(WorkTree()), (QStringList{"X", "Shopping list", "Y"}));
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("  Shopping list\nmilk, bread"));
}

}  // namespace
