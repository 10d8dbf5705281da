// Connecting the window's commands to what they do. Commands of features
// that are not built stay unbound, and so disabled.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QStyle>
#include <QCursor>
#include <QFontComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>

#include "app/WindowTexts.h"
#include "app/window/ColorConvert.h"
#include "app/window/TColorMenu.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TfM.h"
#include "config/AppFolders.h"
#include "config/LanguageFile.h"
#include "config/TGlobalCfg.h"
#include "config/TMRUList.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "editor/widget/TViewerWindow.h"
#include "platform/LaunchInstance.h"
#include "protection/ItemCipher.h"
#include "tree/ItemIcons.h"
#include "common/ColorValue.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace {

// Asks the window system for the keys held at this moment, not for those of the last event Qt
// handled. Deleting a note or an item passes the negated result.
bool ShiftHeld() { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

// The parts between the double semicolons are separate choices in the file dialog, and the first
// is the one preset.
constexpr const char* kNotesFilter = "Quillnest Files (*.qlx);;All files (*)";

}  // namespace

// To be called once: the groups also create menus and connect signals, so a second call would make
// handlers such as the tab list's run twice.
void TfM::BindCommands() {
  BindFileCommands();
  BindTabCommands();
  BindTreeCommands();
  BindEditorCommands();
  BindViewCommands();
  BindNavigationCommands();
  BindLookCommands();
  BindPasswordCommands();
  BindMaintenanceCommands();
  BindClipboardCommands();
  BindImportCommands();
  BindLinkCommands();
  BindTemplateCommands();
  BindAttachmentCommands();
  BindReminderCommands();
  BindSearchCommands();
  BindFindCommands();
  BindGoToCommands();
  FActions->AttachTreeShortcuts(FTreeStack);
}

void TfM::BindFileCommands() {
  FActions->Bind(u"ActionFileNew", [this] {
    const QString folder = qlx::FolderForPurpose(qlx::TFolderPurpose::fpSaveDialog, FFolders, FSetting, FCfg, OpenFileName());
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Create a new file"), folder,
                                                QStringLiteral("Quillnest Files (*.qlx)"));
    if (file.isEmpty()) return;
    // Remembered as soon as a name is chosen, whether or not the file is then created.
    FCfg.LastSavePath = QFileInfo(file).absolutePath();
    // With MultipleApp set and a file already open, another instance creates the new file and this
    // window keeps its own; otherwise this window takes it. Opening a file follows the same rule.
    if (FSetting.MultipleApp && FileIsOpen()) qlx::LaunchInstance(file, true);
    else NoteFileNew(file);
  });
  FActions->Bind(u"ActionFileOpen", [this] {
    const QString folder = qlx::FolderForPurpose(qlx::TFolderPurpose::fpOpenDialog, FFolders, FSetting, FCfg, OpenFileName());
    const QString file = QFileDialog::getOpenFileName(this, QString(), folder, QString::fromLatin1(kNotesFilter));
    if (file.isEmpty()) return;
    FCfg.LastOpenPath = QFileInfo(file).absolutePath();
    if (FSetting.MultipleApp && FileIsOpen()) OpenInNewWindow(file);
    else NoteFileOpen(file, QString(), -1, -1);
  });
  auto* recent = new QMenu(this);
  // The menu is filled each time it opens, so files opened or removed from the lists since the
  // last time are taken into account.
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
  FActions->SetDropDown(u"ActionFileOpen", recent);
  FActions->Bind(u"ActionFileSave", [this] {
    if (!FFileIsReadonly) NoteFileSave();
  });
  FActions->Bind(u"ActionFileSaveCopy", [this] {
    const QString folder = qlx::FolderForPurpose(qlx::TFolderPurpose::fpSaveDialog, FFolders, FSetting, FCfg, OpenFileName());
    // The folder and the file name are joined without a separator, so the folder has to end with
    // one. The open file's own name is the suggestion.
    const QString file = QFileDialog::getSaveFileName(this, QString(), folder + QFileInfo(OpenFileName()).fileName(),
                                                      QString::fromLatin1(kNotesFilter));
    if (file.isEmpty()) return;
    FCfg.LastSavePath = QFileInfo(file).absolutePath();
    SaveCopyTo(file);
  });
  FActions->Bind(u"ActionFileClose", [this] { NoteFileClose(true); });
  FActions->Bind(u"ActionFileReadOnly", [this](bool checked) { SetReadOnlyCheck(checked); });
  // CloseToMin is switched off just for this close, so that Exit is not taken for a click on the
  // close button. close() handles its event before it returns, so the setting can be restored
  // right after, which matters when the close is refused and the window lives on.
  FActions->Bind(u"ActionFileExit", [this] {
    const bool closeToMin = FSetting.CloseToMin;
    FSetting.CloseToMin = false;
    close();
    FSetting.CloseToMin = closeToMin;
  });
}

// The Open command's list: favourite files, recent files, then favourite and
// recent folders, each with an accelerator by position.
void TfM::FillRecentMenu(QMenu& AMenu) {
  // Deletes the entries of the last opening together with their connections.
  AMenu.clear();
  const qlx::TMRUList lists(FCfg);
  // Runs on through all four groups, and skipped entries use up no position: with file A pinned
  // and A and B in the recent files, A gets position 0 and B position 1.
  int position = 0;
  auto add = [&](const QString& path, bool pinned) {
    QAction* entry = AMenu.addAction(qlx::TMRUList::AcceleratorPrefix(position++) + QDir::toNativeSeparators(path));
    if (pinned) entry->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    entry->setStatusTip(path);
    // The path is captured by value, since the entry is triggered long after the loops that add it
    // have ended.
    connect(entry, &QAction::triggered, this, [this, path] { MRUOpen(path); });
  };
  for (const qlx::TMRUList::TPin& pin : lists.PinList())
    if (!pin.IsFolder) add(pin.Path, true);
  // A pinned file is already listed above with its mark, so it is left out here; the folders below
  // follow the same rule.
  for (const QString& file : lists.FileList())
    if (!lists.IsPinned(file)) add(file, false);
  AMenu.addSeparator();
  for (const qlx::TMRUList::TPin& pin : lists.PinList())
    if (pin.IsFolder) add(pin.Path, true);
  for (const QString& folder : lists.FolderList())
    if (!lists.IsPinned(folder)) add(folder, false);
}

// Opens an entry of the recent lists: a notes file, or the open dialog on a
// folder; an entry that no longer exists is removed from the lists.
void TfM::MRUOpen(const QString& APath) {
  const QFileInfo info(APath);
  // The suffix is compared in lower case, so NOTES.QLX is accepted as well.
  if (info.isFile() && info.suffix().toLower() == QStringLiteral("qlx")) {
    if (FSetting.MultipleApp && FileIsOpen()) OpenInNewWindow(APath);
    else NoteFileOpen(APath, QString(), -1, -1);
  } else if (info.isDir()) {
    const QString file = QFileDialog::getOpenFileName(this, QString(), APath, QString::fromLatin1(kNotesFilter));
    // The chosen file comes back through this method, so it is opened here or in a new window by
    // the same rule as a direct entry.
    if (!file.isEmpty()) MRUOpen(file);
  } else {
    QMessageBox box(QMessageBox::Information, qlx::kProgramName,
                    qlx::LangText(u"strFileNotExist", QStringLiteral("File not exist!")), QMessageBox::Ok, this);
    box.setInformativeText(APath);
    box.exec();
    // Removed after the message is closed; the menu shows the change at its next opening, when
    // FillRecentMenu reads the lists again.
    qlx::TMRUList(FCfg).Remove(APath);
  }
}

void TfM::BindTabCommands() {
  FActions->Bind(u"NoteNewNote", [this] { NewNote2(false, QString(), true, true); });
  FActions->Bind(u"NoteRenameNote", [this] { RenameNote(); });
  // Shift is read when the command runs, not when it is bound, and turns the argument to false.
  FActions->Bind(u"NoteRemoveNote", [this] { DeleteNote(!ShiftHeld()); });
  FActions->Bind(u"NoteTemplates", [this](bool checked) { ShowSpecialTab(Schema::kTemplatesNoteID, checked); });
  FActions->Bind(u"NoteRecycleBin", [this](bool checked) { ShowSpecialTab(Schema::kRecycleBinNoteID, checked); });
  FActions->Bind(u"NoteProperties", [this] { TabPropertiesCommand(); });
  auto* colors = new TColorMenu(this);
  // One menu object serves both as the command's own menu and as the popup that the command opens
  // at the mouse pointer.
  FActions->Action(u"NoteColor")->setMenu(colors);
  FActions->Bind(u"NoteColor", [this, colors] {
    TNoteView* note = ActiveNote();
    if (!note) return;
    // The custom colours and the note's present colour are loaded just before the popup opens,
    // because another note may have become active since the last time.
    colors->SetCustomColors(FCfg.LoadCustomColors());
    colors->SetCurrentColor(note->Note.Color);
    colors->exec(QCursor::pos());
  });
  connect(colors, &TColorMenu::ColorChosen, this, [this, colors](quint32 color) {
    // The custom colours are stored along with the choice, so the next opening of the popup finds
    // them.
    FCfg.SaveCustomColors(colors->CustomColors());
    SetActiveNoteColor(color);
  });
  QMenu* tabs = FActions->Menu(u"TabsList");
  // Rebuilt at each opening. The entries hold tab positions, which would point to the wrong tabs
  // once a tab was added, moved or removed.
  connect(tabs, &QMenu::aboutToShow, this, [this, tabs] {
    tabs->clear();
    for (int i = 0; i < FTabBar->count(); ++i) {
      QAction* entry = tabs->addAction(FTabBar->tabIcon(i), FTabBar->tabText(i), this, [this, i] { SetActiveTab(i); });
      entry->setCheckable(true);
      entry->setChecked(i == FTabBar->currentIndex());
    }
  });
}

void TfM::BindTreeCommands() {
  FActions->Bind(u"TreeAddItemAfter", [this] { AddItemCommand(TAddItemType::atAfter); });
  FActions->Bind(u"TreeAddItemBefore", [this] { AddItemCommand(TAddItemType::atBefore); });
  FActions->Bind(u"TreeAddChildItem", [this] { AddItemCommand(TAddItemType::atChild); });
  FActions->Bind(u"TreeDeleteItem", [this] { DeleteItems(true, !ShiftHeld()); });
  FActions->Bind(u"TreeRenameItem", [this] { RenameItemCommand(); });
  // The four moves share MoveCommand and differ in the TItemTreeOps method handed to it.
  FActions->Bind(u"TreeMoveUp", [this] { MoveCommand(&TItemTreeOps::MoveUp); });
  FActions->Bind(u"TreeMoveDown", [this] { MoveCommand(&TItemTreeOps::MoveDown); });
  FActions->Bind(u"TreeMoveLeft", [this] { MoveCommand(&TItemTreeOps::MoveLeft); });
  FActions->Bind(u"TreeMoveRight", [this] { MoveCommand(&TItemTreeOps::MoveRight); });
  FActions->Bind(u"TreeCopyTo", [this] { TransferSelection(false); });
  FActions->Bind(u"TreeMoveTo", [this] { TransferSelection(true); });
  FActions->Bind(u"TreeMerge", [this] { MergeCommand(); });
  FActions->Bind(u"TreeSort", [this] { SortCommand(); });
  FActions->Bind(u"TreeExpandAll", [this] {
    // There may be no active tree, for example before a file is open; the expand and collapse
    // commands then do nothing.
    if (TItemTreeView* tree = ActiveTree()) tree->ExpandAll();
  });
  FActions->Bind(u"TreeCollapseAll", [this] {
    if (TItemTreeView* tree = ActiveTree()) tree->collapseAll();
  });
  FActions->Bind(u"TreeExpandSubTree", [this] {
    // Works on the current item, not on the whole selection; CollapseSubTree below does the same.
    if (TItemTreeView* tree = ActiveTree()) tree->ExpandSubTree(tree->currentIndex());
  });
  FActions->Bind(u"TreeCollapseSubTree", [this] {
    if (TItemTreeView* tree = ActiveTree()) tree->CollapseSubTree(tree->currentIndex());
  });
  FActions->Bind(u"TreeViewer", [this] { OpenViewer(); });
}

// The commands that edit the page act on a tree title while one is being
// edited in place, and on the Find dialog's or the Search page's text box
// while that has the focus.
void TfM::BindEditorCommands() {
  // Finds the target at the moment a command runs, since the focus can move between two commands;
  // null stands for the page editor. An in-place title editor is a child of the active tree, which
  // is how it is told from other text boxes. Each command holds a copy of this function, because
  // the local variable ends with the method.
  auto textBox = [this]() -> QLineEdit* {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box && ActiveTree() && ActiveTree()->isAncestorOf(box)) return box;
    return FocusedSearchTextBox();
  };
  FActions->Bind(u"EditUndo", [this, textBox] {
    if (QLineEdit* box = textBox()) box->undo();
    else FEditor->undo();
  });
  FActions->Bind(u"EditRedo", [this, textBox] {
    if (QLineEdit* box = textBox()) box->redo();
    else FEditor->redo();
  });
  FActions->Bind(u"EditCut", [this, textBox] {
    if (QLineEdit* box = textBox()) box->cut();
    else FEditor->cut();
  });
  FActions->Bind(u"EditCopy", [this, textBox] {
    if (QLineEdit* box = textBox()) box->copy();
    else FEditor->copy();
  });
  FActions->Bind(u"EditPaste", [this, textBox] {
    if (QLineEdit* box = textBox()) box->paste();
    else FEditor->paste();
  });
  // A one-line text box holds plain text, so there both paste commands come to the same thing.
  FActions->Bind(u"EditPasteWithFormatting", [this, textBox] {
    if (QLineEdit* box = textBox()) box->paste();
    else FEditor->paste();
  });
  FActions->Bind(u"EditDelete", [this, textBox] {
    if (QLineEdit* box = textBox()) box->del();
    else FEditor->DeleteSelection();
  });
  FActions->Bind(u"EditPasteAsText", [this, textBox] {
    const QString text = QApplication::clipboard()->text();
    // A text box replaces its selection with the text. The editor needs the read-only test because
    // insertPlainText changes the document from code, which a read-only text editor does not
    // prevent; it blocks just the user's own input.
    if (QLineEdit* box = textBox()) box->insert(text);
    else if (!text.isEmpty() && !FEditor->isReadOnly()) FEditor->insertPlainText(text);
  });
  FActions->Bind(u"EditSelectAll", [this, textBox] {
    if (QLineEdit* box = textBox()) box->selectAll();
    else FEditor->selectAll();
  });

  // The argument is the command's new checked state, so the format is set to what the button shows
  // and not flipped. ShowCaretFormat keeps that state matched to the caret.
  FActions->Bind(u"FormatBold", [this](bool on) { FEditor->SetBold(on); });
  FActions->Bind(u"FormatItalic", [this](bool on) { FEditor->SetItalic(on); });
  FActions->Bind(u"FormatUnderline", [this](bool on) { FEditor->SetUnderline(on); });
  FActions->Bind(u"FormatStrikeOut", [this](bool on) { FEditor->SetStrikeOut(on); });
  FActions->Bind(u"FormatAlignLeft", [this] { FEditor->SetParagraphAlignment(Qt::AlignLeft); });
  FActions->Bind(u"FormatAlignCenter", [this] { FEditor->SetParagraphAlignment(Qt::AlignHCenter); });
  FActions->Bind(u"FormatAlignRight", [this] { FEditor->SetParagraphAlignment(Qt::AlignRight); });
  FActions->Bind(u"FormatJustify", [this] { FEditor->SetParagraphAlignment(Qt::AlignJustify); });
  FActions->Bind(u"FormatBullets", [this] { FEditor->ToggleList(QTextListFormat::ListDisc); });
  FActions->Bind(u"FormatNumbering", [this] { FEditor->ToggleList(QTextListFormat::ListDecimal); });
  FActions->Bind(u"FormatIndentInc", [this] { FEditor->ChangeIndent(1); });
  FActions->Bind(u"FormatIndentDec", [this] { FEditor->ChangeIndent(-1); });
  FActions->Bind(u"FormatGrowFont", [this] { FEditor->SetFontPointSize(FEditor->currentFont().pointSizeF() + 1); });
  FActions->Bind(u"FormatShrinkFont", [this] {
    // Never goes below 1 point, as a size of zero or less is not valid: from 1.5 the step would
    // give 0.5, and 1 is set instead.
    FEditor->SetFontPointSize(std::max(1.0, FEditor->currentFont().pointSizeF() - 1));
  });
  FActions->Bind(u"WrapWindow", [this] { ApplyWrapMode(qlx::TQLXWordWrap::wwWindow, true, true); });
  FActions->Bind(u"WrapRuler", [this] { ApplyWrapMode(qlx::TQLXWordWrap::wwRuler, true, true); });
  FActions->Bind(u"WrapNone", [this] { ApplyWrapMode(qlx::TQLXWordWrap::wwNo, true, true); });

  connect(FActions->FontNameBox(), &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    // ShowCaretFormat also changes this box, and the signal fires for that too. Without the test,
    // merely moving the caret would write the shown family back into the page.
    if (!FUpdatingFormat) FEditor->SetFontFamily(font.family());
  });
  // This signal fires for a choice by the user and not for a text set from code, so the box needs
  // no test of FUpdatingFormat.
  connect(FActions->FontSizeBox(), &QComboBox::textActivated, this, [this](const QString& text) {
    bool ok = false;
    const double size = text.toDouble(&ok);
    // Text that is no number, zero and negative sizes are ignored and the page stays as it is. The
    // conversion expects a point as decimal sign: 10.5 is accepted, 10,5 is not.
    if (ok && size > 0) FEditor->SetFontPointSize(size);
  });
  connect(FEditor, &TPageEditor::CaretFormatChanged, this, &TfM::ShowCaretFormat);
}

// The font boxes and the format commands show the format at the caret, or
// what the whole selection shares.
void TfM::ShowCaretFormat(const TCaretFormat& AFormat) {
  // Set for the whole method and put back to its former value on leaving, so that the font name
  // box does not apply what is merely being displayed.
  const QScopedValueRollback updating(FUpdatingFormat, true);
  // An empty family, as for a selection of mixed fonts, blanks the box; a font made from an empty
  // name would show some real family instead.
  if (AFormat.Family.isEmpty()) FActions->FontNameBox()->setEditText(QString());
  else FActions->FontNameBox()->setCurrentFont(QFont(AFormat.Family));
  // A size of 0 or less has no single value to show and leaves the box blank.
  FActions->FontSizeBox()->setCurrentText(AFormat.PointSize > 0 ? QString::number(AFormat.PointSize) : QString());
  FActions->Action(u"FormatBold")->setChecked(AFormat.Bold);
  FActions->Action(u"FormatItalic")->setChecked(AFormat.Italic);
  FActions->Action(u"FormatUnderline")->setChecked(AFormat.Underline);
  FActions->Action(u"FormatStrikeOut")->setChecked(AFormat.StrikeOut);
  // Left is the starting value, so an alignment that equals none of the three tested below is
  // shown as left.
  const char16_t* alignment = u"FormatAlignLeft";
  if (AFormat.Alignment == Qt::AlignHCenter) alignment = u"FormatAlignCenter";
  else if (AFormat.Alignment == Qt::AlignRight) alignment = u"FormatAlignRight";
  else if (AFormat.Alignment == Qt::AlignJustify) alignment = u"FormatJustify";
  FActions->Action(alignment)->setChecked(true);
  // Bullet styles are -1 to -3 (disc, circle, square); numbered styles
  // follow from -4 (decimal) down.
  const QTextListFormat::Style list = AFormat.ListStyle;
  // Circle, -2, lies between -3 and -1 and checks the bullets; decimal, -4, checks the numbering.
  // Text outside a list has style 0, which fails both tests and clears both marks.
  FActions->Action(u"FormatBullets")->setChecked(list >= QTextListFormat::ListSquare && list <= QTextListFormat::ListDisc);
  FActions->Action(u"FormatNumbering")->setChecked(list <= QTextListFormat::ListDecimal);
}

void TfM::BindViewCommands() {
  FActions->Bind(u"ViewTreePanel", [this] { ToggleTreePanel(); });
  FActions->Bind(u"ViewFocusToggle", [this] { ToggleFocus(); });
  FActions->Bind(u"ViewStatusBar", [this](bool on) { FStatusBar->setVisible(on); });
  FActions->Bind(u"ViewAlwaysOnTop", [this](bool on) {
    FCfg.AlwaysOnTop = on;
    // Changing a window flag makes Qt hide the window, so show() has to follow or the window would
    // be gone after the command.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    show();
  });
  FActions->Bind(u"ViewIcons", [this](bool on) {
    FCfg.TreeIcons = on;
    for (auto& [id, note] : FNotes) {
      // An empty function stands for no icons. The open notes are changed one by one, each model
      // before ApplyNoteLook runs for its note.
      note->Model->SetIconProvider(on ? std::function<QIcon(int)>(qlx::ItemIcon) : std::function<QIcon(int)>());
      ApplyNoteLook(*note);
    }
  });
  FActions->Bind(u"HelpAbout", [this] {
    QMessageBox::about(this, qlx::kProgramName,
                       tr("<b>Quillnest</b> %1<br>A notes organiser: notes as tabs, items as trees, rich-text pages.")
                           .arg(QCoreApplication::applicationVersion()));
  });
}

// A separate window with a copy of the page as the editor shows it now.
void TfM::OpenViewer() {
  TNoteView* note = ActiveNote();
  const QModelIndex node = FocusedNode();
  if (!note || !node.isValid()) return;
  const TItemInfo& info = note->Model->Info(node);
  // The page comes from the editor, not from the store, so changes not yet saved are in the copy.
  // The viewer gets ids instead of pointers, because the note or the item may go away while it is
  // open.
  auto* viewer = new TViewerWindow(note->Note.ID, info.ID, info.Caption, FEditor->SavePage(),
                                   FEditor->palette().color(QPalette::Base));
  connect(viewer, &TViewerWindow::GoToRequested, this, [this](int noteID, int itemID) {
    // The main window comes to the front first, as the request is made in the viewer's window.
    ActivateMainWindow();
    JumpToItem(noteID, itemID);
  });
  // Unlike the first display, a refresh reads the page from the store, so edits still unsaved in
  // the editor do not appear.
  connect(viewer, &TViewerWindow::RefreshRequested, this, [this, viewer](int noteID, int itemID) {
    if (!FileIsOpen()) return;
    TItemTreeModel* tree = TreeOfNote(noteID);
    const QModelIndex item = tree ? tree->IndexOfID(itemID) : QModelIndex();
    // When the note has no tree or the item is gone, the viewer keeps what it shows.
    if (!item.isValid()) return;
    // An enciphered page is shown only while the item password is known.
    QByteArray page;
    // Without stored page data the page stays empty and an empty page is shown. The stream is read
    // completely before it is handed back to FDm, which takes it over.
    if (auto blob = FDm.GetRVFData(noteID, itemID)) {
      page = blob->readAll();
      FDm.FreeBLOBStream(std::move(blob));
    }
    if (tree->Info(item).Encrypt) {
      const QByteArray password = FDm.SessionItemPassword();
      // Without a password the page is replaced by an empty one, so enciphered bytes never reach
      // the viewer.
      page = password.isEmpty() ? QByteArray() : qlx::DecryptBytes(page, password);
    }
    const quint32 color = FDm.GetEditorBGColor(noteID);
    // The note's own background colour is read anew; a note without one gets the default editor
    // colour.
    viewer->ShowPage(page, ColorFromValue(qlx::IsNoColor(color) ? FSetting.DefaultEditorColor : color, QColor()));
  });
  viewer->show();
  FLastViewer = viewer;
}
