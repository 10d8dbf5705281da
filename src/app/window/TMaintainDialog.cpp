/*
 * Offers the maintenance steps as independent check boxes and reports which ones are ticked. The
 * constructor takes the captions from the language section, passing an English text along with
 * each key, and sets the starting checks from the state the caller hands in. No step is carried
 * out here: the caller reads Choice() once the dialog is accepted.
 */
#include "app/window/TMaintainDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WindowTexts.h"
#include "config/LanguageFile.h"

TMaintainDialog::TMaintainDialog(int ARecycledItems, const std::optional<QDateTime>& ALastBackup, QWidget* AParent)
    : QDialog(AParent) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), QStringLiteral("Maintain"));
  setObjectName(QStringLiteral("frmMaintain"));
  setWindowTitle(texts.Caption(QStringLiteral("Maintain")));

  auto box = [this](const QString& AName, const QString& AText, bool AChecked) {
    auto* check = new QCheckBox(AText, this);
    check->setObjectName(AName);
    check->setChecked(AChecked);
    return check;
  };
  // The number is put in by text replacement, not by a format function, so a translation without
  // "%d" simply shows no count. Three items give "(3 items)".
  FEmptyRecycle = box(QStringLiteral("cbEmptyRecycle"),
                      texts.Text(u"cbEmptyRecycle", QStringLiteral("&Empty Recycle Bin (%d items)"))
                          .replace(QStringLiteral("%d"), QString::number(ARecycledItems)),
                      ARecycledItems > 0);
  // With an empty bin the box is both unchecked and disabled, so the user cannot tick it.
  FEmptyRecycle->setEnabled(ARecycledItems > 0);
  FCompact = box(QStringLiteral("cbCompact"), texts.Text(u"cbCompact", QStringLiteral("&Compact File")), true);
  FRepair = box(QStringLiteral("cbRepair"), texts.Text(u"cbRepair", QStringLiteral("&Repair File")), false);
  // Without a known backup time the caption shows the text for "none" in place of a date.
  const QString last = ALastBackup ? qlx::ShortDateTimeText(*ALastBackup) : qlx::LangText(u"strNone", QStringLiteral("(None)"));
  FBackup = box(QStringLiteral("cbBackup"),
                texts.Text(u"cbBackup", QStringLiteral("&Backup File (Last backup: %s)")).replace(QStringLiteral("%s"), last),
                false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(texts.OkButton(QStringLiteral("OK")));
  buttons->button(QDialogButtonBox::Cancel)->setText(texts.CancelButton(QStringLiteral("Cancel")));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 12);
  layout->setSpacing(10);
  for (QCheckBox* check : {FEmptyRecycle, FCompact, FRepair, FBackup}) layout->addWidget(check);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  setMinimumWidth(340);
}

TMaintainChoice TMaintainDialog::Choice() const {
  // The values are matched by position and are all bool, so their order must follow the fields of
  // TMaintainChoice; a swap would still compile.
  return {FEmptyRecycle->isChecked(), FCompact->isChecked(), FRepair->isChecked(), FBackup->isChecked()};
}
