/*
 * Lets the user pick one entry from two name lists that share one list widget. The scope radio
 * buttons decide which list Fill loads, and Fill runs once at the end of construction and again at
 * each change of scope. OK and a double click both pass through the overridden accept, which keeps
 * the dialog open until an entry is selected. The two result methods read the current item
 * afterwards, and at most one of them gives a value, depending on the scope.
 */
#include "app/window/TfrmBookmarkList.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/LanguageFile.h"

namespace {

// Item data that holds the entry's index in FPinned. The widget sorts by name, so its row is no
// use as an index: with pinned names "Zeta", "Alpha", row 0 shows "Alpha" and carries index 1.
constexpr int kPinnedIndexRole = Qt::UserRole;

}  // namespace

TfrmBookmarkList::TfrmBookmarkList(QStringList ADocBookmarks, QList<TBookmark> APinned, QWidget* AParent)
    : QDialog(AParent),
      FDocBookmarks(std::move(ADocBookmarks)),
      FPinned(std::move(APinned)),
      FDocScope(new QRadioButton(this)),
      FPinnedScope(new QRadioButton(this)),
      FList(new QListWidget(this)) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), QStringLiteral("BookmarkList"));
  setWindowTitle(texts.Caption(QStringLiteral("Bookmark List")));
  auto* scope = new QGroupBox(texts.Text(u"rgScope", QStringLiteral("Scope:")), this);
  FDocScope->setText(texts.Item(QStringLiteral("rgScope"), 0, QStringLiteral("Document bookmarks")));
  FPinnedScope->setText(texts.Item(QStringLiteral("rgScope"), 1, QStringLiteral("Pinned bookmarks")));
  FDocScope->setChecked(true);
  auto* scopeLayout = new QVBoxLayout(scope);
  scopeLayout->addWidget(FDocScope);
  scopeLayout->addWidget(FPinnedScope);

  FList->setObjectName(QStringLiteral("lbBookmarks"));
  FList->setSortingEnabled(true);
  FList->setMinimumSize(280, 240);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText(texts.OkButton(ok->text()));
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText(texts.CancelButton(cancel->text()));
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmBookmarkList::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QListWidget::itemDoubleClicked, this, &TfrmBookmarkList::accept);
  // The two radio buttons exclude each other, so this one signal reports the change in both
  // directions; connecting the other button too would fill the list twice.
  connect(FPinnedScope, &QRadioButton::toggled, this, &TfrmBookmarkList::Fill);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scope);
  layout->addWidget(FList, 1);
  layout->addWidget(buttons);
  Fill();
}

// Clearing also drops the current item, so after a change of scope OK does nothing until an entry
// is picked again.
void TfrmBookmarkList::Fill() {
  FList->clear();
  if (FPinnedScope->isChecked()) {
    for (int i = 0; i < FPinned.size(); ++i) {
      auto* item = new QListWidgetItem(FPinned[i].Name, FList);
      item->setData(kPinnedIndexRole, i);
    }
  } else {
    FList->addItems(FDocBookmarks);
  }
}

void TfrmBookmarkList::accept() {
  // An item view can have a current item that is not selected, so both are tested. When the test
  // fails the call just returns and the dialog stays open.
  if (FList->currentItem() && FList->currentItem()->isSelected()) QDialog::accept();
}

QString TfrmBookmarkList::DocBookmarkName() const {
  if (FPinnedScope->isChecked() || !FList->currentItem()) return QString();
  return FList->currentItem()->text();
}

std::optional<TfrmBookmarkList::TBookmark> TfrmBookmarkList::PinnedBookmark() const {
  if (!FPinnedScope->isChecked() || !FList->currentItem()) return std::nullopt;
  // FPinned keeps its order after construction, so the index stored by Fill still fits. Going by
  // index also tells apart two pinned bookmarks of the same name.
  return FPinned.value(FList->currentItem()->data(kPinnedIndexRole).toInt());
}
