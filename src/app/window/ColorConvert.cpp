/*
 * Maps stored colour values to QColor through the application's current palette and back, where an
 * invalid QColor is stored as kNoColor.
 */
#include "app/window/ColorConvert.h"

#include <QApplication>

#include "common/ColorValue.h"
#include "tree/ItemColors.h"

QColor ColorFromValue(quint32 AValue, const QColor& AFallback) {
  const QColor color = qlx::ColorOfValue(AValue, QApplication::palette());
  return color.isValid() ? color : AFallback;
}

quint32 ValueFromColor(const QColor& AColor) {
  if (!AColor.isValid()) return qlx::kNoColor;
  return qlx::ColorValueFromRgb(AColor.red(), AColor.green(), AColor.blue());
}
