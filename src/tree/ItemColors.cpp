#include "tree/ItemColors.h"

#include <algorithm>

#include "common/ColorValue.h"

namespace qlx {

namespace {

// The palette colour closest to each system colour index of the stored
// values (indexes without a fitting role are missing: the default applies).
struct TSystemColor {
  int Index;
  QPalette::ColorRole Role;
  QPalette::ColorGroup Group = QPalette::Active;
};

constexpr TSystemColor kSystemColors[] = {
    {0, QPalette::Button},                     // scroll bar
    {1, QPalette::Window},                     // desktop
    {2, QPalette::Highlight},                  // active caption
    {3, QPalette::Window},                     // inactive caption
    {4, QPalette::Window},                     // menu
    {5, QPalette::Base},                       // window
    {6, QPalette::Shadow},                     // window frame
    {7, QPalette::WindowText},                 // menu text
    {8, QPalette::Text},                       // window text
    {9, QPalette::HighlightedText},            // caption text
    {12, QPalette::Mid},                       // application workspace
    {13, QPalette::Highlight},                 // highlight
    {14, QPalette::HighlightedText},           // highlighted text
    {15, QPalette::Button},                    // button face
    {16, QPalette::Dark},                      // button shadow
    {17, QPalette::Text, QPalette::Disabled},  // grey text
    {18, QPalette::ButtonText},                // button text
    {19, QPalette::WindowText},                // inactive caption text
    {20, QPalette::Light},                     // button highlight
    {21, QPalette::Shadow},                    // 3-D dark shadow
    {22, QPalette::Midlight},                  // 3-D light
    {23, QPalette::ToolTipText},               // tool-tip text
    {24, QPalette::ToolTipBase},               // tool-tip background
    {26, QPalette::Link},                      // hot-tracked item
};

}  // namespace

QColor ColorOfValue(quint32 value, const QPalette& palette) {
  if (IsNoColor(value)) return QColor();
  if (IsSystemColor(value)) {
    const int index = SystemColorIndex(value);
    const auto* entry = std::find_if(std::begin(kSystemColors), std::end(kSystemColors),
                                     [index](const TSystemColor& c) { return c.Index == index; });
    return entry == std::end(kSystemColors) ? QColor() : palette.color(entry->Group, entry->Role);
  }
  const TRgbTriple rgb = RgbFromColorValue(value);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

}  // namespace qlx
