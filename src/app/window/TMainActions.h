#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QFontComboBox;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace qlx {
class LanguageFile;
}

// When a command is available (once a handler is bound to it).
enum class TActionNeed {
  Always,        // in every state
  FileOpen,      // a notes file is open
  FileWritable,  // a notes file is open and not read-only
  ItemsAddable,  // writable, and the active note takes new items (not the recycle bin)
  Editor,        // the page editor is neither read-only nor disabled
  EditIdle,      // decided by the idle update of the edit commands
  Modified,      // the page has unsaved changes (Save)
};

// What the idle update of the edit commands looks at.
struct TEditState {
  bool FileOpen = false;
  bool EditorReadOnly = true;
  bool EditorEnabled = false;
  // The page editor.
  bool EditorCanUndo = false;
  bool EditorCanRedo = false;
  bool EditorHasSelection = false;
  bool EditorCanPaste = false;
  bool EditorCanDelete = false;
  // A tree title is being edited in place: the edit commands act on it.
  bool TitleEditing = false;
  // The Find dialog's text box or the task pane's search box has the focus.
  bool TextBoxFocused = false;
  bool TextBoxCanUndo = false;
  bool TextBoxHasSelection = false;
  bool ClipboardHasText = false;
  // The navigation history (Go Back, Go Forward).
  bool CanGoBack = false;
  bool CanGoForward = false;
  bool ClipboardMonitorOn = false;
};

// Every command of the main window as a QAction with its caption, hint,
// shortcut and picture, the menus and tool bars that show them, and the rules
// that enable them in each state of the window. A command does nothing and
// stays disabled until a handler is bound to it.
//
// Names: commands are looked up by their object name ("ActionFileOpen",
// "TreeDeleteItem", ...); menus by their title key ("File", "Tree",
// "Attachments", "TabsList", ...; object name "mi" + key); tool bars by their
// object name ("tbMain", "tbTree", "tbFormat", "tbInsert"; their settings
// section is "TB_" + that name).
class TMainActions : public QObject {
  Q_OBJECT

 public:
  // Creates all commands and menus, parented to `window`.
  explicit TMainActions(QWidget* window);
  ~TMainActions() override;

  // The command of that object name; aborts on an unknown name.
  QAction* Action(QStringView name) const;
  // Every command, in menu order.
  QList<QAction*> All() const;

  // Connects the command to its handler and marks it as built. Commands never
  // bound stay disabled always (their feature comes in a later version):
  // EnableActions / UpdateEditorActions never enable them.
  void Bind(QStringView name, std::function<void()> handler);
  // For commands that check themselves: the handler gets the new check state.
  void Bind(QStringView name, std::function<void(bool checked)> handler);
  bool IsBound(QStringView name) const;
  TActionNeed Need(QStringView name) const;

  // Adds the menus File, Edit, View, Insert, Format, Table, Tab, Tree, Tools
  // and Help to the bar.
  void BuildMenuBar(QMenuBar* bar);
  // A menu or submenu by its key; aborts on an unknown key.
  QMenu* Menu(QStringView name) const;

  // Adds the tool bars to the window: the main and tree tool bars on the
  // first row, the format and insert tool bars on the second. Their show and
  // hide commands join the View menu's Toolbars submenu.
  void BuildToolBars(QMainWindow* window);
  // A tool bar by its object name; null before BuildToolBars.
  QToolBar* ToolBar(QStringView name) const;
  // Gives the command's tool bar buttons a drop-down arrow that opens `menu`
  // (the recent files of Open, the history of Go Back, ...). After BuildToolBars.
  void SetDropDown(QStringView name, QMenu* menu);

  // The tree commands whose keys mean something else in the page editor (Del,
  // Ins, Alt+Shift+arrows, Alt+Return) answer their keys only while the focus
  // is inside `treeArea`, the widget that holds the item trees.
  void AttachTreeShortcuts(QWidget* treeArea);

  // The font name and size boxes of the format tool bar; enabled with the
  // editor's commands.
  QFontComboBox* FontNameBox() const { return FFontNameBox; }
  QComboBox* FontSizeBox() const { return FFontSizeBox; }

  // The file, note, tree and attachment commands for a whole state change:
  // FileOpen commands follow `fileOpen`, FileWritable commands `fileOpen` and
  // not `fileReadOnly`.
  void EnableActions(bool fileOpen, bool fileReadOnly);
  // The editing commands and the font boxes follow `editorEditable` (the
  // editor is neither read-only nor disabled).
  void UpdateEditorActions(bool editorEditable);
  // Save is available exactly while the page has unsaved changes.
  void SetPageModified(bool modified);
  // The idle update: Undo, Redo, Cut, Copy, Paste, Delete, Paste As Text,
  // Paste As..., Go Back and Go Forward, and the check of the clipboard monitor.
  void UpdateEditCommands(const TEditState& state);

  // While the recycle bin is the active tab, Delete Tab reads "Empty
  // Recycle &Bin" instead of "D&elete Tab" and nothing adds items.
  void SetRecycleBinActive(bool recycleBinActive);

  // Captions and hints of every command, menu and tool bar from the section
  // "Main" of the language file: a command by its object name (key and
  // key + "_Hint"), a menu by its key. A closed language file gives the
  // English texts back. Call after BuildToolBars.
  void Translate(const qlx::LanguageFile& language);

 private:
  struct TCommand;
  struct TMenuEntry;

  void CreateCommands(QWidget* window);
  void CreateMenus(QWidget* window);
  void CreateFontBoxes(QWidget* window);
  TCommand& Command(QStringView name);
  const TCommand& Command(QStringView name) const;
  bool Allowed(TActionNeed need) const;
  void Apply(const TCommand& command);
  void ApplyAll(TActionNeed need);
  void ApplyMenus();
  void ApplyDeleteTabCaption();
  void Connect(TCommand& command, std::function<void(bool)> handler);

  std::vector<TCommand> FCommands;
  QHash<QString, int> FCommandIndex;
  std::vector<TMenuEntry> FMenus;
  QHash<QString, int> FMenuIndex;
  QHash<QString, QToolBar*> FToolBars;
  QFontComboBox* FFontNameBox = nullptr;
  QComboBox* FFontSizeBox = nullptr;

  bool FFileOpen = false;
  bool FFileReadOnly = false;
  bool FEditorEditable = false;
  bool FPageModified = false;
  TEditState FEditState;
  bool FRecycleBinActive = false;
  QString FDeleteTabText;
  QString FEmptyBinText;
};
