#include "search/widget/BelowPlacement.h"

#include <algorithm>

namespace {

// AStart moved into [ALow, AHigh - ALength], the low end winning when the
// length does not fit.
int KeptInside(int AStart, int ALength, int ALow, int AHigh) {
  return std::max(ALow, std::min(AStart, AHigh - ALength));
}

}  // namespace

QPoint PlaceBelow(const QRect& AAnchor, const QSize& ASize, const QRect& AScreen, int AMargin) {
  const QRect inside = AScreen.adjusted(AMargin, AMargin, -AMargin, -AMargin);
  return {KeptInside(AAnchor.left(), ASize.width(), inside.left(), inside.left() + inside.width()),
          KeptInside(AAnchor.top() + AAnchor.height(), ASize.height(), inside.top(), inside.top() + inside.height())};
}
