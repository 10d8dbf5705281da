/*
 * Runs searches and shows their results in a tree. StartSearch gathers the text, options and
 * files, then hands them to a TSearchThread; its signals bring status texts to the label and
 * batches of lines to the model until RunEnded resets the button. Picking a line leads through
 * CurrentLineChanged to JumpToResult, which opens the item and selects the hit, and then to
 * MarkItemHits. The page reaches the rest of the program through the functions in FHost, which may
 * be unset and are tested before use. FThread holds the latest run, also after it has finished.
 */
#include "search/widget/TSearchPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "config/IniFile.h"
#include "config/LanguageFile.h"
#include "config/SettingKeys.h"
#include "search/PlainPositions.h"
#include "search/SearchActions.h"
#include "search/SearchDateCaption.h"
#include "search/TSearchThread.h"
#include "search/widget/TFoldingGroup.h"
#include "search/widget/RecentTextBox.h"
#include "search/widget/THitMarks.h"
#include "search/widget/TSearchResultDelegate.h"
#include "search/widget/TSearchResultModel.h"
#include "search/widget/TfrmDateRange.h"
#include "search/widget/TfrmSearchAction.h"
#include "search/widget/TfrmSearchFiles.h"

namespace keys = qlx::keys;

namespace {

// Item rows from this number on stay folded: a batch that fills rows 190 to 210 unfolds 190 to
// 199.
constexpr int kExpandedItemLines = 200;

}  // namespace

TSearchPage::TSearchPage(qlx::IniFile& ASettings, QWidget* AParent)
    : QWidget(AParent), FSettings(ASettings), FModel(new TSearchResultModel(this)) {
  BuildControls();
  ReadSettings();
}

// The thread is ended first, while the model, the label and FHost it works with still exist.
TSearchPage::~TSearchPage() { FThread.reset(); }

void TSearchPage::BuildControls() {
  FSearchBox = new QComboBox;
  FSearchBox->setEditable(true);
  FSearchBox->setInsertPolicy(QComboBox::NoInsert);
  // One more than the texts, for the "Clear List" entry.
  FSearchBox->setMaxVisibleItems(kMaxRecentTexts + 1);
  FSearchBox->lineEdit()->setPlaceholderText(QStringLiteral("Search for"));
  FSearchBox->installEventFilter(this);
  FSearchBox->lineEdit()->installEventFilter(this);
  // QComboBox sends activated for a choice by the user only, so filling the box from code does not
  // ask to clear the list.
  connect(FSearchBox, &QComboBox::activated, this, &TSearchPage::RecentTextChosen);

  FSearchButton = new QToolButton;
  FSearchButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FScopeMenu = new QMenu(FSearchButton);
  // The scopes come first in the menu and in number order; the aboutToShow handler below uses a
  // scope's number as its index among the actions.
  for (int scope = 0; scope < kSearchActionCount; ++scope)
    FScopeMenu->addAction(SearchActionCaption(scope), this, [this, scope] { StartSearch(scope); });
  FScopeMenu->addSeparator();
  FScopeMenu->addAction(QStringLiteral("Set button default action..."), this, [this] {
    if (const std::optional<int> chosen = TfrmSearchAction::Choose(FDefaultAction, this)) SetDefaultAction(*chosen);
  });
  // Bold type and enabling are worked out at each opening, since the default action and the open
  // file may have changed.
  connect(FScopeMenu, &QMenu::aboutToShow, this, [this] {
    const bool fileOpen = FHost.OpenFileName && !FHost.OpenFileName().isEmpty();
    const QList<QAction*> actions = FScopeMenu->actions();
    for (int scope = 0; scope < kSearchActionCount; ++scope) {
      QFont font = actions[scope]->font();
      font.setBold(scope == FDefaultAction);
      actions[scope]->setFont(font);
      actions[scope]->setEnabled(scope == 5 || fileOpen);
    }
  });
  connect(FSearchButton, &QToolButton::clicked, this, [this] {
    if (IsRunning())
      StopSearch();
    else
      StartDefaultSearch();
  });
  // Gives the button its first text and menu. The tree is not built yet, which is why SetRunning
  // tests FTree.
  SetRunning(false);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(FSearchBox, 1);
  searchRow->addWidget(FSearchButton);

  FWholeWord = new QCheckBox(QStringLiteral("&Whole word"));
  FMatchCase = new QCheckBox(QStringLiteral("&Case sensitive"));
  FRegularExp = new QCheckBox(QStringLiteral("&Regular expression"));
  FModified = new QCheckBox;
  UpdateModifiedCaption();
  connect(FModified, &QCheckBox::toggled, this, &TSearchPage::ModifiedBoxToggled);
  FOptionsGroup = new TFoldingGroup(QStringLiteral("Options"));
  for (QCheckBox* box : {FWholeWord, FMatchCase, FRegularExp, FModified}) FOptionsGroup->AddBox(box);

  FContent = new QCheckBox(QStringLiteral("Item c&ontent"));
  FSkipEncrypted = new QCheckBox(QStringLiteral("S&kip Encrypted Items"));
  FTitle = new QCheckBox(QStringLiteral("Item &title"));
  FAttach = new QCheckBox(QStringLiteral("&Attachment's name/comment"));
  FScopeGroup = new TFoldingGroup(QStringLiteral("Scope"));
  for (QCheckBox* box : {FContent, FSkipEncrypted, FTitle, FAttach}) FScopeGroup->AddBox(box);
  // Skipping enciphered pages only means something while pages are searched.
  connect(FContent, &QCheckBox::toggled, FSkipEncrypted, &QCheckBox::setEnabled);

  FStatus = new QLabel;
  FStatus->setWordWrap(true);
  FStatus->setTextFormat(Qt::PlainText);

  FTree = new QTreeView;
  FTree->setModel(FModel);
  FTree->setItemDelegate(new TSearchResultDelegate(FTree));
  FTree->setHeaderHidden(true);
  FTree->setUniformRowHeights(true);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FTree->header()->setStretchLastSection(false);
  FTree->installEventFilter(this);
  // FHost is looked up at each call, so the host may set ItemIcon after the page is built.
  FModel->SetIconProvider([this](int AIcon) { return FHost.ItemIcon ? FHost.ItemIcon(AIcon) : QIcon(); });
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& ACurrent) { CurrentLineChanged(ACurrent); });
  // A click on the line that is already current jumps again, without
  // taking the focus from the tree.
  connect(FTree, &QTreeView::clicked, this, [this](const QModelIndex& AIndex) {
    if (AIndex == FTree->currentIndex() && !FJumping) JumpToResult(false);
  });
  connect(FTree, &QWidget::customContextMenuRequested, this, &TSearchPage::ShowResultMenu);
  // The hits of the first items show at once; a long result stays folded
  // so that the tree does not lay out every hit line.
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& AParent, int AFirst, int ALast) {
    if (AParent.isValid()) return;
    for (int row = AFirst; row <= ALast && row < kExpandedItemLines; ++row) FTree->expand(FModel->index(row, 0));
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(searchRow);
  layout->addWidget(FOptionsGroup);
  layout->addWidget(FScopeGroup);
  layout->addWidget(FStatus);
  layout->addWidget(FTree, 1);
}

// Ticks are set before SetFolded, because a folded group's caption lists the ticked boxes as they
// are at that moment. FSkipEncrypted is enabled by hand, since FContent sends no toggled signal
// when its stored value equals the one it already has. The modified-date box is not read, so it
// starts off.
void TSearchPage::ReadSettings() {
  FWholeWord->setChecked(FSettings.Read(keys::Find::SWholeWord));
  FMatchCase->setChecked(FSettings.Read(keys::Find::SMatchCase));
  FRegularExp->setChecked(FSettings.Read(keys::Find::SRegularExpr));
  FContent->setChecked(FSettings.Read(keys::Find::ScopeContent));
  FSkipEncrypted->setChecked(FSettings.Read(keys::Find::ScopeSkipEncrypt));
  FSkipEncrypted->setEnabled(FContent->isChecked());
  FTitle->setChecked(FSettings.Read(keys::Find::ScopeTitle));
  FAttach->setChecked(FSettings.Read(keys::Find::ScopeAttach));
  FOptionsGroup->SetFolded(!FSettings.Read(keys::Find::OptionVisible));
  FScopeGroup->SetFolded(!FSettings.Read(keys::Find::ScopeVisible));
  ReadRecentTexts();
  SetDefaultAction(FSettings.Read(keys::ui::btnSearch));
}

// Saves what ReadSettings reads, with the folding turned round: the settings hold visible, the
// groups hold folded. The modified-date box and its range are left out.
void TSearchPage::WriteSettings() {
  FSettings.WriteDefault(keys::Find::SWholeWord, FWholeWord->isChecked());
  FSettings.WriteDefault(keys::Find::SMatchCase, FMatchCase->isChecked());
  FSettings.WriteDefault(keys::Find::SRegularExpr, FRegularExp->isChecked());
  FSettings.WriteDefault(keys::Find::ScopeContent, FContent->isChecked());
  FSettings.WriteDefault(keys::Find::ScopeSkipEncrypt, FSkipEncrypted->isChecked());
  FSettings.WriteDefault(keys::Find::ScopeTitle, FTitle->isChecked());
  FSettings.WriteDefault(keys::Find::ScopeAttach, FAttach->isChecked());
  FSettings.WriteDefault(keys::Find::OptionVisible, !FOptionsGroup->Folded());
  FSettings.WriteDefault(keys::Find::ScopeVisible, !FScopeGroup->Folded());
  FSettings.Write(keys::Find::History, RecentTexts());
  FSettings.WriteDefault(keys::ui::btnSearch, FDefaultAction);
}

QStringList TSearchPage::RecentTexts() const { return qlx::RecentTextsOf(*FSearchBox); }

void TSearchPage::ReadRecentTexts() {
  qlx::SetRecentTexts(*FSearchBox, qlx::ReadRecentTexts(FSettings, keys::Find::History));
}

// A number that is no search action, as from an edited settings file, becomes 0.
void TSearchPage::SetDefaultAction(int AAction) {
  FDefaultAction = IsSearchAction(AAction) ? AAction : 0;
  FSearchButton->setToolTip(SearchActionCaption(FDefaultAction));
}

// Finds a box by its caption without access keys, so "Whole word" finds "&Whole word"; null when
// none matches. The modified-date box changes its caption with its range.
QCheckBox* TSearchPage::Box(const QString& ACaption) const {
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (QString(box->text()).remove(u'&') == ACaption) return box;
  return nullptr;
}

QString TSearchPage::SearchText() const { return FSearchBox->currentText(); }

// --- Running -------------------------------------------------------------------

bool TSearchPage::IsRunning() const { return FThread && FThread->isRunning(); }

TFindOptions TSearchPage::OptionsFromBoxes() const {
  TFindOptions options;
  options.WholeWord = FWholeWord->isChecked();
  options.MatchCase = FMatchCase->isChecked();
  options.RegularExp = FRegularExp->isChecked();
  options.ModifiedDate = FModified->isChecked();
  options.FindDate = FFindDate;
  // A disabled box can still be ticked, so the tick counts only along with FContent.
  options.SkipEncryptItem = FContent->isChecked() && FSkipEncrypted->isChecked();
  if (FContent->isChecked()) options.FindScopes.Include(fsContent);
  if (FTitle->isChecked()) options.FindScopes.Include(fsTitle);
  if (FAttach->isChecked()) options.FindScopes.Include(fsAttach);
  // With no scope ticked the run would have nowhere to look, so content is searched.
  if (options.FindScopes.Empty()) options.FindScopes.Include(fsContent);
  return options;
}

// Runs one search over AScope and returns true once the thread has started. Everything that can
// still end the attempt comes first: blank text, no open file, a cancelled file or tag choice, a
// bad pattern. Only then are the text recorded, the old run stopped and the old lines cleared, so
// a false return leaves the old results, and a run in progress, as they were.
bool TSearchPage::StartSearch(int AScope) {
  const QString text = SearchText();
  const QString openFile = FHost.OpenFileName ? FHost.OpenFileName() : QString();
  // Trimming is for this test only; the text is searched with its spaces.
  if (text.trimmed().isEmpty() || (openFile.isEmpty() && AScope != fpsFolder)) {
    FSearchBox->setFocus();
    return false;
  }
  TFindOptions options = OptionsFromBoxes();
  options.FindPageScope = TFindPageScope(AScope);
  if (AScope == fpsFolder) {
    const std::optional<QStringList> files = TfrmSearchFiles::Choose(FSettings, this);
    if (!files || files->isEmpty()) return false;
    options.SearchFileList = *files;
  } else {
    if (AScope == fpsTags) {
      const std::optional<QStringList> tags = FHost.ChooseTags ? FHost.ChooseTags() : std::nullopt;
      if (!tags || tags->isEmpty()) return false;
      options.SelTags = *tags;
    }
    options.SearchFileList = {openFile};
  }

  auto thread = std::make_unique<TSearchThread>(text, options);
  // A malformed pattern is reported before anything else changes: the
  // old results stay.
  if (const std::optional<TSearchPattern::TError> error = thread->Prepare()) {
    ShowPatternError(*error);
    return false;
  }
  AddRecentText(text);
  if (FHost.BeforeRun) FHost.BeforeRun();
  // StopSearch still adds the old run's queued lines to the model, so Clear() has to come after
  // it, or they would stay in front of the new results.
  StopSearch();
  FThread.reset();
  ClearHitMarks();
  FModel->Clear();
  // Result lines name their file by its index in this list, so it must be the very list given to
  // the run.
  FSearchFileList = options.SearchFileList;

  TNotesSearcher& searcher = thread->Searcher();
  if (FHost.CurrentNoteID) searcher.CurTabID = FHost.CurrentNoteID();
  if ((AScope == fpsSubItems || AScope == fpsItem) && FHost.ItemIDList)
    searcher.ItemIDList = FHost.ItemIDList(AScope == fpsSubItems);
  if (FHost.FilePassword) searcher.FilePassword = FHost.FilePassword();
  if (FHost.AskItemPassword) thread->SetItemPasswordPrompt(FHost.AskItemPassword);
  connect(thread.get(), &TSearchThread::StatusChanged, FStatus, &QLabel::setText);
  // The thread object is the context: lines still queued when it goes are
  // dropped with it.
  TSearchThread* run = thread.get();
  connect(run, &TSearchThread::LinesFound, run, [this, run] { FModel->AppendBatch(run->TakeLines()); });
  connect(thread.get(), &QThread::finished, this, &TSearchPage::RunEnded);
  FThread = std::move(thread);
  SetRunning(true);
  FStatus->setToolTip(QString());
  FThread->start();
  return true;
}

// Asks the run to end and blocks until it has. When this returns, the thread is finished, its
// lines are in the model and RunEnded has run; FThread stays until the next run replaces it. A run
// that ended earlier passes straight through.
void TSearchPage::StopSearch() {
  if (!FThread) return;
  FThread->Stop();
  FThread->wait();
  // The lines and the status the thread sent before it ended are still
  // queued; they belong to this run and are shown now.
  QCoreApplication::sendPostedEvents(FThread.get());
  QCoreApplication::sendPostedEvents(FStatus);
  QCoreApplication::sendPostedEvents(this);
}

void TSearchPage::RunEnded() {
  if (!FThread || FThread->isRunning()) return;
  SetRunning(false);
  FStatus->setToolTip(SearchText());
  emit RunFinished();
}

void TSearchPage::SetRunning(bool ARunning) {
  if (ARunning) {
    FSearchButton->setMenu(nullptr);
    FSearchButton->setPopupMode(QToolButton::DelayedPopup);
    FSearchButton->setText(QStringLiteral("Stop"));
    FTree->setCursor(Qt::BusyCursor);
  } else {
    FSearchButton->setMenu(FScopeMenu);
    FSearchButton->setPopupMode(QToolButton::MenuButtonPopup);
    FSearchButton->setText(qlx::LangText(u"btnSearch", QStringLiteral("Search"), u"Main"));
    if (FTree) FTree->unsetCursor();
  }
}

// Offset counts from 0 and the message from 1: an Offset of 4 is shown as position 5, and the
// cursor goes before the fifth character.
void TSearchPage::ShowPatternError(const TSearchPattern::TError& AError) {
  FStatus->setText(QStringLiteral("The regular expression is not valid at position %1: %2")
                       .arg(QString::number(AError.Offset + 1), AError.Message));
  FSearchBox->setFocus();
  FSearchBox->lineEdit()->setCursorPosition(AError.Offset);
}

// --- Search box ----------------------------------------------------------------

void TSearchPage::AddRecentText(const QString& AText) {
  qlx::RecordRecentText(*FSearchBox, AText);
  const QSignalBlocker block(FSearchBox);
  FSearchBox->setCurrentIndex(0);
}

// Only "Clear List" needs work here. For another entry the box itself has put the text in its
// field, and no search is started.
void TSearchPage::RecentTextChosen(int AIndex) {
  qlx::HandleClearListChoice(*FSearchBox, AIndex,
                             QStringLiteral("Do you want to clear all recently used search strings?"));
}

void TSearchPage::FocusSearchBox(const QString& AText) {
  FSearchBox->setEditText(AText);
  FSearchBox->setFocus();
  FSearchBox->lineEdit()->selectAll();
}

bool TSearchPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    if (AWatched == FSearchBox->lineEdit() || AWatched == FSearchBox) {
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Goes through the button, so Enter starts the default search or, during a run, stops it.
        FSearchButton->click();
        return true;
      }
      if (key == Qt::Key_Escape && FHost.ToggleTaskPane) {
        FHost.ToggleTaskPane();
        return true;
      }
    } else if (AWatched == FTree && key == Qt::Key_Escape) {
      if (QTextEdit* editor = FHost.Editor ? FHost.Editor() : nullptr) editor->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

// --- Modified date -------------------------------------------------------------

void TSearchPage::ModifiedBoxToggled(bool AOn) {
  if (!AOn) return;
  // Each tick asks for the range anew, with the last one handed in. Cancel takes the tick back and
  // keeps that range.
  const std::optional<TFindDate> chosen = TfrmDateRange::Ask(FFindDate, FModified);
  if (!chosen) {
    const QSignalBlocker block(FModified);
    FModified->setChecked(false);
    return;
  }
  FFindDate = *chosen;
  UpdateModifiedCaption();
}

void TSearchPage::UpdateModifiedCaption() { FModified->setText(ModifiedDateCaption(FFindDate)); }

// --- Results -------------------------------------------------------------------

QString TSearchPage::FileOfLine(const TSearchResultData& ALine) const {
  // An index outside the list gives an empty name; ShowResultMenu then offers no file to open.
  return ALine.FileIndex >= 0 && ALine.FileIndex < FSearchFileList.size() ? FSearchFileList.at(ALine.FileIndex)
                                                                         : QString();
}

// Opens the item of the current line and shows its hit; false when there is no line, the line
// belongs to another file or the host could not open the item. QFileInfo compares the files rather
// than the spelling of their paths. AFocus moves the keyboard to the editor or the host's tree;
// without it the focus is not set here.
bool TSearchPage::JumpToResult(bool AFocus) {
  const TSearchResultData* line = FModel->Line(FTree->currentIndex());
  if (!line || !FHost.OpenFileName || !FHost.OpenItem) return false;
  const QString openFile = FHost.OpenFileName();
  if (openFile.isEmpty() || QFileInfo(FileOfLine(*line)) != QFileInfo(openFile)) return false;
  // While set, line changes and clicks caused by the jump do not start another; the guard puts the
  // old value back on each return.
  const QScopedValueRollback guard(FJumping, true);
  if (!FHost.OpenItem(line->NoteID, line->NodeID)) return false;
  switch (line->Kind) {
    case skNode:
      if (QTextEdit* editor = FHost.Editor ? FHost.Editor() : nullptr) {
        const TPlainToEditorPositions positions(editor->document()->toPlainText());
        QTextCursor cursor(editor->document());
        const int end = editor->document()->characterCount() - 1;
        // MatchPos counts from 1 in the plain text: MatchPos 5 with MatchLen 3 covers plain
        // positions 4 to 7, converted to editor positions. qMin keeps both ends inside the
        // document, as the page may be shorter now than when it was searched.
        cursor.setPosition(qMin(positions.EditorPosition(line->MatchPos - 1), end));
        cursor.setPosition(qMin(positions.EditorPosition(line->MatchPos - 1 + line->MatchLen), end),
                           QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->ensureCursorVisible();
        if (AFocus)
          editor->setFocus();
        else
          editor->viewport()->update();
      }
      break;
    case skCaption:
      if (AFocus && FHost.FocusTree) FHost.FocusTree();
      break;
    case skAttach:
      if (FHost.ShowAttachment) FHost.ShowAttachment(line->AttachID);
      break;
  }
  return true;
}

// The jump comes first, since the marks belong in the page it opens. The focus then returns to the
// tree, so the arrow keys go on moving through the results.
void TSearchPage::CurrentLineChanged(const QModelIndex& ACurrent) {
  if (!ACurrent.isValid() || FJumping) return;
  if (JumpToResult(false)) MarkItemHits(ACurrent);
  FTree->setFocus();
}

void TSearchPage::MarkItemHits(const QModelIndex& AIndex) {
  QTextEdit* editor = FHost.Editor ? FHost.Editor() : nullptr;
  THitMarks* marks = HitMarks();
  if (!editor || !marks) return;
  const TPlainToEditorPositions positions(editor->document()->toPlainText());
  std::vector<std::pair<int, int>> ranges;
  for (const TSearchResultData& hit : FModel->HitLinesOf(AIndex)) {
    if (hit.Kind != skNode) continue;
    const int start = positions.EditorPosition(hit.MatchPos - 1);
    // The length is the difference of two converted ends, because the plain and editor texts may
    // count the characters in between differently.
    ranges.emplace_back(start, positions.EditorPosition(hit.MatchPos - 1 + hit.MatchLen) - start);
  }
  marks->SetMarks(ranges);
}

THitMarks* TSearchPage::HitMarks() const { return FHost.HitMarks ? FHost.HitMarks() : nullptr; }

void TSearchPage::ClearHitMarks() {
  if (THitMarks* marks = HitMarks()) marks->Clear();
}

void TSearchPage::ShowResultMenu(const QPoint& APos) {
  const QModelIndex current = FTree->currentIndex();
  const TSearchResultData* line = FModel->Line(current);
  const QString openFile = FHost.OpenFileName ? FHost.OpenFileName() : QString();
  QMenu menu;
  if (line && !FileOfLine(*line).isEmpty() && QFileInfo(FileOfLine(*line)) != QFileInfo(openFile)) {
    const QString file = FileOfLine(*line);
    menu.addAction(QStringLiteral("&Open \"%1\"").arg(QFileInfo(file).fileName()), this, [this, file] {
      if (FHost.OpenFile) FHost.OpenFile(file);
    });
  }
  const QString text = SearchText();
  // A doubled ampersand shows as one: "R&D" is given as "R&&D", or the D would become an access
  // key.
  QAction* addTag = menu.addAction(QStringLiteral("Add &Tag \"%1\"").arg(QString(text).replace(u'&', QStringLiteral("&&"))),
                                   this, &TSearchPage::AddTagToSelectedItems);
  const QModelIndexList selected = FTree->selectionModel()->selectedRows();
  // Only the first selected row decides; AddTagToSelectedItems skips the rows that are not item
  // lines of the open file.
  addTag->setEnabled(!selected.isEmpty() && FModel->IsItemLine(selected.first()) && !openFile.isEmpty());
  menu.addSeparator();
  menu.addAction(QStringLiteral("&Expand All"), FTree, &QTreeView::expandAll);
  menu.addAction(QStringLiteral("&Collapse All"), FTree, &QTreeView::collapseAll);
  menu.exec(FTree->viewport()->mapToGlobal(APos));
}

void TSearchPage::AddTagToSelectedItems() {
  const QString tag = SearchText().trimmed();
  // A tag list is stored comma-separated, one tag per line in the dialogs.
  if (tag.isEmpty() || tag.contains(u',') || tag.contains(u'\n') || tag.contains(u'\r')) {
    QMessageBox::warning(this, QStringLiteral("Add Tag"),
                         QStringLiteral("A tag cannot be empty or hold a comma or a line break."));
    return;
  }
  const QString openFile = FHost.OpenFileName ? FHost.OpenFileName() : QString();
  if (openFile.isEmpty() || !FHost.AddItemTag) return;
  bool changed = false;
  for (const QModelIndex& index : FTree->selectionModel()->selectedRows()) {
    const TSearchResultData* line = FModel->Line(index);
    if (!line || !FModel->IsItemLine(index) || QFileInfo(FileOfLine(*line)) != QFileInfo(openFile)) continue;
    // The call stands on the right of |=, so it is made for each item even after one has changed.
    changed |= FHost.AddItemTag(line->NoteID, line->NodeID, tag);
  }
  if (changed && FHost.TagAdded) FHost.TagAdded(tag);
}
