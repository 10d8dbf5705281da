#pragma once

#include <QIcon>
#include <QMenu>
#include <array>

#include "common/ColorValue.h"
#include "config/TGlobalCfg.h"

// A colour of the palette grid: its name (the swatch's tool tip) and its
// stored colour value.
struct TPaletteColor {
  const char* Name;
  quint32 Value;
};

// The colour menu: "Default" (no colour, the theme's look applies), a grid of
// palette swatches and "More Colors..." with the full colour dialog, which
// offers the user's custom colours and keeps what the user adds to them.
class TColorMenu : public QMenu {
  Q_OBJECT

 public:
  static constexpr int kPaletteColumns = 8;
  static const std::array<TPaletteColor, 40>& Palette();
  // The palette name of a colour value; empty when it is not in the palette.
  static QString PaletteName(quint32 AValue);
  // A small square of the colour; "no colour" shows an empty square with a
  // diagonal stroke.
  static QIcon SwatchIcon(quint32 AValue);

  explicit TColorMenu(QWidget* AParent = nullptr);

  void SetCustomColors(const qlx::TCustomColors& AColors);
  qlx::TCustomColors CustomColors() const { return FCustomColors; }
  // The colour "More Colors..." starts from.
  void SetCurrentColor(quint32 AValue) { FCurrentColor = AValue; }

 signals:
  // The user chose a colour; qlx::kNoColor for "Default".
  void ColorChosen(quint32 AValue);

 private:
  QWidget* NewPaletteGrid();
  void ChoosePaletteColor(quint32 AValue);
  void ChooseMoreColors();
  void CloseMenus();

  qlx::TCustomColors FCustomColors;
  quint32 FCurrentColor = qlx::kNoColor;
};
