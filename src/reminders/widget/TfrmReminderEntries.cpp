/*
 * Shows the store's live reminders in a table and edits or deletes them directly in the store. The
 * model pulls its rows from the store through two callbacks, and every change is followed by
 * Refresh, which reloads the model, places the selection and updates the buttons. Edit works on
 * the current row alone, Delete on all selected rows. The sound settings only live in the widgets
 * until closeEvent sends them out.
 */
#include "reminders/widget/TfrmReminderEntries.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "config/LanguageFile.h"
#include "reminders/TReminderStore.h"
#include "reminders/widget/TfrmRemindSetting.h"

namespace {

// Shared by Text() and the column captions, so both look up their translations under the same
// section.
constexpr QStringView kSection = u"ReminderEntries";

QString Text(QStringView AKey, const char* AEnglish) {
  return qlx::LangText(AKey, QString::fromUtf8(AEnglish), kSection);
}

}  // namespace

TfrmReminderEntries::TfrmReminderEntries(qlx::TReminderStore& AStore,
                                         std::function<TRemindItemLabel(const QUuid&)> ALabelOf, bool APlaySound,
                                         const QString& ASoundFile, QWidget* AParent)
    : QWidget(AParent, Qt::Window), FStore(AStore) {
  setObjectName(QStringLiteral("frmReminderEntries"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text(u"Caption", "Reminder Entries"));

  // The callbacks hold a reference to the store, as FStore does, so the store must outlive this
  // window and its model.
  FModel = new TRemindEntriesModel({[&AStore] { return AStore.LiveRowCount(); },
                                    [&AStore](int AOffset, int ALimit) { return AStore.LiveRows(AOffset, ALimit); }},
                                   std::move(ALabelOf), this);
  // Has to hold one English caption per model column, in the model's column order, since the loop
  // below indexes it up to kColumnCount.
  const char* const columns[] = {"Item", "First Remind", "Next Remind", "Recurrence pattern", "Memo"};
  QStringList captions;
  for (int i = 0; i < TRemindEntriesModel::kColumnCount; ++i)
    captions << qlx::TLangSection(qlx::ProgramLanguage(), kSection.toString())
                    .Column(QStringLiteral("lvReminder"), i, QString::fromLatin1(columns[i]));
  FModel->SetColumnCaptions(captions);

  FView = new QTableView;
  FView->setModel(FModel);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FView->verticalHeader()->hide();
  FView->verticalHeader()->setDefaultSectionSize(FView->fontMetrics().height() + 6);
  FView->setShowGrid(false);
  FView->setWordWrap(false);
  FView->horizontalHeader()->setStretchLastSection(true);
  FView->setColumnWidth(TRemindEntriesModel::kItem, 200);
  // Date columns fit a long date and time without measuring every row.
  const QLocale locale;
  // Day, month, hour, minute and second all have two digits here, so formats that drop leading
  // zeros still give a long text. The 24 added below leaves room around it.
  const QString sample = locale.toString(QDate(2026, 12, 28), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(QTime(23, 58, 58), QLocale::ShortFormat);
  const int dateWidth = FView->fontMetrics().horizontalAdvance(sample) + 24;
  FView->setColumnWidth(TRemindEntriesModel::kFirstRemind, dateWidth);
  FView->setColumnWidth(TRemindEntriesModel::kNextRemind, dateWidth);
  FView->setColumnWidth(TRemindEntriesModel::kPattern, 140);
  // The selection model exists only once setModel has run, and another setModel call would replace
  // it and lose this connection.
  connect(FView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  connect(FView, &QTableView::doubleClicked, this, [this](const QModelIndex& AIndex) {
    emit GoToRequested(AIndex.data(TRemindEntriesModel::kGuidRole).toUuid());
  });

  FEdit = new QPushButton(Text(u"btnEdit", "&Edit..."));
  FDelete = new QPushButton(Text(u"btnDelete", "&Delete..."));
  auto* close = new QPushButton(Text(u"btnClose", "&Close"));
  connect(FEdit, &QPushButton::clicked, this, &TfrmReminderEntries::EditSelected);
  // The lambda drops the checked flag of clicked(), which would otherwise arrive as AAsked.
  connect(FDelete, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  FPlaySound = new QCheckBox(Text(u"chkPlaySound", "Play Sound"));
  FPlaySound->setChecked(APlaySound);
  FSoundFile = new QLineEdit(ASoundFile);
  FBrowse = new QToolButton;
  FBrowse->setText(QStringLiteral("..."));
  connect(FBrowse, &QToolButton::clicked, this, &TfrmReminderEntries::ChooseSoundFile);
  connect(FPlaySound, &QCheckBox::toggled, this, [this] { UpdateButtons(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FPlaySound);
  bottom->addWidget(FSoundFile, 1);
  bottom->addWidget(FBrowse);
  bottom->addSpacing(20);
  bottom->addWidget(FEdit);
  bottom->addWidget(FDelete);
  bottom->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FView, 1);
  layout->addLayout(bottom);
  resize(860, 420);
  // Comes last because selecting a row triggers UpdateButtons, which uses the buttons, the check
  // box and the sound file box.
  Refresh(0);
}

void TfrmReminderEntries::Refresh(int ASelectRow) {
  FModel->Reload();
  const int rows = FModel->rowCount();
  if (rows > 0) {
    // Keeps the selection near its old place after a delete: with 5 rows and rows 3 and 4 deleted,
    // ASelectRow 4 becomes 2. An empty list is left out, as clamp needs an upper bound not below
    // the lower one.
    const int row = std::clamp(ASelectRow, 0, rows - 1);
    // Selects the whole row as well as making it current, since CurrentRow accepts a current row
    // only if it is selected.
    FView->selectionModel()->setCurrentIndex(FModel->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // With no rows nothing is selected above, so the buttons are updated here directly.
  UpdateButtons();
}

// Gives -1 when there is no current row or it is not selected; Ctrl+click, for example, can
// deselect a row that stays current.
int TfrmReminderEntries::CurrentRow() const {
  const QModelIndex current = FView->selectionModel()->currentIndex();
  return current.isValid() && FView->selectionModel()->isRowSelected(current.row()) ? current.row() : -1;
}

void TfrmReminderEntries::EditSelected() {
  const int row = CurrentRow();
  if (row < 0) return;
  // A copy, because the dialog runs its own event loop: the GUID used for saving stays that of the
  // edited reminder even if the model reloads meanwhile.
  const TRemindRecord record = FModel->Row(row);
  TfrmRemindSetting dialog(qlx::TReminderStore::ItemOfRow(record, FModel->Title(row)), false, QDate::currentDate(),
                           this);
  if (dialog.exec() != QDialog::Accepted) return;
  FStore.EditReminder(record.Guid, dialog.Item());
  // The first row is selected after an edit, not the one just edited.
  Refresh(0);
}

void TfrmReminderEntries::DeleteSelected(bool AAsked) {
  const int current = CurrentRow();
  if (current < 0) return;
  if (!AAsked) {
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         Text(u"DelConfirm", "Are you sure you want delete the selected reminder entries?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setInformativeText(QStringLiteral("This will remove the reminder associated with the item."));
    // Answering No or dismissing the question leaves all reminders as they are.
    if (question.exec() != QMessageBox::Yes) return;
  }
  // The set brings the rows into ascending order, whatever order they were selected in.
  std::set<int> rows;
  for (const QModelIndex& index : FView->selectionModel()->selectedRows()) rows.insert(index.row());
  for (const int row : rows) FStore.ClearReminder(FModel->Row(row).Guid);
  // Passes the old position of the current row, which Refresh limits to the rows that are left.
  Refresh(current);
}

bool TfrmReminderEntries::PlaySound() const { return FPlaySound->isChecked(); }
QString TfrmReminderEntries::SoundFile() const { return FSoundFile->text(); }

void TfrmReminderEntries::UpdateButtons() {
  // A view without a model has no selection model, hence the null check.
  const bool selected = FView->selectionModel() && FView->selectionModel()->hasSelection();
  FEdit->setEnabled(selected);
  FDelete->setEnabled(selected);
  FSoundFile->setEnabled(FPlaySound->isChecked());
  FBrowse->setEnabled(FPlaySound->isChecked());
}

void TfrmReminderEntries::ChooseSoundFile() {
  const QString file = QFileDialog::getOpenFileName(this, QString(), FSoundFile->text(),
                                                    QStringLiteral("Wave File(*.wav)"));
  // Cancelling the dialog returns an empty name, and the previous file is then kept.
  if (!file.isEmpty()) FSoundFile->setText(file);
}

void TfrmReminderEntries::closeEvent(QCloseEvent* AEvent) {
  // Sent on every close, changed or not, and before the base class handles the event, while the
  // widgets holding the values still exist.
  emit SoundSettingsChosen(PlaySound(), SoundFile());
  QWidget::closeEvent(AEvent);
}
