/*
 * Edits copies of the note records through a check list and one set of fields that shows the
 * selected row. Row n of FList stands for FNotes[n], and the methods that reorder or change
 * records keep the two in step. A change in a field goes through EditSelectedNote into the record
 * and from there through ShowRow back to the list. A change of selection runs the other way,
 * through ShowSelectedNote, with the signals of the name, icon, tree and template fields blocked.
 * Nothing leaves the dialog until the caller asks for Notes.
 */
#include "app/window/TTabPropertiesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WindowTexts.h"
#include "app/window/TColorBox.h"
#include "config/LanguageFile.h"
#include "tree/ItemIcons.h"

namespace {

// In the list a note without an icon keeps the icon's room, so that every
// caption starts at the same place.
QIcon ListIcon(int AIconNumber) {
  // Only negative numbers mean "no icon"; 0 is already a real icon number.
  if (AIconNumber >= 0) return qlx::ItemIcon(AIconNumber);
  QPixmap blank(16, 16);
  // A new QPixmap has undefined contents, so it must be filled before use. Its 16 x 16 size
  // matches the icon size set on the list.
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// A caption of blanks only, such as "  ", is trimmed to nothing and counts as no name.
bool HasName(const TNoteRecord& ANote) { return !ANote.Caption.trimmed().isEmpty(); }

}  // namespace

// FNotes takes the records in the initialiser list because NewNoteFields already reads them to
// size the icon list. The widgets come first, then the rows, then the connections, so that filling
// the dialog runs none of the edit handlers.
TTabPropertiesDialog::TTabPropertiesDialog(std::vector<TNoteRecord> ANotes, int ACurrentNoteID,
                                           std::vector<TTemplateChoice> ATemplates, QWidget* AParent)
    : QDialog(AParent), FNotes(std::move(ANotes)) {
  setWindowTitle(tr("Tab Properties"));
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(12);
  panes->addWidget(NewNoteList(), 1);
  panes->addWidget(NewNoteFields(ATemplates), 0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addWidget(FButtons);

  // Rows are added blank and filled by ShowRow, so the first display and every later refresh use
  // the same code.
  for (int row = 0; row < int(FNotes.size()); ++row) {
    FList->addItem(QString());
    ShowRow(row);
  }
  ConnectFields();
  // With note IDs 4, 7 and 9 and ACurrentNoteID 7 the iterator difference gives row 1; an ID that
  // is not found gives row 0. With no notes at all, row 0 does not exist and SelectedRow stays at
  // -1.
  const auto current =
      std::find_if(FNotes.begin(), FNotes.end(), [ACurrentNoteID](const TNoteRecord& note) { return note.ID == ACurrentNoteID; });
  FList->setCurrentRow(current == FNotes.end() ? 0 : int(current - FNotes.begin()));
  // Called directly because currentRowChanged comes only when the row really changes. With an
  // empty list it never comes, and the fields would stay enabled with no note behind them.
  ShowSelectedNote();
  UpdateButtons();
}

QWidget* TTabPropertiesDialog::NewNoteList() {
  auto* pane = new QWidget(this);
  FList = new QListWidget(pane);
  FList->setObjectName(QStringLiteral("Notes"));
  FList->setIconSize(QSize(16, 16));
  FList->setMinimumSize(200, 220);
  FList->setToolTip(tr("Checked tabs are shown; clear a check mark to hide a tab."));
  auto* label = new QLabel(tr("T&abs:"), pane);
  label->setBuddy(FList);

  FUp = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), tr("Up"), pane);
  FDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), tr("Down"), pane);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then move a
  // note instead of pressing OK.
  FUp->setAutoDefault(false);
  FDown->setAutoDefault(false);
  connect(FUp, &QPushButton::clicked, this, [this] { MoveSelectedNote(-1); });
  connect(FDown, &QPushButton::clicked, this, [this] { MoveSelectedNote(+1); });

  auto* moves = new QHBoxLayout;
  moves->addWidget(FUp);
  moves->addWidget(FDown);
  moves->addStretch(1);
  auto* layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  layout->addWidget(FList, 1);
  layout->addLayout(moves);
  return pane;
}

QWidget* TTabPropertiesDialog::NewNoteFields(const std::vector<TTemplateChoice>& ATemplates) {
  auto* group = new QGroupBox(tr("Selected tab"), this);
  FName = new QLineEdit(group);
  FName->setObjectName(QStringLiteral("Name"));
  FName->setMinimumWidth(220);
  FIcon = new QComboBox(group);
  FIcon->setObjectName(QStringLiteral("Icon"));
  FIcon->setMaxVisibleItems(12);
  // Runs before ConnectFields: the first entry added to an empty combo box makes it current and
  // emits currentIndexChanged, which must not reach a note yet.
  FillIconChoices();
  FShowTree = new QCheckBox(tr("Show Tree"), group);
  FShowTree->setObjectName(QStringLiteral("ShowTree"));
  FTabColor = new TColorBox(group);
  FTabColor->setObjectName(QStringLiteral("TabColor"));
  FTreeColor = new TColorBox(group);
  FTreeColor->setObjectName(QStringLiteral("TreeColor"));
  FEditorColor = new TColorBox(group);
  FEditorColor->setObjectName(QStringLiteral("EditorColor"));
  FTemplate = new QComboBox(group);
  FTemplate->setObjectName(QStringLiteral("Template"));
  FillTemplateChoices(ATemplates);

  // The link target is only a marker. QLabel does not open links by itself by default but emits
  // linkActivated, which shows the help box.
  auto* learnMore = new QLabel(QStringLiteral("<a href=\"#help\">%1</a>").arg(tr("Learn more")), group);
  learnMore->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(learnMore, &QLabel::linkActivated, this, &TTabPropertiesDialog::ShowTemplateHelp);

  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(tr("&Name:"), FName);
  form->addRow(tr("&Icon:"), FIcon);
  form->addRow(QString(), FShowTree);
  form->addRow(tr("Ta&b color:"), FTabColor);
  form->addRow(tr("T&ree color:"), FTreeColor);
  form->addRow(tr("&Editor color:"), FEditorColor);
  form->addRow(tr("Default &Template:"), FTemplate);
  form->addRow(QString(), learnMore);
  return group;
}

// The icon list of the new-tab dialog: "No Icon", then " - n" for every
// built-in icon and for any other icon a note already uses, so that no
// note's icon is lost.
void TTabPropertiesDialog::FillIconChoices() {
  // The highest icon number in use plus one is a count. With 40 built-in icons and a note using
  // number 52, the count becomes 53, so number 52 can still be chosen. A note without an icon (-1)
  // contributes 0 and changes nothing.
  int count = qlx::ItemIconCount();
  for (const TNoteRecord& note : FNotes) count = std::max(count, note.ImageIndex + 1);
  FillNoteIconBox(*FIcon, count);
}

void TTabPropertiesDialog::FillTemplateChoices(const std::vector<TTemplateChoice>& ATemplates) {
  FillTemplateBox(*FTemplate, ATemplates);
}

void TTabPropertiesDialog::ConnectFields() {
  connect(FList, &QListWidget::currentRowChanged, this, [this] {
    ShowSelectedNote();
    UpdateButtons();
  });
  // Only the check mark is taken from the item. ShowRow blocks this signal while it fills a row,
  // so its own changes do not come back here.
  connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int row = FList->row(item);
    if (row >= 0) FNotes[size_t(row)].Hide = item->checkState() != Qt::Checked;
  });
  // Runs on each keystroke, so OK goes grey as soon as the name is emptied and comes back with the
  // first visible character.
  connect(FName, &QLineEdit::textChanged, this, [this](const QString& text) {
    EditSelectedNote([&text](TNoteRecord& note) { note.Caption = text; });
    UpdateButtons();
  });
  // The icon number is the entry's data, not its position in the box; ShowSelectedNote looks
  // entries up by the same data.
  connect(FIcon, &QComboBox::currentIndexChanged, this, [this] {
    const int icon = FIcon->currentData().toInt();
    EditSelectedNote([icon](TNoteRecord& note) { note.ImageIndex = icon; });
  });
  connect(FShowTree, &QCheckBox::toggled, this,
          [this](bool on) { EditSelectedNote([on](TNoteRecord& note) { note.TreeVisible = on; }); });
  connect(FTabColor, &TColorBox::ColorChanged, this,
          [this](quint32 value) { EditSelectedNote([value](TNoteRecord& note) { note.Color = value; }); });
  connect(FTreeColor, &TColorBox::ColorChanged, this,
          [this](quint32 value) { EditSelectedNote([value](TNoteRecord& note) { note.TreeBGColor = value; }); });
  connect(FEditorColor, &TColorBox::ColorChanged, this,
          [this](quint32 value) { EditSelectedNote([value](TNoteRecord& note) { note.EditorBGColor = value; }); });
  connect(FTemplate, &QComboBox::currentIndexChanged, this, [this] {
    const int templateID = FTemplate->currentData().toInt();
    EditSelectedNote([templateID](TNoteRecord& note) { note.TplID = templateID; });
  });
}

// Gives -1 when no row is current or the row has no record, so callers need only test for a
// negative value before indexing FNotes.
int TTabPropertiesDialog::SelectedRow() const {
  const int row = FList->currentRow();
  return row >= 0 && row < int(FNotes.size()) ? row : -1;
}

void TTabPropertiesDialog::ShowRow(int ARow) {
  const TNoteRecord& note = FNotes[size_t(ARow)];
  QListWidgetItem* item = FList->item(ARow);
  // Without the blocker, setText would emit itemChanged while the row still carries its old check
  // mark. After a swap that is the other note's mark, and the handler would copy it into this
  // note's Hide.
  const QSignalBlocker blocker(FList);
  item->setText(note.Caption);
  item->setIcon(ListIcon(note.ImageIndex));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(note.Hide ? Qt::Unchecked : Qt::Checked);
}

// Loads the selected note into the fields without writing anything back.
void TTabPropertiesDialog::ShowSelectedNote() {
  const int row = SelectedRow();
  // With no selection a default record fills the fields, so no values of an earlier note remain
  // visible.
  const TNoteRecord shown = row >= 0 ? FNotes[size_t(row)] : TNoteRecord();
  // These fields must stay silent here. Where a value has no entry, the box falls back to entry 0,
  // and an unblocked signal would store that entry in the note merely because it was selected.
  const QSignalBlocker nameBlocker(FName), iconBlocker(FIcon), treeBlocker(FShowTree), templateBlocker(FTemplate);
  FName->setText(shown.Caption);
  FIcon->setCurrentIndex(std::max(0, FIcon->findData(shown.ImageIndex)));
  FShowTree->setChecked(shown.TreeVisible);
  FTabColor->SetColor(shown.Color);
  FTreeColor->SetColor(shown.TreeBGColor);
  FEditorColor->SetColor(shown.EditorBGColor);
  // A template ID that is not among the choices shows the first entry, while the record keeps its
  // own TplID until the user picks another.
  FTemplate->setCurrentIndex(std::max(0, FTemplate->findData(shown.TplID)));
  for (QWidget* field : std::initializer_list<QWidget*>{FName, FIcon, FShowTree, FTabColor, FTreeColor, FEditorColor, FTemplate})
    field->setEnabled(row >= 0);
}

// Does nothing without a selection. The row is redrawn after each edit because the list shows the
// caption and icon held in the record.
void TTabPropertiesDialog::EditSelectedNote(const std::function<void(TNoteRecord&)>& AEdit) {
  const int row = SelectedRow();
  if (row < 0) return;
  AEdit(FNotes[size_t(row)]);
  ShowRow(row);
}

// Swaps the note with its neighbour: from row 2 a step of -1 exchanges rows 2 and 1. The test of
// from is needed on its own, since no selection (-1) plus a step of +1 would give the valid row 0.
// Moving the current row last makes the selection follow the note, and its signal reloads the
// fields and buttons.
void TTabPropertiesDialog::MoveSelectedNote(int AStep) {
  const int from = SelectedRow();
  const int to = from + AStep;
  if (from < 0 || to < 0 || to >= int(FNotes.size())) return;
  std::swap(FNotes[size_t(from)], FNotes[size_t(to)]);
  ShowRow(from);
  ShowRow(to);
  FList->setCurrentRow(to);
}

// Up is off in the first row and Down in the last. OK depends on all notes, not just the selected
// one, so a nameless note elsewhere in the list keeps it disabled.
void TTabPropertiesDialog::UpdateButtons() {
  const int row = SelectedRow();
  FUp->setEnabled(row > 0);
  FDown->setEnabled(row >= 0 && row + 1 < int(FNotes.size()));
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(std::all_of(FNotes.begin(), FNotes.end(), HasName));
}

void TTabPropertiesDialog::ShowTemplateHelp() {
  QMessageBox box(QMessageBox::Information, qlx::kProgramName, tr("Help"), QMessageBox::Ok, this);
  box.setInformativeText(tr("1. Default Template only support build-in templates.") + QStringLiteral("\n\n") +
                         tr("2. Use Tab->Templates to view or add build-in templates."));
  box.exec();
}

// The OK button is connected to QDialog::accept, which is virtual, so it arrives here. The test
// for an empty list matters because all_of is true for no elements and front() needs one.
void TTabPropertiesDialog::accept() {
  const bool allHidden = std::all_of(FNotes.begin(), FNotes.end(), [](const TNoteRecord& note) { return note.Hide; });
  if (!FNotes.empty() && allHidden) {
    FNotes.front().Hide = false;
    ShowRow(0);
  }
  QDialog::accept();
}
