#pragma once

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace qlx {

// The program's pictures are flat drawings made with QPainter on a 16 x 16
// grid and rendered on demand at the size asked for, so they stay crisp at
// 16, 24, 32 and 48 pixels and on high-density screens.
using TPicturePainter = std::function<void(QPainter& painter)>;

// An icon drawn by `paint` on the 16 x 16 grid (the painter arrives scaled,
// with antialiasing on). The disabled mode shows a faded grey copy.
QIcon PaintedIcon(TPicturePainter paint);

// The colours every picture of the program shares.
namespace PictureColor {
inline const QColor kBlue{0x3B, 0x82, 0xF6};
inline const QColor kDarkBlue{0x1D, 0x4E, 0xD8};
inline const QColor kLightBlue{0xBF, 0xDB, 0xFE};
inline const QColor kSky{0x0E, 0xA5, 0xE9};
inline const QColor kPaleSky{0xE0, 0xF2, 0xFE};
inline const QColor kIndigo{0x63, 0x66, 0xF1};
inline const QColor kDarkIndigo{0x43, 0x38, 0xCA};
inline const QColor kPurple{0x8B, 0x5C, 0xF6};
inline const QColor kTeal{0x14, 0xB8, 0xA6};
inline const QColor kGreen{0x22, 0xC5, 0x5E};
inline const QColor kDarkGreen{0x15, 0x80, 0x3D};
inline const QColor kAmber{0xF5, 0x9E, 0x0B};
inline const QColor kYellow{0xFB, 0xBF, 0x24};
inline const QColor kPaleYellow{0xFD, 0xE6, 0x8A};
inline const QColor kRed{0xEF, 0x44, 0x44};
inline const QColor kDarkRed{0xB9, 0x1C, 0x1C};
inline const QColor kPink{0xEC, 0x48, 0x99};
inline const QColor kSlate{0x64, 0x74, 0x8B};
inline const QColor kDarkSlate{0x33, 0x41, 0x55};
inline const QColor kGrey{0x94, 0xA3, 0xB8};
inline const QColor kLightGrey{0xCB, 0xD5, 0xE1};
inline const QColor kPaleGrey{0xE2, 0xE8, 0xF0};
inline const QColor kPaper{0xFF, 0xFF, 0xFF};
}  // namespace PictureColor

// Small drawing pieces shared by the item icons and the other pictures of
// the program, all on the 16 x 16 grid.
namespace Picture {
// A round-capped, round-joined pen.
QPen Stroke(const QColor& color, qreal width = 1.0);
// A sheet of paper with a folded top-right corner and three text lines.
void Page(QPainter& painter, const QRectF& sheet, const QColor& edge, const QColor& lines,
          const QColor& fill = PictureColor::kPaper);
// A closed folder filling most of the grid.
void Folder(QPainter& painter);
// A padlock whose body fills `body`; `open` lifts the shackle.
void Padlock(QPainter& painter, const QRectF& body, const QColor& color, bool open);
// A paper clip.
void PaperClip(QPainter& painter, const QColor& color);
// A floppy disk filling the grid.
void Floppy(QPainter& painter, const QColor& color);
// A small round badge at the bottom right: a plus, a cross or a check mark.
enum class TBadge { Plus, Cross, Check };
void Badge(QPainter& painter, TBadge badge);
// Text drawn as filled glyph outlines scaled to fit `box` (centred).
void Glyph(QPainter& painter, const QString& text, const QRectF& box, const QColor& color, bool bold = true,
           bool italic = false);
}  // namespace Picture

// The built-in item icons: 0/1 a page and a page being shown, 2/3 a folder
// closed and open (items with children), 16 a notebook (tabs), 19 the
// templates, 20 the recycle bin, and pictures to mark items with.
int ItemIconCount();
// The icon of an icon number: a built-in icon, or from ItemIconCount() on a
// custom icon of the open file (TIconList); a null icon outside the list.
QIcon ItemIcon(int number);
// Draws built-in icon `number` on the 16 x 16 grid; nothing for other numbers.
void PaintItemPicture(QPainter& painter, int number);

}  // namespace qlx
