// The main window's commands: where they sit, when they are available, and
// how they react to keys and language files.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/window/TMainActions.h"
#include "config/LanguageFile.h"

namespace {

using N = TActionNeed;

// Each test gets a fresh window and command set. The window is declared first because the commands
// take its address, and members are destroyed in reverse order.
class MainActionsTest : public ::testing::Test {
 protected:
  QMainWindow window;
  TMainActions actions{&window};

  // A command without a handler stays disabled whatever the state, so tests of the enabling rules
  // must bind them all first. The empty handler makes it harmless to trigger one.
  void BindAll() {
    for (QAction* action : actions.All()) actions.Bind(action->objectName(), [] {});
  }
  // The name has to exist, since the action found is used at once.
  bool Enabled(const char* name) { return actions.Action(QString::fromUtf8(name))->isEnabled(); }
};

// The commands of a menu and of all its submenus.
QList<QAction*> CommandsIn(QMenu* menu) {
  // An entry that opens a submenu is replaced by the commands inside it, at any depth, and is not
  // listed itself.
  QList<QAction*> found;
  for (QAction* action : menu->actions()) {
    if (action->menu())
      found += CommandsIn(action->menu());
    else if (!action->isSeparator())
      found.append(action);
  }
  return found;
}

// Menu is the key for Menu(), such as "File", not the visible title "&File". Caption is the full
// English text with its ampersand, because the match is exact: "&Save..." and "&Save as..." are
// two commands.
struct TListedCommand {
  const char* Menu;
  const char* Caption;
  TActionNeed Need;
};

// The commands that the window's state rules name by caption: available with
// an open file, with a writable file, and with a writable editor.
const TListedCommand kListedCommands[] = {
    {"File", "&Close", N::FileOpen},
    {"File", "Save a Cop&y...", N::FileOpen},
    {"File", "Print Pre&view Selected...", N::FileOpen},
    {"File", "&Print Selected...", N::FileOpen},
    {"File", "Print Preview &Subtree...", N::FileOpen},
    {"File", "Print &Subtree...", N::FileOpen},
    {"File", "Print Preview &Tree...", N::FileOpen},
    {"File", "Print &Tree...", N::FileOpen},
    {"File", "&Properties...", N::FileOpen},
    {"Edit", "&Find...", N::FileOpen},
    {"Edit", "Find &Next", N::FileOpen},
    {"Edit", "Select &All", N::FileOpen},
    {"Tree", "&Expand All", N::FileOpen},
    {"Tree", "&Collapse All", N::FileOpen},
    {"Tree", "Expand &SubTree", N::FileOpen},
    {"Tree", "Collapse SubTree", N::FileOpen},
    {"Tree", "Copy To Clipboard", N::FileOpen},
    {"Tree", "Copy Item Link", N::FileOpen},
    {"Tree", "Copy Item Link (External)", N::FileOpen},
    {"Tree", "File (Content)...", N::FileOpen},
    {"Tree", "E&mail...", N::FileOpen},
    {"Tree", "File (Tree)...", N::FileOpen},
    {"Tree", "Desktop Link (Internet Shortcut)", N::FileOpen},
    {"Tree", "Desktop Link (File Shortcut)", N::FileOpen},
    {"View", "&Icons", N::FileOpen},
    {"View", "Tree &Panel", N::FileOpen},
    {"View", "Focus &Toggle", N::FileOpen},
    {"Tools", "&Spelling Check...", N::FileOpen},
    {"Tools", "&Statistics", N::FileOpen},
    {"Attachments", "&Open", N::FileOpen},
    {"Attachments", "&Save...", N::FileOpen},
    {"Attachments", "&Save as...", N::FileOpen},
    {"File", "File Pass&word...", N::FileWritable},
    {"File", "&Item Password...", N::FileWritable},
    {"File", "&Maintain...", N::FileWritable},
    {"Tab", "&New Tab...", N::FileWritable},
    {"Tab", "&Rename Tab...", N::FileWritable},
    {"Tab", "D&elete Tab", N::FileWritable},
    {"Tab", "Tab &Properties", N::FileWritable},
    {"Tree", "Add Item &Before", N::ItemsAddable},
    {"Tree", "Add Item &After", N::ItemsAddable},
    {"Tree", "Add &Child Item", N::ItemsAddable},
    {"Tree", "&Delete Item", N::FileWritable},
    {"Tree", "&Rename Item", N::FileWritable},
    {"Tree", "&Sort...", N::FileWritable},
    {"Tree", "&Tags...", N::FileWritable},
    {"Tree", "&Reminder...", N::FileWritable},
    {"Tree", "Read-&Only", N::FileWritable},
    {"Tree", "&Encrypt", N::FileWritable},
    {"Tree", "&Up", N::FileWritable},
    {"Tree", "&Down", N::FileWritable},
    {"Tree", "&Left", N::FileWritable},
    {"Tree", "&Right", N::FileWritable},
    {"Tree", "&Copy To...", N::FileWritable},
    {"Tree", "&Move To...", N::FileWritable},
    {"Tree", "Paste From Clipboard", N::ItemsAddable},
    {"Format", "Format Painter", N::FileWritable},
    {"Attachments", "&Add Attachments...", N::FileWritable},
    {"Attachments", "Add &Shortcuts (File)...", N::FileWritable},
    {"Attachments", "&Rename...", N::FileWritable},
    {"Attachments", "&Delete...", N::FileWritable},
    {"Attachments", "&Comment...", N::FileWritable},
    {"Edit", "&Replace...", N::Editor},
    {"Format", "Text &Color", N::Editor},
    {"Format", "Text Bac&kground Color", N::Editor},
    {"Format", "New &Style...", N::Editor},
    {"Format", "&Remove Formating", N::Editor},
    {"Format", "&Grow Font", N::Editor},
    {"Format", "S&hrink Font", N::Editor},
    {"Format", "&Paste As...", N::Editor},
    {"Format", "&Apply As...", N::Editor},
    {"Format", "Capitalize", N::Editor},
    {"Format", "Decimal To Roman", N::Editor},
    {"Format", "Lower Case", N::Editor},
    {"Format", "Roman To Decimal", N::Editor},
    {"Format", "Sort Text...", N::Editor},
    {"Format", "Upper Case", N::Editor},
    {"Format", "Delete Blank Lines", N::Editor},
    {"Format", "Remove Paragraph Breaks", N::Editor},
    {"Format", "Trim Leading and Trailing Spaces", N::Editor},
    {"Format", "Evaluate Expression", N::Editor},
    {"Format", "Scan URLs", N::Editor},
    {"Insert", "&Attachments...", N::Editor},
    {"Insert", "&OLE Object...", N::Editor},
    {"Insert", "Hyper&link...", N::Editor},
    {"Insert", "&Link to File...", N::Editor},
    {"Insert", "Link to &Item...", N::Editor},
    {"Insert", "D&ate and Time...", N::Editor},
    {"Insert", "Book&mark...", N::Editor},
    {"Insert", "&Picture (From Device)...", N::Editor},
    {"Insert", "&Calendar...", N::Editor},
    {"Insert", "&Tooltip...", N::Editor},
    {"Insert", "&Clipboard Monitor", N::Editor},
    {"Insert", "Screen &Capture", N::Editor},
    {"Insert", "Subtree one level", N::Editor},
    {"Insert", "Subtree all levels", N::Editor},
    {"Insert", "Document bookmarks", N::Editor},
    {"Table", "&CSV File to Table...", N::Editor},
};

TEST_F(MainActionsTest, EveryListedCaptionIsOneCommandOfItsMenuWithItsRule) {
  for (const TListedCommand& listed : kListedCommands) {
    SCOPED_TRACE(listed.Caption);
    // All matches are collected, not just the first, so that a caption used twice within one menu
    // fails too.
    QList<QAction*> matches;
    for (QAction* action : CommandsIn(actions.Menu(QString::fromUtf8(listed.Menu))))
      if (action->text() == QString::fromUtf8(listed.Caption)) matches.append(action);
    // This must stop the test, as front() below needs an entry. One bad caption therefore hides
    // the results of the rows after it.
    ASSERT_EQ(matches.size(), 1);
    // The caption only finds the command; its rule is looked up by object name.
    EXPECT_EQ(actions.Need(matches.front()->objectName()), listed.Need);
  }
}

TEST_F(MainActionsTest, EveryCommandSitsInTheMenuBarExactlyOnce) {
  QMenuBar bar;
  actions.BuildMenuBar(&bar);
  // Duplicates stay in the list on purpose: a count of 0 means a command that no menu offers, 2 a
  // command that sits in two places.
  QList<QAction*> reachable;
  // Expects each top entry of the bar to have a menu, for CommandsIn uses it directly.
  for (QAction* top : bar.actions()) reachable += CommandsIn(top->menu());
  QStringList names;
  for (QAction* action : actions.All()) {
    names.append(action->objectName());
    EXPECT_EQ(reachable.count(action), 1) << qPrintable(action->objectName());
  }
  // Object names are the keys for Bind, Need and Action, so two commands must not share one. A
  // shared name would make this list shorter than All().
  names.removeDuplicates();
  EXPECT_EQ(names.size(), actions.All().size());
}

TEST_F(MainActionsTest, ReadOnlyFileKeepsReadingCommandsAndDisablesEveryWritingOne) {
  BindAll();
  // The first flag says that a file is open, the second that it is read-only.
  actions.EnableActions(true, true);
  for (const char* reading :
       {"EditFind", "EditFindNext", "ActionFilePrintSelected", "ActionFilePrintPreviewTree", "TreeCopyToClipboard",
        "TreeCopyItemLink", "ActionExportPDF", "ActionExportSplitQLX", "TreeSendFileContent", "AttachSaveAs"})
    EXPECT_TRUE(Enabled(reading)) << reading;
  for (QAction* action : actions.All()) {
    const TActionNeed need = actions.Need(action->objectName());
    // Commands with other needs are left out, because more than these two flags decides about
    // them. Of the three needs here, only FileOpen may be on in a read-only file.
    if (need == N::FileOpen || need == N::FileWritable || need == N::ItemsAddable) {
      EXPECT_EQ(action->isEnabled(), need == N::FileOpen) << qPrintable(action->objectName());
    }
  }

  // The same object goes on to a writable file, which has to bring the writing commands back.
  actions.EnableActions(true, false);
  EXPECT_TRUE(Enabled("TreeDeleteItem"));
  EXPECT_TRUE(Enabled("ActionImportTreePad"));

  actions.EnableActions(false, false);
  EXPECT_FALSE(Enabled("EditFind"));
  EXPECT_FALSE(Enabled("TreeDeleteItem"));
  // Opening a file must remain possible when none is open.
  EXPECT_TRUE(Enabled("ActionFileOpen"));
  // Without a file the list of tabs is switched off as a whole, through the action that stands for
  // the menu.
  EXPECT_FALSE(actions.Menu(u"TabsList")->menuAction()->isEnabled());
}

TEST_F(MainActionsTest, RecycleBinTabTakesNoNewItems) {
  BindAll();
  actions.EnableActions(true, false);
  // The bin flag comes on top of the file's state: the file itself stays writable, and only
  // commands that would create items go off.
  actions.SetRecycleBinActive(true);
  for (const char* adding :
       {"TreeAddItemAfter", "TreeAddItemBefore", "TreeAddChildItem", "TreeAddItemBatch", "TreePasteFromClipboard"})
    EXPECT_FALSE(Enabled(adding)) << adding;
  // These work on items that are already in the bin, so they stay available.
  for (const char* acting : {"TreeDeleteItem", "TreeMoveTo", "TreeCopyTo", "TreeRenameItem"})
    EXPECT_TRUE(Enabled(acting)) << acting;
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("Empty Recycle &Bin"));

  // Closing and opening a file must not clear the bin flag: adding stays off until the flag itself
  // is taken back.
  actions.EnableActions(false, false);  // the file's state and the tab's combine
  actions.EnableActions(true, false);
  EXPECT_FALSE(Enabled("TreeAddItemAfter"));
  actions.SetRecycleBinActive(false);
  EXPECT_TRUE(Enabled("TreeAddItemAfter"));
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("D&elete Tab"));
}

TEST_F(MainActionsTest, CommandsNeverBoundStayDisabledInEveryState) {
  // Two handlers are enough to show both outcomes in the loop below; the rest of the commands stay
  // unbound.
  actions.Bind(u"EditFind", [] {});
  actions.Bind(u"TreeDeleteItem", [] {});
  actions.EnableActions(true, false);
  actions.UpdateEditorActions(true);
  actions.SetPageModified(true);
  // Every switch is now turned to its permissive side, so a missing handler is the one reason left
  // for a command to be disabled.
  TEditState everything;
  everything.FileOpen = everything.EditorEnabled = true;
  everything.EditorReadOnly = false;
  everything.EditorCanUndo = everything.EditorHasSelection = everything.EditorCanPaste = true;
  everything.EditorCanDelete = everything.EditorCanRedo = everything.CanGoBack = everything.CanGoForward = true;
  actions.UpdateEditCommands(everything);

  for (QAction* action : actions.All()) {
    // Checked in both directions: a bound command must be on and an unbound one off.
    const bool bound = actions.IsBound(action->objectName());
    EXPECT_EQ(action->isEnabled(), bound) << qPrintable(action->objectName());
  }

  // Binding later applies the state the window is in.
  actions.Bind(u"ActionFileSave", [] {});
  // No state call follows these bindings. Save has to pick up the earlier SetPageModified(true)
  // and Undo the earlier UpdateEditCommands, so the window's state must be remembered even for
  // commands without a handler.
  actions.Bind(u"EditUndo", [] {});
  actions.Bind(u"HelpAbout", [] {});
  EXPECT_TRUE(Enabled("ActionFileSave"));
  EXPECT_TRUE(Enabled("EditUndo"));
  EXPECT_TRUE(Enabled("HelpAbout"));
}

TEST_F(MainActionsTest, EditorGroupSaveAndFontBoxesFollowTheirOwnSwitches) {
  BindAll();
  actions.EnableActions(true, false);
  // A writable file alone does not open the editor group; it waits for UpdateEditorActions. The
  // font boxes are widgets, not commands, and need the same switch.
  EXPECT_FALSE(Enabled("InsertHyperlink"));
  EXPECT_FALSE(actions.FontNameBox()->isEnabled());

  actions.UpdateEditorActions(true);
  EXPECT_TRUE(Enabled("InsertHyperlink"));
  EXPECT_TRUE(Enabled("FormatBold"));
  EXPECT_TRUE(actions.FontNameBox()->isEnabled());
  EXPECT_TRUE(actions.FontSizeBox()->isEnabled());
  // Save depends on neither the file's state nor the editor's here, but on the page being
  // modified.
  EXPECT_FALSE(Enabled("ActionFileSave"));

  actions.SetPageModified(true);
  EXPECT_TRUE(Enabled("ActionFileSave"));
  // Switching the editor off again must reach the commands and the font boxes alike.
  actions.UpdateEditorActions(false);
  EXPECT_FALSE(Enabled("SyntaxPasteAs"));
  EXPECT_FALSE(actions.FontSizeBox()->isEnabled());
  EXPECT_TRUE(Enabled("TreeDeleteItem"));  // tree commands stay for a locked item
}

// Expected has one place for each command of the names list in the test below, so the two orders
// must be changed together.
struct TIdleCase {
  const char* Name;
  TEditState State;
  // Undo, Redo, Cut, Copy, Paste, Delete, Paste As Text, Go Back
  std::array<bool, 8> Expected;
};

// Allows everything except going forward, with read-only as the one choice. Each case then changes
// a few fields, so a differing result can be traced to them. CanGoForward keeps its default, on
// which the TreeGoForward check relies.
TEditState PageState(bool readOnly) {
  TEditState s;
  s.FileOpen = true;
  s.EditorEnabled = true;
  s.EditorReadOnly = readOnly;
  s.EditorCanUndo = s.EditorCanRedo = s.EditorHasSelection = s.EditorCanPaste = s.EditorCanDelete = true;
  s.CanGoBack = true;
  return s;
}

TEST_F(MainActionsTest, IdleUpdateFollowsWhatHasTheFocus) {
  BindAll();
  // While a title is edited, the page's read-only state must not block Undo, Cut or Paste, since
  // they act on the title. Redo and Paste As Text stay off.
  TEditState titleOnReadOnlyPage = PageState(true);
  titleOnReadOnlyPage.TitleEditing = true;
  // The page behind would allow Undo and Redo, yet both must be off: with the focus in a text box,
  // the box decides and not the page.
  TEditState searchBox = PageState(false);
  searchBox.TextBoxFocused = true;
  searchBox.TextBoxHasSelection = true;
  searchBox.ClipboardHasText = true;
  // Going back is possible by its own flag, but without an open file the command must still be
  // off.
  TEditState noFile;
  noFile.CanGoBack = true;
  // The page's permissions all stay true, so this shows that a disabled editor overrules them. Go
  // Back does not depend on the editor and remains on.
  TEditState disabledEditor = PageState(false);
  disabledEditor.EditorEnabled = false;

  // On a read-only page just Copy and Go Back are left, although the state says that undo, paste
  // and delete are possible.
  const TIdleCase cases[] = {
      {"writable page", PageState(false), {true, true, true, true, true, true, true, true}},
      {"read-only page", PageState(true), {false, false, false, true, false, false, false, true}},
      {"title editing", titleOnReadOnlyPage, {true, false, true, true, true, true, false, true}},
      {"search box", searchBox, {false, false, true, true, true, true, true, true}},
      {"no file", noFile, {false, false, false, false, false, false, false, false}},
      {"locked page", disabledEditor, {false, false, false, false, false, false, false, true}},
  };
  // In the order of TIdleCase::Expected; the loop pairs the two by index.
  const char* names[] = {"EditUndo",  "EditRedo",   "EditCut",         "EditCopy",
                         "EditPaste", "EditDelete", "EditPasteAsText", "TreeGoBack"};
  for (const TIdleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one command set, so each call must fully replace the state of the case
    // before it.
    actions.UpdateEditCommands(c.State);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Enabled(names[i]), c.Expected[i]) << names[i];
    // Both special ways to paste follow one rule, so one expected value covers the two.
    EXPECT_EQ(Enabled("EditPasteSpecial"), Enabled("EditPasteAsText"));
    EXPECT_FALSE(Enabled("TreeGoForward"));
  }

  // The check mark mirrors the state that is passed in: the second call, without the flag, has to
  // remove it again.
  TEditState monitor = PageState(false);
  monitor.ClipboardMonitorOn = true;
  actions.UpdateEditCommands(monitor);
  EXPECT_TRUE(actions.Action(u"InsertClipboardMonitor")->isChecked());
  actions.UpdateEditCommands(PageState(false));
  EXPECT_FALSE(actions.Action(u"InsertClipboardMonitor")->isChecked());
}

TEST_F(MainActionsTest, CheckingCommandsReportTheirStateAndRadioGroupsExcludeEachOther) {
  QList<bool> taskPane;
  // A handler that takes a bool receives the state after the click. The command starts unchecked,
  // so two triggers report true and then false. No file is open, so this command does not need
  // one.
  actions.Bind(u"ViewTaskPane", [&](bool checked) { taskPane.append(checked); });
  actions.Action(u"ViewTaskPane")->trigger();
  actions.Action(u"ViewTaskPane")->trigger();
  EXPECT_EQ(taskPane, (QList<bool>{true, false}));

  int plainHandlerCalls = 0;
  // A command that can be checked also accepts a handler without a parameter.
  actions.Bind(u"WrapRuler", [&] { ++plainHandlerCalls; });
  actions.Bind(u"WrapWindow", [] {});
  actions.EnableActions(true, false);
  actions.Action(u"WrapWindow")->trigger();
  // The ruler is triggered after the window choice, so the checks below show that choosing one
  // removes the mark from the other.
  actions.Action(u"WrapRuler")->trigger();
  EXPECT_EQ(plainHandlerCalls, 1);
  EXPECT_TRUE(actions.Action(u"WrapRuler")->isChecked());
  EXPECT_FALSE(actions.Action(u"WrapWindow")->isChecked());

  // Binding again replaces the handler.
  actions.Bind(u"WrapRuler", [] {});
  actions.Action(u"WrapRuler")->trigger();
  // The count would be 2 if the second Bind had added a handler instead of replacing the first.
  EXPECT_EQ(plainHandlerCalls, 1);
}

TEST_F(MainActionsTest, DeleteTabReadsEmptyRecycleBinWhileTheBinIsActive) {
  // Nothing is bound and no file state is set: the caption follows the bin flag alone, even while
  // the command is disabled.
  actions.SetRecycleBinActive(true);
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("Empty Recycle &Bin"));
  actions.SetRecycleBinActive(false);
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("D&elete Tab"));
}

TEST_F(MainActionsTest, LanguageFileRenamesByObjectNameInSectionMainAndEnglishComesBack) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("French.lng")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A plain name sets the caption. In a _Hint entry the part before the bar goes to the tool tip
  // and the part after it to the status tip. NoteRemoveNote2 is the caption that NoteRemoveNote
  // shows while the bin is active. The last entry stands in another section and must have no
  // effect.
  file.write("[Main]\n"
             "ActionFileOpen=&Ouvrir...\n"
             "ActionFileOpen_Hint=Ouvrir|Ouvrir un fichier de notes\n"
             "File=&Fichier\n"
             "NoteRemoveNote2=&Vider la corbeille\n"
             "tbMain=Principal\n"
             "cbFontSize_Hint=Taille\n"
             "[Strings]\n"
             "ActionFileNew=&Nouveau...\n");
  // Closing writes the buffered text to disk before the language file is read by name.
  file.close();
  qlx::LanguageFile french;
  ASSERT_TRUE(french.Open(file.fileName()));
  // The bars are built before translating, so that the test sees existing bars and boxes being
  // renamed.
  actions.BuildToolBars(&window);

  actions.Translate(french);
  // Set after translating: the bin caption must come from the language file also when it is first
  // needed later.
  actions.SetRecycleBinActive(true);
  QAction* open = actions.Action(u"ActionFileOpen");
  EXPECT_EQ(open->text(), QStringLiteral("&Ouvrir..."));
  EXPECT_EQ(open->statusTip(), QStringLiteral("Ouvrir un fichier de notes"));
  // The tool tip continues with a part in brackets, so only its beginning is compared.
  EXPECT_TRUE(open->toolTip().startsWith(QStringLiteral("Ouvrir (")));
  EXPECT_EQ(actions.Menu(u"File")->title(), QStringLiteral("&Fichier"));
  EXPECT_EQ(actions.ToolBar(u"tbMain")->windowTitle(), QStringLiteral("Principal"));
  EXPECT_EQ(actions.FontSizeBox()->toolTip(), QStringLiteral("Taille"));
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("&Vider la corbeille"));
  EXPECT_EQ(actions.Action(u"ActionFileNew")->text(), QStringLiteral("&New..."));  // other section

  // A language file that was never opened has no entries, so every text falls back to English. The
  // bin is still active, which is why the last check expects the English bin caption and not
  // "D&elete Tab".
  actions.Translate(qlx::LanguageFile());
  EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
  EXPECT_EQ(open->statusTip(), QStringLiteral("Open a notes file"));
  EXPECT_EQ(actions.Menu(u"File")->title(), QStringLiteral("&File"));
  EXPECT_EQ(actions.Action(u"NoteRemoveNote")->text(), QStringLiteral("Empty Recycle &Bin"));
}

TEST_F(MainActionsTest, ToolBarsShowTheirCommandsAndJoinTheToolbarsMenu) {
  actions.BuildToolBars(&window);
  for (const char* name : {"tbMain", "tbTree", "tbFormat", "tbInsert"}) {
    QToolBar* bar = actions.ToolBar(QString::fromUtf8(name));
    ASSERT_NE(bar, nullptr) << name;
    // The bar's own toggle action is what the menu lists, so its check mark follows whether the
    // bar is visible.
    EXPECT_TRUE(actions.Menu(u"Toolbars")->actions().contains(bar->toggleViewAction())) << name;
  }
  EXPECT_TRUE(actions.ToolBar(u"tbFormat")->isAncestorOf(actions.FontNameBox()));
  EXPECT_TRUE(actions.ToolBar(u"tbMain")->actions().contains(actions.Action(u"ActionFileSave")));
  // The format bar has a break before it and so begins a new row.
  EXPECT_TRUE(window.toolBarBreak(actions.ToolBar(u"tbFormat")));

  // A local menu is enough, as the button is compared with its address while it is alive.
  QMenu recent;
  actions.SetDropDown(u"ActionFileOpen", &recent);
  auto* openButton =
      qobject_cast<QToolButton*>(actions.ToolBar(u"tbMain")->widgetForAction(actions.Action(u"ActionFileOpen")));
  ASSERT_NE(openButton, nullptr);
  EXPECT_EQ(openButton->menu(), &recent);
  // In this mode the arrow opens the menu and the button itself still runs the command.
  EXPECT_EQ(openButton->popupMode(), QToolButton::MenuButtonPopup);
}

// Other parts of the window use the tree's keys: Del deletes items only from the tree.
TEST_F(MainActionsTest, TreeKeysWorkOnlyInsideTheTreeAreaAndWindowKeysEverywhere) {
  // The window takes over the central widget and, through it, both lists, so none of them is
  // deleted here.
  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* treeArea = new QListWidget;  // stands for the trees
  auto* attachmentList = new QListWidget;
  layout->addWidget(treeArea);
  layout->addWidget(attachmentList);
  window.setCentralWidget(central);
  // Only this widget gets the tree's keys; the attachment list beside it is the counterexample.
  actions.AttachTreeShortcuts(treeArea);
  int deletions = 0;
  int jumps = 0;
  actions.Bind(u"TreeDeleteItem", [&] { ++deletions; });
  actions.Bind(u"ViewGoToAnything", [&] { ++jumps; });
  // Shortcuts of disabled commands do not fire, so deleting needs an open, writable file.
  actions.EnableActions(true, false);
  window.show();
  window.activateWindow();
  // Qt delivers shortcuts to the active window only. Without this wait the zero checked first
  // could come from a missing focus and prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // Del must not reach the tree's command from here, while Ctrl+G works from any place in the
  // window.
  attachmentList->setFocus();
  QTest::keyClick(attachmentList, Qt::Key_Delete);
  EXPECT_EQ(deletions, 0);
  QTest::keyClick(attachmentList, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(jumps, 1);

  treeArea->setFocus();
  QTest::keyClick(treeArea, Qt::Key_Delete);
  // Shift+Del runs the same handler as Del, which makes two calls in all.
  QTest::keyClick(treeArea, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(deletions, 2);
}

}  // namespace
