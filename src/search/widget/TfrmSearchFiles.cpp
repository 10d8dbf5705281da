/*
 * Shows the saved search folders as a two-level tree and collects the files checked in it.
 * Top-level items are folders and keep their path under kPathRole; their children are files and
 * keep only the name, and CheckedFiles joins the two. Changes to check boxes arrive in
 * CheckStateChanged, which carries them down to the files or up to the folder, while
 * FSettingChecks holds back the signals caused by the code itself. Folders added or removed go to
 * the saved list through TMRUList as well as to the tree.
 */
#include "search/widget/TfrmSearchFiles.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/LanguageFile.h"
#include "config/TMRUList.h"
#include "search/widget/SearchDialogParts.h"

namespace {

constexpr QStringView kSection = u"SearchFiles";
constexpr int kPathRole = Qt::UserRole;  // a folder's path, a file's name

qlx::TLangSection Texts() { return qlx::TLangSection(qlx::ProgramLanguage(), kSection.toString()); }

// The depth in the tree alone decides: no parent means folder. Null gives false, so the current
// item can be passed in even when there is none.
bool IsFolder(const QTreeWidgetItem* AItem) { return AItem && !AItem->parent(); }

QString WithTrailingSeparator(const QString& AFolder) {
  return AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
}

// The notes files directly in AFolder, by name; nothing for a folder that is
// gone or unreadable.
QStringList NotesFilesIn(const QString& AFolder) {
  // Gives bare names without a path and does not look into subfolders. The sort ignores case and
  // follows the user's locale.
  return QDir(AFolder).entryList({QStringLiteral("*.qlx")}, QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

Qt::CheckState FolderState(const QTreeWidgetItem* AFolder) {
  int checked = 0;
  for (int i = 0; i < AFolder->childCount(); ++i) checked += AFolder->child(i)->checkState(0) == Qt::Checked ? 1 : 0;
  // Tested first for the sake of an empty folder, where 0 checked of 0 files would otherwise count
  // as fully checked. With three files, 0 checked gives unchecked, 2 partly checked and 3 checked.
  if (checked == 0) return Qt::Unchecked;
  return checked == AFolder->childCount() ? Qt::Checked : Qt::PartiallyChecked;
}

}  // namespace

TfrmSearchFiles::TfrmSearchFiles(qlx::IniFile& ACfg, QWidget* AParent)
    : QDialog(AParent), FCfg(ACfg), FTree(new QTreeWidget(this)), FRemove(new QPushButton(this)) {
  const qlx::TLangSection texts = Texts();
  setWindowTitle(texts.Caption(QStringLiteral("Search in Files")));
  resize(480, 400);

  FTree->setObjectName(QStringLiteral("tvFiles"));
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* add = new QPushButton(this);
  add->setObjectName(QStringLiteral("btnAdd"));
  add->setText(texts.Text(add->objectName(), QStringLiteral("Add &Folder")));
  // Otherwise Enter would press this button whenever it has the focus; the same goes for the
  // Remove button.
  add->setAutoDefault(false);
  FRemove->setObjectName(QStringLiteral("btnRemove"));
  FRemove->setText(texts.Text(FRemove->objectName(), QStringLiteral("&Remove Folder")));
  FRemove->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(FRemove);
  buttons->addStretch(1);
  buttons->addWidget(SearchDialogParts::OkCancelButtons(*this, texts));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FTree, 1);
  layout->addLayout(buttons);

  // Set as a default and called through the member at each click, so a replacement assigned after
  // construction takes effect.
  OnBrowseFolder = [this] { return BrowseFolder(); };
  connect(add, &QPushButton::clicked, this, [this] {
    const QString folder = OnBrowseFolder();
    if (!folder.isEmpty()) AddFolder(folder);
  });
  connect(FRemove, &QPushButton::clicked, this, &TfrmSearchFiles::RemoveSelectedFolder);
  connect(FTree, &QTreeWidget::itemChanged, this, &TfrmSearchFiles::CheckStateChanged);
  connect(FTree, &QTreeWidget::currentItemChanged, this, &TfrmSearchFiles::UpdateRemoveButton);

  const qlx::TMRUList lists(FCfg);
  // Uses AddFolderNode and not AddFolder, since these folders come from the saved list and must
  // not be written back or reordered.
  for (const QString& folder : lists.FolderList()) AddFolderNode(folder);
  FTree->expandAll();
  if (FTree->topLevelItemCount() > 0) FTree->setCurrentItem(FTree->topLevelItem(0));
  // With no saved folders there is no change of current item to trigger this, and Remove has to
  // start disabled.
  UpdateRemoveButton();
}

std::optional<QStringList> TfrmSearchFiles::Choose(qlx::IniFile& ACfg, QWidget* AParent) {
  TfrmSearchFiles dialog(ACfg, AParent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // OK with nothing checked gives an empty list, which callers can tell from the nullopt of
  // Cancel.
  return dialog.CheckedFiles();
}

// Only the file items are asked. A partly checked folder therefore contributes its checked files,
// and the folder's own state is not needed.
QStringList TfrmSearchFiles::CheckedFiles() const {
  QStringList files;
  for (int f = 0; f < FTree->topLevelItemCount(); ++f) {
    const QTreeWidgetItem* folder = FTree->topLevelItem(f);
    const QString path = WithTrailingSeparator(folder->data(0, kPathRole).toString());
    for (int i = 0; i < folder->childCount(); ++i)
      if (folder->child(i)->checkState(0) == Qt::Checked) files << path + folder->child(i)->data(0, kPathRole).toString();
  }
  return files;
}

void TfrmSearchFiles::AddFolder(const QString& AFolder) {
  // Stored like the folders of recent files, so one folder stays one entry.
  const QString folder = WithTrailingSeparator(QDir::fromNativeSeparators(AFolder));
  qlx::TMRUList(FCfg).AddFolder(folder);
  QTreeWidgetItem* node = FindFolderNode(folder);
  if (!node) {
    node = AddFolderNode(folder);
    node->setExpanded(true);
  }
  FTree->setCurrentItem(node);
}

void TfrmSearchFiles::RemoveSelectedFolder() {
  QTreeWidgetItem* node = FTree->currentItem();
  // A file item can be current too; only a folder can be removed.
  if (!IsFolder(node)) return;
  const qlx::TLangSection texts = Texts();
  const QString folder = node->data(0, kPathRole).toString();
  const QString question = texts.Text(u"strRemoveFolder", QStringLiteral("Remove selected folder (%s) ?"))
                               .replace(QStringLiteral("%s"), QDir::toNativeSeparators(folder));
  if (!SearchDialogParts::AskYesNo(this, texts.Text(u"strConfirmRemove", QStringLiteral("Confirm Remove")), question))
    return;
  qlx::TMRUList(FCfg).RemoveFolder(folder);
  // Deleting the item takes it and its files out of the tree. The path was copied beforehand
  // because it is stored in the item.
  delete node;
  UpdateRemoveButton();
}

QTreeWidgetItem* TfrmSearchFiles::AddFolderNode(const QString& AFolder) {
  // Setting data, icons and check states emits itemChanged for items already in the tree. The flag
  // keeps CheckStateChanged out while the node is half built, and its old value returns on every
  // way out.
  const QScopedValueRollback<bool> quiet(FSettingChecks, true);
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  auto* node = new QTreeWidgetItem(FTree, {QDir::toNativeSeparators(AFolder)});
  node->setData(0, kPathRole, AFolder);
  node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  node->setFlags(flags);
  node->setCheckState(0, Qt::Unchecked);
  for (const QString& name : NotesFilesIn(AFolder)) {
    auto* file = new QTreeWidgetItem(node, {name});
    file->setData(0, kPathRole, name);
    file->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    file->setFlags(flags | Qt::ItemNeverHasChildren);
    file->setCheckState(0, Qt::Unchecked);
  }
  return node;
}

QTreeWidgetItem* TfrmSearchFiles::FindFolderNode(const QString& AFolder) const {
  for (int f = 0; f < FTree->topLevelItemCount(); ++f)
    if (FTree->topLevelItem(f)->data(0, kPathRole).toString() == AFolder) return FTree->topLevelItem(f);
  return nullptr;
}

// Runs after the view toggled a check box: unchecked and partly checked turn
// checked, checked turns unchecked.
void TfrmSearchFiles::CheckStateChanged(QTreeWidgetItem* AItem) {
  // The check states set below emit itemChanged again. Without this guard, checking a folder of
  // three files would recompute the folder after each of them, turning it partly checked on the
  // way.
  if (FSettingChecks) return;
  const QScopedValueRollback<bool> quiet(FSettingChecks, true);
  if (IsFolder(AItem)) {
    const Qt::CheckState state = AItem->checkState(0);
    for (int i = 0; i < AItem->childCount(); ++i) AItem->child(i)->setCheckState(0, state);
  } else {
    QTreeWidgetItem* folder = AItem->parent();
    // Not a top-level item, so the parent exists. Its state is counted anew from all the files and
    // not derived from this one change.
    folder->setCheckState(0, FolderState(folder));
  }
}

void TfrmSearchFiles::UpdateRemoveButton() { FRemove->setEnabled(IsFolder(FTree->currentItem())); }

QString TfrmSearchFiles::BrowseFolder() {
  return QFileDialog::getExistingDirectory(
      this, Texts().Text(u"strSelectFolder", QStringLiteral("Select a folder to search from")));
}
