/*
 * Shows the recent and pinned paths in a two-group tree and changes them through the TMRUList it
 * owns. Moving the pointer makes the row under it current, and each change of the current item
 * moves the button panel to that row. The panel's buttons all run through ChangeSelected, which
 * changes the list, refreshes the tree and picks the next entry. A click or Enter on an entry
 * accepts the dialog, and SelectedPath then gives the path from the tree's current item. It does
 * so after Close as well, so the caller has to look at the dialog's result first.
 */
#include "app/window/TfrmFavorite.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/LanguageFile.h"
#include "config/TMRUList.h"

namespace {

// Item data with the path as the lists hold it; the visible text has native separators and would
// not do as a key.
constexpr int kPathRole = Qt::UserRole;
constexpr QStringView kSection = u"Favorite";

}  // namespace

// The panel is a child of the tree's viewport, so PlacePanel can use the viewport coordinates of a
// row directly. It exists before the event filters are installed, which may call PlacePanel at any
// resize.
TfrmFavorite::TfrmFavorite(qlx::IniFile& AIni, QWidget* AParent)
    : QDialog(AParent),
      FLists(std::make_unique<qlx::TMRUList>(AIni)),
      FTree(new QTreeWidget(this)),
      FPanel(new QWidget(FTree->viewport())) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), kSection.toString());
  setWindowTitle(texts.Caption(QStringLiteral("Manage Recents List")));
  resize(560, 420);

  FTree->setObjectName(QStringLiteral("tv"));
  FTree->setHeaderHidden(true);
  FTree->setRootIsDecorated(false);
  FTree->setItemsExpandable(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without mouse tracking itemEntered would come only while a button is held, and rows would not
  // follow the pointer.
  FTree->setMouseTracking(true);
  // OnClicked already folds and unfolds a group at a click; the built-in double click would toggle
  // it once more.
  FTree->setExpandsOnDoubleClick(false);
  FTree->installEventFilter(this);
  FTree->viewport()->installEventFilter(this);  // the button panel follows the width
  // The groups must be added in the order of TGroup, because its values serve as top-level indexes
  // everywhere else: grFiles is item 0 and grFolders item 1.
  for (int group : {grFiles, grFolders}) {
    auto* top = new QTreeWidgetItem(FTree);
    top->setText(0, texts.Item(QStringLiteral("tv"), group,
                               group == grFiles ? QStringLiteral("Recent Files") : QStringLiteral("Recent Folders")));
    QFont bold = top->font(0);
    bold.setBold(true);
    top->setFont(0, bold);
  }

  auto* panelLayout = new QHBoxLayout(FPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(1);
  // The object name is also the key of the hint in the language file. Capturing by reference is
  // fine here because the lambda is used only while the constructor runs.
  auto addButton = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon, void (TfrmFavorite::*run)()) {
    auto* button = new QToolButton(FPanel);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(style()->standardIcon(icon));
    button->setToolTip(texts.Hint(button->objectName(), hint));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, run);
    panelLayout->addWidget(button);
  };
  addButton("btnDelete", QStringLiteral("Delete"), QStyle::SP_DialogDiscardButton, &TfrmFavorite::DeleteSelected);
  addButton("btnUnPin", QStringLiteral("UnPin"), QStyle::SP_DialogCancelButton, &TfrmFavorite::UnPinSelected);
  addButton("btnPin", QStringLiteral("Pin"), QStyle::SP_DialogApplyButton, &TfrmFavorite::PinSelected);
  FPanel->adjustSize();
  FPanel->hide();

  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("btnClose"));
  close->setText(texts.Text(close->objectName(), QStringLiteral("&Close")));
  // A push button in a dialog is otherwise an automatic default button, and Enter could then close
  // the dialog as rejected.
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTree, 1);
  layout->addLayout(buttons);

  // This is what makes hovering select: the current item changes, and that signal in turn places
  // the panel.
  connect(FTree, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* item) { FTree->setCurrentItem(item); });
  connect(FTree, &QTreeWidget::currentItemChanged, this, &TfrmFavorite::PlacePanel);
  connect(FTree, &QTreeWidget::itemClicked, this, &TfrmFavorite::OnClicked);
  Rebuild();
  FTree->setFocus();
}

// Freeing the lists writes every change made in the dialog.
TfrmFavorite::~TfrmFavorite() = default;

// Refills both groups but keeps the two group nodes. Pinned entries come first, and a recent path
// that is also pinned is left out of the second pass: with recents A, B and B pinned, the group
// shows B, A. Item pointers taken before the call are dead afterwards.
void TfrmFavorite::Rebuild() {
  QTreeWidgetItem* files = FTree->topLevelItem(grFiles);
  QTreeWidgetItem* folders = FTree->topLevelItem(grFolders);
  qDeleteAll(files->takeChildren());
  qDeleteAll(folders->takeChildren());
  for (const qlx::TMRUList::TPin& pin : FLists->PinList()) AddEntry(pin.IsFolder ? folders : files, pin.Path, true);
  for (const QString& file : FLists->FileList())
    if (!FLists->IsPinned(file)) AddEntry(files, file, false);
  for (const QString& folder : FLists->FolderList())
    if (!FLists->IsPinned(folder)) AddEntry(folders, folder, false);
  FTree->expandAll();
}

void TfrmFavorite::AddEntry(QTreeWidgetItem* AGroup, const QString& APath, bool APinned) {
  auto* entry = new QTreeWidgetItem(AGroup);
  entry->setText(0, QDir::toNativeSeparators(APath));
  entry->setData(0, kPathRole, APath);
  // AGroup has to be in the tree as a top-level item, since the kind of entry is derived from its
  // index there.
  const bool folder = FTree->indexOfTopLevelItem(AGroup) == grFolders;
  // The pin mark takes precedence, so a pinned folder and a pinned file get the same icon.
  entry->setIcon(0, style()->standardIcon(APinned  ? QStyle::SP_DialogApplyButton
                                          : folder ? QStyle::SP_DirIcon
                                                   : QStyle::SP_FileIcon));
  // A path that no longer exists is only greyed; it can still be chosen, pinned or deleted.
  if (!QFileInfo::exists(APath)) entry->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
}

QTreeWidgetItem* TfrmFavorite::SelectedEntry() const {
  QTreeWidgetItem* current = FTree->currentItem();
  // The group headings are the items without a parent, so a current heading counts as no entry.
  return current && current->parent() ? current : nullptr;
}

QString TfrmFavorite::SelectedPath() const {
  const QTreeWidgetItem* entry = SelectedEntry();
  return entry ? entry->data(0, kPathRole).toString() : QString();
}

void TfrmFavorite::SelectEntry(TGroup AGroup, int ARow) {
  QTreeWidgetItem* group = FTree->topLevelItem(AGroup);
  // A row outside the group, such as row 0 of an empty one, clears the current item.
  if (ARow >= 0 && ARow < group->childCount()) FTree->setCurrentItem(group->child(ARow));
  else FTree->setCurrentItem(nullptr);
  // The signal stays silent when the item was already current, yet its row may have moved after a
  // deletion, so the panel is placed explicitly.
  PlacePanel();
}

// The panel sits at the right end of the selected entry's row; with no entry
// selected it hides and the tree takes the focus.
void TfrmFavorite::PlacePanel() {
  QTreeWidgetItem* entry = SelectedEntry();
  if (!entry) {
    FPanel->hide();
    FTree->setFocus();
    return;
  }
  const QRect row = FTree->visualItemRect(entry);
  const QSize size = FPanel->sizeHint();
  // Right-aligned with a gap of 2 pixels and centred on the row: with a viewport 500 wide, a panel
  // of 70 by 20 and a row at top 40 with height 24, x is 500 - 70 - 2 = 428 and y is 40 + (24 -
  // 20) / 2 = 42.
  FPanel->setGeometry(FTree->viewport()->width() - size.width() - 2, row.top() + (row.height() - size.height()) / 2,
                      size.width(), size.height());
  FPanel->show();
  FPanel->raise();
}

// Pin and UnPin rebuild both groups; Delete removes the one node. Then the
// entry now at the same place of the same group is selected.
void TfrmFavorite::ChangeSelected(const std::function<void(const QString& path, bool inFolders)>& AChange,
                                  bool ARebuild) {
  QTreeWidgetItem* entry = SelectedEntry();
  if (!entry) return;
  // Group and row are noted before the change, because the entry is deleted by either branch
  // below.
  const auto group = TGroup(FTree->indexOfTopLevelItem(entry->parent()));
  const int row = entry->parent()->indexOfChild(entry);
  AChange(entry->data(0, kPathRole).toString(), group == grFolders);
  if (ARebuild) Rebuild();
  else delete entry;
  // With three entries, deleting row 1 selects the former row 2. Deleting row 2 leaves no entry at
  // that row, so nothing is selected and the panel hides.
  SelectEntry(group, row);
}

void TfrmFavorite::PinSelected() {
  // Pin has to be told whether the path is a folder; UnPin and Remove go by the path alone.
  ChangeSelected([this](const QString& path, bool inFolders) { FLists->Pin(path, inFolders); }, true);
}

void TfrmFavorite::UnPinSelected() {
  ChangeSelected([this](const QString& path, bool) { FLists->UnPin(path); }, true);
}

void TfrmFavorite::DeleteSelected() {
  ChangeSelected([this](const QString& path, bool) { FLists->Remove(path); }, false);
}

// Serves both the mouse and Enter. The item is the current one in either case, so SelectedPath
// returns it once the dialog is accepted.
void TfrmFavorite::OnClicked(QTreeWidgetItem* AItem) {
  if (AItem->parent()) {
    accept();
    return;
  }
  AItem->setExpanded(!AItem->isExpanded());
}

bool TfrmFavorite::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The viewport already has its new width when the resize event arrives. The event is not
  // consumed, so the tree still handles it.
  if (AWatched == FTree->viewport() && AEvent->type() == QEvent::Resize) PlacePanel();
  if (AWatched == FTree && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FTree->currentItem()) {
      OnClicked(FTree->currentItem());
      // Enter is used up here, so that neither the tree nor the dialog acts on it a second time.
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}
