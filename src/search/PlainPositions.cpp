#include "search/PlainPositions.h"

#include <algorithm>

TPlainToEditorPositions::TPlainToEditorPositions(QStringView AEditorText) {
  for (qsizetype i = 0; i < AEditorText.size(); ++i)
    if (AEditorText[i] == u'\n') FBreakEnds.push_back(int(i) + int(FBreakEnds.size()) + 2);
}

int TPlainToEditorPositions::EditorPosition(int APlainPos) const {
  // Every break that ends at or before the position took one plain
  // character more than the editor gives it.
  // character more than the editor gives it. (Inside a CR LF pair the CR
  // counts as the break, so the LF maps just after it.)
  const auto breaksBefore = std::upper_bound(FBreakEnds.begin(), FBreakEnds.end(), APlainPos) - FBreakEnds.begin();
  return APlainPos - int(breaksBefore);
}
