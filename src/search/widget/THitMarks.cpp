/*
 * Lays a transparent widget over the editor's viewport and paints the frames there. SetMarks keeps
 * each range as a text cursor, and MarkRects works out the rectangles from those cursors at every
 * paint, so scrolling or relayout only needs a repaint. FollowViewport keeps the widget the size
 * of the viewport, which makes its coordinates the same as those of cursorRect.
 */
#include "search/widget/THitMarks.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

THitMarks::THitMarks(QTextEdit* AEditor) : QWidget(AEditor->viewport()), FEditor(AEditor) {
  // Clicks and the mouse wheel pass through to the text underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  FEditor->viewport()->installEventFilter(this);
  // Scrolling moves the viewport's children with its contents; the frames
  // are laid over the whole viewport again instead.
  connect(FEditor->verticalScrollBar(), &QScrollBar::valueChanged, this, &THitMarks::FollowViewport);
  connect(FEditor->horizontalScrollBar(), &QScrollBar::valueChanged, this, &THitMarks::FollowViewport);
  hide();
}

void THitMarks::SetMarks(const std::vector<std::pair<int, int>>& ARanges) {
  FMarks.clear();
  // The document's last character is its closing paragraph separator, so a text of 10 characters
  // gives end 10; a range with start 8 and length 5 is cut to 8 to 10.
  const int end = FEditor->document()->characterCount() - 1;
  for (const auto& [start, length] : ARanges) {
    if (length <= 0 || start < 0 || start >= end) continue;
    QTextCursor cursor(FEditor->document());
    cursor.setPosition(start);
    cursor.setPosition(qMin(start + length, end), QTextCursor::KeepAnchor);
    FMarks.push_back(cursor);
  }
  // A page laid out anew (wrapping, fonts) moves the text under the frames.
  // The editor gets a new document for every page, so this follows the
  // document marked now.
  disconnect(FLayoutUpdates);
  FLayoutUpdates = connect(FEditor->document()->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                           [this] { update(); });
  setVisible(!FMarks.empty());
  FollowViewport();
}

void THitMarks::Clear() {
  if (FMarks.empty()) return;
  FMarks.clear();
  disconnect(FLayoutUpdates);
  hide();
}

std::vector<QRect> THitMarks::MarkRects() const {
  std::vector<QRect> rects;
  for (const QTextCursor& mark : FMarks) {
    // One frame per line the range covers.
    QTextCursor piece(mark.document());
    piece.setPosition(mark.selectionStart());
    // A range wrapped over two lines gives two passes, each from piece to the end of its line or
    // of the range, whichever comes first.
    while (piece.position() < mark.selectionEnd()) {
      const QRect startRect = FEditor->cursorRect(piece);
      QTextCursor lineEnd = piece;
      lineEnd.movePosition(QTextCursor::EndOfLine);
      const int to = qMin(lineEnd.position(), mark.selectionEnd());
      QTextCursor endCursor = piece;
      endCursor.setPosition(to);
      const QRect endRect = FEditor->cursorRect(endCursor);
      if (endRect.top() == startRect.top() && endRect.left() > startRect.left())
        rects.emplace_back(QPoint(startRect.left(), startRect.top()), QPoint(endRect.left(), startRect.bottom()));
      if (to <= piece.position()) break;
      piece.setPosition(to);
      // The end of a line lies just before its break; one step on leads to the start of the next
      // line.
      if (piece.position() < mark.selectionEnd()) piece.movePosition(QTextCursor::NextCharacter);
    }
  }
  return rects;
}

void THitMarks::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::red, kPenWidth));
  painter.setBrush(Qt::NoBrush);
  for (const QRect& rect : MarkRects()) painter.drawRect(rect.adjusted(-1, 0, 1, 0));
}

bool THitMarks::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Only watched, not consumed: the viewport still handles its resize.
  if (AWatched == FEditor->viewport() && AEvent->type() == QEvent::Resize) FollowViewport();
  return QWidget::eventFilter(AWatched, AEvent);
}

void THitMarks::FollowViewport() {
  if (FMarks.empty()) return;
  if (geometry() != FEditor->viewport()->rect()) setGeometry(FEditor->viewport()->rect());
  raise();
  update();
}
