#pragma once

#include <QRect>

namespace qlx {

// Where the main window goes, and how wide its tree panel is, while the
// settings file holds no choice of the user's yet.

// Two thirds of the screen's free area, centred in it; never smaller than a
// comfortable working size unless the free area itself is smaller.
QRect FirstWindowBounds(const QRect& AAvailable);

// About a quarter of the window's width (both at 96 dots per inch), so that
// usual titles fit without a horizontal scroll bar, within sensible limits.
int FirstTreeWidth(int AWindowWidth96);

}  // namespace qlx
