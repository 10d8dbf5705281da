/*
 * Turns typed text into a list of targets through queries on a worker thread. A change of text or
 * type, or of an option while the box holds text, goes to Refill, which raises FGeneration and
 * either lists the recent targets at once or starts the debounce timer. StartQuery then posts the
 * request to the worker, and ShowFound or ShowFailure accepts the answer only while its generation
 * is current. Choose stores the current row as the result and puts it at the front of the recent
 * list, which outlives the dialog.
 */
#include "search/widget/TfrmAllItems.h"

#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "config/IniFile.h"
#include "config/LanguageFile.h"
#include "search/widget/TAllItemsModel.h"
#include "search/widget/TGoToWorker.h"
#include "search/widget/TTitlePiecesDelegate.h"

namespace {

constexpr int kDebounceMs = 150;
const QString kSection = QStringLiteral("AllItems");

QString Text(const char16_t* AKey, const char* AEnglish) {
  return qlx::LangText(QStringView(AKey), QString::fromUtf8(AEnglish), kSection);
}

// Keys the list moves with while the box keeps the focus.
bool IsListKey(int AKey) {
  return AKey == Qt::Key_Up || AKey == Qt::Key_Down || AKey == Qt::Key_PageUp || AKey == Qt::Key_PageDown;
}

}  // namespace

// The list is shared by all dialogs and has no lock, so it must be used from the GUI thread only.
std::vector<TItemData>& TfrmAllItems::RecentTargets() {
  static std::vector<TItemData> targets;
  return targets;
}

TfrmAllItems::TfrmAllItems(const QString& AFileName, const QString& APassword, const QList<int>& ANoteIDs,
                           int ABuiltInIcons, QWidget* AParent)
    : QDialog(AParent),
      FType(new QComboBox(this)),
      FBox(new QLineEdit(this)),
      FList(new QTreeView(this)),
      FStatus(new QLabel(this)),
      FModel(new TAllItemsModel(this)),
      FWorker(new TGoToWorker(AFileName, APassword, ANoteIDs, ABuiltInIcons)) {
  // Found crosses from the worker's thread to this one, and a queued signal can copy its arguments
  // only when their type is registered.
  qRegisterMetaType<std::vector<TItemData>>();
  setWindowTitle(Text(u"Caption", "Go to Anything"));
  // Refill and StartQuery cast the box's index to TResultType, so the entries must stay in the
  // order of that enum's values.
  FType->addItems({Text(u"TypeAll", "All"), Text(u"TypeTab", "Tab"), Text(u"TypeItem", "Item"),
                   Text(u"TypeAttachment", "Attachment")});

  auto* options = new QMenu(this);
  auto* where = new QActionGroup(this);
  FFromStart = options->addAction(Text(u"FromStart", "Match only from the start"));
  FAnywhere = options->addAction(Text(u"Anywhere", "Match anywhere"));
  // The group is exclusive: checking one action unchecks the other, so StartQuery reads FFromStart
  // alone.
  for (QAction* action : {FFromStart, FAnywhere}) {
    action->setCheckable(true);
    where->addAction(action);
  }
  FAnywhere->setChecked(true);
  options->addSeparator();
  FCase = options->addAction(Text(u"CaseSensitive", "Case sensitive"));
  FCase->setCheckable(true);
  QAction* menuButton = FBox->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
  connect(menuButton, &QAction::triggered, this, [this, options] { options->popup(FBox->mapToGlobal(FBox->rect().bottomLeft())); });
  connect(options, &QMenu::triggered, this, [this] {
    // With an empty box the recent targets are shown, and the match options have no effect on
    // those.
    if (!FBox->text().isEmpty()) Refill();
  });
  FClear = FBox->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
  FClear->setVisible(false);
  connect(FClear, &QAction::triggered, FBox, &QLineEdit::clear);
  FBox->installEventFilter(this);

  FList->setModel(FModel);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setItemDelegateForColumn(0, new TTitlePiecesDelegate(FList));
  // The focus stays in the box so that typing can go on; eventFilter passes the list its keys.
  FList->setFocusPolicy(Qt::NoFocus);
  FList->header()->setSectionsClickable(true);
  FList->header()->setSortIndicatorShown(true);
  FList->header()->resizeSection(0, 400);
  FList->header()->resizeSection(1, 100);
  connect(FList->header(), &QHeaderView::sectionClicked, this, &TfrmAllItems::SortByHeader);
  connect(FList, &QTreeView::doubleClicked, this, &TfrmAllItems::Choose);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* go = buttons->addButton(Text(u"Go", "Go"), QDialogButtonBox::AcceptRole);
  go->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAllItems::Choose);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FType);
  layout->addWidget(FBox);
  layout->addWidget(FList);
  layout->addWidget(FStatus);
  FStatus->hide();
  layout->addWidget(buttons);
  resize(560, 420);

  FDebounce.setSingleShot(true);
  FDebounce.setInterval(kDebounceMs);
  connect(&FDebounce, &QTimer::timeout, this, &TfrmAllItems::StartQuery);
  connect(FBox, &QLineEdit::textChanged, this, [this](const QString& AText) {
    FClear->setVisible(!AText.isEmpty());
    Refill();
  });
  connect(FType, &QComboBox::currentIndexChanged, this, &TfrmAllItems::Refill);

  // An object with a parent can't be moved to another thread, so the worker has none and is
  // deleted through the thread's finished signal instead.
  FWorker->moveToThread(&FThread);
  connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
  connect(FWorker, &TGoToWorker::Found, this, &TfrmAllItems::ShowFound);
  connect(FWorker, &TGoToWorker::Failed, this, &TfrmAllItems::ShowFailure);
  FThread.start();
  Refill();
  FBox->setFocus();
}

// The thread must have ended before FThread is destroyed, since destroying a running QThread
// aborts the program. quit takes effect only once the running call has returned, so the query is
// superseded first to keep wait short.
TfrmAllItems::~TfrmAllItems() {
  FWorker->Supersede(-1);  // a running query stops at its next row
  FThread.quit();
  FThread.wait();
}

// A missing Width or Height falls back to the present size, but the position needs both keys: with
// only Left=40 stored, Top reads as -1 and the window isn't moved.
void TfrmAllItems::ApplyBounds(const qlx::IniFile& ASettings) {
  const int wide = ASettings.ReadInteger(kSection, u"Width", width());
  const int high = ASettings.ReadInteger(kSection, u"Height", height());
  if (wide > 0 && high > 0) resize(wide, high);
  const int left = ASettings.ReadInteger(kSection, u"Left", -1);
  const int top = ASettings.ReadInteger(kSection, u"Top", -1);
  if (left >= 0 && top >= 0) move(left, top);
}

void TfrmAllItems::Refill() {
  // A new filling starts unsorted: section -1 shows no indicator, and the first click on either
  // column sorts ascending again.
  FNextOrder.assign(2, Qt::AscendingOrder);
  FList->header()->setSortIndicator(-1, Qt::AscendingOrder);
  // Raised for an empty box too, so the answer of a query still under way can't replace the recent
  // targets.
  ++FGeneration;
  // Called directly from this thread, because a queued call would wait until the running query had
  // returned.
  FWorker->Supersede(FGeneration);
  if (GoToWords(FBox->text()).isEmpty()) {
    FDebounce.stop();
    FStatus->hide();
    const auto type = TResultType(FType->currentIndex());
    std::vector<TItemData> recent;
    for (const TItemData& target : RecentTargets())
      if (type == rtAll || target.ResultType == type) recent.push_back(target.Plain());
    FModel->SetEntries(std::move(recent));
    emit Listed();
    return;
  }
  // Starting a running timer begins its 150 ms anew: keys typed at 0, 100 and 200 ms lead to one
  // query, at 350 ms.
  FDebounce.start();
}

void TfrmAllItems::StartQuery() {
  // The widgets are read here on the GUI thread. The lambda runs in the worker's thread, so it
  // holds copies and must not touch the dialog.
  TGoToRequest request{FBox->text(), TResultType(FType->currentIndex()),
                       TGoToMatch{.FromStart = FFromStart->isChecked(), .CaseSensitive = FCase->isChecked()}};
  QMetaObject::invokeMethod(FWorker, [worker = FWorker, generation = FGeneration, request] {
    worker->Run(generation, request);
  });
}

void TfrmAllItems::ShowFound(int AGeneration, const std::vector<TItemData>& AEntries) {
  if (AGeneration != FGeneration) return;  // an older query finished late
  FStatus->hide();
  FModel->SetEntries(AEntries);
  emit Listed();
}

void TfrmAllItems::ShowFailure(int AGeneration, const QString& AMessage) {
  if (AGeneration != FGeneration) return;
  FStatus->setText(AMessage);
  FStatus->show();
  // Entries of an earlier query must not stay listed beside the message.
  FModel->SetEntries({});
  emit Listed();
}

void TfrmAllItems::SortByHeader(int AColumn) {
  // FNextOrder keeps the order of the next click for each column: two clicks on column 0 sort
  // ascending, then descending, while column 1 still begins ascending. It has two elements, so a
  // third column would need a longer vector.
  const Qt::SortOrder order = FNextOrder[size_t(AColumn)];
  FModel->SortBy(AColumn, order);
  FList->header()->setSortIndicator(AColumn, order);
  FNextOrder[size_t(AColumn)] = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void TfrmAllItems::Choose() {
  const QModelIndex current = FList->currentIndex();
  // Without a current row the dialog is accepted all the same and FChosen stays empty, so a caller
  // has to test Chosen as well.
  if (current.isValid()) {
    const TItemData chosen = FModel->Entries()[size_t(current.row())].Plain();
    std::vector<TItemData>& recent = RecentTargets();
    // The earlier copy goes before the new one is inserted, so a target is listed once: choosing B
    // from A, B, C gives B, A, C.
    std::erase_if(recent, [&](const TItemData& A) { return A.SameTarget(chosen); });
    recent.insert(recent.begin(), chosen);
    FChosen = chosen;
  }
  accept();
}

bool TfrmAllItems::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FBox && AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool listKey = IsListKey(key->key()) ||
                         ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && !(key->modifiers() & Qt::ShiftModifier));
    if (listKey) {
      // The list gets its own copy of the key event. Arrow and page keys end here, Home and End go
      // on to the box as well, and with Shift held Home and End reach only the box, where they
      // extend the selection.
      QKeyEvent copy(key->type(), key->key(), key->modifiers());
      QCoreApplication::sendEvent(FList, &copy);
      return key->key() != Qt::Key_Home && key->key() != Qt::Key_End;  // the box moves its cursor too
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmAllItems::SetIconProvider(std::function<QIcon(int)> AProvider) {
  FModel->SetIconProvider(std::move(AProvider));
  // Rows already on screen are repainted so that they ask for their icons again.
  FList->viewport()->update();
}
