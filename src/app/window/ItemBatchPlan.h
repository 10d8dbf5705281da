#pragma once

#include <QString>
#include <vector>

// Adding many items at once from indented text: one item per line, its level
// the number of leading TAB characters, its title the rest of the line.
//
// Each line is placed relative to the item made for the line before (P):
// at the same level after P; deeper as the last child of P, however many
// levels deeper; shallower after P's parent, however many levels shallower.
// The first line goes to the end of the top level, whatever its indent, and
// a line that would go after the top level goes to its end as well.
struct TBatchStep {
  enum class TPlace { After, LastChild };

  QString Title;
  TPlace Place = TPlace::After;
  int Target = -1;  // index of an earlier step whose item is the target; -1 the top level
};

std::vector<TBatchStep> PlanItemBatch(const QString& text);
