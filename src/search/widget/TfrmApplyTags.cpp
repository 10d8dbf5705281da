/*
 * Edits a list of tags, or picks tags for a search, from the tags that Tdm reports. Checking or
 * unchecking an entry runs through EntryChanged and EntryChecked into the text box, while text
 * typed in the box reaches the check marks only when a change of the filter makes Fill rebuild the
 * list. Renaming and deleting go through RunOnStore and don't wait for OK. FUpdating is set while
 * the code itself changes entries, so that their itemChanged signals aren't taken for the user's
 * edits.
 */
#include "search/widget/TfrmApplyTags.h"

#include <QAction>
#include <QCollator>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>

#include "app/WindowTexts.h"
#include "common/ItemTags.h"
#include "config/LanguageFile.h"
#include "engine/EVelException.h"
#include "search/widget/SearchDialogParts.h"
#include "store/Tdm.h"

namespace {

constexpr QStringView kSection = u"ApplyTags";
// itemChanged says which entry changed but not what changed in it, so EntryChanged compares the
// entry's text and check box with the copies kept in these two roles.
constexpr int kNameRole = Qt::UserRole;         // the tag as the file knows it
constexpr int kCheckedRole = Qt::UserRole + 1;  // the check state last seen

qlx::TLangSection Texts() { return qlx::TLangSection(qlx::ProgramLanguage(), kSection.toString()); }

// Collates by the user's locale without regard to case; names that compare equal keep the order
// the store gave them.
void SortByName(QStringList& ATags) {
  QCollator collator{QLocale()};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(ATags.begin(), ATags.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void RemoveTag(QStringList& ATags, const QString& ATag) {
  ATags.removeIf([&](const QString& t) { return t.compare(ATag, Qt::CaseInsensitive) == 0; });
}

QString Joined(const QStringList& ATags) { return ATags.join(QStringLiteral(", ")); }

// The box's text with ATag after its last tag; separators left at its end
// are dropped first, so no empty piece comes between.
QString WithTagAppended(const QString& ABoxText, const QString& ATag) {
  // For "red, blue, " and the tag "green" the loop drops the last space and comma, which gives
  // "red, blue, green". A box of nothing but separators gives "green" alone.
  QString text = ABoxText;
  while (!text.isEmpty() && (text.back().isSpace() || text.back() == u',')) text.chop(1);
  return text.isEmpty() ? ATag : text + QStringLiteral(", ") + ATag;
}

}  // namespace

TfrmApplyTags::TfrmApplyTags(Tdm& ADm, TMode AMode, const QStringList& ATags, QWidget* AParent)
    : QDialog(AParent),
      FDm(ADm),
      FMode(AMode),
      FBoxLabel(new QLabel(this)),
      FTagBox(new QPlainTextEdit(this)),
      FListLabel(new QLabel(this)),
      FFilter(new QLineEdit(this)),
      FList(new QListWidget(this)) {
  resize(420, 440);
  FBoxLabel->setObjectName(QStringLiteral("lblTags"));
  FBoxLabel->setBuddy(FTagBox);
  FTagBox->setObjectName(QStringLiteral("memTags"));
  FTagBox->setTabChangesFocus(true);
  // Three lines of text, the frame above and below and 8 pixels to spare: a line spacing of 16 and
  // a frame of 1 give 48 + 2 + 8 = 58.
  FTagBox->setFixedHeight(FTagBox->fontMetrics().lineSpacing() * 3 + 2 * FTagBox->frameWidth() + 8);
  FListLabel->setObjectName(QStringLiteral("lblCheck"));
  FListLabel->setBuddy(FList);
  FFilter->setObjectName(QStringLiteral("edtFilter"));
  FFilter->setClearButtonEnabled(true);
  FList->setObjectName(QStringLiteral("lstTags"));
  FList->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* listHead = new QHBoxLayout;
  listHead->addWidget(FListLabel, 1);
  listHead->addWidget(FFilter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FBoxLabel);
  layout->addWidget(FTagBox);
  layout->addLayout(listHead);
  layout->addWidget(FList, 1);
  layout->addWidget(SearchDialogParts::OkCancelButtons(*this, Texts()));
  TranslateForMode();

  if (FMode == tmApply) {
    FList->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FList->setContextMenuPolicy(Qt::ActionsContextMenu);
    const qlx::TLangSection texts = Texts();
    auto* rename = new QAction(texts.Text(u"miRename", QStringLiteral("&Rename")), FList);
    rename->setObjectName(QStringLiteral("miRename"));
    connect(rename, &QAction::triggered, this, [this] {
      if (QListWidgetItem* entry = FList->currentItem()) FList->editItem(entry);
    });
    auto* remove = new QAction(texts.Text(u"miDelete", QStringLiteral("&Delete")), FList);
    remove->setObjectName(QStringLiteral("miDelete"));
    connect(remove, &QAction::triggered, this, &TfrmApplyTags::DeleteSelectedEntry);
    FList->addActions({rename, remove});
    SetBoxText(Joined(qlx::SplitTagText(ATags.join(u','))));
  } else {
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::NoContextMenu);
    // The user can't type here in select mode, but EntryChecked still writes to the box, and so
    // the checks survive when a new filter rebuilds the list.
    FTagBox->setEnabled(false);
  }
  // The box must have its text by now, because its tags decide which entries start checked. The
  // signals are connected afterwards, so this first filling triggers none of the handlers.
  Fill(QString(), qlx::SplitTagText(FTagBox->toPlainText()));

  connect(FList, &QListWidget::itemChanged, this, &TfrmApplyTags::EntryChanged);
  connect(FFilter, &QLineEdit::textChanged, this,
          [this](const QString& AFilter) { Fill(AFilter, qlx::SplitTagText(FTagBox->toPlainText())); });
  FTagBox->setFocus();
}

bool TfrmApplyTags::ApplyTags(Tdm& ADm, QStringList& ATags, QWidget* AParent) {
  TfrmApplyTags dialog(ADm, tmApply, ATags, AParent);
  if (dialog.exec() != QDialog::Accepted) return false;
  ATags = dialog.Tags();
  return true;
}

// OK with nothing checked gives an empty list and Cancel gives nullopt, so a caller can tell the
// two apart.
std::optional<QStringList> TfrmApplyTags::SelectTags(Tdm& ADm, QWidget* AParent) {
  TfrmApplyTags dialog(ADm, tmSelect, {}, AParent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Tags();
}

void TfrmApplyTags::TranslateForMode() {
  const qlx::TLangSection texts = Texts();
  if (FMode == tmApply) {
    setWindowTitle(texts.Caption(QStringLiteral("Apply Tags")));
    FBoxLabel->setText(texts.Text(u"lblTags", QStringLiteral("Enter tags separated by commas (ex: tag1,tag2)")));
    FListLabel->setText(texts.Text(u"lblCheck", QStringLiteral("Check to add a tag you've already used")));
  } else {
    setWindowTitle(texts.Text(u"strSelectTags", QStringLiteral("Select Tags")));
    FBoxLabel->setText(texts.Text(u"strSelectedTags", QStringLiteral("Already selected tags:")));
    FListLabel->setText(texts.Text(u"strCheckTags", QStringLiteral("Check the tags for search:")));
  }
  FFilter->setPlaceholderText(texts.Hint(QStringLiteral("edtFilter"), QStringLiteral("Enter a filter string")));
}

QStringList TfrmApplyTags::Tags() const {
  // The box comes first and sets the order. Typing never unchecks an entry, so a tag erased from
  // the box by hand is still returned while its entry is checked.
  QStringList tags = FMode == tmApply ? qlx::SplitTagText(FTagBox->toPlainText()) : QStringList();
  for (int i = 0; i < FList->count(); ++i) {
    const QListWidgetItem* entry = FList->item(i);
    const QString tag = entry->data(kNameRole).toString();
    if (!entry->isHidden() && entry->checkState() == Qt::Checked && !qlx::ContainsTag(tags, tag)) tags << tag;
  }
  return tags;
}

QListWidgetItem* TfrmApplyTags::Entry(const QString& ATag) const {
  for (int i = 0; i < FList->count(); ++i) {
    QListWidgetItem* entry = FList->item(i);
    // Hidden entries were merged into another one by RenameEntry and no longer count. The name is
    // compared exactly, so "Red" doesn't find "red".
    if (!entry->isHidden() && entry->data(kNameRole).toString() == ATag) return entry;
  }
  return nullptr;
}

// Every tag of the file that matches the filter, by name, checked when it is
// among AChosen.
void TfrmApplyTags::Fill(const QString& AFilter, const QStringList& AChosen) {
  // The entries belong to the list from their construction, so each setter below emits
  // itemChanged. Without the guard EntryChanged would see a text that differs from the still empty
  // kNameRole and start a rename.
  const QScopedValueRollback<bool> quiet(FUpdating, true);
  FList->clear();
  QStringList tags = FDm.GetTagList(AFilter);
  SortByName(tags);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  if (FMode == tmApply) flags |= Qt::ItemIsEditable;
  for (const QString& tag : tags) {
    auto* entry = new QListWidgetItem(tag, FList);
    entry->setFlags(flags);
    const bool chosen = qlx::ContainsTag(AChosen, tag);
    entry->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    entry->setData(kNameRole, tag);
    // Has to equal the check box, since EntryChanged takes a difference between the two as a
    // click.
    entry->setData(kCheckedRole, chosen);
  }
}

// A change of an entry is either its name, edited in place, or its check box.
void TfrmApplyTags::EntryChanged(QListWidgetItem* AEntry) {
  if (FUpdating) return;
  if (AEntry->text() != AEntry->data(kNameRole).toString()) {
    RenameEntry(AEntry, AEntry->text());
    return;
  }
  const bool checked = AEntry->checkState() == Qt::Checked;
  if (checked == AEntry->data(kCheckedRole).toBool()) return;
  {
    // Writing the role emits itemChanged again, which would call this method from within itself.
    const QScopedValueRollback<bool> quiet(FUpdating, true);
    AEntry->setData(kCheckedRole, checked);
  }
  EntryChecked(AEntry->data(kNameRole).toString(), checked);
}

void TfrmApplyTags::EntryChecked(const QString& ATag, bool AChecked) {
  const QString text = FTagBox->toPlainText();
  QStringList tags = qlx::SplitTagText(text);
  // The box may agree already, for example when the tag was typed before its entry was checked;
  // its text is then left as typed.
  if (qlx::ContainsTag(tags, ATag) == AChecked) return;
  if (AChecked) {
    // Adding keeps what the user typed, whereas removing rebuilds the whole text from the split
    // tags and so evens out its separators.
    SetBoxText(WithTagAppended(text, ATag));
  } else {
    RemoveTag(tags, ATag);
    SetBoxText(Joined(tags));
  }
}

void TfrmApplyTags::SetBoxText(const QString& AText) {
  FTagBox->setPlainText(AText);
  // setPlainText leaves the cursor at the start; at the end, typing goes on after the last tag.
  FTagBox->moveCursor(QTextCursor::End);
}

void TfrmApplyTags::RenameEntry(QListWidgetItem* AEntry, const QString& ANewName) {
  const QString oldName = AEntry->data(kNameRole).toString();
  const QString newName = ANewName.trimmed();
  // The tests run from left to right, so the store is touched only for a name that is neither
  // empty nor the old one. Case counts here: "red" to "Red" is a rename.
  const bool renamed = !newName.isEmpty() && newName != oldName && RunOnStore([&] { FDm.RenameTag(oldName, newName); });
  const QScopedValueRollback<bool> quiet(FUpdating, true);
  if (!renamed) {
    // The text must match kNameRole again, or the next change of this entry, even a click on its
    // check box, would be taken for another rename.
    AEntry->setText(oldName);
    return;
  }
  // The items' tags were renamed in the file, so the box's list follows.
  QStringList boxTags = qlx::SplitTagText(FTagBox->toPlainText());
  // Gives the position of the old name in the box, or boxTags.size() when the box doesn't hold it.
  const qsizetype at = std::find_if(boxTags.begin(), boxTags.end(),
                                    [&](const QString& t) { return t.compare(oldName, Qt::CaseInsensitive) == 0; }) -
                       boxTags.begin();
  if (at < boxTags.size()) {
    boxTags[at] = newName;
    // The tags are split once more because the new name may contain a comma or equal a tag already
    // in the box.
    SetBoxText(Joined(qlx::SplitTagText(boxTags.join(u','))));
  }
  AEntry->setText(newName);
  // AEntry still has the old name in kNameRole, so a hit is another entry. If the role were set
  // before this search, AEntry could find itself and be hidden.
  if (QListWidgetItem* same = Entry(newName)) {
    // Renamed onto a tag the list shows already: the two are one entry now.
    // The view is still committing the edit, so the entry is hidden, not
    // deleted; the next filling drops it.
    if (AEntry->checkState() == Qt::Checked) {
      // The check mark passes to the entry that stays. Both values are set together, so the next
      // click on it is still noticed.
      same->setCheckState(Qt::Checked);
      same->setData(kCheckedRole, true);
    }
    AEntry->setHidden(true);
    return;
  }
  AEntry->setData(kNameRole, newName);
}

void TfrmApplyTags::DeleteSelectedEntry() {
  QListWidgetItem* entry = FList->currentItem();
  // An entry can be current without being selected, and then nothing is deleted.
  if (!entry || !entry->isSelected()) return;
  const qlx::TLangSection texts = Texts();
  if (!SearchDialogParts::AskYesNo(this, texts.Text(u"strConfirmDelete", QStringLiteral("Confirm Delete")),
                                   texts.Text(u"strDelTag", QStringLiteral("Are you sure want to delete selected tag?"))))
    return;
  const QString tag = entry->data(kNameRole).toString();
  // The entry goes only after the store has deleted the tag. Deleting a QListWidgetItem also takes
  // it out of its list.
  if (RunOnStore([&] { FDm.DeleteTag(tag); })) delete entry;
}

// Runs a change of the whole file when the store can write it; an engine
// error is shown and counts as not done.
bool TfrmApplyTags::RunOnStore(const std::function<void()>& AWork) {
  // A refusal by SetModifyMode returns false with no message from here, and AWork isn't run. Only
  // EDatabaseError is caught; other exceptions pass on to the caller.
  try {
    if (!FDm.SetModifyMode()) return false;
    AWork();
    return true;
  } catch (const EDatabaseError& error) {
    QMessageBox::critical(this, qlx::kProgramName, error.Message());
    return false;
  }
}
