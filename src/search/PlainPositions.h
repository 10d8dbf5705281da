#pragma once

#include <QStringView>
#include <vector>

// A page's plain text, as the search matches it, writes each paragraph, line
// and frame break as CR LF (two characters); the editor counts each break as
// one position. This converts positions of the first into the second.
class TPlainToEditorPositions {
 public:
  // AEditorText holds one character per editor position, each break as one
  // '\n' (QTextDocument::toPlainText gives this).
  explicit TPlainToEditorPositions(QStringView AEditorText);

  // The editor position of the 0-based plain-text position APlainPos. A
  // position inside a CR LF pair maps to the position after the break.
  int EditorPosition(int APlainPos) const;

 private:
  std::vector<int> FBreakEnds;  // plain position just after each break, ascending
};
