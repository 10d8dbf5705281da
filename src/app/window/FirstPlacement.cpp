/*
 * Computes the main window's first bounds and tree width from plain numbers, without touching a
 * window.
 */
#include "app/window/FirstPlacement.h"

#include <algorithm>

namespace qlx {

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 560;
constexpr int kMinTreeWidth = 200;
constexpr int kMaxTreeWidth = 360;

}  // namespace

QRect FirstWindowBounds(const QRect& AAvailable) {
  // An area 1920 wide gives 1280, one of 1000 gives 800, and one of 700 gives 700.
  const int width = std::min(AAvailable.width(), std::max(kMinWidth, AAvailable.width() * 2 / 3));
  const int height = std::min(AAvailable.height(), std::max(kMinHeight, AAvailable.height() * 2 / 3));
  QRect bounds(0, 0, width, height);
  bounds.moveCenter(AAvailable.center());
  return bounds;
}

int FirstTreeWidth(int AWindowWidth96) {
  return std::clamp(AWindowWidth96 * 27 / 100, kMinTreeWidth, kMaxTreeWidth);
}

}  // namespace qlx
