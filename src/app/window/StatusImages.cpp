#include "app/window/StatusImages.h"

#include "tree/ItemIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qlx {

namespace {

using namespace PictureColor;
using Picture::Stroke;

// Live spelling: letters over the wavy line that marks misspelt words; the
// line is red while spelling runs and the picture fades when it does not.
void Spelling(QPainter& p, bool on) {
  Picture::Glyph(p, QStringLiteral("ab"), QRectF(1.5, 1.5, 13, 8.5), on ? kDarkSlate : kGrey);
  QPainterPath wave;
  wave.moveTo(1.5, 13);
  for (int i = 0; i < 6; ++i) wave.quadTo(2.6 + i * 2.2, i % 2 == 0 ? 11 : 15, 3.7 + i * 2.2, 13);
  p.setPen(Stroke(on ? kRed : kLightGrey, 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

void Lock(QPainter& p, const QColor& color, bool open) {
  Picture::Padlock(p, QRectF(3, 7, 10, 7.5), color, open);
}

void Disk(QPainter& p, bool saved) {
  Picture::Floppy(p, kBlue);
  if (saved) {
    Picture::Badge(p, Picture::TBadge::Check);
  } else {
    p.setPen(QPen(kPaper, 1.2));
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(12, 12), 3.6, 3.6);
  }
}

void PaintStatusPicture(QPainter& p, int number) {
  switch (number) {
    case StatusImageNumber::kSpellingOn: return Spelling(p, true);
    case StatusImageNumber::kSpellingOff: return Spelling(p, false);
    case StatusImageNumber::kEncryptedUnlocked: return Lock(p, kGreen, true);
    case StatusImageNumber::kEncryptedLocked: return Lock(p, kAmber, false);
    case StatusImageNumber::kNotEncrypted: return Lock(p, kLightGrey, true);
    case StatusImageNumber::kModified: return Disk(p, false);
    case StatusImageNumber::kSaved: return Disk(p, true);
    case StatusImageNumber::kAttachments: return Picture::PaperClip(p, kSlate);
    case StatusImageNumber::kNoAttachments: return Picture::PaperClip(p, kLightGrey);
  }
}

void PaintApplicationPicture(QPainter& p) {
  QLinearGradient sky(QPointF(0, 0), QPointF(16, 16));
  sky.setColorAt(0, kIndigo);
  sky.setColorAt(1, kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);

  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(3, 3, 8.5, 10.5), 1, 1);
  p.setPen(Stroke(kLightBlue, 0.9));
  for (qreal y : {6.0, 8.2, 10.4}) p.drawLine(QPointF(4.6, y), QPointF(9.6, y));

  QPainterPath feather;
  feather.moveTo(6.6, 12.4);
  feather.cubicTo(8.2, 7.6, 10.8, 4.2, 14.4, 1.8);
  feather.cubicTo(13.8, 5.8, 11.2, 9.4, 6.6, 12.4);
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow);
  p.drawPath(feather);
  p.setPen(Stroke(kAmber, 0.8));
  p.drawLine(QPointF(5.2, 14), QPointF(12.6, 4));
}

}  // namespace

QIcon StatusImage(int number) {
  if (number < StatusImageNumber::kSpellingOn || number > StatusImageNumber::kNoAttachments)
    return {};
  return PaintedIcon([number](QPainter& painter) { PaintStatusPicture(painter, number); });
}

QIcon ApplicationIcon() { return PaintedIcon(PaintApplicationPicture); }

}  // namespace qlx
