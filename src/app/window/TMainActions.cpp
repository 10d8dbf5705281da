/*
 * Turns fixed tables of commands, menus and toolbars into Qt actions, menus and bars, and keeps
 * their enabled state and texts up to date. The constructor builds the actions, then the menus
 * that look them up, then the font boxes; BuildMenuBar and BuildToolBars later place them in a
 * window. A command is enabled when a handler is bound and its need is met by the file, page and
 * edit flags, which the update methods store before they re-apply the commands concerned. Commands
 * and menus are found by name, and an unknown name ends the program.
 */
#include "app/window/TMainActions.h"

#include "app/WindowTexts.h"
#include "app/window/CommandImages.h"
#include "config/LanguageFile.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>

namespace {

using N = TActionNeed;

// How an action shows a checked state. CreateCommands makes Toggle and Radio commands checkable; a
// Radio command also joins a QActionGroup, so that checking one command of the group unchecks the
// others.
enum class TCheck { None, Toggle, Radio };
// Window: the keys work anywhere in the window. Tree: only while the focus is
// in the tree area, because the page editor uses the same keys.
enum class TScope { Window, Tree };
// The rule of the idle update that decides an EditIdle command.
enum class TEditRole {
  // Read only by EditCommandAllowed. A new EditIdle command needs a role of its own and a case
  // there, because None has no rule and leaves the command disabled while the page is in use.
  None, Undo, Redo, Cut, Copy, Paste, Delete, PasteAsText, PasteWithFormatting, PasteSpecial, GoBack, GoForward
};

// One row of the command table. The rows use designated initializers, which C++ accepts only in
// the order in which the fields are declared here, so moving a field means rewriting rows. Fields
// left out keep the defaults below: a row with just a name and a caption makes a plain command
// that is enabled as soon as a handler is bound. The texts are read as UTF-8.
struct TCommandDef {
  const char* Name;
  const char* Caption;
  // The condition that Allowed() checks against the stored flags. EditIdle is the exception: it
  // makes Apply() ask EditCommandAllowed with the Role instead.
  TActionNeed Need = N::Always;
  // "Short|Long": the short part is the tool tip, the long part the status
  // bar text; without "|" the whole hint is both.
  const char* Hint = "";
  // Portable key text; alternatives separated by "; ".
  const char* Keys = "";
  TCheck Check = TCheck::None;
  // Rows with the same text share one exclusive group, such as WrapWindow, WrapRuler and WrapNone
  // with "Wrap". It is not read for other kinds of command.
  const char* Group = "";  // the radio group of a TCheck::Radio command
  // Tree keeps keys such as Del and Ins from acting on the outline while the user types in the
  // page. Those commands get their keys only when AttachTreeShortcuts() is called for the tree
  // area.
  TScope Scope = TScope::Window;
  TEditRole Role = TEditRole::None;
};

// Every command, in menu order.
const std::vector<TCommandDef>& CommandDefs() {
  // Built on the first call and kept for the whole run. Names must be unique, for each one becomes
  // the object name, the icon name, the source of the language key and the key in FCommandIndex; a
  // second row with the same name would replace the first in every lookup. The row order is the
  // order of All(), but it places nothing on screen: a command shows up in a menu or toolbar only
  // when MenuDefs() or ToolBarDefs() names it.
  static const std::vector<TCommandDef> defs{
      // File
      {.Name = "ActionFileNew", .Caption = "&New...", .Hint = "New|Create a new notes file", .Keys = "Ctrl+N"},
      {.Name = "ActionFileOpen", .Caption = "&Open...", .Hint = "Open|Open a notes file", .Keys = "Ctrl+O"},
      {.Name = "ActionFileFavorites", .Caption = "F&avorites...",
       .Hint = "Favorites|Manage the recent and favorite files"},
      {.Name = "ActionFileSave", .Caption = "&Save", .Need = N::Modified, .Hint = "Save|Save the current page",
       .Keys = "Ctrl+S"},
      {.Name = "ActionFileSaveCopy", .Caption = "Save a Cop&y...", .Need = N::FileOpen,
       .Hint = "Save a Copy|Save a copy of the notes file", .Keys = "Ctrl+Shift+S"},
      {.Name = "ActionFileClose", .Caption = "&Close", .Need = N::FileOpen, .Hint = "Close|Close the notes file",
       .Keys = "Ctrl+W; Ctrl+F4"},
      {.Name = "ActionFileReadOnly", .Caption = "Read-only",
       .Hint = "Read-only|Open notes files read-only", .Check = TCheck::Toggle},
      {.Name = "ActionFilePassword", .Caption = "File Pass&word...", .Need = N::FileWritable,
       .Hint = "File Password|Set password"},
      {.Name = "ActionItemPassword", .Caption = "&Item Password...", .Need = N::FileWritable,
       .Hint = "Item Password"},
      {.Name = "ActionFileProperties", .Caption = "&Properties...", .Need = N::FileOpen,
       .Hint = "Properties|Show the properties of the notes file"},
      {.Name = "ActionFileMaintain", .Caption = "&Maintain...", .Need = N::FileWritable,
       .Hint = "Maintain|Compact, repair or back up the notes file"},
      {.Name = "ActionImportFiles", .Caption = "Import from files", .Need = N::FileWritable,
       .Hint = "Import text, RTF, HTML, Word and picture files as new items"},
      {.Name = "ActionImportQLX", .Caption = "Import from another .qlx files", .Need = N::FileWritable,
       .Hint = "Copy the tabs of other notes files into this one"},
      {.Name = "ActionImportTreePad", .Caption = "Import a TreePad file", .Need = N::FileWritable,
       .Hint = "Import a TreePad file as a new tab"},
      {.Name = "ActionImportKeyNote", .Caption = "Import a KeyNote file", .Need = N::FileWritable,
       .Hint = "Import a KeyNote file as new tabs"},
      {.Name = "ActionExportFiles", .Caption = "Export to files", .Need = N::FileOpen,
       .Hint = "Write items as text, RTF or HTML files"},
      {.Name = "ActionExportSplitQLX", .Caption = "Split a new QLX file", .Need = N::FileOpen,
       .Hint = "Write chosen tabs into a new notes file"},
      {.Name = "ActionExportBrowser", .Caption = "Make a Browser-based ebook", .Need = N::FileOpen,
       .Hint = "Make an e-book that opens in a web browser"},
      {.Name = "ActionExportCHM", .Caption = "Make a CHM e-book", .Need = N::FileOpen,
       .Hint = "Make a compiled HTML help e-book"},
      {.Name = "ActionExportEPUB", .Caption = "Make a EPUB e-book", .Need = N::FileOpen,
       .Hint = "Make an EPUB e-book"},
      {.Name = "ActionExportEXE", .Caption = "Make a EXE e-book", .Need = N::FileOpen,
       .Hint = "Make an e-book that carries its own reader"},
      {.Name = "ActionExportPDF", .Caption = "Make a PDF e-book", .Need = N::FileOpen,
       .Hint = "Make a PDF e-book"},
      {.Name = "ActionFilePageSetup", .Caption = "Pa&ge Setup...",
       .Hint = "Page Setup|Set paper, margins, header and footer"},
      {.Name = "ActionFilePrintPreviewSelected", .Caption = "Print Pre&view Selected...", .Need = N::FileOpen,
       .Hint = "Print Preview|Preview the printed page"},
      {.Name = "ActionFilePrintSelected", .Caption = "&Print Selected...", .Need = N::FileOpen,
       .Hint = "Print|Print the page", .Keys = "Ctrl+P"},
      {.Name = "ActionFilePrintPreviewSubtree", .Caption = "Print Preview &Subtree...", .Need = N::FileOpen,
       .Hint = "Preview the item and its subtree"},
      {.Name = "ActionFilePrintSubtree", .Caption = "Print &Subtree...", .Need = N::FileOpen,
       .Hint = "Print the item and its subtree"},
      {.Name = "ActionFilePrintPreviewTree", .Caption = "Print Preview &Tree...", .Need = N::FileOpen,
       .Hint = "Preview every item of the tab"},
      {.Name = "ActionFilePrintTree", .Caption = "Print &Tree...", .Need = N::FileOpen,
       .Hint = "Print every item of the tab"},
      {.Name = "ActionFileExit", .Caption = "E&xit", .Hint = "Exit|Close the program", .Keys = "Ctrl+Q"},
      // Edit
      {.Name = "EditUndo", .Caption = "&Undo", .Need = N::EditIdle, .Hint = "Undo|Undo the last change",
       .Keys = "Ctrl+Z", .Role = TEditRole::Undo},
      {.Name = "EditRedo", .Caption = "&Redo", .Need = N::EditIdle, .Hint = "Redo|Redo the last undone change",
       .Keys = "Ctrl+Y; Ctrl+Shift+Z", .Role = TEditRole::Redo},
      {.Name = "EditCut", .Caption = "Cu&t", .Need = N::EditIdle, .Hint = "Cut|Cut the selection",
       .Keys = "Ctrl+X", .Role = TEditRole::Cut},
      {.Name = "EditCopy", .Caption = "&Copy", .Need = N::EditIdle, .Hint = "Copy|Copy the selection",
       .Keys = "Ctrl+C", .Role = TEditRole::Copy},
      {.Name = "EditPaste", .Caption = "&Paste", .Need = N::EditIdle, .Hint = "Paste|Paste text from clipboard",
       .Keys = "Ctrl+V", .Role = TEditRole::Paste},
      {.Name = "EditPasteWithFormatting", .Caption = "Paste With Formatting", .Need = N::EditIdle,
       .Hint = "Paste With Formatting|Paste keep source formatting", .Role = TEditRole::PasteWithFormatting},
      {.Name = "EditPasteAsText", .Caption = "Paste As &Text", .Need = N::EditIdle,
       .Hint = "Paste As Text|Paste as plain text", .Keys = "Ctrl+Shift+V", .Role = TEditRole::PasteAsText},
      {.Name = "EditPasteSpecial", .Caption = "&Paste As...", .Need = N::EditIdle,
       .Hint = "Paste as specified format", .Role = TEditRole::PasteSpecial},
      {.Name = "EditDelete", .Caption = "&Delete", .Need = N::EditIdle, .Hint = "Delete|Delete the selection",
       .Role = TEditRole::Delete},
      {.Name = "EditSelectAll", .Caption = "Select &All", .Need = N::FileOpen,
       .Hint = "Select All|Select the whole page", .Keys = "Ctrl+A"},
      {.Name = "EditFind", .Caption = "&Find...", .Need = N::FileOpen, .Hint = "Find|Find text in the page",
       .Keys = "Ctrl+F"},
      {.Name = "EditFindNext", .Caption = "Find &Next", .Need = N::FileOpen,
       .Hint = "Find Next|Find the next occurrence", .Keys = "F3"},
      {.Name = "EditReplace", .Caption = "&Replace...", .Need = N::Editor,
       .Hint = "Replace|Replace text in the page", .Keys = "Ctrl+H"},
      {.Name = "EditGlobalSearch", .Caption = "&Global Search...",
       .Hint = "Global Search|Search titles, pages and attachments", .Keys = "Ctrl+Shift+F"},
      {.Name = "AttachAdd", .Caption = "&Add Attachments...", .Need = N::FileWritable,
       .Hint = "Embed files in the item"},
      {.Name = "AttachAddFileShortcuts", .Caption = "Add &Shortcuts (File)...", .Need = N::FileWritable,
       .Hint = "Attach shortcuts to files"},
      {.Name = "AttachAddFolderShortcuts", .Caption = "Add Shortcuts (Folder)...", .Need = N::FileWritable,
       .Hint = "Attach a shortcut to a folder"},
      {.Name = "AttachOpen", .Caption = "&Open", .Need = N::FileOpen, .Hint = "Open the selected attachments"},
      {.Name = "AttachOpenWith", .Caption = "Open &With...", .Need = N::FileOpen,
       .Hint = "Open the selected attachment with a program of your choice"},
      {.Name = "AttachSave", .Caption = "&Save...", .Need = N::FileOpen,
       .Hint = "Save the selected attachments into a folder"},
      {.Name = "AttachSaveAs", .Caption = "&Save as...", .Need = N::FileOpen,
       .Hint = "Save each selected attachment under a name"},
      {.Name = "AttachMoveTo", .Caption = "&Move To...", .Need = N::FileWritable,
       .Hint = "Move the selected attachments to another item"},
      {.Name = "AttachRename", .Caption = "&Rename...", .Need = N::FileWritable,
       .Hint = "Rename the selected attachment"},
      {.Name = "AttachDelete", .Caption = "&Delete...", .Need = N::FileWritable,
       .Hint = "Delete the selected attachments"},
      {.Name = "AttachComment", .Caption = "&Comment...", .Need = N::FileWritable,
       .Hint = "Comment on the selected attachment"},
      {.Name = "AttachList", .Caption = "Attachments &List...", .Need = N::FileOpen,
       .Hint = "List every attachment of the file and go to one"},
      // View
      {.Name = "TreeGoBack", .Caption = "Go &Back", .Need = N::EditIdle, .Hint = "Go Back|Go to the previous item",
       .Keys = "Alt+Left", .Role = TEditRole::GoBack},
      {.Name = "TreeGoForward", .Caption = "Go &Forward", .Need = N::EditIdle,
       .Hint = "Go Forward|Go to the next item", .Keys = "Alt+Right", .Role = TEditRole::GoForward},
      {.Name = "ViewGoToAnything", .Caption = "Go to Anything...", .Need = N::FileOpen, .Hint = "All Items",
       .Keys = "Ctrl+G"},
      {.Name = "ViewTreePanel", .Caption = "Tree &Panel", .Need = N::FileOpen,
       .Hint = "Tree Panel|Show or hide the tree", .Check = TCheck::Toggle},
      {.Name = "ViewFocusToggle", .Caption = "Focus &Toggle", .Need = N::FileOpen,
       .Hint = "Focus Toggle|Move the focus between the tree and the page", .Keys = "F6"},
      {.Name = "ViewTaskPane", .Caption = "&Task Pane", .Hint = "Task Pane|Show or hide the task pane",
       .Keys = "Ctrl+F1", .Check = TCheck::Toggle},
      {.Name = "ViewAttachmentPane", .Caption = "Attachment Pane", .Need = N::FileOpen,
       .Hint = "Attachment Pane|Show or hide the attachments", .Check = TCheck::Toggle},
      {.Name = "AttachShowAuto", .Caption = "Auto Show", .Hint = "Show the attachments of items that have some",
       .Check = TCheck::Radio, .Group = "AttachShow"},
      {.Name = "AttachShowVisible", .Caption = "Keep Visible", .Hint = "Always show the attachment pane",
       .Check = TCheck::Radio, .Group = "AttachShow"},
      {.Name = "AttachShowHidden", .Caption = "Keep Hidden", .Hint = "Always hide the attachment pane",
       .Check = TCheck::Radio, .Group = "AttachShow"},
      {.Name = "ViewIcons", .Caption = "&Icons", .Need = N::FileOpen, .Hint = "Show icons in the trees and tabs",
       .Check = TCheck::Toggle},
      {.Name = "ViewRuler", .Caption = "&Ruler", .Hint = "Show the ruler above the page", .Check = TCheck::Toggle},
      {.Name = "ViewSpecialChars", .Caption = "Special &Characters",
       .Hint = "Show spaces, tabs and paragraph marks", .Check = TCheck::Toggle},
      {.Name = "ViewTableGrid", .Caption = "Table &Grid Lines", .Hint = "Show the grid lines of tables",
       .Check = TCheck::Toggle},
      {.Name = "ViewLockToolbars", .Caption = "&Lock Toolbars", .Hint = "Keep the toolbars in place",
       .Check = TCheck::Toggle},
      {.Name = "ViewToolbarCustomize", .Caption = "Toolbar Customize",
       .Hint = "Choose the toolbars and their buttons"},
      {.Name = "ViewStatusBar", .Caption = "&Status Bar", .Hint = "Show or hide the status bar",
       .Check = TCheck::Toggle},
      {.Name = "ViewAlwaysOnTop", .Caption = "Always on &Top", .Hint = "Keep the window above the others",
       .Check = TCheck::Toggle},
      {.Name = "ViewReminderEntries", .Caption = "Reminder Entries...", .Need = N::FileOpen,
       .Hint = "Show the due reminders"},
      // Insert
      {.Name = "InsertHyperlink", .Caption = "Hyper&link...", .Need = N::Editor,
       .Hint = "Hyperlink|Insert or edit a hyperlink", .Keys = "Ctrl+K"},
      {.Name = "InsertLinkToFile", .Caption = "&Link to File...", .Need = N::Editor,
       .Hint = "Link to File|Insert links to files"},
      {.Name = "InsertLinkToItem", .Caption = "Link to &Item...", .Need = N::Editor,
       .Hint = "Link to Item|Insert a link to another item", .Keys = "Ctrl+Alt+J"},
      {.Name = "InsertBookmark", .Caption = "Book&mark...", .Need = N::Editor,
       .Hint = "Bookmark|Insert a bookmark at the caret", .Keys = "Ctrl+M"},
      {.Name = "InsertPictureFile", .Caption = "P&icture...", .Need = N::Editor,
       .Hint = "Picture|Insert a picture from a file"},
      {.Name = "InsertPictureDevice", .Caption = "&Picture (From Device)...", .Need = N::Editor,
       .Hint = "Insert a picture from a scanner or camera"},
      {.Name = "InsertScreenCapture", .Caption = "Screen &Capture", .Need = N::Editor,
       .Hint = "Insert a picture of the screen"},
      {.Name = "InsertOLEObject", .Caption = "&OLE Object...", .Need = N::Editor,
       .Hint = "Insert an object of another program"},
      {.Name = "InsertAttachments", .Caption = "&Attachments...", .Need = N::Editor,
       .Hint = "Attachments|Embed files in the item"},
      {.Name = "InsertDateTime", .Caption = "D&ate and Time...", .Need = N::Editor,
       .Hint = "Date and Time|Insert the date and time"},
      {.Name = "InsertCalendar", .Caption = "&Calendar...", .Need = N::Editor, .Hint = "Insert a calendar table"},
      {.Name = "InsertTooltip", .Caption = "&Tooltip...", .Need = N::Editor,
       .Hint = "Tooltip|Give the selected text a tooltip"},
      {.Name = "InsertHorizontalLine", .Caption = "&Horizontal Line", .Need = N::Editor,
       .Hint = "Horizontal Line|Insert a horizontal line"},
      {.Name = "InsertPageBreak", .Caption = "Page &Break", .Need = N::Editor,
       .Hint = "Start a new printed page here"},
      {.Name = "InsertManageTemplates", .Caption = "&Manage Templates...",
       .Hint = "Open the folder of the template files"},
      {.Name = "InsertTocOneLevel", .Caption = "Subtree one level", .Need = N::Editor,
       .Hint = "Insert links to the children of the item"},
      {.Name = "InsertTocAllLevels", .Caption = "Subtree all levels", .Need = N::Editor,
       .Hint = "Insert links to every item below the item"},
      {.Name = "InsertTocBookmarks", .Caption = "Document bookmarks", .Need = N::Editor,
       .Hint = "Insert links to the bookmarks of the page"},
      {.Name = "InsertClipboardMonitor", .Caption = "&Clipboard Monitor", .Need = N::Editor,
       .Hint = "Toggle the clipboard monitor", .Check = TCheck::Toggle},
      // Format
      {.Name = "FormatFont", .Caption = "&Font...", .Need = N::Editor, .Hint = "Font|Change the font"},
      {.Name = "FormatParagraph", .Caption = "&Paragraph...", .Need = N::Editor,
       .Hint = "Paragraph|Change indents and spacing"},
      {.Name = "FormatBold", .Caption = "&Bold", .Need = N::Editor, .Hint = "Bold", .Keys = "Ctrl+B",
       .Check = TCheck::Toggle},
      {.Name = "FormatItalic", .Caption = "&Italic", .Need = N::Editor, .Hint = "Italic", .Keys = "Ctrl+I",
       .Check = TCheck::Toggle},
      {.Name = "FormatUnderline", .Caption = "&Underline", .Need = N::Editor, .Hint = "Underline",
       .Keys = "Ctrl+U", .Check = TCheck::Toggle},
      {.Name = "FormatStrikeOut", .Caption = "S&trikeout", .Need = N::Editor, .Hint = "Strikeout",
       .Check = TCheck::Toggle},
      {.Name = "FormatTextColor", .Caption = "Text &Color", .Need = N::Editor,
       .Hint = "Text Color|Colour the text with the last chosen colour"},
      {.Name = "FormatTextBackColor", .Caption = "Text Bac&kground Color", .Need = N::Editor,
       .Hint = "Text Background Color|Highlight the text with the last chosen colour"},
      {.Name = "FormatGrowFont", .Caption = "&Grow Font", .Need = N::Editor,
       .Hint = "Grow Font|Make the text larger", .Keys = "Ctrl+]"},
      {.Name = "FormatShrinkFont", .Caption = "S&hrink Font", .Need = N::Editor,
       .Hint = "Shrink Font|Make the text smaller", .Keys = "Ctrl+["},
      {.Name = "FormatAlignLeft", .Caption = "Align &Left", .Need = N::Editor, .Hint = "Align Left",
       .Keys = "Ctrl+L", .Check = TCheck::Radio, .Group = "Align"},
      {.Name = "FormatAlignCenter", .Caption = "C&enter", .Need = N::Editor, .Hint = "Center", .Keys = "Ctrl+E",
       .Check = TCheck::Radio, .Group = "Align"},
      {.Name = "FormatAlignRight", .Caption = "Align &Right", .Need = N::Editor, .Hint = "Align Right",
       .Keys = "Ctrl+R", .Check = TCheck::Radio, .Group = "Align"},
      {.Name = "FormatJustify", .Caption = "&Justify", .Need = N::Editor, .Hint = "Justify", .Keys = "Ctrl+J",
       .Check = TCheck::Radio, .Group = "Align"},
      {.Name = "FormatBullets", .Caption = "&Bullets", .Need = N::Editor, .Hint = "Bullets",
       .Check = TCheck::Toggle},
      {.Name = "FormatNumbering", .Caption = "&Numbering", .Need = N::Editor, .Hint = "Numbering",
       .Check = TCheck::Toggle},
      {.Name = "FormatIndentDec", .Caption = "&Decrease Indent", .Need = N::Editor, .Hint = "Decrease Indent"},
      {.Name = "FormatIndentInc", .Caption = "In&crease Indent", .Need = N::Editor, .Hint = "Increase Indent"},
      {.Name = "FormatLeftToRight", .Caption = "Left To Right", .Need = N::Editor,
       .Hint = "Read the paragraph from left to right"},
      {.Name = "FormatRightToLeft", .Caption = "Right To Left", .Need = N::Editor,
       .Hint = "Read the paragraph from right to left"},
      {.Name = "FormatPainter", .Caption = "Format Painter", .Need = N::FileWritable,
       .Hint = "Format Painter|Copy the format at the caret onto the next selection (Ctrl: keep painting)",
       .Check = TCheck::Toggle},
      {.Name = "FormatRemoveFormatting", .Caption = "&Remove Formating", .Need = N::Editor,
       .Hint = "Remove Formatting|Return the text to the plain format"},
      {.Name = "FormatNewStyle", .Caption = "New &Style...", .Need = N::Editor,
       .Hint = "Add New Style|Pick current style"},
      {.Name = "FormatManageStyles", .Caption = "&Manage Styles...", .Hint = "Edit, order and delete the styles"},
      {.Name = "TextUpperCase", .Caption = "Upper Case", .Need = N::Editor},
      {.Name = "TextLowerCase", .Caption = "Lower Case", .Need = N::Editor},
      {.Name = "TextCapitalize", .Caption = "Capitalize", .Need = N::Editor},
      {.Name = "TextScanURLs", .Caption = "Scan URLs", .Need = N::Editor,
       .Hint = "Turn web and e-mail addresses of the page into links"},
      {.Name = "TextDecimalToRoman", .Caption = "Decimal To Roman", .Need = N::Editor},
      {.Name = "TextRomanToDecimal", .Caption = "Roman To Decimal", .Need = N::Editor},
      {.Name = "TextEvaluate", .Caption = "Evaluate Expression", .Need = N::Editor,
       .Hint = "Calculate the selected expression"},
      {.Name = "TextSort", .Caption = "Sort Text...", .Need = N::Editor, .Hint = "Sort the selected lines"},
      {.Name = "TextDeleteBlankLines", .Caption = "Delete Blank Lines", .Need = N::Editor},
      {.Name = "TextRemoveParagraphBreaks", .Caption = "Remove Paragraph Breaks", .Need = N::Editor},
      {.Name = "TextTrimSpaces", .Caption = "Trim Leading and Trailing Spaces", .Need = N::Editor},
      {.Name = "SyntaxApplyAs", .Caption = "&Apply As...", .Need = N::Editor,
       .Hint = "Colour the selected source text by a syntax"},
      {.Name = "SyntaxPasteAs", .Caption = "&Paste As...", .Need = N::Editor,
       .Hint = "Paste source text coloured by a syntax"},
      {.Name = "SyntaxCustomize", .Caption = "&Customize...", .Hint = "Edit the syntax files"},
      {.Name = "WrapWindow", .Caption = "Wrap to &Window", .Need = N::FileOpen,
       .Hint = "Wrap the lines at the window's edge", .Check = TCheck::Radio, .Group = "Wrap"},
      {.Name = "WrapRuler", .Caption = "Wrap to &Ruler", .Need = N::FileOpen,
       .Hint = "Wrap the lines at the page width", .Check = TCheck::Radio, .Group = "Wrap"},
      {.Name = "WrapNone", .Caption = "&No Wrap", .Need = N::FileOpen, .Hint = "Do not wrap the lines",
       .Check = TCheck::Radio, .Group = "Wrap"},
      {.Name = "FormatObjectProperties", .Caption = "Object &Properties...", .Need = N::Editor,
       .Hint = "Change the selected picture, line or equation"},
      // Table
      {.Name = "TableInsert", .Caption = "&Insert Table...", .Need = N::Editor,
       .Hint = "Insert Table|Insert a table at the caret"},
      {.Name = "TableInsertRowAbove", .Caption = "Insert Row &Above", .Need = N::Editor},
      {.Name = "TableInsertRowBelow", .Caption = "Insert Row &Below", .Need = N::Editor},
      {.Name = "TableInsertColumnLeft", .Caption = "Insert Column &Left", .Need = N::Editor},
      {.Name = "TableInsertColumnRight", .Caption = "Insert Column &Right", .Need = N::Editor},
      {.Name = "TableDeleteRows", .Caption = "Delete R&ows", .Need = N::Editor},
      {.Name = "TableDeleteColumns", .Caption = "Delete Colu&mns", .Need = N::Editor},
      {.Name = "TableMergeCells", .Caption = "Mer&ge Cells", .Need = N::Editor},
      {.Name = "TableSplitCells", .Caption = "S&plit Cells...", .Need = N::Editor},
      {.Name = "TableProperties", .Caption = "Table P&roperties...", .Need = N::Editor},
      {.Name = "TableCSV", .Caption = "&CSV File to Table...", .Need = N::Editor,
       .Hint = "CSV to New Table|Convert .csv file to a new table"},
      // Tab
      {.Name = "NoteNewNote", .Caption = "&New Tab...", .Need = N::FileWritable, .Hint = "New Tab|Add a tab",
       .Keys = "Ctrl+T"},
      {.Name = "NoteRenameNote", .Caption = "&Rename Tab...", .Need = N::FileWritable,
       .Hint = "Rename Tab|Rename the tab and change its icon"},
      {.Name = "NoteRemoveNote", .Caption = "D&elete Tab", .Need = N::FileWritable,
       .Hint = "Delete Tab|Delete the tab (Shift: for good)"},
      {.Name = "NoteTemplates", .Caption = "Te&mplates", .Need = N::FileOpen, .Hint = "Show the templates tab",
       .Check = TCheck::Toggle},
      {.Name = "NoteRecycleBin", .Caption = "Recycle &Bin", .Need = N::FileOpen,
       .Hint = "Show the recycle bin tab", .Check = TCheck::Toggle},
      {.Name = "NoteColor", .Caption = "Tab &Color", .Need = N::FileWritable,
       .Hint = "Tab Color|Colour the tab, its tree and its pages"},
      {.Name = "NoteProperties", .Caption = "Tab &Properties", .Need = N::FileWritable,
       .Hint = "Tab Properties|Order, show, name and colour the tabs"},
      // Tree
      {.Name = "TreeAddItemAfter", .Caption = "Add Item &After", .Need = N::ItemsAddable,
       .Hint = "Add Item After|Add an item after the focused one", .Keys = "Ins", .Scope = TScope::Tree},
      {.Name = "TreeAddItemBefore", .Caption = "Add Item &Before", .Need = N::ItemsAddable,
       .Hint = "Add Item Before|Add an item before the focused one"},
      {.Name = "TreeAddChildItem", .Caption = "Add &Child Item", .Need = N::ItemsAddable,
       .Hint = "Add Child Item|Add an item below the focused one", .Keys = "Alt+Ins", .Scope = TScope::Tree},
      {.Name = "TreeAddItemBatch", .Caption = "Add Item Batch...", .Need = N::ItemsAddable,
       .Hint = "Add many items from indented lines"},
      {.Name = "TreeRenameItem", .Caption = "&Rename Item", .Need = N::FileWritable,
       .Hint = "Rename Item|Rename the focused item", .Keys = "F2"},
      {.Name = "TreePasteClip", .Caption = "From Clipboard", .Need = N::FileWritable,
       .Hint = "Take the title from the clipboard"},
      {.Name = "TreePasteDateTime", .Caption = "As Date and Time...", .Need = N::FileWritable,
       .Hint = "Make the title from the date and time"},
      {.Name = "TreePasteSelect", .Caption = "From Selected Text", .Need = N::FileWritable,
       .Hint = "Take the title from the selected text"},
      {.Name = "TreeDeleteItem", .Caption = "&Delete Item", .Need = N::FileWritable,
       .Hint = "Delete Item|Move the selected items to the recycle bin (Shift: delete for good)",
       .Keys = "Del; Shift+Del", .Scope = TScope::Tree},
      {.Name = "TreeMoveUp", .Caption = "&Up", .Need = N::FileWritable, .Hint = "Move Up|Move the items up",
       .Keys = "Alt+Shift+Up", .Scope = TScope::Tree},
      {.Name = "TreeMoveDown", .Caption = "&Down", .Need = N::FileWritable,
       .Hint = "Move Down|Move the items down", .Keys = "Alt+Shift+Down", .Scope = TScope::Tree},
      {.Name = "TreeMoveLeft", .Caption = "&Left", .Need = N::FileWritable,
       .Hint = "Move Left|Move the items out one level", .Keys = "Alt+Shift+Left", .Scope = TScope::Tree},
      {.Name = "TreeMoveRight", .Caption = "&Right", .Need = N::FileWritable,
       .Hint = "Move Right|Move the items in one level", .Keys = "Alt+Shift+Right", .Scope = TScope::Tree},
      {.Name = "TreeExpandAll", .Caption = "&Expand All", .Need = N::FileOpen, .Hint = "Expand the whole tree"},
      {.Name = "TreeCollapseAll", .Caption = "&Collapse All", .Need = N::FileOpen,
       .Hint = "Collapse the whole tree"},
      {.Name = "TreeExpandSubTree", .Caption = "Expand &SubTree", .Need = N::FileOpen,
       .Hint = "Expand the focused item and everything below it"},
      {.Name = "TreeCollapseSubTree", .Caption = "Collapse SubTree", .Need = N::FileOpen,
       .Hint = "Collapse the focused item and everything below it"},
      {.Name = "TreeCopyToClipboard", .Caption = "Copy To Clipboard", .Need = N::FileOpen,
       .Hint = "Copy the selected items with their subtrees"},
      {.Name = "TreePasteFromClipboard", .Caption = "Paste From Clipboard", .Need = N::ItemsAddable,
       .Hint = "Paste copied items below the focused item"},
      {.Name = "TreeCopyTo", .Caption = "&Copy To...", .Need = N::FileWritable,
       .Hint = "Copy the selected items to another place"},
      {.Name = "TreeMoveTo", .Caption = "&Move To...", .Need = N::FileWritable,
       .Hint = "Move the selected items to another place"},
      {.Name = "TreeMerge", .Caption = "&Merge...", .Need = N::FileWritable,
       .Hint = "Merge the selected items into one"},
      {.Name = "TreeSort", .Caption = "&Sort...", .Need = N::FileWritable, .Hint = "Sort|Sort the items"},
      {.Name = "TreeCopyItemLink", .Caption = "Copy Item Link", .Need = N::FileOpen,
       .Hint = "Copy a link to the focused item"},
      {.Name = "TreeCopyItemLinkExternal", .Caption = "Copy Item Link (External)", .Need = N::FileOpen,
       .Hint = "Copy a link to the focused item that other programs can follow"},
      {.Name = "TreeSendTemplate", .Caption = "&Template...", .Need = N::FileOpen,
       .Hint = "Save the page as a template"},
      {.Name = "TreeSendDesktopUrl", .Caption = "Desktop Link (Internet Shortcut)", .Need = N::FileOpen,
       .Hint = "Put a link to the item on the desktop"},
      {.Name = "TreeSendDesktopLnk", .Caption = "Desktop Link (File Shortcut)", .Need = N::FileOpen,
       .Hint = "Put a shortcut to the item on the desktop"},
      {.Name = "TreeSendDesktopFile", .Caption = "Desktop File", .Need = N::FileOpen,
       .Hint = "Save the page as an RTF file on the desktop"},
      {.Name = "TreeSendFileContent", .Caption = "File (Content)...", .Need = N::FileOpen,
       .Hint = "Save the page as a file"},
      {.Name = "TreeSendFileTree", .Caption = "File (Tree)...", .Need = N::FileOpen,
       .Hint = "Save the outline of the tree as a file"},
      {.Name = "TreeSendEmail", .Caption = "E&mail...", .Need = N::FileOpen, .Hint = "Send the page by e-mail"},
      {.Name = "TreeStyleDialog", .Caption = "&Style...", .Need = N::FileWritable,
       .Hint = "Choose the look of the titles"},
      {.Name = "TreeStyleBold", .Caption = "&Bold", .Need = N::FileWritable, .Hint = "Bold titles"},
      {.Name = "TreeStyleStrikethrough", .Caption = "&Strikethrough", .Need = N::FileWritable,
       .Hint = "Struck-through titles"},
      {.Name = "TreeStyleClear", .Caption = "&Clear", .Need = N::FileWritable, .Hint = "Plain titles"},
      {.Name = "TreeManageStyles", .Caption = "Manage Styles...", .Hint = "Edit, order and delete the title styles"},
      {.Name = "TreeIcons", .Caption = "Icons...", .Need = N::FileWritable, .Hint = "Choose the icon of the items"},
      {.Name = "TreeLock", .Caption = "Read-&Only", .Need = N::FileWritable,
       .Hint = "Read-Only|Lock the items against changes", .Check = TCheck::Toggle},
      {.Name = "TreeEncrypt", .Caption = "&Encrypt", .Need = N::FileWritable, .Hint = "Encrypt"},
      {.Name = "TreeTags", .Caption = "&Tags...", .Need = N::FileWritable, .Hint = "Tags|Edit the tags of the items"},
      {.Name = "TreeReminder", .Caption = "&Reminder...", .Need = N::FileWritable,
       .Hint = "Reminder|Set a reminder for the item"},
      {.Name = "TreeViewer", .Caption = "Viewer", .Need = N::FileOpen,
       .Hint = "Show the page in a separate window"},
      {.Name = "TreeProperties", .Caption = "Properties", .Need = N::FileOpen,
       .Hint = "Show the properties of the item", .Keys = "Alt+Return", .Scope = TScope::Tree},
      // Tools
      {.Name = "ToolsSpellingCheck", .Caption = "&Spelling Check...", .Need = N::FileOpen,
       .Hint = "Spelling Check|Check the spelling of the page", .Keys = "F7"},
      {.Name = "ToolsStatistics", .Caption = "&Statistics", .Need = N::FileOpen,
       .Hint = "Text Statistics|Display text statistics"},
      {.Name = "ToolsCustomizeKeyboard", .Caption = "Customize &Keyboard...",
       .Hint = "Customize Keyboard|Customize keyboard shortcut"},
      {.Name = "ToolsOptions", .Caption = "&Options...", .Hint = "Options|Change the settings of the program"},
      // Help
      {.Name = "HelpContents", .Caption = "&Help Contents", .Hint = "Help|Show the help", .Keys = "F1"},
      {.Name = "HelpAbout", .Caption = "&About...", .Hint = "About|Show the version of the program"},
  };
  return defs;
}

// One row of the menu table, filled by position, so the order of the fields matters. Key is what
// Menu() looks up and what "@" entries refer to, while Title is the English text with its
// accelerator mark. A row that leaves out Need makes a menu that is always enabled.
struct TMenuDef {
  const char* Key;  // the object name is "mi" + Key
  const char* Title;
  // Command names, "-" for a separator, "@" + key for a submenu (defined earlier).
  std::vector<const char*> Entries;
  // Only "TabsList" sets this. Its row has no entries, and its menu can be opened only while a
  // file is open.
  TActionNeed Need = N::Always;
};

// Submenus come before the menus that hold them.
const std::vector<TMenuDef>& MenuDefs() {
  // CreateMenus resolves "@Import" while it builds File, so Import must already be in FMenuIndex;
  // a submenu listed after the menu that holds it would end the program in Menu(). The order of
  // the rows does not decide the menu bar, which follows kMenuBarOrder. A misspelt command name
  // ends the program in the same way, through Action(), as soon as the constructor runs.
  static const std::vector<TMenuDef> defs{
      {"Import", "&Import", {"ActionImportFiles", "ActionImportQLX", "ActionImportTreePad", "ActionImportKeyNote"}},
      {"Export", "&Export",
       {"ActionExportFiles", "ActionExportSplitQLX", "-", "ActionExportBrowser", "ActionExportCHM",
        "ActionExportEPUB", "ActionExportEXE", "ActionExportPDF"}},
      {"File", "&File",
       {"ActionFileNew", "ActionFileOpen", "ActionFileFavorites", "-", "ActionFileSave", "ActionFileSaveCopy",
        "ActionFileClose", "-", "ActionFileReadOnly", "-", "ActionFilePassword", "ActionItemPassword",
        "ActionFileProperties", "ActionFileMaintain", "-", "@Import", "@Export", "-", "ActionFilePageSetup",
        "ActionFilePrintPreviewSelected", "ActionFilePrintSelected", "ActionFilePrintPreviewSubtree",
        "ActionFilePrintSubtree", "ActionFilePrintPreviewTree", "ActionFilePrintTree", "-", "ActionFileExit"}},
      {"Attachments", "Attachments",
       {"AttachAdd", "AttachAddFileShortcuts", "AttachAddFolderShortcuts", "-", "AttachOpen", "AttachOpenWith",
        "AttachSave", "AttachSaveAs", "-", "AttachMoveTo", "AttachRename", "AttachDelete", "AttachComment", "-",
        "AttachList"}},
      {"Edit", "&Edit",
       {"EditUndo", "EditRedo", "-", "EditCut", "EditCopy", "EditPaste", "EditPasteWithFormatting",
        "EditPasteAsText", "EditPasteSpecial", "EditDelete", "-", "EditSelectAll", "-", "EditFind",
        "EditFindNext", "EditReplace", "EditGlobalSearch", "-", "@Attachments"}},
      {"Toolbars", "&Toolbars", {"ViewLockToolbars", "ViewToolbarCustomize"}},
      {"View", "&View",
       {"TreeGoBack", "TreeGoForward", "ViewGoToAnything", "-", "ViewTreePanel", "ViewFocusToggle",
        "ViewTaskPane", "-", "ViewAttachmentPane", "AttachShowAuto", "AttachShowVisible", "AttachShowHidden",
        "-", "ViewIcons", "ViewRuler", "ViewSpecialChars", "ViewTableGrid", "-", "@Toolbars", "ViewStatusBar",
        "ViewAlwaysOnTop", "-", "ViewReminderEntries"}},
      {"Template", "&Template", {"InsertManageTemplates"}},
      {"TableOfContents", "Table of &Contents", {"InsertTocOneLevel", "InsertTocAllLevels", "InsertTocBookmarks"}},
      {"Insert", "&Insert",
       {"InsertHyperlink", "InsertLinkToFile", "InsertLinkToItem", "InsertBookmark", "-", "InsertPictureFile",
        "InsertPictureDevice", "InsertScreenCapture", "InsertOLEObject", "-", "InsertAttachments",
        "InsertDateTime", "InsertCalendar", "InsertTooltip", "InsertHorizontalLine", "InsertPageBreak", "-",
        "@Template", "@TableOfContents", "-", "InsertClipboardMonitor"}},
      {"ApplyStyle", "&Apply Style", {"FormatManageStyles"}},
      {"SpecialEdit", "Special Edit",
       {"TextUpperCase", "TextLowerCase", "TextCapitalize", "TextScanURLs", "TextDecimalToRoman",
        "TextRomanToDecimal", "TextEvaluate", "TextSort", "TextDeleteBlankLines", "TextRemoveParagraphBreaks",
        "TextTrimSpaces"}},
      {"Syntax", "S&yntax", {"SyntaxApplyAs", "SyntaxPasteAs", "-", "SyntaxCustomize"}},
      {"Wrap", "Word &Wrap", {"WrapWindow", "WrapRuler", "WrapNone"}},
      {"Format", "F&ormat",
       {"FormatFont", "FormatParagraph", "-", "FormatBold", "FormatItalic", "FormatUnderline", "FormatStrikeOut",
        "-", "FormatTextColor", "FormatTextBackColor", "FormatGrowFont", "FormatShrinkFont", "-",
        "FormatAlignLeft", "FormatAlignCenter", "FormatAlignRight", "FormatJustify", "-", "FormatBullets",
        "FormatNumbering", "FormatIndentDec", "FormatIndentInc", "FormatLeftToRight", "FormatRightToLeft", "-",
        "FormatPainter", "FormatRemoveFormatting", "-", "FormatNewStyle", "@ApplyStyle", "-", "@SpecialEdit",
        "@Syntax", "@Wrap", "-", "FormatObjectProperties"}},
      {"Table", "T&able",
       {"TableInsert", "-", "TableInsertRowAbove", "TableInsertRowBelow", "TableInsertColumnLeft",
        "TableInsertColumnRight", "-", "TableDeleteRows", "TableDeleteColumns", "-", "TableMergeCells",
        "TableSplitCells", "-", "TableProperties", "-", "TableCSV"}},
      {"TabsList", "Tabs &List", {}, N::FileOpen},
      {"Tab", "Ta&b",
       {"NoteNewNote", "NoteRenameNote", "NoteRemoveNote", "-", "NoteTemplates", "NoteRecycleBin", "-",
        "NoteColor", "NoteProperties", "@TabsList"}},
      {"Rename", "Rename", {"TreePasteClip", "TreePasteDateTime", "TreePasteSelect"}},
      {"Transfer", "Transfer Items",
       {"TreeCopyToClipboard", "TreePasteFromClipboard", "-", "TreeCopyTo", "TreeMoveTo"}},
      {"SendTo", "Send To",
       {"TreeSendTemplate", "-", "TreeSendDesktopUrl", "TreeSendDesktopLnk", "TreeSendDesktopFile", "-",
        "TreeSendFileContent", "TreeSendFileTree", "-", "TreeSendEmail"}},
      {"TreeStyle", "St&yle",
       {"TreeStyleDialog", "TreeStyleBold", "TreeStyleStrikethrough", "TreeStyleClear", "-", "TreeManageStyles"}},
      {"Tree", "T&ree",
       {"TreeAddItemAfter", "TreeAddItemBefore", "TreeAddChildItem", "TreeAddItemBatch", "-", "TreeRenameItem",
        "@Rename", "TreeDeleteItem", "-", "TreeMoveUp", "TreeMoveDown", "TreeMoveLeft", "TreeMoveRight", "-",
        "TreeExpandAll", "TreeCollapseAll", "TreeExpandSubTree", "TreeCollapseSubTree", "-", "@Transfer",
        "TreeMerge", "TreeSort", "-", "TreeCopyItemLink", "TreeCopyItemLinkExternal", "@SendTo", "-",
        "@TreeStyle", "TreeIcons", "TreeLock", "TreeEncrypt", "TreeTags", "TreeReminder", "-", "TreeViewer",
        "TreeProperties"}},
      {"Tools", "Too&ls", {"ToolsSpellingCheck", "ToolsStatistics", "-", "ToolsCustomizeKeyboard", "ToolsOptions"}},
      {"Help", "&Help", {"HelpContents", "-", "HelpAbout"}},
  };
  return defs;
}

// The menus of the menu bar, in order.
constexpr const char* kMenuBarOrder[] = {"File",  "Edit", "View", "Insert", "Format",
                                         "Table", "Tab",  "Tree", "Tools",  "Help"};

// The "#" keeps the two font boxes apart from command names, separators and "@" menus.
// BuildToolBars tests for them before it falls back to Action(), which would end the program
// because no command has such a name.
constexpr char kFontNameEntry[] = "#FontName";
constexpr char kFontSizeEntry[] = "#FontSize";

// One row of the toolbar table, filled by position. Name becomes the object name, the key in
// FToolBars and the key under which Translate() looks up the title, so changing it affects all
// three. Title is the English text.
struct TToolBarDef {
  const char* Name;
  const char* Title;
  // True puts a toolbar break before this bar. Only Format sets it, so Main and Tree share the
  // first row and Format and Insert the second.
  bool NewRow;
  // Command names, "-", "@" + menu key for a button that opens the menu,
  // kFontNameEntry and kFontSizeEntry for the font boxes.
  std::vector<const char*> Entries;
};

const std::vector<TToolBarDef>& ToolBarDefs() {
  // Read twice: BuildToolBars makes the bars from it, and Translate() goes through it again for
  // the English titles, since FToolBars holds the bars alone. A font box entry may stand only once
  // in the whole table, because there is a single widget for each and adding it to another bar
  // would move it there.
  static const std::vector<TToolBarDef> defs{
      {"tbMain", "Main", false,
       {"ActionFileNew", "ActionFileOpen", "ActionFileSave", "-", "ActionFilePrintPreviewSelected",
        "ActionFilePrintSelected", "-", "EditUndo", "EditRedo", "-", "EditCut", "EditCopy", "EditPaste", "-",
        "EditFind", "ViewGoToAnything", "-", "ActionFileMaintain", "ViewTaskPane"}},
      {"tbTree", "Tree", false,
       {"TreeGoBack", "TreeGoForward", "-", "TreeAddItemAfter", "TreeAddChildItem", "TreeDeleteItem", "-",
        "TreeMoveUp", "TreeMoveDown", "TreeMoveLeft", "TreeMoveRight"}},
      {"tbFormat", "Format", true,
       {kFontNameEntry, kFontSizeEntry, "-", "FormatBold", "FormatItalic", "FormatUnderline", "FormatStrikeOut",
        "-", "FormatTextColor", "FormatTextBackColor", "-", "FormatAlignLeft", "FormatAlignCenter",
        "FormatAlignRight", "FormatJustify", "-", "FormatBullets", "FormatNumbering", "FormatIndentDec",
        "FormatIndentInc", "-", "FormatPainter", "FormatRemoveFormatting", "-", "@Wrap"}},
      {"tbInsert", "Insert", false,
       {"InsertHyperlink", "InsertLinkToItem", "InsertPictureFile", "TableInsert", "InsertDateTime",
        "InsertBookmark", "InsertAttachments", "InsertHorizontalLine"}},
  };
  return defs;
}

// The section of the language file that Translate() uses for captions, hints, menu titles, toolbar
// titles and the tips of the font boxes.
const QString kLanguageSection = QStringLiteral("Main");
// Delete Tab's caption while the recycle bin is the active tab (key NoteRemoveNote2).
const QString kEmptyBinCaption = QStringLiteral("Empty Recycle &Bin");

// The caption without accelerator marks or a trailing ellipsis.
QString PlainCaption(QString caption) {
  // A double ampersand stands for a literal one, so it is swapped for a control character before
  // the single marks are removed, and turned back afterwards. "Cut && &Paste..." becomes "Cut &
  // Paste..." and then loses its three dots. Removing the marks first would take the literal
  // ampersand away as well.
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(u'&');
  caption.replace(u'\x01', u'&');
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption;
}

// The short part of a hint is the tool tip (with the shortcut), the long
// part the status-bar text.
void ApplyHint(QAction* action, const QString& hint) {
  // "Open|Open a notes file" with the key Ctrl+O gives the tip "Open (Ctrl+O)" and the status text
  // "Open a notes file". A hint without a bar, such as "Bold", serves as both, and then indexOf
  // returns -1, which is why each use of bar tests for a negative value.
  const qsizetype bar = hint.indexOf(u'|');
  const QString shortHint = bar < 0 ? hint : hint.left(bar);
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  // TextUpperCase has no hint at all, so its tip becomes the plain caption "Upper Case" and its
  // status text stays empty. This reads the action's current text, so the caption has to be set
  // before ApplyHint is called.
  QString tip = shortHint.isEmpty() ? PlainCaption(action->text()) : shortHint;
  // shortcut() is the first key of the list: Close has "Ctrl+W; Ctrl+F4" and its tip names only
  // Ctrl+W. The key is written into the tip as fixed text, so a later change of the shortcut shows
  // there only after ApplyHint has run again.
  if (!action->shortcut().isEmpty())
    tip += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
  action->setToolTip(tip);
}

// Paste As Text, Paste As... and the history look at the page and the file
// alone; the five edit commands act on a title being edited, else on a
// focused text box, else on the page.
bool EditCommandAllowed(TEditRole role, const TEditState& s) {
  // What every command that alters the page asks for: an open file and an editor that is enabled
  // and not read-only. Copy leaves the page as it is and does its own, weaker test further down.
  const bool pageWritable = s.FileOpen && !s.EditorReadOnly && s.EditorEnabled;
  // Settles the roles that do not follow the order of title, text box and page; each of them
  // returns at once. The default case passes the others, Undo, Cut, Copy, Paste and Delete, on to
  // the steps below.
  switch (role) {
    case TEditRole::PasteAsText:
    case TEditRole::PasteWithFormatting:
      // Both paste into a focused text box as its plain text.
      if (s.TextBoxFocused) return s.ClipboardHasText;
      return pageWritable && s.EditorCanPaste;
    // Unlike the two pastes above, this one asks for a writable page even while a text box has the
    // focus.
    case TEditRole::PasteSpecial:
      return pageWritable && s.EditorCanPaste;
    // Moving through the history changes nothing, so a read-only or disabled editor does not stop
    // it; an open file and a place to go are enough.
    case TEditRole::GoBack:
      return s.FileOpen && s.CanGoBack;
    case TEditRole::GoForward:
      return s.FileOpen && s.CanGoForward;
    case TEditRole::Redo:
      // Redo acts on the page alone. While a title is being edited or a text box has the focus it
      // is off, even if the page has something to redo.
      return !s.TitleEditing && !s.TextBoxFocused && pageWritable && s.EditorCanRedo;
    default:
      break;
  }
  // Nothing is asked about the title's own selection or undo state, so Undo, Cut, Copy, Paste and
  // Delete stay enabled for as long as the title is being edited. This test stands before the one
  // for the text box, so the title wins when both flags are set.
  if (s.TitleEditing) return true;
  // A focused text box hides the state of the page completely. With text selected in the page but
  // none in the box, Cut, Copy and Delete are disabled, and a box can be edited even when no file
  // is open.
  if (s.TextBoxFocused) {
    switch (role) {
      case TEditRole::Undo: return s.TextBoxCanUndo;
      case TEditRole::Paste: return s.ClipboardHasText;
      default: return s.TextBoxHasSelection;  // Cut, Copy, Delete
    }
  }
  // Neither a title nor a text box is in use, so the page decides. Take a read-only page with a
  // selection in an open file and an enabled editor: pageWritable is false, which turns Cut off,
  // while Copy is still allowed.
  switch (role) {
    case TEditRole::Undo: return pageWritable && s.EditorCanUndo;
    case TEditRole::Cut: return pageWritable && s.EditorHasSelection;
    case TEditRole::Copy: return s.FileOpen && s.EditorEnabled && s.EditorHasSelection;
    case TEditRole::Paste: return pageWritable && s.EditorCanPaste;
    case TEditRole::Delete: return pageWritable && s.EditorCanDelete;
    // Reached by a command without a role; it stays disabled rather than being enabled without a
    // rule.
    default: return false;
  }
}

}  // namespace

// The live side of a row of the command table: the action together with what Apply(), Connect()
// and Translate() need later on. The entries stand in FCommands in table order and are found
// through FCommandIndex. The check kind and the radio group are not kept, since CreateCommands has
// already built them into the action.
struct TMainActions::TCommand {
  // A child of the window passed to the constructor, so Qt's parent and child rule deletes it, not
  // this struct.
  QAction* Action = nullptr;
  TActionNeed Need = N::Always;
  TEditRole Role = TEditRole::None;
  TScope Scope = TScope::Window;
  // Kept apart from the text on display, so that Translate() can offer the English again after an
  // earlier language has replaced the action's text.
  QString Caption;  // English
  QString Hint;     // English
  // The connection made by the latest Connect(), kept so that binding the command again can cut
  // it.
  QMetaObject::Connection Handler;
  // Set once a handler is connected. Until then Apply() leaves the action disabled whatever its
  // need says, so a command nobody has bound appears grey instead of doing nothing when chosen.
  bool Bound = false;
};

// A menu built from MenuDefs(), with the English title for Translate() and the need for
// ApplyMenus(). Submenus have entries of their own here, next to the menus of the menu bar.
struct TMainActions::TMenuEntry {
  QMenu* Menu = nullptr;
  QString Title;  // English
  TActionNeed Need = N::Always;
};

// The order matters. CreateMenus fetches each action by name, so the commands must exist before it
// runs, and the caption of NoteRemoveNote can be read only after CreateCommands. No toolbar or
// menu bar is filled yet; that is left to the Build methods.
TMainActions::TMainActions(QWidget* window) : QObject(window) {
  CreateCommands(window);
  CreateMenus(window);
  CreateFontBoxes(window);
  // Both captions of the Delete Tab command start out in English, so SetRecycleBinActive() has the
  // right text to show even if Translate() is never called.
  FDeleteTabText = Command(u"NoteRemoveNote").Caption;
  FEmptyBinText = kEmptyBinCaption;
}

// Defaulted here rather than in the class because TCommand and TMenuEntry are complete types only
// in this file, and destroying the containers that hold them needs the full definitions.
TMainActions::~TMainActions() = default;

// Makes one action for each row of the table, with icon, keys, check state and hint, and files it
// in FCommands and FCommandIndex. Every action starts disabled and without a handler; Connect() is
// what brings it to life.
void TMainActions::CreateCommands(QWidget* window) {
  // Needed only while the table is read: it finds the group that an earlier row with the same
  // Group text has made. The groups themselves are children of this object and outlive the hash.
  QHash<QString, QActionGroup*> groups;
  for (const TCommandDef& def : CommandDefs()) {
    auto* action = new QAction(QString::fromUtf8(def.Caption), window);
    const QString name = QString::fromUtf8(def.Name);
    action->setObjectName(name);
    action->setIcon(qlx::CommandImage(name));
    // Splits the alternatives: "Ctrl+Y; Ctrl+Shift+Z" gives Redo two working shortcuts, the first
    // of which is the primary one shown in menus and tips. An empty text gives an empty list and
    // so no shortcut.
    action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(def.Keys)));
    action->setCheckable(def.Check != TCheck::None);
    if (def.Check == TCheck::Radio) {
      // A reference into the hash, which adds a null entry for a text not seen before; the next
      // line fills it in place. FormatAlignLeft creates the "Align" group, and Center, Right and
      // Justify then find it. A QActionGroup is exclusive by default.
      QActionGroup*& group = groups[QString::fromUtf8(def.Group)];
      if (!group) group = new QActionGroup(this);
      group->addAction(action);
    }
    // A tree command gets the narrower shortcut context and is not added to the window, so its
    // keys stay out of the page editor. Adding it to the window here would make Del delete items
    // while the user edits text.
    if (def.Scope == TScope::Tree)
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    else
      window->addAction(action);  // the keys work before and without the menus
    // Stays so until Connect() has marked the command as bound and its need is met.
    action->setEnabled(false);

    TCommand command;
    command.Action = action;
    command.Need = def.Need;
    command.Role = def.Role;
    command.Scope = def.Scope;
    // Taken before any translation, so this is the English caption, accelerator mark included.
    command.Caption = action->text();
    command.Hint = QString::fromUtf8(def.Hint);
    // Comes after the text and the shortcuts have been set, because ApplyHint builds the tip from
    // both.
    ApplyHint(action, command.Hint);
    // The size before push_back is the position the new entry is about to take. Swapping these two
    // lines would make every name point one entry too far. A position is stored rather than a
    // pointer, so it stays right when FCommands grows.
    FCommandIndex.insert(name, int(FCommands.size()));
    FCommands.push_back(std::move(command));
  }
}

// Builds the menus in table order, each as a child of the window, and fills them with the actions
// made before. An action can stand in a menu and on a toolbar at once, so its enabled and checked
// state and its text are the same in both.
void TMainActions::CreateMenus(QWidget* window) {
  for (const TMenuDef& def : MenuDefs()) {
    const QString key = QString::fromUtf8(def.Key);
    auto* menu = new QMenu(QString::fromUtf8(def.Title), window);
    // "File" becomes "miFile". The object name picks the icon on the next line, and Translate()
    // derives the language key from it.
    menu->setObjectName(QStringLiteral("mi") + key);
    menu->setIcon(qlx::CommandImage(menu->objectName()));
    for (const char* entry : def.Entries) {
      const QString text = QString::fromUtf8(entry);
      // A "-" or an "@" decides the kind of entry; anything else has to be a command name. "@Wrap"
      // is cut to "Wrap" and looked up among the menus finished so far, which is why the menu
      // table lists submenus first.
      if (text == u"-")
        menu->addSeparator();
      else if (text.startsWith(u'@'))
        menu->addMenu(Menu(QStringView(text).mid(1)));
      else
        menu->addAction(Action(text));
    }
    // The menu is filed only after its entries have been added, so a menu that named itself as a
    // submenu would not be found. As with the commands, the size is read before the entry goes in.
    FMenuIndex.insert(key, int(FMenus.size()));
    FMenus.push_back({menu, menu->title(), def.Need});
  }
  // Gives each menu its first enabled state. Here this matters for "TabsList", the one menu whose
  // need is not Always.
  ApplyMenus();
}

// Makes the two font boxes as disabled, hidden children of the window. BuildToolBars later puts
// them on the Format bar and shows them, and UpdateEditorActions enables them together with the
// commands that need the editor.
void TMainActions::CreateFontBoxes(QWidget* window) {
  FFontNameBox = new QFontComboBox(window);
  FFontNameBox->setObjectName(QStringLiteral("cbFontName"));
  FFontNameBox->setToolTip(QStringLiteral("Font Name"));
  FFontNameBox->setMaximumWidth(180);
  // Without this the box would appear in the window's top left corner, over other widgets, if the
  // window were shown before the box had a place on a toolbar.
  FFontNameBox->hide();

  FFontSizeBox = new QComboBox(window);
  FFontSizeBox->setObjectName(QStringLiteral("cbFontSize"));
  FFontSizeBox->setToolTip(QStringLiteral("Font Size"));
  FFontSizeBox->setEditable(true);
  // The list offers 16 common sizes, but the box also takes a typed one, which the validator
  // limits to whole numbers from 1 to 1638.
  FFontSizeBox->setValidator(new QIntValidator(1, 1638, FFontSizeBox));
  // A typed size is used without joining the list, so the list keeps its fixed entries in rising
  // order.
  FFontSizeBox->setInsertPolicy(QComboBox::NoInsert);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    FFontSizeBox->addItem(QString::number(size));
  FFontSizeBox->setCurrentText(QStringLiteral("10"));
  FFontSizeBox->setMinimumContentsLength(3);
  FFontSizeBox->hide();

  FFontNameBox->setEnabled(false);
  FFontSizeBox->setEnabled(false);
}

// The lookup behind every method that takes a command name. An unknown name is a mistake in the
// program, not in the user's input, so qFatal ends it with the name in the message instead of
// returning null. The match is exact and takes upper and lower case into account. The reference
// points into FCommands, which nothing extends once the constructor has finished.
TMainActions::TCommand& TMainActions::Command(QStringView name) {
  const auto found = FCommandIndex.constFind(name.toString());
  if (found == FCommandIndex.constEnd())
    qFatal("TMainActions: there is no command %s", qPrintable(name.toString()));
  return FCommands[*found];
}

const TMainActions::TCommand& TMainActions::Command(QStringView name) const {
  // Forwards to the other overload, so that both share one lookup and one failure path. That
  // overload only searches, and the result is handed back as const again.
  return const_cast<TMainActions*>(this)->Command(name);
}

QAction* TMainActions::Action(QStringView name) const { return Command(name).Action; }

// The actions in table order, with unbound and disabled ones included. The list is a copy, but the
// pointers in it lead to the live actions.
QList<QAction*> TMainActions::All() const {
  QList<QAction*> actions;
  actions.reserve(qsizetype(FCommands.size()));
  for (const TCommand& command : FCommands) actions.append(command.Action);
  return actions;
}

// A command that fails shows why in a message box and leaves the program
// running: an error of the store (a full disk, a damaged file) must not end
// the session and lose what the other notes hold.
void TMainActions::Connect(TCommand& command, std::function<void(bool)> handler) {
  // Cuts the earlier handler, so binding a command again replaces it instead of running both. On
  // the first call the stored connection is still empty and disconnect simply reports failure.
  QObject::disconnect(command.Handler);
  // Listens to triggered, which fires when the user chooses the command but not on setChecked(),
  // so code can set a check mark without running the handler. Having this object as the context
  // ends the connection when the object is destroyed.
  command.Handler = connect(command.Action, &QAction::triggered, this, [handler = std::move(handler)](bool checked) {
    // The catch covers std::exception and what derives from it, and reads the message as UTF-8, so
    // an error text thrown by a handler should be in that encoding. The rest of the handler is
    // skipped after a throw; nothing here undoes what it had already done.
    try {
      handler(checked);
    } catch (const std::exception& e) {
      QMessageBox::critical(QApplication::activeWindow(), qlx::kProgramName, QString::fromUtf8(e.what()));
    }
  });
  // Has to be set before Apply(), which keeps every unbound command disabled. The state then
  // follows from the flags stored so far, so a command may be bound before or after a file is
  // opened.
  command.Bound = true;
  Apply(command);
}

// For commands that do not care about a check state. The two overloads can be told apart because a
// lambda without parameters fits only this one, and a lambda taking a bool only the other.
void TMainActions::Bind(QStringView name, std::function<void()> handler) {
  Connect(Command(name), [handler = std::move(handler)](bool) { handler(); });
}

// For toggles: checked is the state after the click, since Qt changes the check mark before it
// emits triggered. For a command that is not checkable it is false.
void TMainActions::Bind(QStringView name, std::function<void(bool checked)> handler) {
  Connect(Command(name), std::move(handler));
}

bool TMainActions::IsBound(QStringView name) const { return Command(name).Bound; }

TActionNeed TMainActions::Need(QStringView name) const { return Command(name).Need; }

// Takes the table key, "File", and not the object name, "miFile". It ends the program on an
// unknown key, as Command() does, and that includes a menu CreateMenus has not reached yet.
QMenu* TMainActions::Menu(QStringView name) const {
  const auto found = FMenuIndex.constFind(name.toString());
  if (found == FMenuIndex.constEnd()) qFatal("TMainActions: there is no menu %s", qPrintable(name.toString()));
  return FMenus[*found].Menu;
}

void TMainActions::BuildMenuBar(QMenuBar* bar) {
  // Adds the ten top menus in the order of kMenuBarOrder. The bar only shows them; they remain
  // children of the window given to the constructor.
  for (const char* key : kMenuBarOrder) bar->addMenu(Menu(QString::fromUtf8(key)));
}

// Makes the bars from the table, adds them to the top area and lists a show-or-hide entry for each
// in the Toolbars menu. Call it once: every call makes new bars with the same object names.
// SetDropDown() and ToolBar() find something only after this has run.
void TMainActions::BuildToolBars(QMainWindow* window) {
  QMenu* toolbarsMenu = Menu(u"Toolbars");
  // Remembered before the loop so that each bar's entry goes in front of it and the entries keep
  // the order of the table. The menu ends up as Main, Tree, Format, Insert, a separator, Lock
  // Toolbars and Toolbar Customize.
  QAction* firstFixedEntry = toolbarsMenu->actions().value(0);
  for (const TToolBarDef& def : ToolBarDefs()) {
    auto* bar = new QToolBar(QString::fromUtf8(def.Title), window);
    bar->setObjectName(QString::fromUtf8(def.Name));
    for (const char* entry : def.Entries) {
      const QString text = QString::fromUtf8(entry);
      if (text == u"-") {
        bar->addSeparator();
      } else if (text == QLatin1String(kFontNameEntry) || text == QLatin1String(kFontSizeEntry)) {
        // The cast gives both branches of the choice one common type, as the two boxes are
        // pointers to different classes.
        QWidget* box = text == QLatin1String(kFontNameEntry) ? static_cast<QWidget*>(FFontNameBox) : FFontSizeBox;
        // On a toolbar the visibility of a widget is ruled by the action that addWidget returns,
        // so the box is shown through that action and not by calling show() on it.
        bar->addWidget(box)->setVisible(true);  // the box was hidden until now
      } else if (text.startsWith(u'@')) {
        // The menu's own action is placed on the bar, so the button follows the menu's title, icon
        // and enabled state without further code.
        QAction* opener = Menu(QStringView(text).mid(1))->menuAction();
        bar->addAction(opener);
        // By default the menu of a tool button opens only after the button has been held down;
        // InstantPopup opens it at a click. Only "@Wrap" uses this at present.
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(opener)))
          button->setPopupMode(QToolButton::InstantPopup);
      } else {
        bar->addAction(Action(text));
      }
    }
    // The break has to come before addToolBar, as it starts a new row for the bars added after it.
    if (def.NewRow) window->addToolBarBreak();
    window->addToolBar(Qt::TopToolBarArea, bar);
    // Qt supplies this checkable action for each bar. Its text is the window title of the bar, so
    // the title that Translate() sets reaches the menu too.
    toolbarsMenu->insertAction(firstFixedEntry, bar->toggleViewAction());
    FToolBars.insert(bar->objectName(), bar);
  }
  // Added after the loop, so it stands between the entries of the bars and the two fixed commands.
  toolbarsMenu->insertSeparator(firstFixedEntry);
}

// Returns null for an unknown name or before BuildToolBars() has run, unlike Action() and Menu(),
// which end the program. Translate() relies on this.
QToolBar* TMainActions::ToolBar(QStringView name) const { return FToolBars.value(name.toString()); }

// Gives the command's button a small arrow that opens the menu, while a click on the main part
// still triggers the command. It reaches only bars that exist already, so call it after
// BuildToolBars(); a command that is on no bar is passed over in silence. An unknown command name
// ends the program.
void TMainActions::SetDropDown(QStringView name, QMenu* menu) {
  QAction* action = Action(name);
  // A bar without this command returns null from widgetForAction, and the cast passes the null on,
  // so such bars are skipped. The constant view keeps the loop from copying the shared container.
  for (QToolBar* bar : std::as_const(FToolBars)) {
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

// Completes what CreateCommands left out for tree commands: their shortcuts work while the focus
// is on treeArea or on one of its children. Without this call a key such as Ins would have no
// effect in the tree.
void TMainActions::AttachTreeShortcuts(QWidget* treeArea) {
  for (const TCommand& command : FCommands)
    if (command.Scope == TScope::Tree) treeArea->addAction(command.Action);
}

// Answers from the stored flags alone, for commands and menus alike. FileWritable is stricter than
// FileOpen, and ItemsAddable is stricter again: in a writable file with the recycle bin as the
// active tab, Rename Item passes and Add Item After does not.
bool TMainActions::Allowed(TActionNeed need) const {
  switch (need) {
    case N::Always: return true;
    case N::FileOpen: return FFileOpen;
    case N::FileWritable: return FFileOpen && !FFileReadOnly;
    case N::ItemsAddable: return FFileOpen && !FFileReadOnly && !FRecycleBinActive;
    // Looks at neither the file nor its read-only flag, so the caller of UpdateEditorActions() has
    // to take both into account in the value it passes.
    case N::Editor: return FEditorEditable;
    case N::Modified: return FPageModified;
    // Apply() never comes here with EditIdle. A menu given this need would get false and stay
    // disabled.
    case N::EditIdle: break;  // decided per command
  }
  return false;
}

// The one place that decides whether a command is enabled: it must be bound, and its need must be
// met. Setting an action's enabled state elsewhere would last only until the next update of the
// same need.
void TMainActions::Apply(const TCommand& command) {
  const bool allowed =
      command.Need == N::EditIdle ? EditCommandAllowed(command.Role, FEditState) : Allowed(command.Need);
  command.Action->setEnabled(command.Bound && allowed);
}

// Re-applies only the commands with exactly this need, so a change of one flag leaves the rest
// alone. A flag that several needs depend on calls for one call for each of them, as in
// EnableActions().
void TMainActions::ApplyAll(TActionNeed need) {
  for (const TCommand& command : FCommands)
    if (command.Need == need) Apply(command);
}

// Disables a menu through its action, which greys the entry in the parent menu and any toolbar
// button that shows the same action.
void TMainActions::ApplyMenus() {
  for (const TMenuEntry& entry : FMenus) entry.Menu->menuAction()->setEnabled(Allowed(entry.Need));
}

// To be called when a file is opened, closed or changes its read-only state. Both flags are stored
// first, because three needs are worked out from them. The commands for the editor, the modified
// page and the edit state are not touched; each has an update method of its own, which the caller
// has to call as well.
void TMainActions::EnableActions(bool fileOpen, bool fileReadOnly) {
  FFileOpen = fileOpen;
  FFileReadOnly = fileReadOnly;
  ApplyAll(N::FileOpen);
  ApplyAll(N::FileWritable);
  ApplyAll(N::ItemsAddable);
  ApplyMenus();
}

// Covers the commands with the Editor need and the two font boxes, which are widgets and not
// commands, so ApplyAll() does not reach them.
void TMainActions::UpdateEditorActions(bool editorEditable) {
  FEditorEditable = editorEditable;
  ApplyAll(N::Editor);
  FFontNameBox->setEnabled(editorEditable);
  FFontSizeBox->setEnabled(editorEditable);
}

// Drives the Save command, the only one with the Modified need: it is enabled while the page has
// changes that are not yet saved.
void TMainActions::SetPageModified(bool modified) {
  FPageModified = modified;
  ApplyAll(N::Modified);
}

// Takes a fresh snapshot of the focus, selection and clipboard state and decides the EditIdle
// commands from it. The snapshot is kept because Connect() may need it later: a command bound
// between two updates gets its state from the last one.
void TMainActions::UpdateEditCommands(const TEditState& state) {
  FEditState = state;
  ApplyAll(N::EditIdle);
  // Brings the check mark in line with the real state of the monitor. As setChecked() does not
  // emit triggered, the command's handler does not run.
  Action(u"InsertClipboardMonitor")->setChecked(state.ClipboardMonitorOn);
}

// Adding items is not allowed in the recycle bin, so those commands are decided again.
// NoteRemoveNote needs only a writable file, so it keeps its enabled state and changes its caption
// alone.
void TMainActions::SetRecycleBinActive(bool recycleBinActive) {
  FRecycleBinActive = recycleBinActive;
  ApplyAll(N::ItemsAddable);
  ApplyDeleteTabCaption();
}

// One command serves both purposes, so only the text on display is swapped; the name, the handler
// and the need remain the same. It is called whenever the active tab or the language changes.
void TMainActions::ApplyDeleteTabCaption() {
  QAction* action = Action(u"NoteRemoveNote");
  action->setText(FRecycleBinActive ? FEmptyBinText : FDeleteTabText);
}

// Puts every text into the given language: commands with their hints, menus, toolbars and the tips
// of the font boxes. Each lookup starts from the stored English and not from the text on display,
// so the language can be changed any number of times. Bars made after this call have English
// titles until it is called again.
void TMainActions::Translate(const qlx::LanguageFile& language) {
  for (TCommand& command : FCommands) {
    // The object name leads to the key, and the hint is looked up under the same key with "_Hint"
    // added.
    const QString key = qlx::TLangSection::MenuItemKey(command.Action->objectName());
    command.Action->setText(language.Text(key, command.Caption, kLanguageSection));
    // Must follow setText(), since a command without a hint takes its tip from the caption that
    // has just been translated.
    ApplyHint(command.Action, language.Text(QString(key + QStringLiteral("_Hint")), command.Hint, kLanguageSection));
  }
  // The loop above has given NoteRemoveNote its ordinary caption, even if the recycle bin is
  // active, so this is the moment to save it. ApplyDeleteTabCaption() then puts back whichever of
  // the two captions fits the active tab; calling it earlier would show the old language.
  FDeleteTabText = Action(u"NoteRemoveNote")->text();
  FEmptyBinText = language.Text(u"NoteRemoveNote2", kEmptyBinCaption, kLanguageSection);
  ApplyDeleteTabCaption();

  for (const TMenuEntry& entry : FMenus)
    entry.Menu->setTitle(
        language.Text(qlx::TLangSection::MenuItemKey(entry.Menu->objectName()), entry.Title, kLanguageSection));
  // Goes by the table because the English titles are kept nowhere else. A bar that has not been
  // built gives null and is skipped, so Translate() may also run before BuildToolBars().
  for (const TToolBarDef& def : ToolBarDefs())
    if (QToolBar* bar = ToolBar(QString::fromUtf8(def.Name)))
      bar->setWindowTitle(language.Text(bar->objectName(), QString::fromUtf8(def.Title), kLanguageSection));
  FFontNameBox->setToolTip(language.Text(u"cbFontName_Hint", QStringLiteral("Font Name"), kLanguageSection));
  FFontSizeBox->setToolTip(language.Text(u"cbFontSize_Hint", QStringLiteral("Font Size"), kLanguageSection));
}
