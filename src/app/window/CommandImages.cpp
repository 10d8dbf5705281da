/*
 * Draws the icons of menu and toolbar commands with QPainter and hands them out by command name.
 * CommandImage looks the name up in the table that Pictures builds once, and gives the drawing
 * function found there to PaintedIcon. The drawings use a grid of 16 by 16 units with y growing
 * downwards. Several of them can be stacked on one painter, so a drawing sets the pen and brush it
 * needs instead of relying on what it finds, and wraps a changed transform or clip in save and
 * restore.
 */
#include "app/window/CommandImages.h"

#include "app/window/StatusImages.h"
#include "tree/ItemIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace qlx {

namespace {

using namespace PictureColor;
using Picture::Stroke;
using Picture::TBadge;

// Draws `paint` (made for the whole grid) shrunk into `area`.
void Inset(QPainter& p, const QRectF& area, const TPicturePainter& paint) {
  p.save();
  // The move comes before the scaling, or the offset would shrink as well. For the area (6.5, 6.5,
  // 9.5, 9.5) the factor is 9.5 / 16, about 0.59, and grid point (16, 16) lands on (16, 16) again.
  // Pen widths given in grid units shrink by the same factor.
  p.translate(area.topLeft());
  p.scale(area.width() / 16, area.height() / 16);
  paint(p);
  p.restore();
}

TPicturePainter Item(int number) {
  // The number is captured by value because the closure outlives this call: it is kept in the
  // static table of Pictures.
  return [number](QPainter& p) { PaintItemPicture(p, number); };
}

TPicturePainter WithBadge(TPicturePainter paint, TBadge badge) {
  // Both captures are copies, for the table keeps the closure. The badge is painted second so that
  // it lies on top of the picture.
  return [paint, badge](QPainter& p) {
    paint(p);
    Picture::Badge(p, badge);
  };
}

void PlainPage(QPainter& p) { Picture::Page(p, QRectF(3.5, 1.5, 9, 13), kSlate, kGrey); }

void Magnifier(QPainter& p, const QPointF& lens, qreal radius, const QColor& color) {
  p.setPen(Stroke(color, radius * 0.8));
  const QPointF grip(lens.x() + radius * 1.55, lens.y() + radius * 1.55);
  p.drawLine(lens + QPointF(radius * 0.7, radius * 0.7), grip);
  p.setPen(Stroke(color, radius * 0.42));
  p.setBrush(kPaleSky);
  p.drawEllipse(lens, radius, radius);
}

void Find(QPainter& p) { Magnifier(p, QPointF(6.5, 6.5), 4.4, kSlate); }

void PrintPreview(QPainter& p) {
  Picture::Page(p, QRectF(1.5, 1.5, 9, 12), kSlate, kGrey);
  Magnifier(p, QPointF(10.3, 10.3), 2.8, kBlue);
}

// Painted from back to front: the body covers the lower edge of the feeding sheet (y 5.5 to 6.5),
// and the printed sheet then lies over the body from y 9.5 down. Changing the order would hide the
// wrong parts.
void Printer(QPainter& p) {
  p.setPen(Stroke(kGrey));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 1.5, 7, 5));
  p.setPen(Qt::NoPen);
  p.setBrush(kSlate);
  p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6.5), 1.5, 1.5);
  p.setPen(Stroke(kGrey));
  p.setBrush(kPaper);
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawEllipse(QPointF(12.3, 7.6), 0.75, 0.75);
}

// The undo arrow; the redo arrow is its mirror image.
void TurnArrow(QPainter& p, bool redo) {
  p.save();
  if (redo) {
    // Together these two calls map x to 16 - x, so the arrow tip at 1.6 moves to 14.4 for redo.
    // The restore at the end keeps the mirroring away from anything drawn later.
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QPainterPath bend;
  bend.moveTo(13.2, 12.8);
  bend.cubicTo(13.4, 7.4, 9.6, 5.4, 4.8, 6.6);
  p.setPen(Stroke(kBlue, 1.9));
  // drawPath fills an open path as if it were closed, so without this a brush left by an earlier
  // drawing would fill the bend.
  p.setBrush(Qt::NoBrush);
  p.drawPath(bend);
  p.setPen(Stroke(kBlue, 0.8));
  p.setBrush(kBlue);
  // The head is drawn over the end of the bend at (4.8, 6.6), which lies inside this triangle, so
  // no blunt line end shows.
  p.drawPolygon(QPolygonF({{1.6, 7.2}, {5.6, 3.4}, {6.4, 9.4}}));
  p.restore();
}

void Scissors(QPainter& p) {
  p.setPen(Stroke(kDarkSlate, 1.4));
  // The two blades mirror each other about x = 8 and cross there at y 6.64. Their lower ends stop
  // at the rims of the finger rings drawn below.
  p.drawLine(QPointF(5.6, 10), QPointF(11.6, 1.6));
  p.drawLine(QPointF(10.4, 10), QPointF(4.4, 1.6));
  p.setPen(Stroke(kRed, 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.6, 12.2), 2.3, 2.3);
  p.drawEllipse(QPointF(11.4, 12.2), 2.3, 2.3);
}

void CopyPages(QPainter& p) {
  // The rear sheet comes first, since the front page overlaps it from x 5.5 to 10.5 and from y 4.5
  // to 12.
  p.setPen(Stroke(kGrey));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(5.5, 1.5, 9, 10.5), 0.8, 0.8);
  Picture::Page(p, QRectF(1.5, 4.5, 9, 10), kSlate, kBlue);
}

void Clipboard(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kAmber);
  p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1.2, 1.2);
  p.setBrush(kSlate);
  p.drawRoundedRect(QRectF(4, 1, 5, 3), 0.8, 0.8);
  Picture::Page(p, QRectF(6.5, 6.5, 8, 8), kSlate, kGrey);
}

void Cross(QPainter& p) {
  p.setPen(Stroke(kRed, 2.4));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void Wrench(QPainter& p) {
  // The tool is built upright around the origin and only then moved to the grid centre and turned.
  // The notch, 2.4 wide, is cut out of the top of the round head; uniting head and handle merges
  // their overlap (y -2 to -0.7) into one shape. A turn of 45 degrees is clockwise here, so the
  // jaw points to the upper right.
  QPainterPath head;
  head.addEllipse(QPointF(0, -4.2), 3.5, 3.5);
  QPainterPath notch;
  notch.addRect(QRectF(-1.2, -8.2, 2.4, 4.2));
  QPainterPath handle;
  handle.addRoundedRect(QRectF(-1.3, -2, 2.6, 9.5), 1.3, 1.3);
  p.save();
  p.translate(8, 8);
  p.rotate(45);
  p.setPen(Qt::NoPen);
  p.setBrush(kSlate);
  p.drawPath(head.subtracted(notch).united(handle));
  p.restore();
}

void Power(QPainter& p) {
  p.setPen(Stroke(kRed, 1.9));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From 125 the arc
  // sweeps 290 degrees to 415, which is 55, and leaves a gap of 70 degrees centred on the top,
  // where the upright line goes.
  p.drawArc(QRectF(2.2, 2.8, 11.6, 11.6), 125 * 16, 290 * 16);
  p.drawLine(QPointF(8, 1.4), QPointF(8, 7.6));
}

void Bolt(QPainter& p) {
  p.setPen(Stroke(kAmber, 0.8));
  p.setBrush(kAmber);
  p.drawPolygon(QPolygonF({{9.8, 1}, {3, 9}, {7.4, 9}, {6.2, 15}, {13, 6.6}, {8.6, 6.6}}));
}

void RoundArrow(QPainter& p, bool forward) {
  p.save();
  if (forward) {
    // The same mirroring as in TurnArrow: the arrow is drawn pointing left, and its tip at x 4.8
    // moves to 11.2 for forward.
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  p.setPen(Stroke(kPaper, 1.8));
  p.drawLine(QPointF(11.2, 8), QPointF(5, 8));
  p.drawPolyline(QPolygonF({{7.8, 5}, {4.8, 8}, {7.8, 11}}));
  p.restore();
}

// A flat arrow pointing to the right, turned by `degrees`.
void BlockArrow(QPainter& p, qreal degrees) {
  p.save();
  // Moving the centre to the origin and back makes the turn happen about (8, 8). The tip at (14.2,
  // 8) goes to (8, 14.2) for 90 degrees, to (8, 1.8) for -90 and to (1.8, 8) for 180.
  p.translate(8, 8);
  p.rotate(degrees);
  p.translate(-8, -8);
  p.setPen(Stroke(kGreen, 0.8));
  p.setBrush(kGreen);
  p.drawPolygon(QPolygonF(
      {{1.8, 6.3}, {8.4, 6.3}, {8.4, 2.6}, {14.2, 8}, {8.4, 13.4}, {8.4, 9.7}, {1.8, 9.7}}));
  p.restore();
}

// The pane is a plain rectangle in grid units, so callers need not care about the frame's round
// corners: it is clipped to the frame. The clip must be gone before the outline is drawn, or the
// outer half of that line would be cut off; the outline comes last to cover the edge of the pane.
void Window(QPainter& p, const QRectF& pane, const QColor& paneColor) {
  const QRectF frame(1.5, 2.5, 13, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawRoundedRect(frame, 1.5, 1.5);
  p.save();
  QPainterPath inside;
  inside.addRoundedRect(frame, 1.5, 1.5);
  p.setClipPath(inside);
  p.setBrush(paneColor);
  p.drawRect(pane);
  p.restore();
  p.setPen(Stroke(kSlate));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(frame, 1.5, 1.5);
}

void Bell(QPainter& p) {
  QPainterPath bell;
  // The outline mirrors itself about x = 8 (2.4 against 13.6, 3.8 against 12.2), so a point
  // changed on one side needs its partner changed too. closeSubpath adds the straight lower edge.
  bell.moveTo(2.4, 12.2);
  bell.cubicTo(3.9, 10.6, 3.8, 9, 3.8, 7);
  bell.cubicTo(3.8, 4.2, 5.7, 2.4, 8, 2.4);
  bell.cubicTo(10.3, 2.4, 12.2, 4.2, 12.2, 7);
  bell.cubicTo(12.2, 9, 12.1, 10.6, 13.6, 12.2);
  bell.closeSubpath();
  p.setPen(Stroke(kAmber, 0.8));
  p.setBrush(kYellow);
  p.drawPath(bell);
  p.setPen(Qt::NoPen);
  p.setBrush(kAmber);
  p.drawEllipse(QPointF(8, 13.6), 1.6, 1.6);
  p.drawEllipse(QPointF(8, 1.8), 0.9, 0.9);
}

void Camera(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kDarkSlate);
  p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
  // Overlaps the body between y 4.5 and 5.5 with the same brush and no pen, so both rectangles
  // read as one shape.
  p.drawRoundedRect(QRectF(5, 2.5, 6, 3), 0.8, 0.8);
  p.setPen(Stroke(kPaper, 1));
  p.setBrush(kSky);
  p.drawEllipse(QPointF(8, 9), 2.8, 2.8);
}

void HorizontalLine(QPainter& p) {
  p.setPen(Stroke(kGrey));
  p.drawLine(QPointF(2, 3.5), QPointF(14, 3.5));
  p.drawLine(QPointF(2, 5.5), QPointF(10, 5.5));
  p.drawLine(QPointF(2, 10.5), QPointF(14, 10.5));
  p.drawLine(QPointF(2, 12.5), QPointF(9, 12.5));
  p.setPen(Stroke(kBlue, 1.6));
  p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

void SpeechBubble(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kSky);
  p.drawRoundedRect(QRectF(1.5, 2, 13, 9), 2, 2);
  // The tail starts at y 10.5, half a unit inside the bubble that ends at 11, so no gap can show
  // between them.
  p.drawPolygon(QPolygonF({{4.2, 10.5}, {4.2, 14.2}, {8, 10.5}}));
  p.setPen(Stroke(kPaper, 1.2));
  p.drawLine(QPointF(4.2, 5.2), QPointF(11.8, 5.2));
  p.drawLine(QPointF(4.2, 7.8), QPointF(9.5, 7.8));
}

// The frame is used twice: filled first as the background, and outlined last so that the outline
// covers the ends of the grid lines. The column lines begin at y 5.5, below the blue header, which
// stays undivided.
void Table(QPainter& p) {
  const QRectF frame(1.5, 2.5, 13, 11);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawRect(frame);
  p.setBrush(kBlue);
  p.drawRect(QRectF(1.5, 2.5, 13, 3));
  p.setPen(Stroke(kGrey, 0.8));
  for (qreal x : {5.8, 10.2}) p.drawLine(QPointF(x, 5.5), QPointF(x, 13.5));
  for (qreal y : {8.2, 10.9}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
  p.setPen(Stroke(kSlate));
  p.setBrush(Qt::NoBrush);
  p.drawRect(frame);
}

void ContentsList(QPainter& p) {
  const qreal rows[] = {3, 6.6, 10.2, 13.8};
  for (int i = 0; i < 4; ++i) {
    // The two middle rows stand for a lower level: their squares start at 4.5 instead of 1.5 and
    // their lines at 8 instead of 5. The lines still share the right end at 14.5.
    const qreal indent = i == 1 || i == 2 ? 3 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(1.5 + indent, rows[i] - 1, 2, 2));
    p.setPen(Stroke(kDarkSlate, 1.3));
    p.drawLine(QPointF(5 + indent, rows[i]), QPointF(14.5, rows[i]));
  }
}

void Tray(QPainter& p, bool import) {
  p.setPen(Stroke(kSlate, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{1.5, 9.5}, {1.5, 14}, {14.5, 14}, {14.5, 9.5}}));
  p.setPen(Stroke(import ? kGreen : kBlue, 1.8));
  // For import the arrow runs down into the tray and its tip is at y 10.2; for export it starts
  // inside the tray at y 11 and its tip is at 2.
  if (import) {
    p.drawLine(QPointF(8, 1.5), QPointF(8, 10.2));
    p.drawPolyline(QPolygonF({{4.8, 7}, {8, 10.2}, {11.2, 7}}));
  } else {
    p.drawLine(QPointF(8, 11), QPointF(8, 2));
    p.drawPolyline(QPolygonF({{4.8, 5.2}, {8, 2}, {11.2, 5.2}}));
  }
}

void Letter(QPainter& p, const QString& text, const QRectF& box, bool italic = false) {
  Picture::Glyph(p, text, box, kDarkSlate, true, italic);
}

void Underline(QPainter& p) {
  Letter(p, QStringLiteral("U"), QRectF(3.5, 1.5, 9, 10));
  p.setPen(Stroke(kDarkSlate, 1.5));
  p.drawLine(QPointF(3, 14), QPointF(13, 14));
}

void StrikeOut(QPainter& p) {
  Letter(p, QStringLiteral("S"), QRectF(3.5, 2, 9, 12));
  // Drawn after the letter so that it crosses it, at y 8, the middle of the letter's box from 2 to
  // 14.
  p.setPen(Stroke(kRed, 1.4));
  p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
}

// The bar takes y 12.5 to 15, so drawings that use it have to keep their own part above that: the
// letter box of TextColour ends at 11.
void ColourBar(QPainter& p, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(1.5, 12.5, 13, 2.5), 0.6, 0.6);
}

void TextColour(QPainter& p) {
  Letter(p, QStringLiteral("A"), QRectF(3, 1, 10, 10));
  ColourBar(p, kRed);
}

void Marker(QPainter& p) {
  p.save();
  p.translate(8.5, 6.5);
  p.rotate(40);
  p.setPen(Qt::NoPen);
  p.setBrush(kSlate);
  p.drawRoundedRect(QRectF(-2.2, -6.5, 4.4, 8), 0.8, 0.8);
  p.setBrush(kYellow);
  // The tip continues the body, which ends at y 1.5 (-6.5 + 8), and narrows from 4.4 to 2.2 units.
  p.drawPolygon(QPolygonF({{-2.2, 1.5}, {2.2, 1.5}, {1.1, 4.6}, {-1.1, 4.6}}));
  // The rotation has to end before the bar is drawn, or the bar would be tilted by 40 degrees as
  // well.
  p.restore();
  ColourBar(p, kYellow);
}

// The direction is shown twice, by the size of the letter (a box of 10 by 11.5 against 8 by 9) and
// by a green triangle pointing up or a red one pointing down.
void FontStep(QPainter& p, bool grow) {
  if (grow) {
    Letter(p, QStringLiteral("A"), QRectF(1, 3, 10, 11.5));
    p.setBrush(kGreen);
    p.setPen(Stroke(kGreen, 0.6));
    p.drawPolygon(QPolygonF({{11.2, 6.4}, {15, 6.4}, {13.1, 2.8}}));
  } else {
    Letter(p, QStringLiteral("A"), QRectF(1.5, 5.5, 8, 9));
    p.setBrush(kRed);
    p.setPen(Stroke(kRed, 0.6));
    p.drawPolygon(QPolygonF({{11.2, 2.8}, {15, 2.8}, {13.1, 6.4}}));
  }
}

enum class TAlign { Left, Centre, Right, Justify };

void AlignedLines(QPainter& p, TAlign align) {
  p.setPen(Stroke(kDarkSlate, 1.5));
  const qreal rows[] = {2.5, 6, 9.5, 13};
  for (int i = 0; i < 4; ++i) {
    // Rows 0 and 2 are 13 units wide in each mode, and the other two only 8 unless the text is
    // justified. A full row starts at 1.5 whichever rule applies (8 - 6.5 or 14.5 - 13), while a
    // short one starts at 1.5, 4 or 6.5 for left, centre and right.
    const qreal width = align == TAlign::Justify || i % 2 == 0 ? 13 : 8;
    qreal left = 1.5;
    if (align == TAlign::Centre) left = 8 - width / 2;
    if (align == TAlign::Right) left = 14.5 - width;
    p.drawLine(QPointF(left, rows[i]), QPointF(left + width, rows[i]));
  }
}

void Bullets(QPainter& p) {
  // The braced list needs a single element type, so 8.0 cannot be written as 8 next to the other
  // doubles.
  for (qreal y : {3.5, 8.0, 12.5}) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(3, y), 1.4, 1.4);
    p.setPen(Stroke(kDarkSlate, 1.4));
    p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
  }
}

void Numbering(QPainter& p) {
  const QString digits[] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  for (int i = 0; i < 3; ++i) {
    // Gives 3.5, 8 and 12.5, the rows of Bullets, so the two pictures match. The digit's box is 4
    // high and starts 2 above the line, which centres it there.
    const qreal y = 3.5 + i * 4.5;
    Picture::Glyph(p, digits[i], QRectF(1, y - 2, 3.6, 4), kBlue);
    p.setPen(Stroke(kDarkSlate, 1.4));
    p.drawLine(QPointF(6.5, y), QPointF(14.5, y));
  }
}

void Indent(QPainter& p, bool increase) {
  p.setPen(Stroke(kDarkSlate, 1.4));
  p.drawLine(QPointF(1.5, 2.5), QPointF(14.5, 2.5));
  // The two middle lines start at 7 and leave room for the triangle, whose middle at y 7.75 lies
  // halfway between them.
  for (qreal y : {6.0, 9.5}) p.drawLine(QPointF(7, y), QPointF(14.5, y));
  p.drawLine(QPointF(1.5, 13), QPointF(14.5, 13));
  p.setPen(Stroke(kBlue, 0.6));
  p.setBrush(kBlue);
  if (increase)
    p.drawPolygon(QPolygonF({{1.5, 5.2}, {4.8, 7.75}, {1.5, 10.3}}));
  else
    p.drawPolygon(QPolygonF({{4.8, 5.2}, {1.5, 7.75}, {4.8, 10.3}}));
}

void PaintRoller(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(1.5, 1.5, 11, 4.5), 1.2, 1.2);
  p.setPen(Stroke(kSlate, 1.3));
  p.setBrush(Qt::NoBrush);
  // The arm ends at y 9.5, just inside the grip that starts at 9.4 and is painted over it.
  p.drawPolyline(QPolygonF({{12.5, 3.8}, {14.5, 3.8}, {14.5, 7.6}, {8, 7.6}, {8, 9.5}}));
  p.setPen(Qt::NoPen);
  p.setBrush(kDarkSlate);
  p.drawRoundedRect(QRectF(6.7, 9.4, 2.6, 5.6), 1, 1);
}

void Eraser(QPainter& p) {
  p.save();
  p.translate(8, 7.5);
  p.rotate(-40);
  p.setPen(Qt::NoPen);
  p.setBrush(kPink);
  p.drawRoundedRect(QRectF(-6, -3, 5.5, 6), 1, 1);
  p.setBrush(kLightGrey);
  // Starts at -0.8 although the pink half reaches -0.5, so the halves overlap and no slit opens
  // between them when turned.
  p.drawRoundedRect(QRectF(-0.8, -3, 6.8, 6), 1, 1);
  p.restore();
  p.setPen(Stroke(kSlate, 1.2));
  p.drawLine(QPointF(7, 14.5), QPointF(14.5, 14.5));
}

void Wrap(QPainter& p) {
  p.setPen(Stroke(kDarkSlate, 1.4));
  // Still in force when the open path of the turn is drawn further down; a brush there would fill
  // the bend.
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(1.5, 3), QPointF(14.5, 3));
  p.drawLine(QPointF(1.5, 12.5), QPointF(4.5, 12.5));
  QPainterPath turn;
  turn.moveTo(1.5, 7.8);
  turn.lineTo(11, 7.8);
  turn.cubicTo(14.8, 7.8, 14.8, 12.5, 11, 12.5);
  turn.lineTo(7.6, 12.5);
  p.setPen(Stroke(kBlue, 1.4));
  p.drawPath(turn);
  p.drawPolyline(QPolygonF({{9.2, 10.8}, {7.4, 12.5}, {9.2, 14.2}}));
}

void Palette(QPainter& p) {
  QPainterPath board;
  board.moveTo(8, 1.5);
  board.cubicTo(12, 1.5, 14.5, 4.3, 14.5, 7.5);
  board.cubicTo(14.5, 10, 12.7, 10.6, 11.2, 10.4);
  board.cubicTo(9.6, 10.2, 9, 11.2, 9.6, 12.5);
  board.cubicTo(10.2, 14, 9.2, 14.5, 8, 14.5);
  board.cubicTo(4.4, 14.5, 1.5, 11.6, 1.5, 8);
  // Ends at the starting point (8, 1.5), so the outline is closed without closeSubpath. Keep both
  // points equal when reshaping the board.
  board.cubicTo(1.5, 4.4, 4.4, 1.5, 8, 1.5);
  p.setPen(Stroke(kAmber));
  p.setBrush(kPaleYellow);
  p.drawPath(board);
  p.setPen(Qt::NoPen);
  const std::pair<QPointF, QColor> dabs[] = {
      {{5, 5.6}, kRed}, {{8.6, 4.3}, kBlue}, {{11.5, 6.3}, kGreen}, {{4.6, 9.6}, kPurple}};
  for (const auto& [at, colour] : dabs) {
    p.setBrush(colour);
    p.drawEllipse(at, 1.35, 1.35);
  }
}

void Pencil(QPainter& p) {
  p.save();
  p.translate(8, 8);
  // The pencil is built upright with its point at (0, 6.6); turned clockwise about the grid
  // centre, the point ends up at the lower left, near (3.3, 12.7).
  p.rotate(45);
  p.setPen(Qt::NoPen);
  p.setBrush(kAmber);
  p.drawRect(QRectF(-1.8, -6, 3.6, 9));
  p.setBrush(kPink);
  p.drawRoundedRect(QRectF(-1.8, -7.8, 3.6, 2.2), 0.6, 0.6);
  p.setBrush(kPaleYellow);
  p.drawPolygon(QPolygonF({{-1.8, 3}, {1.8, 3}, {0, 6.6}}));
  p.setBrush(kDarkSlate);
  // The lead fits the wooden cone exactly: at y 5.4 the cone's half width is 1.8 * 1.2 / 3.6 =
  // 0.6.
  p.drawPolygon(QPolygonF({{-0.6, 5.4}, {0.6, 5.4}, {0, 6.6}}));
  p.restore();
}

// Two rows of a tree; the new one is blue and carries a plus badge.
enum class TNewRow { After, Before, Child };

void TreeRows(QPainter& p, TNewRow where) {
  const QRectF upper(1.5, 2.2, 10, 3.6);
  // A child row is moved in to x 5 and is 8 wide; otherwise the row lines up with the upper one.
  // For Before the colours swap instead, because the new row is then the upper one.
  const QRectF lower(where == TNewRow::Child ? 5 : 1.5, 8.2, where == TNewRow::Child ? 8 : 10, 3.6);
  p.setPen(Qt::NoPen);
  p.setBrush(where == TNewRow::Before ? kBlue : kLightGrey);
  p.drawRoundedRect(upper, 1, 1);
  p.setBrush(where == TNewRow::Before ? kLightGrey : kBlue);
  p.drawRoundedRect(lower, 1, 1);
  if (where == TNewRow::Child) {
    p.setPen(Stroke(kGrey));
    // The connector leaves the upper row at its lower edge, y 5.8, and meets the child's left edge
    // at y 10, half its height of 3.6 below 8.2.
    p.drawPolyline(QPolygonF({{3, 5.8}, {3, 10}, {5, 10}}));
  }
  Picture::Badge(p, TBadge::Plus);
}

void ExpandBox(QPainter& p, bool expand) {
  p.setPen(Stroke(kSlate));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 1.5, 1.5);
  p.setPen(Stroke(kBlue, 1.6));
  p.drawLine(QPointF(5, 8), QPointF(11, 8));
  // The horizontal bar alone is the minus of collapse; this second bar makes it the plus of
  // expand.
  if (expand) p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

void SortAZ(QPainter& p) {
  Letter(p, QStringLiteral("A"), QRectF(1.5, 1, 6, 6));
  Letter(p, QStringLiteral("Z"), QRectF(1.5, 9, 6, 6));
  p.setPen(Stroke(kBlue, 1.5));
  p.drawLine(QPointF(11.5, 2), QPointF(11.5, 13.6));
  p.drawPolyline(QPolygonF({{9, 11.2}, {11.5, 13.8}, {14, 11.2}}));
}

void Keyboard(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kDarkSlate);
  p.drawRoundedRect(QRectF(1, 4, 14, 8.5), 1.5, 1.5);
  p.setBrush(kPaper);
  for (int row = 0; row < 2; ++row)
    for (int key = 0; key < 5; ++key) p.drawRect(QRectF(2.5 + key * 2.3, 5.5 + row * 2.3, 1.5, 1.3));
  p.drawRect(QRectF(4.5, 10.1, 7, 1.2));
}

void Viewer(QPainter& p) {
  Window(p, QRectF(1.5, 2.5, 13, 3), kBlue);
  p.setPen(Stroke(kGrey));
  for (qreal y : {8.0, 10.5}) p.drawLine(QPointF(4, y), QPointF(12, y));
}

const QHash<QString, TPicturePainter>& Pictures() {
  using Painter = TPicturePainter;
  // Built on the first call and kept until the program ends, so returning a reference is fine. The
  // keys are matched exactly, including case: a command whose name is changed elsewhere without
  // changing its key here gets no picture.
  static const QHash<QString, TPicturePainter> pictures{
      // File
      {QStringLiteral("ActionFileNew"), WithBadge(PlainPage, TBadge::Plus)},
      {QStringLiteral("ActionFileOpen"), Item(3)},
      {QStringLiteral("ActionFileFavorites"), Item(4)},
      {QStringLiteral("ActionFileSave"), Painter([](QPainter& p) { Picture::Floppy(p, kBlue); })},
      {QStringLiteral("ActionFileClose"), WithBadge(PlainPage, TBadge::Cross)},
      {QStringLiteral("ActionFilePassword"), Item(18)},
      {QStringLiteral("ActionItemPassword"), Painter([](QPainter& p) {
         PlainPage(p);
         // The page is painted first and the item picture over its lower part, at 10 / 16 = 0.625
         // of the full size.
         Inset(p, QRectF(6, 7, 10, 10), Item(18));
       })},
      {QStringLiteral("ActionFileProperties"), Item(8)},
      {QStringLiteral("ActionFileMaintain"), Wrench},
      {QStringLiteral("miImport"), Painter([](QPainter& p) { Tray(p, true); })},
      {QStringLiteral("miExport"), Painter([](QPainter& p) { Tray(p, false); })},
      {QStringLiteral("ActionFilePrintPreviewSelected"), PrintPreview},
      {QStringLiteral("ActionFilePrintSelected"), Printer},
      {QStringLiteral("ActionFileExit"), Power},
      // Edit
      {QStringLiteral("EditUndo"), Painter([](QPainter& p) { TurnArrow(p, false); })},
      {QStringLiteral("EditRedo"), Painter([](QPainter& p) { TurnArrow(p, true); })},
      {QStringLiteral("EditCut"), Scissors},
      {QStringLiteral("EditCopy"), CopyPages},
      {QStringLiteral("EditPaste"), Clipboard},
      {QStringLiteral("EditDelete"), Cross},
      {QStringLiteral("EditFind"), Find},
      {QStringLiteral("EditGlobalSearch"), Painter([](QPainter& p) {
         PaintItemPicture(p, 26);
         // Painted over the item picture with the same lens as in PrintPreview, centre 10.3 and
         // radius 2.8, in a darker colour.
         Magnifier(p, QPointF(10.3, 10.3), 2.8, kDarkSlate);
       })},
      {QStringLiteral("miAttachments"), Item(31)},
      // View
      {QStringLiteral("TreeGoBack"), Painter([](QPainter& p) { RoundArrow(p, false); })},
      {QStringLiteral("TreeGoForward"), Painter([](QPainter& p) { RoundArrow(p, true); })},
      {QStringLiteral("ViewGoToAnything"), Bolt},
      {QStringLiteral("ViewTreePanel"),
       Painter([](QPainter& p) { Window(p, QRectF(1.5, 2.5, 4.5, 11), kBlue); })},
      {QStringLiteral("ViewTaskPane"),
       Painter([](QPainter& p) { Window(p, QRectF(10, 2.5, 4.5, 11), kTeal); })},
      {QStringLiteral("ViewAttachmentPane"), Item(31)},
      {QStringLiteral("ViewReminderEntries"), Bell},
      // Insert
      {QStringLiteral("InsertAttachments"), Item(31)},
      {QStringLiteral("InsertHyperlink"), Item(15)},
      {QStringLiteral("InsertLinkToFile"), Painter([](QPainter& p) {
         Picture::Page(p, QRectF(1.5, 1.5, 9, 12), kSlate, kGrey);
         Inset(p, QRectF(6.5, 6.5, 9.5, 9.5), Item(15));
       })},
      {QStringLiteral("InsertLinkToItem"), Painter([](QPainter& p) {
         Inset(p, QRectF(0, 0, 11, 11), Item(16));
         Inset(p, QRectF(6.5, 6.5, 9.5, 9.5), Item(15));
       })},
      {QStringLiteral("InsertDateTime"), Item(12)},
      {QStringLiteral("InsertBookmark"), Item(10)},
      {QStringLiteral("InsertPictureFile"), Item(29)},
      {QStringLiteral("InsertCalendar"), Item(11)},
      {QStringLiteral("InsertTooltip"), SpeechBubble},
      {QStringLiteral("InsertScreenCapture"), Camera},
      {QStringLiteral("InsertHorizontalLine"), HorizontalLine},
      {QStringLiteral("miTemplate"), Item(19)},
      {QStringLiteral("miTableOfContents"), ContentsList},
      // Format
      {QStringLiteral("FormatFont"),
       Painter([](QPainter& p) { Letter(p, QStringLiteral("Aa"), QRectF(1, 3, 14, 10)); })},
      {QStringLiteral("FormatBold"),
       Painter([](QPainter& p) { Letter(p, QStringLiteral("B"), QRectF(3, 2, 10, 12)); })},
      {QStringLiteral("FormatItalic"),
       Painter([](QPainter& p) { Letter(p, QStringLiteral("I"), QRectF(3, 2, 10, 12), true); })},
      {QStringLiteral("FormatUnderline"), Underline},
      {QStringLiteral("FormatStrikeOut"), StrikeOut},
      {QStringLiteral("FormatTextColor"), TextColour},
      {QStringLiteral("FormatTextBackColor"), Marker},
      {QStringLiteral("FormatGrowFont"), Painter([](QPainter& p) { FontStep(p, true); })},
      {QStringLiteral("FormatShrinkFont"), Painter([](QPainter& p) { FontStep(p, false); })},
      {QStringLiteral("FormatAlignLeft"), Painter([](QPainter& p) { AlignedLines(p, TAlign::Left); })},
      {QStringLiteral("FormatAlignCenter"),
       Painter([](QPainter& p) { AlignedLines(p, TAlign::Centre); })},
      {QStringLiteral("FormatAlignRight"), Painter([](QPainter& p) { AlignedLines(p, TAlign::Right); })},
      {QStringLiteral("FormatJustify"), Painter([](QPainter& p) { AlignedLines(p, TAlign::Justify); })},
      {QStringLiteral("FormatBullets"), Bullets},
      {QStringLiteral("FormatNumbering"), Numbering},
      {QStringLiteral("FormatIndentInc"), Painter([](QPainter& p) { Indent(p, true); })},
      {QStringLiteral("FormatIndentDec"), Painter([](QPainter& p) { Indent(p, false); })},
      {QStringLiteral("FormatPainter"), PaintRoller},
      {QStringLiteral("FormatRemoveFormatting"), Eraser},
      {QStringLiteral("miWrap"), Wrap},
      // Table
      {QStringLiteral("TableInsert"), Table},
      // Tab
      {QStringLiteral("NoteNewNote"), WithBadge(Item(16), TBadge::Plus)},
      {QStringLiteral("NoteRemoveNote"), WithBadge(Item(16), TBadge::Cross)},
      {QStringLiteral("NoteColor"), Palette},
      {QStringLiteral("NoteTemplates"), Item(19)},
      {QStringLiteral("NoteRecycleBin"), Item(20)},
      // Tree
      {QStringLiteral("TreeAddItemAfter"), Painter([](QPainter& p) { TreeRows(p, TNewRow::After); })},
      {QStringLiteral("TreeAddItemBefore"), Painter([](QPainter& p) { TreeRows(p, TNewRow::Before); })},
      {QStringLiteral("TreeAddChildItem"), Painter([](QPainter& p) { TreeRows(p, TNewRow::Child); })},
      {QStringLiteral("TreeDeleteItem"), Cross},
      {QStringLiteral("TreeRenameItem"), Pencil},
      {QStringLiteral("TreeMoveUp"), Painter([](QPainter& p) { BlockArrow(p, -90); })},
      {QStringLiteral("TreeMoveDown"), Painter([](QPainter& p) { BlockArrow(p, 90); })},
      {QStringLiteral("TreeMoveLeft"), Painter([](QPainter& p) { BlockArrow(p, 180); })},
      {QStringLiteral("TreeMoveRight"), Painter([](QPainter& p) { BlockArrow(p, 0); })},
      {QStringLiteral("TreeExpandAll"), Painter([](QPainter& p) { ExpandBox(p, true); })},
      {QStringLiteral("TreeCollapseAll"), Painter([](QPainter& p) { ExpandBox(p, false); })},
      {QStringLiteral("TreeCopyItemLink"), Item(15)},
      {QStringLiteral("TreeSort"), SortAZ},
      {QStringLiteral("TreeTags"), Item(24)},
      {QStringLiteral("TreeReminder"), Bell},
      {QStringLiteral("TreeEncrypt"), Item(21)},
      {QStringLiteral("TreeIcons"), Item(4)},
      {QStringLiteral("TreeProperties"), Item(8)},
      {QStringLiteral("TreeViewer"), Viewer},
      {QStringLiteral("TreeSendEmail"), Item(14)},
      {QStringLiteral("miTreeStyle"), Palette},
      // Tools and Help
      {QStringLiteral("ToolsSpellingCheck"), Painter([](QPainter& p) {
         Picture::Glyph(p, QStringLiteral("abc"), QRectF(1, 2, 14, 7), kDarkSlate);
         Picture::Badge(p, TBadge::Check);
       })},
      {QStringLiteral("ToolsStatistics"), Item(32)},
      {QStringLiteral("ToolsCustomizeKeyboard"), Keyboard},
      {QStringLiteral("ToolsOptions"), Item(25)},
      {QStringLiteral("HelpContents"), Item(9)},
  };
  return pictures;
}

}  // namespace

QIcon CommandImage(QStringView name) {
  // Answered before the table is consulted, because this command shows the application's own icon
  // and has no entry there.
  if (name == u"HelpAbout") return ApplicationIcon();
  const auto& pictures = Pictures();
  const auto found = pictures.constFind(name.toString());
  // A name without an entry gives a null QIcon, which a caller can tell by isNull. constFind
  // leaves the shared table unchanged, where indexing a non-const hash would insert an empty
  // entry.
  return found == pictures.constEnd() ? QIcon() : PaintedIcon(*found);
}

}  // namespace qlx
