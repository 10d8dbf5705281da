// Find and Replace in the page: the dialog, Find Next of the Edit menu, and
// the edit commands on the dialog's and the Search page's text boxes.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include "app/WindowTexts.h"
#include "app/window/TMainActions.h"
#include "app/window/TTaskPane.h"
#include "app/window/TfM.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "editor/widget/TPageEditor.h"
#include "search/PageFind.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TfrmFind.h"

namespace keys = qlx::keys;

void TfM::BindFindCommands() {
  FActions->Bind(u"EditFind", [this] { OpenFindDialog(false); });
  FActions->Bind(u"EditReplace", [this] { OpenFindDialog(true); });
  FActions->Bind(u"EditFindNext", [this] { FindNextCommand(); });
  // The Search page's box: Undo, Cut, Copy and Delete follow its state.
  const QLineEdit* searchBox = FSearchPage->SearchBox()->lineEdit();
  connect(searchBox, &QLineEdit::selectionChanged, this, &TfM::UpdateEditorActions);
  connect(searchBox, &QLineEdit::textChanged, this, &TfM::UpdateEditorActions);
}

void TfM::OpenFindDialog(bool AReplace) {
  if (!FFindDialog) {
    FFindDialog = new TfrmFind(
        FCfg, [this]() -> QTextEdit* { return FileIsOpen() ? FEditor : nullptr; }, *FHitMarks, this);
    connect(FFindDialog, &TfrmFind::TextBoxStateChanged, this, &TfM::UpdateEditorActions);
    // The recent search texts are shared with the Search page's box.
    connect(FFindDialog, &TfrmFind::Closed, FSearchPage, &TSearchPage::ReadRecentTexts);
  }
  FCfg.Write(keys::Find::History, FSearchPage->RecentTexts());
  FFindDialog->Open(qlx::SelectionAsOneLine(FEditor->textCursor().selectedText()),
                    AReplace ? TfrmFind::tabReplace : TfrmFind::tabFind);
}

// Edit -> Find Next: the dialog's find text with the options last stored,
// from the caret on, without going round to the other end of the page.
void TfM::FindNextCommand() {
  const QString text = FFindDialog ? FFindDialog->FindText() : QString();
  if (text.isEmpty()) {
    OpenFindDialog(false);
    return;
  }
  const qlx::TPageFindOptions options{.WholeWord = FCfg.Read(keys::Find::WholeWord),
                                      .MatchCase = FCfg.Read(keys::Find::MatchCase),
                                      .Backward = !FCfg.Read(keys::Find::Down)};
  const QTextCursor found = qlx::FindInPage(*FEditor->document(), text, FEditor->textCursor(), options);
  if (found.isNull()) {
    QMessageBox::information(this, qlx::kProgramName,
                             qlx::LangText(u"StrNotFound", QStringLiteral("Search string not found!")));
    return;
  }
  FEditor->setTextCursor(found);
  FEditor->ensureCursorVisible();
}

QLineEdit* TfM::FocusedSearchTextBox() const {
  const QWidget* focus = QApplication::focusWidget();
  // The focus may rest on the drop-down itself, which passes keys to its
  // line edit.
  auto focusedEdit = [focus](const QComboBox* ABox) {
    return focus && (focus == ABox || focus == ABox->lineEdit()) ? ABox->lineEdit() : nullptr;
  };
  if (FFindDialog && FFindDialog->isVisible() && FFindDialog->isActiveWindow())
    for (const QComboBox* box : {FFindDialog->FindBox(), FFindDialog->ReplaceBox()})
      if (QLineEdit* edit = focusedEdit(box)) return edit;
  return FTaskPane->isVisible() ? focusedEdit(FSearchPage->SearchBox()) : nullptr;
}
