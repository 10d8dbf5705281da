/*
 * Turns indented text into insert steps in one pass, comparing each line's level with that of the
 * line before. A step's target is an earlier step, so the steps have to be carried out in order.
 */
#include "app/window/ItemBatchPlan.h"

#include <QStringList>

namespace {

int LeadingTabs(const QString& line) {
  int count = 0;
  while (count < line.size() && line[count] == QLatin1Char('\t')) ++count;
  return count;
}

}  // namespace

std::vector<TBatchStep> PlanItemBatch(const QString& text) {
  QString lines = text;
  // Pairs go first; otherwise "\r\n" would become two breaks with an empty item between them.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList split = lines.split(QLatin1Char('\n'));
  if (!split.isEmpty() && split.last().isEmpty()) split.removeLast();  // the break that ends the last line

  std::vector<TBatchStep> steps;
  std::vector<int> parentOf;  // per step: the step of its parent item, -1 for the top level
  int previousLevel = 0;
  for (const QString& line : split) {
    const int level = LeadingTabs(line);
    TBatchStep step{line.mid(level)};
    int parent = -1;
    if (!steps.empty()) {
      const int previous = int(steps.size()) - 1;
      if (level > previousLevel) {
        step.Place = TBatchStep::TPlace::LastChild;
        step.Target = previous;
        parent = previous;
      } else if (level == previousLevel) {
        step.Target = previous;
        parent = parentOf[previous];
      } else {
        // For the levels 0, 2, 1 the third line goes after the first, the parent of the second.
        step.Target = parentOf[previous];
        parent = step.Target >= 0 ? parentOf[step.Target] : -1;
      }
    }
    steps.push_back(step);
    parentOf.push_back(parent);
    previousLevel = level;
  }
  return steps;
}
