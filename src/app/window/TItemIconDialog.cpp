#include "app/window/TItemIconDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/LanguageFile.h"
#include "tree/TIconList.h"

namespace {

constexpr QRgb kFuchsia = qRgb(255, 0, 255);

qlx::TIconList& Icons() { return qlx::TIconList::Program(); }

// A picture file as a custom icon; a null image when it cannot be read.
QImage IconFromFile(const QString& AFile) {
  const QString suffix = QFileInfo(AFile).suffix().toLower();
  if (suffix == QLatin1String("ico")) {
    const QIcon icon(AFile);
    const QImage image = icon.pixmap(qlx::TIconList::kIconSize, qlx::TIconList::kIconSize).toImage();
    return image.isNull() ? QImage() : qlx::TIconList::CutToIconSize(image);
  }
  if (suffix != QLatin1String("bmp") && suffix != QLatin1String("png")) return {};
  const QImage picture(AFile);
  if (picture.isNull()) return {};
  const QImage icon = qlx::TIconList::CutToIconSize(picture);
  return picture.hasAlphaChannel() ? icon : qlx::TIconList::WithTransparentColor(icon, kFuchsia);
}

}  // namespace

TItemIconDialog::TItemIconDialog(QWidget* AParent)
    : QDialog(AParent),
      FIcons(new QListWidget(this)),
      FNodeOnly(new QRadioButton(tr("Selected node only"), this)),
      FSubtree(new QRadioButton(tr("Selected node and subtree"), this)),
      FApply(new QPushButton(tr("Apply"), this)),
      FAlter(new QPushButton(tr("Al&ter..."), this)),
      FDelete(new QPushButton(tr("&Delete..."), this)) {
  setWindowTitle(tr("Select Item Icon"));
  FIcons->setViewMode(QListView::IconMode);
  FIcons->setResizeMode(QListView::Adjust);
  FIcons->setMovement(QListView::Static);
  FIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FIcons->setIconSize(QSize(qlx::TIconList::kIconSize, qlx::TIconList::kIconSize));
  FIcons->setMinimumSize(420, 260);
  FNodeOnly->setChecked(true);

  auto* applyTo = new QGroupBox(tr("A&pply to:"), this);
  auto* applyLayout = new QVBoxLayout(applyTo);
  applyLayout->addWidget(FNodeOnly);
  applyLayout->addWidget(FSubtree);

  auto* add = new QPushButton(tr("&Add..."), this);
  auto* revert = new QPushButton(tr("Revert to default"), this);
  auto* help = new QPushButton(tr("Learn more"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  auto* custom = new QHBoxLayout;
  for (QPushButton* button : {add, FAlter, FDelete}) custom->addWidget(button);
  custom->addStretch();
  custom->addWidget(help);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(applyTo);
  bottom->addStretch();
  for (QPushButton* button : {FApply, revert, cancel}) bottom->addWidget(button, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FIcons);
  layout->addLayout(custom);
  layout->addLayout(bottom);
  FApply->setDefault(true);

  FillIcons();
  connect(FIcons, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(FIcons, &QListWidget::itemDoubleClicked, this, [this] {
    if (FApply->isEnabled()) accept();
  });
  connect(FApply, &QPushButton::clicked, this, &QDialog::accept);
  connect(revert, &QPushButton::clicked, this, [this] {
    FRevert = true;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
  connect(add, &QPushButton::clicked, this, [this] {
    AddIconFiles(QFileDialog::getOpenFileNames(
        this, QString(), QString(),
        tr("All Picture Files (*.bmp *.ico *.png);;Bitmap Files (*.bmp);;Icon (*.ico);;PNG (*.png)")));
  });
  connect(FAlter, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), tr("Bitmap Files (*.bmp *.png)"));
    if (!file.isEmpty()) AlterIcon(file);
  });
  connect(FDelete, &QPushButton::clicked, this, [this] { DeleteSelectedIcons(); });
}

void TItemIconDialog::FillIcons() {
  FIcons->clear();
  for (int number = 0; number < Icons().Count(); ++number)
    FIcons->addItem(new QListWidgetItem(Icons().Icon(number), QStringLiteral(" %1 ").arg(number)));
  UpdateButtons();
}

void TItemIconDialog::UpdateButtons() {
  const QList<int> selected = SelectedIcons();
  const bool one = selected.size() == 1;
  FApply->setEnabled(one);
  FNodeOnly->setEnabled(one);
  FSubtree->setEnabled(one);
  FAlter->setEnabled(one && Icons().IsCustom(selected.first()));
  FDelete->setEnabled(!selected.isEmpty() && selected.last() >= Icons().BuiltInCount());
}

void TItemIconDialog::SelectIcons(const QList<int>& ANumbers) {
  FIcons->clearSelection();
  for (int number : ANumbers)
    if (QListWidgetItem* item = FIcons->item(number)) item->setSelected(true);
  if (!ANumbers.isEmpty()) FIcons->setCurrentRow(ANumbers.first(), QItemSelectionModel::NoUpdate);
}

QList<int> TItemIconDialog::SelectedIcons() const {
  QList<int> numbers;
  for (const QListWidgetItem* item : FIcons->selectedItems()) numbers << FIcons->row(item);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

int TItemIconDialog::ChosenIcon() const {
  const QList<int> selected = SelectedIcons();
  return selected.size() == 1 ? selected.first() : -1;
}

bool TItemIconDialog::ApplyToSubtree() const { return FSubtree->isChecked(); }

void TItemIconDialog::SetApplyToSubtree(bool ASubtree) { (ASubtree ? FSubtree : FNodeOnly)->setChecked(true); }

void TItemIconDialog::AddIconFiles(const QStringList& AFiles) {
  if (AFiles.isEmpty()) return;
  for (const QString& file : AFiles) {
    const QImage icon = IconFromFile(file);
    if (icon.isNull()) {
      QMessageBox::critical(this, qlx::LangText(u"strUnsupportFormat", QStringLiteral("Unsupport File Format")),
                            qlx::LangText(u"strUnsupportFormatMsg",
                                          QStringLiteral("Sorry, Can not support this file format, please select "
                                                         "another file!")));
      continue;
    }
    Icons().AddCustom(icon);
    FChanged = true;
  }
  FillIcons();
}

void TItemIconDialog::AlterIcon(const QString& AFile) {
  const int number = ChosenIcon();
  const QImage picture(AFile);
  if (!Icons().IsCustom(number) || picture.isNull()) return;
  const QImage icon = qlx::TIconList::CutToIconSize(picture);
  Icons().ReplaceCustom(number, qlx::TIconList::WithTransparentColor(icon, picture.pixel(0, picture.height() - 1)));
  FChanged = true;
  FillIcons();
  SelectIcons({number});
}

void TItemIconDialog::DeleteSelectedIcons() {
  QList<int> selected = SelectedIcons();
  selected.removeIf([](int number) { return !Icons().IsCustom(number); });
  if (selected.isEmpty()) return;
  if (QMessageBox::question(this, qlx::LangText(u"strConfirmDelete", QStringLiteral("Confirm Delete")),
                            qlx::LangText(u"strDelIcons", QStringLiteral("Delete selected icons?")),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  for (auto number = selected.crbegin(); number != selected.crend(); ++number) {
    if (OnDeletingIcon) OnDeletingIcon(*number);
    Icons().RemoveCustom(*number);
  }
  FChanged = true;
  FillIcons();
}

void TItemIconDialog::ShowHelp() {
  QMessageBox::information(
      this, tr("Help"),
      tr("1. Custom icon support 16*16 size, if you add a larger size, it will be cut by the size of 16*16.") +
          QStringLiteral("\n\n") + tr("2. 0-") + QString::number(Icons().BuiltInCount() - 1) +
          tr(" is built-in icons, cannot be altered or deleted."));
}
