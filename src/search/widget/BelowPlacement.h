#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of ASize goes to open just below AAnchor (its left edges
// aligned), moved as far as needed to keep it AMargin pixels inside
// AScreen. A window too big for the screen keeps its top-left corner inside.
QPoint PlaceBelow(const QRect& AAnchor, const QSize& ASize, const QRect& AScreen, int AMargin = 10);
