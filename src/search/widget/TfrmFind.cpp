/*
 * Builds the dialog's controls once and runs searches and replacements on whatever editor FEditor
 * returns at the moment of each action. Both tabs share one set of controls, which SetTab relabels
 * and shows or hides, so the tab bar's current index is the only record of the mode. FindNext
 * selects the match in the editor, and Replace relies on that selection before it calls FindNext
 * to move on. FMarkStr ties the frames in FMarks to the text they were made for, so that a search
 * for another text removes them. Open refills the recent lists, and done writes lists and options
 * back when the dialog closes.
 */
#include "search/widget/TfrmFind.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "config/IniFile.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "search/widget/RecentTextBox.h"
#include "search/widget/THitMarks.h"

namespace keys = qlx::keys;

namespace {

constexpr QStringView kLanguageSection = u"Find";

// The box has no parent here; it gets one when the layout that holds it is installed on the
// dialog.
QComboBox* NewTextBox() {
  auto* box = new QComboBox;
  box->setEditable(true);
  // By default an editable combo box adds the typed text to its list on Enter. The lists here are
  // changed through the recent-text functions instead.
  box->setInsertPolicy(QComboBox::NoInsert);
  // One row above the limit of recent texts, so that a full list with one extra entry still opens
  // without scrolling.
  box->setMaxVisibleItems(qlx::kMaxRecentFindTexts + 1);
  box->setMinimumContentsLength(24);
  // The width follows the minimum length of 24 characters and not the entries, so a long recent
  // text cannot widen the dialog.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

}  // namespace

// BuildControls has to run first, because ReadOptions and SetTab use the widgets it creates. Tab 0
// is already current by then, so SetTab goes straight on to label the second button and hide the
// replace controls.
TfrmFind::TfrmFind(qlx::IniFile& ASettings, std::function<QTextEdit*()> AEditor, THitMarks& AMarks,
                   QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowStaysOnTopHint),
      FSettings(ASettings),
      FEditor(std::move(AEditor)),
      FMarks(AMarks) {
  setWindowTitle(qlx::LangText(u"Caption", QStringLiteral("Find and Replace"), kLanguageSection));
  setSizeGripEnabled(true);
  BuildControls();
  ReadOptions();
  SetTab(tabFind);
}

void TfrmFind::BuildControls() {
  FTabs = new QTabBar;
  FTabs->addTab(qlx::LangText(u"tsFind", QStringLiteral("Find"), kLanguageSection));
  FTabs->addTab(qlx::LangText(u"tsReplace", QStringLiteral("Replace"), kLanguageSection));
  FTabs->setExpanding(false);
  FTabs->setDrawBase(false);
  // Connected only after the tabs are added: the first addTab already emits currentChanged, and
  // SetTab would then run on controls that are still null.
  connect(FTabs, &QTabBar::currentChanged, this, [this](int ATab) { SetTab(TTab(ATab)); });

  FFindBox = NewTextBox();
  FReplaceBox = NewTextBox();
  auto* findLabel = new QLabel(qlx::LangText(u"lblFind", QStringLiteral("Fi&nd what:"), kLanguageSection));
  findLabel->setBuddy(FFindBox);
  FReplaceLabel = new QLabel(qlx::LangText(u"lblReplace", QStringLiteral("Re&place with:"), kLanguageSection));
  FReplaceLabel->setBuddy(FReplaceBox);
  // activated is emitted for a choice by the user, not for setCurrentIndex in code, so
  // RecordFindText cannot set off the clear question.
  connect(FFindBox, &QComboBox::activated, this, [this](int AIndex) {
    qlx::HandleClearListChoice(*FFindBox, AIndex,
                               QStringLiteral("Do you want to clear all recently used search strings?"));
  });
  connect(FReplaceBox, &QComboBox::activated, this, [this](int AIndex) {
    qlx::HandleClearListChoice(*FReplaceBox, AIndex,
                               QStringLiteral("Do you want to clear all recently used replace strings?"));
  });
  for (QComboBox* box : {FFindBox, FReplaceBox}) {
    // Signal to signal: each change in either edit field is passed on as TextBoxStateChanged
    // without a slot in between.
    connect(box->lineEdit(), &QLineEdit::selectionChanged, this, &TfrmFind::TextBoxStateChanged);
    connect(box->lineEdit(), &QLineEdit::textChanged, this, &TfrmFind::TextBoxStateChanged);
  }

  FMatchCase = new QCheckBox(qlx::LangText(u"cbMatchCase", QStringLiteral("Match &case"), kLanguageSection));
  FWholeWord =
      new QCheckBox(qlx::LangText(u"cbWholeWord", QStringLiteral("Match &whole word only"), kLanguageSection));
  FBackward = new QCheckBox(qlx::LangText(u"cbBackward", QStringLiteral("&Backward direction"), kLanguageSection));
  auto* options = new QGroupBox(qlx::LangText(u"gbOptions", QStringLiteral("Options"), kLanguageSection));
  auto* optionsLayout = new QVBoxLayout(options);
  for (QCheckBox* box : {FMatchCase, FWholeWord, FBackward}) optionsLayout->addWidget(box);

  auto* fields = new QGridLayout;
  fields->addWidget(findLabel, 0, 0);
  fields->addWidget(FFindBox, 0, 1);
  fields->addWidget(FReplaceLabel, 1, 0);
  fields->addWidget(FReplaceBox, 1, 1);
  fields->addWidget(options, 2, 0, 1, 2);
  fields->setColumnStretch(1, 1);
  // Row 3 is empty and takes up the spare height, which keeps the fields at the top when the
  // dialog is enlarged.
  fields->setRowStretch(3, 1);

  FFindNextButton = new QPushButton(qlx::LangText(u"btnFindNext", QStringLiteral("&Find Next"), kLanguageSection));
  FFindNextButton->setDefault(true);
  // Created without a text, since SetTab names it "Mark All" or "Replace" according to the tab.
  // The click handler asks for the tab at the time of the click.
  FSecondButton = new QPushButton;
  FReplaceAllButton =
      new QPushButton(qlx::LangText(u"btnReplaceAll", QStringLiteral("Replace &All"), kLanguageSection));
  FCancelButton = new QPushButton(qlx::LangText(u"strCancel", QStringLiteral("Cancel")));
  connect(FFindNextButton, &QPushButton::clicked, this, &TfrmFind::FindNext);
  connect(FSecondButton, &QPushButton::clicked, this, [this] { Tab() == tabFind ? MarkAll() : Replace(); });
  connect(FReplaceAllButton, &QPushButton::clicked, this, &TfrmFind::ReplaceAll);
  connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // On "Find" the hidden Replace All leaves its place to Cancel; on
  // "Replace" Cancel comes one step below it.
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {FFindNextButton, FSecondButton, FReplaceAllButton, FCancelButton})
    buttons->addWidget(button);
  buttons->addStretch(1);

  auto* body = new QHBoxLayout;
  body->addLayout(fields, 1);
  body->addLayout(buttons);

  FMessage = new QLabel;
  // Messages quote the text searched for. As plain text, a search for "<b>" is shown as typed and
  // not taken as formatting.
  FMessage->setTextFormat(Qt::PlainText);
  FMessage->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTabs);
  layout->addLayout(body, 1);
  layout->addWidget(FMessage);
}

void TfrmFind::ReadOptions() {
  FWholeWord->setChecked(FSettings.Read(keys::Find::WholeWord));
  FMatchCase->setChecked(FSettings.Read(keys::Find::MatchCase));
  // The setting holds the opposite of the box: Down = true leaves Backward unchecked.
  // WriteSettings inverts it again, and the two must stay in step.
  FBackward->setChecked(!FSettings.Read(keys::Find::Down));
}

void TfrmFind::ReadRecentLists() {
  qlx::SetRecentTexts(*FFindBox, qlx::ReadRecentTexts(FSettings, keys::Find::History));
  qlx::SetRecentTexts(*FReplaceBox, qlx::ReadRecentTexts(FSettings, keys::Replace::History));
}

void TfrmFind::WriteSettings() {
  FSettings.Write(keys::Find::History, qlx::RecentTextsOf(*FFindBox));
  FSettings.Write(keys::Replace::History, qlx::RecentTextsOf(*FReplaceBox));
  FSettings.WriteDefault(keys::Find::WholeWord, FWholeWord->isChecked());
  FSettings.WriteDefault(keys::Find::MatchCase, FMatchCase->isChecked());
  FSettings.WriteDefault(keys::Find::Down, !FBackward->isChecked());
}

// The lists are filled before the edit texts are set, so that filling them cannot disturb AText.
// SetTab comes last because it selects the whole find text, and setting a text afterwards would
// drop that selection. The option boxes are not read again; they keep their state while the dialog
// is hidden.
void TfrmFind::Open(const QString& AText, TTab ATab) {
  ReadRecentLists();
  FFindBox->setEditText(AText);
  FReplaceBox->clearEditText();
  FMessage->clear();
  show();
  raise();
  activateWindow();
  SetTab(ATab);
}

void TfrmFind::SetTab(TTab ATab) {
  // From the Find tab, SetTab(tabReplace) sees 0 != 1 and changes the index; the nested call sees
  // 1 == 1 and does the work below. The outer call must return, or that work would be done twice.
  if (FTabs->currentIndex() != ATab) {
    FTabs->setCurrentIndex(ATab);  // comes back here through currentChanged
    return;
  }
  const bool replacing = ATab == tabReplace;
  FSecondButton->setText(replacing ? qlx::LangText(u"btnReplace", QStringLiteral("&Replace"), kLanguageSection)
                                   : qlx::LangText(u"btnMark", QStringLiteral("&Mark All"), kLanguageSection));
  FReplaceLabel->setVisible(replacing);
  FReplaceBox->setVisible(replacing);
  FReplaceAllButton->setVisible(replacing);
  FFindBox->setFocus();
  FFindBox->lineEdit()->selectAll();
}

TfrmFind::TTab TfrmFind::Tab() const { return TTab(FTabs->currentIndex()); }

QString TfrmFind::FindText() const { return FFindBox->currentText(); }

// accept, reject and the window's close button all end up here, so settings are saved whichever
// way the dialog is closed. Listeners to Closed find the settings written and the marks gone.
void TfrmFind::done(int AResult) {
  WriteSettings();
  FMarks.Clear();
  QDialog::done(AResult);
  emit Closed();
}

// The main window's menu keys stay live under a tool window and would take
// Alt+A (Replace All) or Alt+F (Find Next) from the dialog: its own access
// keys are served first.
bool TfrmFind::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->modifiers() == Qt::AltModifier && TriggerAccessKey(key->key())) {
      // Accepting the override stops Qt from also treating the key as a shortcut, so neither a
      // menu item nor the button's own mnemonic acts a second time.
      AEvent->accept();
      return true;
    }
  }
  return QDialog::event(AEvent);
}

// Compares the key with the mnemonic in each control's current text, so translated captions work
// too: "&Find Next" answers to Alt+F. Buttons and check boxes go before labels, and the first
// match wins. Hidden controls are skipped, which leaves Alt+A without effect on the Find tab.
bool TfrmFind::TriggerAccessKey(int AKey) {
  const QKeySequence pressed(Qt::ALT | AKey);
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || !button->isEnabled() || QKeySequence::mnemonic(button->text()) != pressed) continue;
    // Focus moves before the click, so that an action which sets the focus itself, as FindNext
    // does when nothing is found, has the last word.
    button->setFocus();
    button->click();
    return true;
  }
  for (QLabel* label : findChildren<QLabel*>()) {
    // The buddy test also leaves out the message line, whose quoted search text may contain an
    // "&".
    if (!label->isVisible() || !label->buddy() || QKeySequence::mnemonic(label->text()) != pressed) continue;
    label->buddy()->setFocus();
    return true;
  }
  return false;
}

// --- Searching ---------------------------------------------------------------------

qlx::TPageFindOptions TfrmFind::Options() const {
  return {.WholeWord = FWholeWord->isChecked(), .MatchCase = FMatchCase->isChecked(),
          .Backward = FBackward->isChecked()};
}

void TfrmFind::ShowMessage(const QString& AText, TTone ATone) {
  QPalette palette = FMessage->palette();
  palette.setColor(QPalette::WindowText, ATone == TTone::Info ? QColor(Qt::blue) : QColor(Qt::red));
  FMessage->setPalette(palette);
  FMessage->setText(AText);
}

QTextEdit* TfrmFind::TargetEditor(bool AEditing) {
  // Asked anew for each action and never stored, because the open file can change between two
  // clicks. The test of FEditor matters as well: calling an empty std::function throws.
  QTextEdit* editor = FEditor ? FEditor() : nullptr;
  if (!editor) return nullptr;
  // A read-only or locked page is never changed, whatever the buttons say.
  if (AEditing && (editor->isReadOnly() || !editor->isEnabled())) {
    ShowMessage(qlx::LangText(u"strReadOnlyPage", QStringLiteral("Replace: The page is read-only; nothing was replaced."),
                              kLanguageSection),
                TTone::Failure);
    return nullptr;
  }
  return editor;
}

void TfrmFind::RecordFindText() {
  qlx::RecordRecentText(*FFindBox, FindText());
  if (FFindBox->count() > 0) {
    // Silences the box's own signals while the index is set. Its line edit is a separate object
    // and still reports a changed text.
    const QSignalBlocker block(FFindBox);
    FFindBox->setCurrentIndex(0);
  }
}

void TfrmFind::RecordReplaceText() { qlx::RecordRecentText(*FReplaceBox, FReplaceBox->currentText()); }

// Searches from the editor's cursor and wraps around once. A match becomes the new selection, so
// the next call continues from it; a failed search leaves the cursor where it was.
void TfrmFind::FindNext() {
  QTextEdit* editor = TargetEditor(false);
  if (!editor) return;
  RecordFindText();
  const QString text = FindText();
  // Frames from Mark All stay while the same text is searched: after marking "cat", Find Next for
  // "cat" keeps them and for "dog" removes them.
  if (text != FMarkStr && FMarks.HasMarks()) FMarks.Clear();
  FMessage->clear();
  const qlx::TPageFindOptions options = Options();
  const QTextDocument& document = *editor->document();
  QTextCursor found = qlx::FindInPage(document, text, editor->textCursor(), options);
  if (found.isNull()) {
    // Once more from the other end of the page.
    QTextCursor from(editor->document());
    if (options.Backward) from.movePosition(QTextCursor::End);
    found = qlx::FindInPage(document, text, from, options);
    if (found.isNull()) {
      ShowMessage(QStringLiteral("Find: Can't find the text \"%1\".").arg(text), TTone::Failure);
      FFindBox->setFocus();
      return;
    }
    ShowMessage(options.Backward
                    ? QStringLiteral("Find: First occurrence from the bottom found. Beginning of document reached.")
                    : QStringLiteral("Find: First occurrence from the top found. End of document reached."),
                TTone::Info);
  }
  editor->setTextCursor(found);
  editor->ensureCursorVisible();
}

void TfrmFind::MarkAll() {
  QTextEdit* editor = TargetEditor(false);
  if (!editor) return;
  FMarks.Clear();
  // Kept so that FindNext can tell whether the frames still belong to the text being searched.
  FMarkStr = FindText();
  const std::vector<std::pair<int, int>> matches =
      qlx::FindAllInPage(*editor->document(), FMarkStr, Options(), kMaxMarks);
  FMarks.SetMarks(matches);
  // The limit is one above the number reported: 100 matches are announced as 100, while 101 means
  // the search stopped there and gives "more than 100".
  ShowMessage(int(matches.size()) >= kMaxMarks
                  ? QStringLiteral("Mark All: more than %1 matches.").arg(kMaxMarks - 1)
                  : QStringLiteral("Mark All: %1 matches.").arg(matches.size()),
              TTone::Info);
}

void TfrmFind::Replace() {
  QTextEdit* editor = TargetEditor(true);
  if (!editor) return;
  RecordReplaceText();
  // Only a selection that is exactly the find text (case included) is
  // replaced; anything else is left for Find Next to move on from.
  QTextCursor selection = editor->textCursor();
  // Without the test for empty, an empty find text would equal an empty selection and the
  // replacement would be inserted at the bare cursor.
  if (!FindText().isEmpty() && selection.selectedText() == FindText()) {
    selection.insertText(FReplaceBox->currentText());
    // textCursor() returned a copy, so it is handed back to the editor. It now stands behind the
    // inserted text, and a forward FindNext starts after the replacement.
    editor->setTextCursor(selection);
  }
  FindNext();
}

// Works on the whole document and leaves the editor's selection out of account. A count of 0 is
// reported in the same way as any other.
void TfrmFind::ReplaceAll() {
  QTextEdit* editor = TargetEditor(true);
  if (!editor) return;
  RecordReplaceText();
  const int count = qlx::ReplaceAllInPage(*editor->document(), FindText(), FReplaceBox->currentText(), Options());
  ShowMessage(QStringLiteral("Replace: %1 occurrences were replaced.").arg(count), TTone::Info);
}
