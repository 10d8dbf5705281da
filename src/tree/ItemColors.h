#pragma once

#include <QColor>
#include <QPalette>

namespace qlx {

// The colour a stored colour value stands for: an invalid QColor for "no
// colour" (the default applies), the matching palette colour for a system
// colour, otherwise the RGB value (0x00BBGGRR).
QColor ColorOfValue(quint32 value, const QPalette& palette = QPalette());

}  // namespace qlx
