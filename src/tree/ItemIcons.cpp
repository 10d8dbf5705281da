/*
 * Draws the item icons with QPainter instead of loading image files. A painter function works in
 * 16 x 16 grid units; RenderPicture scales it to the pixels wanted, and TPaintedIconEngine caches
 * the result by size and disabled look. The Picture functions are shared building blocks, and the
 * icon functions combine them with shapes of their own. A table indexed by icon number leads to
 * those functions: ItemIcon wraps them in cached icons, while PaintItemPicture calls them directly
 * on the caller's painter. Pen and brush carry over from shape to shape, and later shapes cover
 * earlier ones, so the order of drawing matters.
 */
#include "tree/ItemIcons.h"

#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>

#include "common/IconNumbers.h"
#include "tree/TIconList.h"

namespace qlx {

namespace {

// Side of the drawing grid, in the units that all coordinates below use.
constexpr qreal kGrid = 16.0;

// Fits the square grid into the shorter side and centres it. For 32 x 24 pixels the side is 24,
// the picture starts 4 pixels from the left and one grid unit is 1.5 pixels.
QImage RenderPicture(const TPicturePainter& paint, const QSize& pixels) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels, so it has to be cleared before drawing.
  image.fill(Qt::transparent);
  const int side = qMin(pixels.width(), pixels.height());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shift is in pixels, so it must come before the scaling.
  painter.translate((pixels.width() - side) / 2.0, (pixels.height() - side) / 2.0);
  painter.scale(side / kGrid, side / kGrid);
  paint(painter);
  return image;
}

// The disabled look: a light grey copy at less than half the opacity.
QImage Faded(const QImage& picture) {
  // Drops the premultiplied format, so that grey and alpha can be set independently below.
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Squeezes brightness into 96 to 223: black becomes 96 and white 96 + 127 = 223, so dark
      // parts turn light and contrast is halved.
      const int grey = 96 + qGray(line[x]) / 2;
      // Keeps two fifths of the opacity: 255 becomes 102, and clear pixels stay clear.
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
    }
  }
  return image;
}

// Draws the picture at every size asked for and keeps what it drew.
class TPaintedIconEngine final : public QIconEngine {
 public:
  explicit TPaintedIconEngine(TPicturePainter paint) : FPaint(std::move(paint)) {}

  // Asks for the picture in device pixels, so a 16 x 16 rectangle on a screen with ratio 2 gets a
  // 32 x 32 pixmap. Setting the ratio on the pixmap then keeps its drawn size at 16 x 16.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
  }

  // Returns the cached picture or draws it on first use. Only the disabled mode looks different;
  // the other modes and both states share one entry.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    // Nothing can be painted on an image without width or height.
    if (size.isEmpty()) return {};
    const bool faded = mode == QIcon::Disabled;
    // Packs the request into one number: bit 0 is the faded flag, the height starts at bit 1 and
    // the width at bit 33. A positive int height ends at bit 31, so the parts cannot overlap.
    const quint64 key = (quint64(size.width()) << 33) | (quint64(size.height()) << 1) | faded;
    auto found = FCache.constFind(key);
    if (found != FCache.constEnd()) return *found;
    const QImage picture = RenderPicture(FPaint, size);
    const QPixmap result = QPixmap::fromImage(faded ? Faded(picture) : picture);
    FCache.insert(key, result);
    return result;
  }

  // Any size can be drawn, so the size asked for is the size given.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

  // These are only the sizes offered to callers that ask; pixmap() draws others just as well.
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {24, 24}, {32, 32}, {48, 48}}; }

  // The copy gets the painter function but starts with an empty cache.
  QIconEngine* clone() const override { return new TPaintedIconEngine(FPaint); }
  QString key() const override { return QStringLiteral("qlx-painted"); }

 private:
  TPicturePainter FPaint;
  QHash<quint64, QPixmap> FCache;
};

}  // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon PaintedIcon(TPicturePainter paint) { return QIcon(new TPaintedIconEngine(std::move(paint))); }

namespace Picture {

using namespace PictureColor;

QPen Stroke(const QColor& color, qreal width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws the outline without its top-right corner, then the folded flap, then the text lines. The
// number of lines follows from the height: a 9 x 13 sheet at y 1.5 has a fold of 3 and lines at
// 6.5, 8.5, 10.5 and 12.5.
void Page(QPainter& painter, const QRectF& sheet, const QColor& edge, const QColor& lines, const QColor& fill) {
  // Rounded to whole units, so that the fold and the lines placed from it keep the sheet's
  // alignment to the grid: 9 * 0.35 = 3.15 gives 3.
  const qreal fold = std::round(sheet.width() * 0.35);
  QPainterPath outline;
  outline.moveTo(sheet.topLeft());
  outline.lineTo(sheet.right() - fold, sheet.top());
  outline.lineTo(sheet.right(), sheet.top() + fold);
  outline.lineTo(sheet.bottomRight());
  outline.lineTo(sheet.bottomLeft());
  outline.closeSubpath();
  painter.setPen(Stroke(edge));
  painter.setBrush(fill);
  painter.drawPath(outline);

  QPainterPath corner;
  corner.moveTo(sheet.right() - fold, sheet.top());
  corner.lineTo(sheet.right() - fold, sheet.top() + fold);
  corner.lineTo(sheet.right(), sheet.top() + fold);
  corner.closeSubpath();
  // The pen is still the edge pen, so the flap gets the same outline as the sheet.
  painter.setBrush(edge.lighter(150));
  painter.drawPath(corner);

  painter.setPen(Stroke(lines));
  const qreal left = sheet.left() + 2;
  const qreal right = sheet.right() - 2;
  for (qreal y = sheet.top() + fold + 2; y < sheet.bottom() - 1; y += 2)
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

// The amber back with its tab goes first; the yellow front starts lower, at 5.5, and leaves the
// top of the back in view.
void Folder(QPainter& painter) {
  QPainterPath back;
  back.moveTo(1.5, 13);
  back.lineTo(1.5, 3.2);
  back.quadTo(1.5, 2.2, 2.5, 2.2);
  back.lineTo(6, 2.2);
  back.lineTo(7.6, 4);
  back.lineTo(13.5, 4);
  back.quadTo(14.5, 4, 14.5, 5);
  back.lineTo(14.5, 13);
  back.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kAmber);
  painter.drawPath(back);
  painter.setBrush(kYellow);
  painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 8.5), 1, 1);
}

// Sizes the shackle from the body. For a body 10 wide at (3, 7), the inset is 2.2 and the legs
// stand at 5.2 and 10.8, 5.6 apart; the closed shackle's top is at 7 - 5.04 = 1.96.
void Padlock(QPainter& painter, const QRectF& body, const QColor& color, bool open) {
  const qreal inset = body.width() * 0.22;
  const qreal left = body.left() + inset;
  const qreal right = body.right() - inset;
  const qreal width = right - left;
  const qreal lift = open ? 1.6 : 0;
  const qreal top = body.top() - width * 0.9 - lift;
  QPainterPath shackle;
  // When open, the left leg ends one unit below the arc and hangs free, while the right leg still
  // reaches the body.
  shackle.moveTo(left, open ? top + width / 2 + 1 : body.top());
  shackle.lineTo(left, top + width / 2);
  // Starts at the left end of the square's middle and sweeps clockwise over the top to the right
  // leg.
  shackle.arcTo(QRectF(left, top, width, width), 180, -180);
  shackle.lineTo(right, body.top());
  painter.setPen(Stroke(kSlate, 1.7));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shackle);

  // Drawn after the shackle, so the body covers the ends of its legs.
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(body, 1.5, 1.5);
  painter.setBrush(color.darker(170));
  const QPointF hole(body.center().x(), body.center().y() - 0.5);
  painter.drawEllipse(hole, 1.1, 1.1);
  painter.drawRect(QRectF(hole.x() - 0.45, hole.y(), 0.9, 2));
}

// One line winding inwards through three half circles. Each arc's box is placed so that the arc
// begins where the last line ended: the first has its middle at y = 11 and its right edge at x =
// 10.5.
void PaperClip(QPainter& painter, const QColor& color) {
  QPainterPath clip;
  clip.moveTo(10.5, 5);
  clip.lineTo(10.5, 11);
  clip.arcTo(QRectF(5.6, 8.55, 4.9, 4.9), 0, -180);
  clip.lineTo(5.6, 4.2);
  clip.arcTo(QRectF(5.6, 2.45, 3.5, 3.5), 180, -180);
  clip.lineTo(9.1, 10.6);
  clip.arcTo(QRectF(7, 9.55, 2.1, 2.1), 0, -180);
  clip.lineTo(7, 5.5);
  painter.save();
  // Moves the grid centre to the origin and back, so the clip turns about (8, 8) and not about the
  // corner.
  painter.translate(8, 8);
  painter.rotate(40);
  painter.translate(-8, -8);
  painter.setPen(Stroke(color, 1.35));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(clip);
  painter.restore();
}

void Floppy(QPainter& painter, const QColor& color) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.6, 1.6);
  painter.setBrush(kPaleSky);
  painter.drawRect(QRectF(4.5, 1.5, 7, 4.5));
  // Back to the body colour, so the slot looks like a gap in the shutter.
  painter.setBrush(color);
  painter.drawRect(QRectF(9, 2.4, 1.5, 2.7));
  painter.setBrush(kPaper);
  painter.drawRoundedRect(QRectF(3.5, 8.5, 9, 6), 0.8, 0.8);
}

void Badge(QPainter& painter, TBadge badge) {
  const QPointF centre(12, 12);
  // The paper-coloured rim sets the badge off from the picture under it.
  painter.setPen(QPen(kPaper, 1.2));
  painter.setBrush(badge == TBadge::Cross ? kRed : kGreen);
  painter.drawEllipse(centre, 3.9, 3.9);
  painter.setPen(Stroke(kPaper, 1.4));
  switch (badge) {
    case TBadge::Plus:
      painter.drawLine(QPointF(12, 10), QPointF(12, 14));
      painter.drawLine(QPointF(10, 12), QPointF(14, 12));
      break;
    case TBadge::Cross:
      painter.drawLine(QPointF(10.6, 10.6), QPointF(13.4, 13.4));
      painter.drawLine(QPointF(13.4, 10.6), QPointF(10.6, 13.4));
      break;
    case TBadge::Check:
      painter.drawPolyline(QPolygonF({{10.2, 12.1}, {11.5, 13.3}, {13.8, 10.8}}));
      break;
  }
}

// Turns the text into an outline at a large font size, then scales that to the box by the tighter
// side. Bounds of 32 x 48 in a 12 x 12 box give a scale of 0.25 and a glyph of 8 x 12.
void Glyph(QPainter& painter, const QString& text, const QRectF& box, const QColor& color, bool bold, bool italic) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(64);
  font.setBold(bold);
  font.setItalic(italic);
  QPainterPath path;
  path.addText(QPointF(0, 0), font, text);
  const QRectF bounds = path.boundingRect();
  // Text without visible shapes has empty bounds, and the scale below would divide by zero.
  if (bounds.isEmpty()) return;
  const qreal scale = qMin(box.width() / bounds.width(), box.height() / bounds.height());
  painter.save();
  painter.translate(box.center());
  painter.scale(scale, scale);
  // Painter transforms apply to the path in reverse order: it is centred on the origin first, then
  // scaled, then moved to the middle of the box.
  painter.translate(-bounds.center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPath(path);
  painter.restore();
}

}  // namespace Picture

namespace {

using namespace PictureColor;
using Picture::Stroke;

// Also switches the pen off, so an outline or line drawn afterwards needs its own setPen.
void Fill(QPainter& painter, const QColor& color) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
}

void PageIcon(QPainter& p) { Picture::Page(p, QRectF(3.5, 1.5, 9, 13), kSlate, kGrey); }

void OpenPageIcon(QPainter& p) { Picture::Page(p, QRectF(3.5, 1.5, 9, 13), kBlue, kBlue, kPaleSky); }

void FolderIcon(QPainter& p) { Picture::Folder(p); }

// Puts a sheet of paper on the closed folder, then a slanted front from y = 7 that hides the
// sheet's lower part.
void OpenFolderIcon(QPainter& p) {
  Picture::Folder(p);
  p.setPen(Stroke(kGrey));
  p.setBrush(kPaper);
  p.drawRect(QRectF(3.5, 3.5, 9, 6));
  QPainterPath front;
  front.moveTo(3.4, 7);
  front.lineTo(15.2, 7);
  front.lineTo(13, 14);
  front.lineTo(0.8, 14);
  front.closeSubpath();
  Fill(p, kYellow);
  p.drawPath(front);
}

// Places ten points 36 degrees apart, switching between the outer and the inner radius. Since y
// grows downwards, -90 degrees is the top: the first point is (8, 8.6 - 7.2) = (8, 1.4).
void StarIcon(QPainter& p) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const qreal radius = i % 2 == 0 ? 7.2 : 3.1;
    const qreal angle = (-90 + i * 36) * M_PI / 180;
    star << QPointF(8 + radius * std::cos(angle), 8.6 + radius * std::sin(angle));
  }
  p.setPen(Stroke(kAmber, 0.8));
  p.setBrush(kAmber);
  p.drawPolygon(star);
}

void FlagIcon(QPainter& p) {
  QPainterPath flag;
  flag.moveTo(4, 2.6);
  flag.cubicTo(7, 0.9, 9.5, 4.2, 14, 2.6);
  flag.lineTo(14, 8.8);
  flag.cubicTo(9.5, 10.4, 7, 7.1, 4, 8.8);
  flag.closeSubpath();
  Fill(p, kRed);
  p.drawPath(flag);
  // The pole comes last and covers the flag's straight edge at x = 4.
  p.setPen(Stroke(kSlate, 1.5));
  p.drawLine(QPointF(3.5, 2), QPointF(3.5, 14.5));
}

void CheckIcon(QPainter& p) {
  Fill(p, kGreen);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  p.setPen(Stroke(kPaper, 1.8));
  p.drawPolyline(QPolygonF({{4.6, 8.3}, {7, 10.6}, {11.5, 5.8}}));
}

void WarningIcon(QPainter& p) {
  // A stroke in the fill colour with round joins gives the triangle its soft corners.
  p.setPen(Stroke(kAmber, 1.6));
  p.setBrush(kAmber);
  p.drawPolygon(QPolygonF({{8, 2}, {14.6, 13.6}, {1.4, 13.6}}));
  p.setPen(Stroke(kDarkSlate, 1.6));
  p.drawLine(QPointF(8, 6.2), QPointF(8, 9.4));
  Fill(p, kDarkSlate);
  p.drawEllipse(QPointF(8, 11.7), 0.95, 0.95);
}

void InfoIcon(QPainter& p) {
  Fill(p, kBlue);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  Fill(p, kPaper);
  p.drawEllipse(QPointF(8, 4.9), 1.05, 1.05);
  p.setPen(Stroke(kPaper, 1.9));
  p.drawLine(QPointF(8, 7.5), QPointF(8, 11.6));
}

void QuestionIcon(QPainter& p) {
  Fill(p, kPurple);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  QPainterPath hook;
  hook.moveTo(5.9, 6.1);
  hook.cubicTo(5.9, 3.4, 10.2, 3.4, 10.2, 6);
  hook.cubicTo(10.2, 7.6, 8, 7.7, 8, 9.4);
  p.setPen(Stroke(kPaper, 1.7));
  // Without this the open curve would be filled as if its ends were joined.
  p.setBrush(Qt::NoBrush);
  p.drawPath(hook);
  Fill(p, kPaper);
  p.drawEllipse(QPointF(8, 11.9), 1, 1);
}

void BookmarkIcon(QPainter& p) {
  QPainterPath ribbon;
  ribbon.moveTo(4, 14.5);
  ribbon.lineTo(4, 2.5);
  ribbon.quadTo(4, 1.5, 5, 1.5);
  ribbon.lineTo(11, 1.5);
  ribbon.quadTo(12, 1.5, 12, 2.5);
  ribbon.lineTo(12, 14.5);
  ribbon.lineTo(8, 11.2);
  ribbon.closeSubpath();
  Fill(p, kRed);
  p.drawPath(ribbon);
}

void CalendarIcon(QPainter& p) {
  Fill(p, kRed);
  p.drawRoundedRect(QRectF(1, 2, 14, 13), 2, 2);
  Fill(p, kPaper);
  p.drawRoundedRect(QRectF(2, 6, 12, 8), 1, 1);
  Fill(p, kDarkSlate);
  p.drawRoundedRect(QRectF(4, 0.8, 1.6, 3), 0.8, 0.8);
  p.drawRoundedRect(QRectF(10.4, 0.8, 1.6, 3), 0.8, 0.8);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      // Marks one day, the last of the six, in blue.
      Fill(p, row == 1 && column == 2 ? kBlue : kLightGrey);
      p.drawRect(QRectF(3.5 + column * 3.5, 7.5 + row * 3, 2, 1.8));
    }
}

void ClockIcon(QPainter& p) {
  p.setPen(Stroke(kBlue, 1.5));
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  p.setPen(Stroke(kDarkSlate, 1.3));
  p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
  p.drawLine(QPointF(8, 8), QPointF(10.6, 9.6));
}

void PersonIcon(QPainter& p) {
  Fill(p, kBlue);
  p.drawEllipse(QPointF(8, 4.8), 3.1, 3.1);
  QPainterPath body;
  body.moveTo(2.2, 14.8);
  body.cubicTo(2.2, 9.4, 13.8, 9.4, 13.8, 14.8);
  body.closeSubpath();
  p.drawPath(body);
}

void MailIcon(QPainter& p) {
  Fill(p, kBlue);
  p.drawRoundedRect(QRectF(1, 3, 14, 10), 1.5, 1.5);
  p.setPen(Stroke(kPaper, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{2.2, 4.4}, {8, 9}, {13.8, 4.4}}));
}

// Draws two rings along a level axis and lets the rotation tilt them. They overlap between x = -1
// and 1.
void LinkIcon(QPainter& p) {
  p.save();
  p.translate(8, 8);
  p.rotate(-45);
  p.setBrush(Qt::NoBrush);
  p.setPen(Stroke(kBlue, 1.9));
  p.drawRoundedRect(QRectF(-7, -2.5, 8, 5), 2.5, 2.5);
  p.setPen(Stroke(kSky, 1.9));
  p.drawRoundedRect(QRectF(-1, -2.5, 8, 5), 2.5, 2.5);
  p.restore();
}

void NotebookIcon(QPainter& p) {
  Fill(p, kDarkIndigo);
  p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.4, 1.4);
  // Starts 2.7 units further right than the dark cover, which leaves a strip of it as the spine.
  Fill(p, kIndigo);
  p.drawRoundedRect(QRectF(5.2, 1.5, 8.3, 13), 1.4, 1.4);
  Fill(p, kPaper);
  p.drawRoundedRect(QRectF(7.2, 4, 4.6, 2.6), 0.6, 0.6);
  Fill(p, kYellow);
  p.drawRect(QRectF(10.5, 10.5, 1.8, 4));
}

void LightbulbIcon(QPainter& p) {
  Fill(p, kYellow);
  p.drawEllipse(QPointF(8, 6.3), 4.9, 4.9);
  p.drawPolygon(QPolygonF({{5.4, 9}, {10.6, 9}, {9.9, 11.4}, {6.1, 11.4}}));
  Fill(p, kSlate);
  p.drawRoundedRect(QRectF(6, 11.7, 4, 1.3), 0.5, 0.5);
  p.drawRoundedRect(QRectF(6.5, 13.3, 3, 1.5), 0.7, 0.7);
  p.setPen(Stroke(kPaper, 1));
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, anticlockwise from the right: 70 degrees from 100
  // on, a highlight at the upper left.
  p.drawArc(QRectF(5.2, 3.5, 5.6, 5.6), 100 * 16, 70 * 16);
}

void KeyIcon(QPainter& p) {
  Fill(p, kAmber);
  p.drawEllipse(QPointF(5, 8), 3.7, 3.7);
  p.drawRect(QRectF(7.8, 7.1, 7, 1.8));
  p.drawRect(QRectF(11.2, 8.5, 1.5, 2.5));
  p.drawRect(QRectF(13.3, 8.5, 1.5, 1.9));
  // The hole is painted in the paper colour, not cut out, so it stays white on any background.
  Fill(p, kPaper);
  p.drawEllipse(QPointF(4.2, 8), 1.2, 1.2);
}

void TemplatesIcon(QPainter& p) {
  p.setPen(Stroke(kTeal));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(5.5, 1.5, 9, 10.5), 0.8, 0.8);
  // Covers the lower left of the plain sheet drawn before it, so the two look stacked.
  Picture::Page(p, QRectF(1.5, 4.5, 9, 10), kTeal, kTeal);
}

void RecycleBinIcon(QPainter& p) {
  p.setPen(Stroke(kSlate, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(6, 1.2, 4, 2.6), 0.8, 0.8);
  // The lid is drawn over the handle's lower edge.
  Fill(p, kSlate);
  p.drawRoundedRect(QRectF(2, 3, 12, 1.9), 0.9, 0.9);
  Fill(p, kGrey);
  p.drawPolygon(QPolygonF({{3.2, 5.6}, {12.8, 5.6}, {11.8, 14.6}, {4.2, 14.6}}));
  p.setPen(Stroke(kPaper, 1.1));
  for (qreal x : {6.2, 8.0, 9.8}) p.drawLine(QPointF(x, 7.4), QPointF(x, 12.7));
}

void LockIcon(QPainter& p) { Picture::Padlock(p, QRectF(3, 7, 10, 7.5), kAmber, false); }

// The right half mirrors the left about x = 8: each x on one side has 16 - x on the other.
void HeartIcon(QPainter& p) {
  QPainterPath heart;
  heart.moveTo(8, 14);
  heart.cubicTo(2, 10, 0.6, 6.6, 2.1, 4.2);
  heart.cubicTo(3.7, 1.8, 6.8, 1.9, 8, 4.5);
  heart.cubicTo(9.2, 1.9, 12.3, 1.8, 13.9, 4.2);
  heart.cubicTo(15.4, 6.6, 14, 10, 8, 14);
  Fill(p, kPink);
  p.drawPath(heart);
}

void PinIcon(QPainter& p) {
  QPainterPath head;
  head.addEllipse(QPointF(8, 6.2), 5, 5);
  QPainterPath point;
  point.addPolygon(QPolygonF({{3.6, 8.4}, {12.4, 8.4}, {8, 15}}));
  Fill(p, kRed);
  // united() gives one outline. With both shapes simply added to one path, the default odd-even
  // rule would leave their overlap unfilled.
  p.drawPath(head.united(point));
  Fill(p, kPaper);
  p.drawEllipse(QPointF(8, 6.2), 1.9, 1.9);
}

void TagIcon(QPainter& p) {
  QPainterPath tag;
  tag.moveTo(2, 8.3);
  tag.lineTo(2, 3.2);
  tag.quadTo(2, 2, 3.2, 2);
  tag.lineTo(8.3, 2);
  tag.lineTo(14.3, 8);
  tag.lineTo(8, 14.3);
  tag.closeSubpath();
  Fill(p, kGreen);
  p.drawPath(tag);
  Fill(p, kPaper);
  p.drawEllipse(QPointF(5, 5), 1.25, 1.25);
}

void GearIcon(QPainter& p) {
  QPainterPath gear;
  gear.addEllipse(QPointF(8, 8), 5.2, 5.2);
  for (int i = 0; i < 8; ++i) {
    QTransform turn;
    turn.translate(8, 8);
    turn.rotate(i * 45);
    QPainterPath tooth;
    tooth.addRoundedRect(QRectF(-1.5, -7.5, 3, 3.5), 0.5, 0.5);
    gear = gear.united(turn.map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(QPointF(8, 8), 2.1, 2.1);
  Fill(p, kSlate);
  // The hole is cut out of the shape, so the background shows through it.
  p.drawPath(gear.subtracted(hole));
}

void GlobeIcon(QPainter& p) {
  Fill(p, kSky);
  p.drawEllipse(QPointF(8, 8), 6.6, 6.6);
  p.setPen(Stroke(kPaper, 0.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(8, 8), 2.8, 6.6);
  p.drawLine(QPointF(1.6, 8), QPointF(14.4, 8));
  // The two side lines are shorter than the middle one, to stay within the circle at that height.
  p.drawLine(QPointF(2.8, 4.8), QPointF(13.2, 4.8));
  p.drawLine(QPointF(2.8, 11.2), QPointF(13.2, 11.2));
}

void PhoneIcon(QPainter& p) {
  Fill(p, kSlate);
  p.drawRoundedRect(QRectF(4, 1, 8, 14), 1.8, 1.8);
  Fill(p, kSky);
  p.drawRoundedRect(QRectF(5.3, 2.7, 5.4, 9.1), 0.5, 0.5);
  Fill(p, kPaper);
  p.drawEllipse(QPointF(8, 13.3), 0.7, 0.7);
}

void MusicIcon(QPainter& p) {
  Fill(p, kPurple);
  p.drawPolygon(QPolygonF({{6, 3.6}, {14, 1.6}, {14, 4}, {6, 6}}));
  for (const QPointF& head : {QPointF(4.3, 12.2), QPointF(12.3, 10.2)}) {
    // Saved for each note head, so that the second shift and tilt do not add to the first.
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 2.3, 1.8);
    p.restore();
  }
  p.setPen(Stroke(kPurple, 1.3));
  p.drawLine(QPointF(6.1, 12), QPointF(6.1, 4));
  p.drawLine(QPointF(14.1, 10), QPointF(14.1, 2));
}

void ImageIcon(QPainter& p) {
  const QRectF frame(1.5, 2.5, 13, 11);
  Fill(p, kPaleSky);
  p.drawRoundedRect(frame, 1.5, 1.5);
  p.save();
  QPainterPath inside;
  inside.addRoundedRect(frame, 1.5, 1.5);
  // The hills reach past the frame, to x = 1 and 15 and y = 14, and are cut off at its rounded
  // corners.
  p.setClipPath(inside);
  Fill(p, kGreen);
  p.drawPolygon(QPolygonF({{1, 14}, {6, 7.8}, {9.2, 11.3}, {11, 9.6}, {15, 14}}));
  p.restore();
  Fill(p, kAmber);
  p.drawEllipse(QPointF(11.2, 5.8), 1.5, 1.5);
  p.setPen(Stroke(kSky));
  p.setBrush(Qt::NoBrush);
  // Drawn again as an outline after the clip is lifted, over the edges of the sky and the hills.
  p.drawRoundedRect(frame, 1.5, 1.5);
}

void CodeIcon(QPainter& p) {
  p.setPen(Stroke(kIndigo, 1.7));
  p.drawPolyline(QPolygonF({{5.6, 4.2}, {1.8, 8}, {5.6, 11.8}}));
  p.drawPolyline(QPolygonF({{10.4, 4.2}, {14.2, 8}, {10.4, 11.8}}));
  p.setPen(Stroke(kGrey, 1.5));
  p.drawLine(QPointF(9.2, 3.4), QPointF(6.8, 12.6));
}

void PaperClipIcon(QPainter& p) { Picture::PaperClip(p, kSlate); }

void ChartIcon(QPainter& p) {
  Fill(p, kBlue);
  p.drawRoundedRect(QRectF(2.5, 8.5, 3, 5.6), 0.6, 0.6);
  Fill(p, kGreen);
  p.drawRoundedRect(QRectF(6.5, 4.5, 3, 9.6), 0.6, 0.6);
  Fill(p, kAmber);
  p.drawRoundedRect(QRectF(10.5, 2, 3, 12.1), 0.6, 0.6);
  // The base line, from y = 14 to 15, covers the feet of the bars at 14.1.
  p.setPen(Stroke(kSlate));
  p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
}

void HomeIcon(QPainter& p) {
  Fill(p, kPaleYellow);
  p.drawPolygon(QPolygonF({{3.5, 7.6}, {8, 3.6}, {12.5, 7.6}, {12.5, 14.5}, {3.5, 14.5}}));
  Fill(p, kAmber);
  p.drawRoundedRect(QRectF(6.8, 9.8, 2.4, 4.7), 0.4, 0.4);
  // The roof line comes last, over the top of the walls, and sticks out on both sides.
  p.setPen(Stroke(kRed, 1.8));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{1.4, 8.2}, {8, 2.2}, {14.6, 8.2}}));
}

using TItemPicture = void (*)(QPainter&);

// Indexed by the built-in icon number.
constexpr std::array<TItemPicture, kMainBuiltInIcons> kItemPictures{
    PageIcon,    OpenPageIcon, FolderIcon,   OpenFolderIcon, StarIcon,     FlagIcon,      CheckIcon,
    WarningIcon, InfoIcon,     QuestionIcon, BookmarkIcon,   CalendarIcon, ClockIcon,     PersonIcon,
    MailIcon,    LinkIcon,     NotebookIcon, LightbulbIcon,  KeyIcon,      TemplatesIcon, RecycleBinIcon,
    LockIcon,    HeartIcon,    PinIcon,      TagIcon,        GearIcon,     GlobeIcon,     PhoneIcon,
    MusicIcon,   ImageIcon,    CodeIcon,     PaperClipIcon,  ChartIcon,    HomeIcon};

}  // namespace

int ItemIconCount() { return kMainBuiltInIcons; }

// Numbers past the built-in ones go unchanged to the icon list, and negative ones give a null
// icon. Copies of a QIcon share its engine, so callers also share the pictures it has cached.
QIcon ItemIcon(int number) {
  if (number >= kMainBuiltInIcons) return TIconList::Program().Icon(number);
  if (number < 0) return {};
  // Made once: an icon keeps the pictures it has drawn.
  static const std::array<QIcon, kMainBuiltInIcons> icons = [] {
    std::array<QIcon, kMainBuiltInIcons> made;
    // The table needs a function for every number: a missing entry would be a null pointer and
    // fail when the icon is drawn.
    for (int i = 0; i < kMainBuiltInIcons; ++i) made[i] = PaintedIcon(kItemPictures[i]);
    return made;
  }();
  return icons[number];
}

// Draws straight onto the caller's painter, without the cache. The caller has to scale that
// painter to the grid; the pen, brush and transform are put back afterwards because the pictures
// change them.
void PaintItemPicture(QPainter& painter, int number) {
  if (number < 0 || number >= kMainBuiltInIcons) return;
  painter.save();
  kItemPictures[number](painter);
  painter.restore();
}

}  // namespace qlx
