#include "app/window/ColorConvert.h"

#include <QApplication>
#include <QPalette>

#include "common/ColorValue.h"

namespace {

// The system colours the settings use, mapped onto the desktop palette.
QColor SystemColor(int index, const QColor& fallback) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case 5:  // window background
      return palette.color(QPalette::Base);
    case 8:  // window text
      return palette.color(QPalette::Text);
    case 15:  // button face
      return palette.color(QPalette::Button);
    case 18:  // button text
      return palette.color(QPalette::ButtonText);
    case 20:  // button highlight
      return palette.color(QPalette::Light);
    default:
      return fallback;
  }
}

}  // namespace

QColor ColorFromValue(quint32 AValue, const QColor& AFallback) {
  if (qlx::IsNoColor(AValue)) return AFallback;
  if (qlx::IsSystemColor(AValue)) return SystemColor(qlx::SystemColorIndex(AValue), AFallback);
  const qlx::TRgbTriple rgb = qlx::RgbFromColorValue(AValue);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

quint32 ValueFromColor(const QColor& AColor) {
  if (!AColor.isValid()) return qlx::kNoColor;
  return qlx::ColorValueFromRgb(AColor.red(), AColor.green(), AColor.blue());
}
