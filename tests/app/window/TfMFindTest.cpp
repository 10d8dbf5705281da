// Find and Replace in the real window: opening with the selection, Find
// Next of the menu, the marks shared with the Search page, and the edit
// commands on the dialog's and the Search page's text boxes.

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "WindowFixture.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "config/SettingKeys.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "search/widget/THitMarks.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TfrmFind.h"

namespace keys = qlx::keys;

namespace {

class TfMFindTest : public WindowFixture {
 protected:
  // The two-note file with APage on A1, shown.
  void OpenFile(const QString& APage) {
    const QString file = MakeTwoNoteFile(QStringLiteral("find.qlx"));
    dm->OpenFile(file, QString());
    QBuffer page;
    page.setData(qlx::PageFromPlainText(APage));
    page.open(QIODevice::ReadOnly);
    dm->EditRVFData(alpha, a1, page);
    dm->CloseFile();
    Window().NoteFileOpen(file, QString(), alpha, a1);
    ASSERT_TRUE(Window().FileIsOpen());
  }
  TPageEditor& Editor() { return *Window().Editor(); }
  void Select(int AFrom, int ATo) {
    QTextCursor cursor = Editor().textCursor();
    cursor.setPosition(AFrom);
    cursor.setPosition(ATo, QTextCursor::KeepAnchor);
    Editor().setTextCursor(cursor);
  }
  void Trigger(QStringView AName) {
    Window().UpdateEditorActions();
    QAction* action = Window().Actions()->Action(AName);
    ASSERT_TRUE(action->isEnabled()) << AName.toString().toStdString();
    action->trigger();
  }
  // Gives AWidget's window the activation and AWidget the focus.
  static void Focus(QWidget& AWidget) {
    QApplication::setActiveWindow(AWidget.window());  // a tool window is not activated offscreen
    AWidget.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(AWidget.hasFocus());
  }
};

TEST_F(TfMFindTest, FindAndReplaceOpenOnTheirTabWithTheSelectionOnOneLine) {
  OpenFile(QStringLiteral("first line\r\nsecond line"));
  Select(6, 17);
  Trigger(u"EditFind");
  TfrmFind* dialog = Window().FindDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Tab(), TfrmFind::tabFind);
  EXPECT_EQ(dialog->FindText(), QStringLiteral("linesecond"));

  dialog->ReplaceBox()->setEditText(QStringLiteral("left over"));
  Select(0, 5);
  Trigger(u"EditReplace");
  EXPECT_EQ(Window().FindDialog(), dialog);  // one dialog, kept
  EXPECT_EQ(dialog->Tab(), TfrmFind::tabReplace);
  EXPECT_EQ(dialog->FindText(), QStringLiteral("first"));
  EXPECT_TRUE(dialog->ReplaceBox()->currentText().isEmpty());
}

// Find Next of the menu: the dialog's text with the options stored when it
// closed, no going round, a message when nothing is left; without a text
// it opens the dialog.
TEST_F(TfMFindTest, MenuFindNextUsesTheStoredOptionsAndSaysWhenNothingIsLeft) {
  OpenFile(QStringLiteral("Word word WORD"));
  Trigger(u"EditFindNext");
  TfrmFind* dialog = Window().FindDialog();
  ASSERT_TRUE(dialog && dialog->isVisible());

  dialog->FindBox()->setEditText(QStringLiteral("word"));
  dialog->MatchCaseBox()->setChecked(true);
  dialog->close();
  EXPECT_TRUE(cfg->Read(keys::Find::MatchCase));
  Select(0, 0);
  Trigger(u"EditFindNext");
  EXPECT_EQ(Editor().textCursor().selectionStart(), 5);
  Answer(QMessageBox::Ok);
  Trigger(u"EditFindNext");
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Search string not found!"))) << answered.toStdString();
  EXPECT_EQ(Editor().textCursor().selectionStart(), 5);
}

// One set of frames over the editor: editing the page drops the dialog's
// marks as it drops the Search page's, and the dialog's recent texts are
// the Search page's.
TEST_F(TfMFindTest, TheDialogSharesMarksAndRecentTextsWithTheSearchPage) {
  OpenFile(QStringLiteral("one two one"));
  Window().SearchPage()->SearchBox()->setEditText(QStringLiteral("from the page"));
  ASSERT_TRUE(Window().SearchPage()->StartSearch(0));
  Window().SearchPage()->StopSearch();

  Trigger(u"EditFind");
  TfrmFind& dialog = *Window().FindDialog();
  EXPECT_EQ(dialog.FindBox()->itemText(0), QStringLiteral("from the page"));
  dialog.FindBox()->setEditText(QStringLiteral("one"));
  dialog.MarkAll();
  EXPECT_TRUE(Window().HitMarks()->HasMarks());
  Editor().textCursor().insertText(QStringLiteral("x"));
  EXPECT_FALSE(Window().HitMarks()->HasMarks());

  dialog.FindNext();
  dialog.close();
  EXPECT_EQ(Window().SearchPage()->RecentTexts(), (QStringList{QStringLiteral("one"), QStringLiteral("from the page")}));
}

// Cut, Copy, Paste As Text, Select All, Delete and Undo of the window act on
// the focused text box, also over a read-only page.
TEST_F(TfMFindTest, EditCommandsActOnTheFocusedFindOrSearchBox) {
  OpenFile(QStringLiteral("page text"));
  Editor().setReadOnly(true);
  Trigger(u"EditFind");
  QLineEdit& findBox = *Window().FindDialog()->FindBox()->lineEdit();
  Window().TaskPane()->show();
  Window().TaskPane()->ShowPage(Window().SearchPage());
  QLineEdit& searchBox = *Window().SearchPage()->SearchBox()->lineEdit();

  for (QLineEdit* box : {&findBox, &searchBox}) {
    SCOPED_TRACE(box == &findBox ? "find box" : "search box");
    box->setText(QStringLiteral("needle"));
    Focus(*box);
    Trigger(u"EditSelectAll");
    EXPECT_EQ(box->selectedText(), QStringLiteral("needle"));
    Trigger(u"EditCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("needle"));
    Trigger(u"EditDelete");
    EXPECT_TRUE(box->text().isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Trigger(u"EditPasteAsText");
    EXPECT_EQ(box->text(), QStringLiteral("pasted"));
    Trigger(u"EditUndo");
    EXPECT_NE(box->text(), QStringLiteral("pasted"));
    box->setText(QStringLiteral("cut me"));
    box->selectAll();
    Trigger(u"EditCut");
    EXPECT_TRUE(box->text().isEmpty()) << box->text().toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cut me"));
    Trigger(u"EditPasteWithFormatting");
    EXPECT_EQ(box->text(), QStringLiteral("cut me"));
  }
  EXPECT_EQ(Editor().toPlainText(), QStringLiteral("page text"));
}

// The window's menu keys stay live under the dialog; Alt+A is the
// dialog's Replace All there, not the Table menu.
TEST_F(TfMFindTest, TheDialogsAccessKeysComeBeforeTheWindowsMenuKeys) {
  OpenFile(QStringLiteral("fox fox"));
  Trigger(u"EditReplace");
  TfrmFind& dialog = *Window().FindDialog();
  dialog.FindBox()->setEditText(QStringLiteral("fox"));
  dialog.ReplaceBox()->setEditText(QStringLiteral("cat"));
  Focus(*dialog.ReplaceBox()->lineEdit());
  QTest::keyClick(dialog.ReplaceBox()->lineEdit(), Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Editor().toPlainText(), QStringLiteral("cat cat"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
