/*
 * Builds the main window, ties its widgets and commands together and handles its start, its close
 * and requests from outside. The constructor only prepares the window; it posts an event to
 * itself, and AppStart opens a file once the event loop delivers it. The command line, other
 * instances and dropped files lead to NoteFileOpen. Closing the window and ending the session both
 * ask NoteFileClose, and a false result stops them. ApplyUiSettings and WriteUiSettings are the
 * two ends of the stored window layout.
 */
#include "app/window/TTaskPane.h"
#include "app/window/TfM.h"
#include "search/widget/TFiltersPage.h"
#include "search/widget/TSearchPage.h"
#include "search/widget/TfrmFind.h"
#include "attachments/TAttachments.h"
#include "importexport/widget/TQLXImportExport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolBar>
#include <QSessionManager>
#include <QVBoxLayout>
#include <QWindow>

#include "app/WindowTexts.h"
#include "app/window/FirstPlacement.h"
#include "app/window/StatusImages.h"
#include "app/window/TLockPanel.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "app/window/TStartPanel.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "config/TGlobalCfg.h"
#include "config/TQLXSetting.h"
#include "editor/widget/TPageEditor.h"
#include "platform/TQLXCmdLine.h"
#include "platform/x11/TGlobalHotKey.h"
#include "reminders/TReminderStore.h"
#include "store/Tdm.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace keys = qlx::keys;

namespace {

// Carries no data; its type alone is the message. TfM::event compares with the same sum of
// QEvent::User and WM_APPSTART, so the two must stay equal.
class TAppStartEvent : public QEvent {
 public:
  TAppStartEvent() : QEvent(QEvent::Type(QEvent::User + TfM::WM_APPSTART)) {}
};

// The window was placed by the user once: any of its bounds is in the settings.
bool HasStoredBounds(const qlx::TGlobalCfg& ACfg) {
  // One stored key is enough. The keys are tested for existence rather than value, since 0 is a
  // valid position.
  for (const qlx::TIntKey* key : {&keys::ui::Left, &keys::ui::Top, &keys::ui::Width, &keys::ui::Height})
    if (ACfg.ValueExists(key->Section, key->Name)) return true;
  return false;
}

}  // namespace

// The order of the steps matters. FActions comes before BuildLayout, which hands some of its
// actions to the start panel, and the tool bars come before ApplyUiSettings, which can restore
// only bars that exist by then.
TfM::TfM(Tdm& dm, qlx::TGlobalCfg& cfg, qlx::TQLXSetting& setting, const qlx::AppFolders& folders,
         QWidget* parent)
    : QMainWindow(parent),
      FDm(dm),
      FCfg(cfg),
      FSetting(setting),
      FFolders(folders),
      FTreeOps(dm, [this](int noteID) { return TreeOfNote(noteID); }, dm.BuiltInIconCount) {
  setObjectName(QStringLiteral("PREVINST:Quillnest"));
  setWindowIcon(qlx::ApplicationIcon());
  setAcceptDrops(true);

  FActions = new TMainActions(this);
  BuildLayout();
  BuildAttachmentPane();
  FActions->BuildMenuBar(menuBar());
  FActions->BuildToolBars(this);
  if (qlx::ProgramLanguage().IsOpen()) FActions->Translate(qlx::ProgramLanguage());
  BindCommands();

  EnableActions(false, false, false);
  EnableControls(false);
  UpdateCaption();
  ApplyTabBarSettings();
  ApplyUiSettings();
  SetupTray();

  // Logging off or shutting down may go ahead only when the file closed.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!NoteFileClose(true)) manager.cancel();
  });

  RegisterHotKey();

  // One timer of 60000 ms, a minute, serves both auto-save and reminders. Only its interval is set
  // here; this code does not start it.
  FMinuteTimer.setInterval(60000);
  connect(&FMinuteTimer, &QTimer::timeout, this, &TfM::AutoSaveTick);
  connect(&FMinuteTimer, &QTimer::timeout, this, &TfM::CheckReminders);
  // The event queue owns the posted event and deletes it. As it is delivered only when events are
  // processed, the caller still has time to pass a command line with SetCommandLine.
  QCoreApplication::postEvent(this, new TAppStartEvent);
}

TfM::~TfM() {
  // Qt deletes remaining child widgets in the QWidget destructor, when the members of TfM are
  // already gone, so the page is deleted by hand while they still exist.
  delete FSearchPage;  // its run ends before the window it asks goes
  FNotes.clear();
}

// Takes ownership. It has to be called before AppStart runs, which moves the command line out
// again.
void TfM::SetCommandLine(std::unique_ptr<qlx::TQLXCmdLine> cmdLine) { FCmdLine = std::move(cmdLine); }

// --- Building ------------------------------------------------------------------

void TfM::BuildLayout() {
  FStatusBar = new TMainStatusBar(this);
  setStatusBar(FStatusBar);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FTabBar = new TNoteTabBar(central);
  FTabBar->setObjectName(QStringLiteral("NoteTabs"));
  FTabBar->setMovable(true);
  FTabBar->setExpanding(false);
  FTabBar->setDocumentMode(true);
  // With this policy a right click emits customContextMenuRequested, which is connected further
  // down.
  FTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FTabBar);

  FMainPanel = new QWidget(central);
  auto* panelLayout = new QVBoxLayout(FMainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  FSplitter = new QSplitter(Qt::Horizontal, FMainPanel);
  FSplitter->setChildrenCollapsible(true);
  FTreeStack = new QStackedWidget(FSplitter);
  FEditorStack = new QStackedWidget(FSplitter);
  FEditor = new TPageEditor(FEditorStack);
  FLockPanel = new TLockPanel(FEditorStack);
  // The editor is added first and so is the page shown at the start; the lock panel waits behind
  // it.
  FEditorStack->addWidget(FEditor);
  FEditorStack->addWidget(FLockPanel);
  FSplitter->addWidget(FTreeStack);
  FSplitter->addWidget(FEditorStack);
  // When the window grows, the extra width goes to the editor and the tree panel keeps its own.
  FSplitter->setStretchFactor(0, 0);
  FSplitter->setStretchFactor(1, 1);
  panelLayout->addWidget(FSplitter);
  layout->addWidget(FMainPanel, 1);
  // The panel and FMainPanel share one layout with the same stretch, so whichever of them is
  // visible alone fills the room below the tabs.
  FStartPanel = new TStartPanel(FCfg, FActions->Action(u"ActionFileNew"), FActions->Action(u"ActionFileOpen"),
                                FActions->Action(u"ActionFileFavorites"), central);
  layout->addWidget(FStartPanel, 1);
  setCentralWidget(central);

  connect(FTabBar, &QTabBar::currentChanged, this, [this](int AIndex) {
    if (FSwitchingTabs) return;
    // The tab bar switched by itself (a click, the wheel, a key): it goes
    // back to the tab shown, so that its page is saved (or the user stays),
    // and the switch is made the window's way.
    const int shown = TabIndexOfID(FShownNoteID);
    // Example: tab 1 is shown and the user clicks tab 3. The bar already stands at 3, so it is set
    // back to 1, and SetActiveTab(3) then makes the switch. When no tab belongs to the shown note,
    // or the bar is already on it, the note is simply shown.
    if (shown >= 0 && shown != AIndex) {
      // setCurrentIndex emits currentChanged again; the flag makes that nested call return at
      // once.
      FSwitchingTabs = true;
      FTabBar->setCurrentIndex(shown);
      FSwitchingTabs = false;
      SetActiveTab(AIndex);
      return;
    }
    ShowActiveNote(true);
  });
  connect(FTabBar, &QTabBar::tabMoved, this, &TfM::OnTabMoved);
  connect(FTabBar, &TNoteTabBar::ItemsDropped, this, &TfM::OnItemsDroppedOnTab);
  connect(FTabBar, &QTabBar::customContextMenuRequested, this, [this](const QPoint& pos) {
    const int index = FTabBar->tabAt(pos);
    // A right click on another tab activates it first, so the menu commands act on the tab under
    // the mouse. A click beside the tabs gives index -1 and the menu opens for the current one.
    if (index >= 0 && index != FTabBar->currentIndex()) SetActiveTab(index);
    if (QMenu* menu = FActions->Menu(u"Tab")) menu->exec(FTabBar->mapToGlobal(pos));
  });
  connect(FEditor, &TPageEditor::PageModified, this, [this] { SetModified(true); });
  connect(FEditor, &TPageEditor::CaretMoved, this, &TfM::UpdateCaretPanel);
  connect(FEditor, &TPageEditor::copyAvailable, this, &TfM::UpdateEditorActions);
  connect(FStatusBar, &TMainStatusBar::PanelClicked, this, &TfM::OnStatusPanelClicked);
  connect(FStartPanel, &TStartPanel::FileChosen, this, &TfM::MRUOpen);
  // Focus changes anywhere in the program refresh the edit commands.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditorActions(); });
}

void TfM::ApplyTabBarSettings() {
  QFont font(FSetting.TabFontName, FSetting.TabFontSize);
  FTabBar->setFont(font);
  FTabBar->setShape(FSetting.TabPos == 1 ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
  FTabBar->setUsesScrollButtons(!FSetting.MultiLineTab);
  // Each call leaves the bar hidden, so a caller with tabs to show must make it visible
  // afterwards.
  FTabBar->setVisible(false);
}

// Window bounds, the read-only check and the special tabs as the settings
// file left them. A window saved beyond the desktop starts at left 50.
void TfM::ApplyUiSettings() {
  FReadOnlyChecked = FCfg.Read(keys::ui::Readonly);
  FActions->Action(u"ActionFileReadOnly")->setChecked(FReadOnlyChecked);
  FActions->Action(u"NoteTemplates")->setChecked(FCfg.Read(keys::ui::Templates));
  FActions->Action(u"NoteRecycleBin")->setChecked(FCfg.Read(keys::ui::recycle));
  FActions->Action(u"ViewIcons")->setChecked(FCfg.TreeIcons);
  FActions->Action(u"ViewAlwaysOnTop")->setChecked(FCfg.AlwaysOnTop);
  FActions->Action(u"ViewStatusBar")->setChecked(true);
  int left = FCfg.Read(keys::ui::Left);
  int top = FCfg.Read(keys::ui::Top);
  const int width = FCfg.Read(keys::ui::Width);
  const int height = FCfg.Read(keys::ui::Height);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    // The virtual geometry spans the whole desktop, so a position on a second monitor is kept. On
    // a desktop 1920 pixels wide starting at 0, right() is 1919, and a stored left of 1919 or more
    // becomes 50. Top is checked separately and becomes 20.
    const QRect desktop = screen->availableVirtualGeometry();
    if (left >= desktop.right()) left = 50;
    if (top >= desktop.bottom()) top = 20;
  }
  // Must precede the tree width below, which is computed from the new geometry. The width is
  // scaled to 96 dpi first: 1500 pixels at 144 dpi count as 1000.
  if (screen && !HasStoredBounds(FCfg)) setGeometry(qlx::FirstWindowBounds(screen->availableGeometry()));
  else setGeometry(left, top, width, height);
  // New notes get a tree panel that fits the window until a width is chosen.
  if (!FCfg.ValueExists(keys::Options::DefaulTreeWidth.Section, keys::Options::DefaulTreeWidth.Name))
    FSetting.DefaultTreeWidth = qlx::FirstTreeWidth(qRound(geometry().width() * 96.0 / logicalDpiX()));
  // Changing a window flag hides a window that is already visible, so this is done before the
  // window is shown.
  setWindowFlag(Qt::WindowStaysOnTopHint, FCfg.AlwaysOnTop);
  // The object name of a tool bar is its key in the settings; a renamed bar would lose its stored
  // state.
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    const qlx::TToolbarState state = FCfg.LoadToolbarState(bar->objectName());
    bar->setVisible(state.Visible);
    if (state.CurrentDock == u"Bottom") addToolBar(Qt::BottomToolBarArea, bar);
  }
  FTaskPane->setVisible(FCfg.Read(keys::ui::Task));
  resizeDocks({FTaskPane}, {FCfg.Read(keys::ui::TaskWidth)}, Qt::Horizontal);
  // A stored page number that no longer exists is ignored by ShowPage, and the current page stays.
  FTaskPane->ShowPage(FCfg.Read(keys::ui::TaskPage));
}

void TfM::WriteUiSettings() {
  FSearchPage->WriteSettings();
  FCfg.WriteDefault(keys::ui::Readonly, FReadOnlyChecked);
  FCfg.WriteDefault(keys::ui::IsMax, isMaximized());
  // The bounds of a maximised window are not written, so the last normal ones stay in the
  // settings.
  if (!isMaximized()) {
    // normalGeometry gives the bounds of the unminimised window, so closing while minimised still
    // stores usable values.
    const QRect bounds = normalGeometry();
    FCfg.WriteDefault(keys::ui::Left, bounds.left());
    FCfg.WriteDefault(keys::ui::Top, bounds.top());
    FCfg.WriteDefault(keys::ui::Height, bounds.height());
    FCfg.WriteDefault(keys::ui::Width, bounds.width());
  }
  // isHidden tells whether the pane itself was closed; isVisible would also be false whenever the
  // whole window is hidden.
  FCfg.WriteDefault(keys::ui::Task, !FTaskPane->isHidden());
  FCfg.WriteDefault(keys::ui::TaskWidth, FTaskPane->width());
  FCfg.WriteDefault(keys::ui::TaskPage, FTaskPane->CurrentPage());
  FCfg.WriteDefault(keys::ui::TaskFilterIndex, FFiltersPage->FilterIndex());
  WriteAttachPaneSettings();
  // The tool bars: shown or not, and the edge they are docked at.
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    // The stored state is loaded first so that whatever else it holds survives; only visibility
    // and edge are replaced.
    qlx::TToolbarState state = FCfg.LoadToolbarState(bar->objectName());
    state.Visible = bar->isVisible();
    switch (toolBarArea(bar)) {
      case Qt::BottomToolBarArea:
        state.CurrentDock = QStringLiteral("Bottom");
        break;
      case Qt::LeftToolBarArea:
        state.CurrentDock = QStringLiteral("Left");
        break;
      case Qt::RightToolBarArea:
        state.CurrentDock = QStringLiteral("Right");
        break;
      default:
        state.CurrentDock = QStringLiteral("Top");
        break;
    }
    FCfg.SaveToolbarState(bar->objectName(), state);
  }
  FCfg.UpdateFile();
}

// Maps the number of the clicked panel to a command; panels without a case do nothing.
void TfM::OnStatusPanelClicked(int APanel) {
  switch (APanel) {
    case 1:
      ToggleTreePanel();
      break;
    case 4:
      ToggleItemLiveSpelling();
      break;
    case 5:
      LockItemAgain();
      break;
    case 6:
      if (FModified) NoteFileSave();
      break;
    case 7:
      // Goes through the action, so a click here and the menu entry run the same command.
      if (ActiveNote()) FActions->Action(u"ViewAttachmentPane")->trigger();
      break;
    default:
      break;
  }
}

// --- Tray, activation, close --------------------------------------------------

void TfM::SetupTray() {
  // Without a system tray FTray stays null, which is why its other users test it first.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  FTray = new QSystemTrayIcon(qlx::ApplicationIcon(), this);
  FTray->setToolTip(qlx::kProgramName);
  auto* menu = new QMenu(this);
  menu->addAction(tr("&Restore"), this, [this] {
    if (isMinimized() || !isVisible()) ActivateMainWindow();
    else showMinimized();
  });
  menu->addAction(tr("&Exit"), FActions->Action(u"ActionFileExit"), &QAction::trigger);
  FTray->setContextMenu(menu);
  connect(FTray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // Only a plain click toggles the window; other reasons, such as the request for the context
    // menu, are left alone.
    if (reason != QSystemTrayIcon::Trigger) return;
    if (isMinimized() || !isVisible()) ActivateMainWindow();
    else showMinimized();
  });
  // The icon shows only when a setting can hide the window. changeEvent and closeEvent check that
  // it is visible before they hide the window, so there is always an icon to bring it back.
  FTray->setVisible(FSetting.MinToTray || FSetting.CloseToMin);
}

// The global hot key (X11 sessions only): it minimises the active window and
// brings back any other state.
void TfM::RegisterHotKey() {
  if (!qlx::TGlobalHotKey::IsAvailable()) return;
  if (!FHotKey) {
    FHotKey = new qlx::TGlobalHotKey(this);
    connect(FHotKey, &qlx::TGlobalHotKey::Activated, this, [this] {
      if (!isMinimized() && isActiveWindow()) showMinimized();
      else ActivateMainWindow();
    });
  }
  // The old key is released first, so the method can be called again after the settings change.
  // The object and its connection are made only once, as a second connection would react twice to
  // one key press. A Hotkey of 0 means none is set.
  FHotKey->Unregister();
  if (FSetting.UseHotkey && FSetting.Hotkey != 0) FHotKey->Register(FSetting.Hotkey, FSetting.HotkeyWin);
}

void TfM::ActivateMainWindow() {
  // showNormal is kept for the minimised state, as it would shrink a maximised window. show() then
  // brings back a window that was hidden in the tray.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TfM::changeEvent(QEvent* AEvent) {
  QMainWindow::changeEvent(AEvent);
  // The hide waits for the next turn of the event loop, so that the window does not disappear in
  // the middle of its own state change.
  if (AEvent->type() == QEvent::WindowStateChange && isMinimized() && FSetting.MinToTray && FTray &&
      FTray->isVisible())
    QTimer::singleShot(0, this, &QWidget::hide);
}

void TfM::closeEvent(QCloseEvent* AEvent) {
  // With CloseToMin the window only goes to the tray: the file stays open and no settings are
  // written.
  if (FSetting.CloseToMin && FTray && FTray->isVisible()) {
    AEvent->ignore();
    hide();
    return;
  }
  // A false result keeps the window open; the search, the find dialog and the settings are then
  // left untouched.
  if (!NoteFileClose(true)) {
    AEvent->ignore();
    return;
  }
  FSearchPage->StopSearch();
  if (FFindDialog && FFindDialog->isVisible()) FFindDialog->close();  // writes its settings
  // Written here, while all the widgets whose sizes and states it reads still exist.
  WriteUiSettings();
  AEvent->accept();
}

bool TfM::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::Type(QEvent::User + WM_APPSTART)) {
    AppStart();
    return true;
  }
  return QMainWindow::event(AEvent);
}

// --- Start-up, other instances, dropped files -------------------------------------

void TfM::AppStart() {
  if (FSetting.StartMin) showMinimized();
  if (FCfg.Read(keys::ui::IsMax)) showMaximized();
  const QString lastFile = FCfg.Read(keys::Options::Lastfile);
  // Moved into a local, so the command line is used once and freed when this method ends.
  const std::unique_ptr<qlx::TQLXCmdLine> cmdLine = std::move(FCmdLine);
  // A file named on the command line takes precedence over the Openlastfile setting. Without one,
  // 1 reopens the last file if it still exists, 2 shows the favourites, and with other values the
  // window starts without a file.
  if (!cmdLine || cmdLine->FileName.isEmpty()) {
    if (FSetting.Openlastfile == 1 && !lastFile.isEmpty() && QFileInfo::exists(lastFile))
      NoteFileOpen(lastFile, QString(), -1, -1);
    else if (FSetting.Openlastfile == 2)
      ShowFavorites();
  } else if (cmdLine->IsNew) {
    NoteFileNew(cmdLine->FileName);
  } else if (QFileInfo::exists(cmdLine->FileName)) {
    NoteFileOpen(cmdLine->FileName, QString(), -1, -1);
    if (!cmdLine->Guid.isNull()) {
      int noteID = 0;
      int itemID = 0;
      // Whether the file really opened is asked separately, since the GUID can be looked up only
      // in an open file. An unknown GUID leaves the file open without a jump.
      if (FileIsOpen() && FDm.GetIDByGuid(cmdLine->Guid, noteID, itemID)) JumpToItem(noteID, itemID);
    }
  } else {
    QMessageBox::information(this, qlx::kProgramName,
                             qlx::LangText(u"strFileNotExist", QStringLiteral("The specified file \"%s\" is not exist."))
                                 .replace(QStringLiteral("%s"), cmdLine->FileName));
  }
}

void TfM::HandleInstanceMessage(const qlx::TInstanceMessage& AMessage) {
  switch (AMessage.Code) {
    case qlx::TInstanceMessage::mcActivate:
      ActivateMainWindow();
      break;
    case qlx::TInstanceMessage::mcOpen:
      ActivateMainWindow();
      // When the file is already open here, bringing the window to the front is enough.
      if (AMessage.FileName != OpenFileName()) NoteFileOpen(AMessage.FileName, QString(), -1, -1);
      break;
    case qlx::TInstanceMessage::mcShow: {
      // Unlike mcOpen this never opens a file: a request for a file other than the open one is
      // ignored, and the window is not even raised.
      if (!FileIsOpen() || AMessage.FileName != OpenFileName()) break;
      ActivateMainWindow();
      // Text that is not a valid GUID gives a null QUuid; the window is then activated but no item
      // is sought.
      const QUuid guid(AMessage.GuidText);
      int noteID = 0;
      int itemID = 0;
      if (!guid.isNull() && FDm.GetIDByGuid(guid, noteID, itemID)) JumpToItem(noteID, itemID);
      break;
    }
    default:
      break;
  }
}

// The first dropped notes file (extension exactly ".qlx") is opened.
void TfM::OpenDroppedFiles(const QStringList& APaths) {
  for (const QString& path : APaths) {
    if (path.endsWith(QStringLiteral(".qlx"), Qt::CaseSensitive)) {
      NoteFileOpen(path, QString(), -1, -1);
      return;
    }
  }
}

void TfM::dragEnterEvent(QDragEnterEvent* AEvent) {
  // Accepts any drag with URLs, web links included; dropEvent and OpenDroppedFiles decide what is
  // used.
  if (AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TfM::dropEvent(QDropEvent* AEvent) {
  QStringList paths;
  // Only local files have a path to open, so other URLs are dropped from the list, which may end
  // up empty and then opens nothing.
  for (const QUrl& url : AEvent->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  AEvent->acceptProposedAction();
  OpenDroppedFiles(paths);
}
