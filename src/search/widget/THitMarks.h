#pragma once

#include <QTextCursor>
#include <QWidget>
#include <vector>

class QTextEdit;

// Red frames drawn around ranges of an editor's text, over the text and
// without touching the document (so marking never changes or modifies a
// page). The frames follow scrolling and relayout; they go with Clear().
class THitMarks : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPenWidth = 2;

  explicit THitMarks(QTextEdit* AEditor);

  // Marks the ranges [start, start + length) of editor positions; replaces
  // the marks shown.
  void SetMarks(const std::vector<std::pair<int, int>>& ARanges);
  void Clear();
  bool HasMarks() const { return !FMarks.empty(); }
  // The frames in viewport coordinates, as drawn.
  std::vector<QRect> MarkRects() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void FollowViewport();

  QTextEdit* FEditor;
  std::vector<QTextCursor> FMarks;  // each selects one marked range
  QMetaObject::Connection FLayoutUpdates;
};
