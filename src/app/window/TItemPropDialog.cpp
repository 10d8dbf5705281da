/*
 * Shows an item's properties and lets the user edit the title, the read-only mark and the
 * live-spelling choice. The constructor keeps the record in FProp, fills the labels once and sends
 * the editable values through SetEditable; Prop() returns that record with the three edited values
 * laid over it. Two free functions read and write the spelling choice as flag bits of a font
 * style.
 */
#include "app/window/TItemPropDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "tree/TItemInfo.h"

namespace {

QString LongDateTime(const QDateTime& AValue) {
  if (!AValue.isValid()) return QObject::tr("(Unknown)");
  const QLocale locale;
  return locale.toString(AValue.date(), QLocale::LongFormat) + QStringLiteral(", ") +
         locale.toString(AValue.time(), QLocale::LongFormat);
}

// The stored tag text is framed by commas.
QString TagsText(const QString& AStored) {
  // Drops the first and last character: ",tag1,tag2," has 11, so mid(1, 9) gives "tag1,tag2".
  return AStored.isEmpty() ? QObject::tr("(None)") : AStored.mid(1, AStored.size() - 2);
}

}  // namespace

TQLXLiveSpell LiveSpellOfStyle(qint32 ATextFontStyle) {
  // Without kOwnLiveSpell the kLiveSpellOn bit is not looked at, so a leftover one still reads as
  // lvSystem.
  if (!(ATextFontStyle & ItemStyle::kOwnLiveSpell)) return TQLXLiveSpell::lvSystem;
  return ATextFontStyle & ItemStyle::kLiveSpellOn ? TQLXLiveSpell::lvOn : TQLXLiveSpell::lvOff;
}

qint32 StyleWithLiveSpell(qint32 ATextFontStyle, TQLXLiveSpell AChoice) {
  switch (AChoice) {
    case TQLXLiveSpell::lvSystem:
      // kLiveSpellOn may stay set, since LiveSpellOfStyle ignores it once the own bit is gone.
      return ATextFontStyle & ~ItemStyle::kOwnLiveSpell;
    case TQLXLiveSpell::lvOn:
      return ATextFontStyle | ItemStyle::kOwnLiveSpell | ItemStyle::kLiveSpellOn;
    case TQLXLiveSpell::lvOff:
      return (ATextFontStyle | ItemStyle::kOwnLiveSpell) & ~ItemStyle::kLiveSpellOn;
  }
  return ATextFontStyle;
}

QString ItemSizeText(qint64 ABytes) {
  // 1536 bytes give "1.50 KB (1536 bytes)", 1023 bytes fall through to the plain form.
  if (ABytes >= 1024)
    return QStringLiteral("%1 KB (%2 bytes)").arg(double(ABytes) / 1024, 0, 'f', 2).arg(ABytes);
  return QStringLiteral("%1 bytes (%1 bytes)").arg(ABytes);
}

TItemPropDialog::TItemPropDialog(const TItemProp& AProp, QWidget* AParent)
    : QDialog(AParent),
      FProp(AProp),
      FCaption(new QLineEdit(this)),
      FReadonly(new QCheckBox(tr("Read-only"), this)),
      FLiveSpell(new QComboBox(this)) {
  setWindowTitle(tr("Item Properties"));
  FCaption->setMaxLength(TItemInfo::kMaxCaption);
  FLiveSpell->addItems({tr("Use system settings"), tr("On"), tr("Off")});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* form = new QFormLayout(this);
  auto label = [this](const QString& text) {
    auto* shown = new QLabel(text, this);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return shown;
  };
  form->addRow(FCaption);
  form->addRow(tr("Size:"), label(ItemSizeText(AProp.Size)));
  form->addRow(tr("Tags:"), label(TagsText(AProp.Tags)));
  form->addRow(tr("GUID:"), label(AProp.Guid.toString(QUuid::WithBraces).toUpper()));
  form->addRow(tr("Created:"), label(LongDateTime(AProp.Created)));
  form->addRow(tr("Modified:"), label(LongDateTime(AProp.Modified)));
  form->addRow(tr("Deleted:"), label(LongDateTime(AProp.Deleted)));
  // Must directly follow the "Deleted:" row, because it shows or hides whichever row is last.
  form->setRowVisible(form->rowCount() - 1, AProp.IsRecycle);
  form->addRow(FReadonly);
  form->addRow(tr("Live Spelling:"), FLiveSpell);
  form->addRow(buttons);
  SetEditable(AProp.Caption, AProp.Readonly, AProp.LiveSpell);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TItemPropDialog::SetEditable(const QString& ACaption, bool AReadonly, TQLXLiveSpell ALiveSpell) {
  FCaption->setText(ACaption);
  FReadonly->setChecked(AReadonly);
  // The enum value is the list index, here and back again in Prop(), so the texts added in the
  // constructor must keep the order of TQLXLiveSpell.
  FLiveSpell->setCurrentIndex(int(ALiveSpell));
}

TItemProp TItemPropDialog::Prop() const {
  TItemProp prop = FProp;
  prop.Caption = FCaption->text();
  prop.Readonly = FReadonly->isChecked();
  prop.LiveSpell = TQLXLiveSpell(FLiveSpell->currentIndex());
  return prop;
}
