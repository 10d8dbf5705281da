#include "app/window/TColorBox.h"

#include "app/window/ColorConvert.h"
#include "app/window/TColorMenu.h"

TColorBox::TColorBox(QWidget* AParent) : QComboBox(AParent), FMenu(new TColorMenu(this)) {
  // The one entry shows the colour; choosing happens in the menu.
  addItem(QString());
  setMinimumContentsLength(14);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(FMenu, &TColorMenu::ColorChosen, this, [this](quint32 value) {
    if (value == FColor) return;
    SetColor(value);
    emit ColorChanged(value);
  });
  SetColor(qlx::kNoColor);
}

void TColorBox::SetColor(quint32 AValue) {
  FColor = AValue;
  FMenu->SetCurrentColor(AValue);
  setItemIcon(0, TColorMenu::SwatchIcon(AValue));
  setItemText(0, ColorName());
}

void TColorBox::showPopup() {
  FMenu->setMinimumWidth(width());
  FMenu->popup(mapToGlobal(rect().bottomLeft()));
}

QString TColorBox::ColorName() const {
  if (qlx::IsNoColor(FColor)) return tr("Default");
  const QString name = TColorMenu::PaletteName(FColor);
  return name.isEmpty() ? ColorFromValue(FColor, QColor()).name().toUpper() : name;
}
