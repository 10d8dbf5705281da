/*
 * Keeps due reminders as rows of a tree list whose hidden GUID column is a row's only link to its
 * reminder. AddAlert fills or refreshes a row and makes it current; UpdateSelection then copies
 * that row into the two labels and switches the buttons. Dismiss and Snooze both end in RemoveRow,
 * which picks the next row or hides the window once the list is empty. Nothing here changes a
 * reminder: snoozing goes through the OnSnooze callback, which the owner has to set, and opening
 * an item goes out as GoToRequested.
 */
#include "reminders/widget/TfrmReminder.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reminders/RemindPattern.h"
#include "reminders/TReminderStore.h"

namespace {

enum TColumn { kTitleColumn, kMemoColumn, kPatternColumn, kGuidColumn, kColumnCount };

}  // namespace

TfrmReminder::TfrmReminder(QWidget* AParent) : QWidget(AParent, Qt::Window) {
  setObjectName(QStringLiteral("frmReminder"));
  setWindowTitle(QStringLiteral("Reminder"));
  // Closing deletes the window, while the hide() calls in RemoveRow and DismissAll keep the
  // object, so a later AddAlert can show it again.
  setAttribute(Qt::WA_DeleteOnClose);

  FTitle = new QLabel;
  QFont bold = FTitle->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  FTitle->setFont(bold);
  // A QLabel guesses the format by default, so a title or memo containing HTML tags would be
  // rendered as markup; plain text shows it as typed.
  FTitle->setTextFormat(Qt::PlainText);
  FMemo = new QLabel;
  FMemo->setTextFormat(Qt::PlainText);
  FMemo->setWordWrap(true);

  FList = new QTreeWidget;
  FList->setColumnCount(kColumnCount);
  FList->setHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Memo"), QStringLiteral("Recurrence pattern"),
                          QStringLiteral("Guid")});
  FList->setColumnHidden(kGuidColumn, true);
  FList->setRootIsDecorated(false);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->header()->setSectionResizeMode(kMemoColumn, QHeaderView::Stretch);
  FList->header()->setSectionResizeMode(kPatternColumn, QHeaderView::ResizeToContents);
  FList->header()->setStretchLastSection(false);
  FList->setColumnWidth(kTitleColumn, 200);
  connect(FList, &QTreeWidget::itemSelectionChanged, this, &TfrmReminder::UpdateSelection);
  connect(FList, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* ARow) { emit GoToRequested(QUuid(ARow->text(kGuidColumn))); });

  FGoTo = new QPushButton(QStringLiteral("&Go to"));
  FDismiss = new QPushButton(QStringLiteral("&Dismiss"));
  FDismissAll = new QPushButton(QStringLiteral("Dismiss &All"));
  FSnooze = new QToolButton;
  FSnooze->setText(QStringLiteral("&Snooze 5 minutes"));
  // The main part of the button sends clicked(), and only the arrow beside it opens the menu.
  FSnooze->setPopupMode(QToolButton::MenuButtonPopup);
  FSnooze->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FSnoozeMenu = new QMenu(FSnooze);
  for (const qlx::TSnoozeSpan& span : qlx::SnoozeSpans()) {
    // Copied for the lambda, which runs long after the loop variable is gone.
    const int minutes = span.Minutes;
    FSnoozeMenu->addAction(QString::fromLatin1(span.Caption), this, [this, minutes] { Snooze(minutes); });
  }
  FSnooze->setMenu(FSnoozeMenu);
  // Uses the first span of the list, which must exist; the button's caption is fixed text, so that
  // span has to stay at 5 minutes for the caption to be true.
  connect(FSnooze, &QToolButton::clicked, this, [this] { Snooze(qlx::SnoozeSpans().front().Minutes); });
  connect(FGoTo, &QPushButton::clicked, this, [this] {
    if (QTreeWidgetItem* row = FList->currentItem()) emit GoToRequested(QUuid(row->text(kGuidColumn)));
  });
  connect(FDismiss, &QPushButton::clicked, this, &TfrmReminder::Dismiss);
  connect(FDismissAll, &QPushButton::clicked, this, &TfrmReminder::DismissAll);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FGoTo);
  buttons->addWidget(FSnooze);
  buttons->addStretch();
  buttons->addWidget(FDismiss);
  buttons->addWidget(FDismissAll);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTitle);
  layout->addWidget(FMemo);
  layout->addWidget(FList, 1);
  layout->addLayout(buttons);
  resize(600, 300);
  // Centred on the screen: it comes up on its own, not over a dialog.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // The list is still empty, so this starts all four action buttons disabled.
  UpdateSelection();
}

void TfrmReminder::AddAlert(const qlx::TRemindInfo& AInfo, const QString& ATitle, const QIcon& AIcon) {
  QTreeWidgetItem* row = RowOf(AInfo.Guid);
  if (!row) {
    row = new QTreeWidgetItem(FList);
    row->setText(kGuidColumn, AInfo.Guid.toString(QUuid::WithBraces).toUpper());
  }
  row->setText(kTitleColumn, ATitle);
  row->setIcon(kTitleColumn, AIcon);
  row->setText(kMemoColumn, AInfo.Memo);
  row->setText(kPatternColumn, qlx::PatternDescription(AInfo.Pattern, AInfo.Value1));
  FList->setCurrentItem(row);
  // Needed even after setCurrentItem: when the refreshed row was already current, no selection
  // signal comes and the labels would keep the old title and memo.
  UpdateSelection();
  // show() alone would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
}

// Compares parsed GUIDs instead of text, so letter case and braces in the column do not matter.
// Null when no row has the GUID.
QTreeWidgetItem* TfrmReminder::RowOf(const QUuid& AGuid) const {
  for (int i = 0; i < FList->topLevelItemCount(); ++i)
    if (QUuid(FList->topLevelItem(i)->text(kGuidColumn)) == AGuid) return FList->topLevelItem(i);
  return nullptr;
}

void TfrmReminder::RemoveRow(QTreeWidgetItem* ARow) {
  // Must be read before the delete, which also takes the item out of the tree.
  const int index = FList->indexOfTopLevelItem(ARow);
  delete ARow;
  if (FList->topLevelItemCount() == 0) {
    UpdateSelection();
    hide();
    return;
  }
  // The row that moved up into the gap is selected, or the new last row if the end was removed:
  // with 3 rows, removing index 2 leaves 2, and min(2, 1) selects row 1.
  SelectRow(std::min(index, FList->topLevelItemCount() - 1));
}

void TfrmReminder::Dismiss() {
  if (QTreeWidgetItem* row = FList->currentItem()) RemoveRow(row);
}

void TfrmReminder::DismissAll() {
  FList->clear();
  UpdateSelection();
  hide();
}

void TfrmReminder::Snooze(int AMinutes) {
  QTreeWidgetItem* row = FList->currentItem();
  // The row stays listed when no callback is set or the callback answers false, so an alert that
  // was not snoozed is not lost.
  if (!row || !OnSnooze || !OnSnooze(QUuid(row->text(kGuidColumn)), AMinutes)) return;
  RemoveRow(row);
}

int TfrmReminder::RowCount() const { return FList->topLevelItemCount(); }

// ARow must lie within 0 to RowCount() - 1, because topLevelItem gives null outside it.
QUuid TfrmReminder::RowGuid(int ARow) const { return QUuid(FList->topLevelItem(ARow)->text(kGuidColumn)); }

int TfrmReminder::SelectedRow() const {
  return FList->currentItem() ? FList->indexOfTopLevelItem(FList->currentItem()) : -1;
}

void TfrmReminder::SelectRow(int ARow) {
  FList->setCurrentItem(FList->topLevelItem(ARow));
  UpdateSelection();
}

QString TfrmReminder::TitleText() const { return FTitle->text(); }
QString TfrmReminder::MemoText() const { return FMemo->text(); }

void TfrmReminder::UpdateSelection() {
  const QTreeWidgetItem* row = FList->currentItem();
  FTitle->setText(row ? row->text(kTitleColumn) : QString());
  FMemo->setText(row ? row->text(kMemoColumn) : QString());
  for (QWidget* button : {static_cast<QWidget*>(FGoTo), static_cast<QWidget*>(FDismiss),
                          static_cast<QWidget*>(FSnooze)})
    button->setEnabled(row != nullptr);
  // Depends on the row count and not on the current row, so everything can be dismissed even when
  // no row is current.
  FDismissAll->setEnabled(RowCount() > 0);
}
