/*
 * Asks for a template's name and source and works out the path to write; it writes no file itself.
 * The constructor builds the form and ties OK to the name field. Pressing OK runs accept, which
 * turns the name into a path with TemplateFilePath, asks ConfirmOverwrite if that file exists, and
 * only then stores the path and closes. After Cancel the stored path is still empty.
 */
#include "templates/widget/TCreateTemplateDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/WindowTexts.h"
#include "config/LanguageFile.h"
#include "common/FileNames.h"
#include "templates/TemplateFiles.h"

namespace {
constexpr QStringView kSection = u"CreateTpl";
}

TCreateTemplateDialog::TCreateTemplateDialog(const QString& AFolder, const QString& ATitle, bool AHasSelection,
                                             QWidget* AParent)
    : QDialog(AParent),
      FFolder(AFolder),
      FName(new QLineEdit(qlx::ReplaceFileNameChars(ATitle), this)),
      FSelected(new QRadioButton(qlx::LangText(u"rbSelected", QStringLiteral("Selected text"), kSection), this)),
      FFullText(
          new QRadioButton(qlx::LangText(u"rbFullText", QStringLiteral("Full text of active note"), kSection), this)) {
  setObjectName(QStringLiteral("frmCreateTpl"));
  setWindowTitle(qlx::LangText(u"Caption", QStringLiteral("Create Template"), kSection));
  FName->setObjectName(QStringLiteral("edtName"));
  FSelected->setObjectName(QStringLiteral("rbSelected"));
  FFullText->setObjectName(QStringLiteral("rbFullText"));

  auto* nameLabel = new QLabel(qlx::LangText(u"lblName", QStringLiteral("&Name:"), kSection), this);
  nameLabel->setBuddy(FName);
  auto* source = new QGroupBox(qlx::LangText(u"gbCreateFrom", QStringLiteral(" &Create from... "), kSection), this);
  source->setObjectName(QStringLiteral("gbCreateFrom"));
  auto* sourceLayout = new QVBoxLayout(source);
  sourceLayout->addWidget(FSelected);
  sourceLayout->addWidget(FFullText);
  (AHasSelection ? FSelected : FFullText)->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  auto* nameRow = new QFormLayout;
  nameRow->addRow(nameLabel, FName);
  layout->addLayout(nameRow);
  layout->addWidget(source);
  layout->addWidget(buttons);
  FName->setMinimumWidth(320);
  // Nothing in the dialog gains from more room.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tests the trimmed text, so a name of spaces alone keeps OK disabled.
  auto updateOk = [this] { FOk->setEnabled(!Name().isEmpty()); };
  connect(FName, &QLineEdit::textChanged, this, updateOk);
  // accept is virtual, so this connection reaches the override below with its overwrite check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The initial name was set before textChanged was connected, so the button's first state has to
  // be worked out by hand.
  updateOk();
  FName->selectAll();
}

QString TCreateTemplateDialog::Name() const { return FName->text().trimmed(); }

bool TCreateTemplateDialog::FromSelection() const { return FSelected->isChecked(); }

void TCreateTemplateDialog::accept() {
  // The existence test needs the final path, not the typed name: "a:b" is looked up as "a_b.rtf".
  const QString path = qlx::TemplateFilePath(FFolder, Name());
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) && !ConfirmOverwrite(path)) return;
  // Stored before the base call, because QDialog::accept emits accepted and a slot may already ask
  // for FilePath.
  FFilePath = path;
  QDialog::accept();
}

bool TCreateTemplateDialog::ConfirmOverwrite(const QString& APath) {
  QMessageBox question(QMessageBox::Question, qlx::kProgramName,
                       QStringLiteral("Overwrite existing template?"), QMessageBox::Yes | QMessageBox::No, this);
  // The language text marks the file name with "%s", which QString::arg does not know, so it is
  // filled in by replace.
  question.setInformativeText(qlx::LangText(u"strTplExisted",
                                            QStringLiteral("Template \"%s\" already exists. Overwrite existing template?"),
                                            kSection)
                                  .replace(QStringLiteral("%s"), QFileInfo(APath).fileName()));
  // Enter pressed without thought keeps the existing file.
  question.setDefaultButton(QMessageBox::No);
  return question.exec() == QMessageBox::Yes;
}
