#pragma once

#include <QComboBox>

#include "common/ColorValue.h"

class TColorMenu;

// A colour field: a box showing a colour's swatch and name whose drop-down is
// the colour menu. "Default" (qlx::kNoColor) leaves the colour to the theme.
class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TColorBox(QWidget* AParent = nullptr);

  // Shows AValue; emits nothing.
  void SetColor(quint32 AValue);
  quint32 Color() const { return FColor; }
  TColorMenu* Menu() const { return FMenu; }

  void showPopup() override;

 signals:
  // The user chose a different colour.
  void ColorChanged(quint32 AValue);

 private:
  QString ColorName() const;

  TColorMenu* FMenu;
  quint32 FColor = qlx::kNoColor;
};
