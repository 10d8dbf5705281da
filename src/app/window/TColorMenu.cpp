#include "app/window/TColorMenu.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include "app/window/ColorConvert.h"
#include "tree/ItemIcons.h"

namespace {

constexpr quint32 Rgb(int red, int green, int blue) { return qlx::ColorValueFromRgb(red, green, blue); }

// Five rows of eight: dark shades on top, light tints at the bottom, so that
// tab marks and readable backgrounds are both at hand.
constexpr std::array<TPaletteColor, 40> kPalette{{
    {"Black", Rgb(0x00, 0x00, 0x00)},          {"Brown", Rgb(0x99, 0x33, 0x00)},
    {"Olive Green", Rgb(0x33, 0x33, 0x00)},    {"Dark Green", Rgb(0x00, 0x33, 0x00)},
    {"Dark Teal", Rgb(0x00, 0x33, 0x66)},      {"Dark Blue", Rgb(0x00, 0x00, 0x80)},
    {"Indigo", Rgb(0x33, 0x33, 0x99)},         {"Gray-80%", Rgb(0x33, 0x33, 0x33)},
    {"Dark Red", Rgb(0x80, 0x00, 0x00)},       {"Orange", Rgb(0xFF, 0x66, 0x00)},
    {"Dark Yellow", Rgb(0x80, 0x80, 0x00)},    {"Green", Rgb(0x00, 0x80, 0x00)},
    {"Teal", Rgb(0x00, 0x80, 0x80)},           {"Blue", Rgb(0x00, 0x00, 0xFF)},
    {"Blue-Gray", Rgb(0x66, 0x66, 0x99)},      {"Gray-50%", Rgb(0x80, 0x80, 0x80)},
    {"Red", Rgb(0xFF, 0x00, 0x00)},            {"Light Orange", Rgb(0xFF, 0x99, 0x00)},
    {"Lime", Rgb(0x99, 0xCC, 0x00)},           {"Sea Green", Rgb(0x33, 0x99, 0x66)},
    {"Aqua", Rgb(0x33, 0xCC, 0xCC)},           {"Light Blue", Rgb(0x33, 0x66, 0xFF)},
    {"Violet", Rgb(0x80, 0x00, 0x80)},         {"Gray-40%", Rgb(0x96, 0x96, 0x96)},
    {"Pink", Rgb(0xFF, 0x00, 0xFF)},           {"Gold", Rgb(0xFF, 0xCC, 0x00)},
    {"Yellow", Rgb(0xFF, 0xFF, 0x00)},         {"Bright Green", Rgb(0x00, 0xFF, 0x00)},
    {"Turquoise", Rgb(0x00, 0xFF, 0xFF)},      {"Sky Blue", Rgb(0x00, 0xCC, 0xFF)},
    {"Plum", Rgb(0x99, 0x33, 0x66)},           {"Gray-25%", Rgb(0xC0, 0xC0, 0xC0)},
    {"Rose", Rgb(0xFF, 0x99, 0xCC)},           {"Tan", Rgb(0xFF, 0xCC, 0x99)},
    {"Light Yellow", Rgb(0xFF, 0xFF, 0x99)},   {"Light Green", Rgb(0xCC, 0xFF, 0xCC)},
    {"Light Turquoise", Rgb(0xCC, 0xFF, 0xFF)}, {"Pale Blue", Rgb(0x99, 0xCC, 0xFF)},
    {"Lavender", Rgb(0xCC, 0x99, 0xFF)},       {"White", Rgb(0xFF, 0xFF, 0xFF)},
}};

// What an unused custom-colour slot shows in the colour dialog.
const QColor kEmptySlotColor = Qt::white;

}  // namespace

const std::array<TPaletteColor, 40>& TColorMenu::Palette() { return kPalette; }

QString TColorMenu::PaletteName(quint32 AValue) {
  for (const TPaletteColor& color : kPalette)
    if (color.Value == AValue) return QString::fromLatin1(color.Name);
  return QString();
}

QIcon TColorMenu::SwatchIcon(quint32 AValue) {
  return qlx::PaintedIcon([AValue](QPainter& painter) {
    const QRectF square(1.5, 1.5, 13, 13);
    const QColor fill = ColorFromValue(AValue, QColor());
    painter.setPen(qlx::Picture::Stroke(qlx::PictureColor::kSlate, 1.0));
    painter.setBrush(fill.isValid() ? fill : qlx::PictureColor::kPaper);
    painter.drawRect(square);
    if (!fill.isValid()) {
      painter.setPen(qlx::Picture::Stroke(qlx::PictureColor::kRed, 1.2));
      painter.drawLine(square.bottomLeft() + QPointF(2, -2), square.topRight() + QPointF(-2, 2));
    }
  });
}

TColorMenu::TColorMenu(QWidget* AParent) : QMenu(AParent) {
  FCustomColors.fill(qlx::kUnusedCustomColor);
  addAction(SwatchIcon(qlx::kNoColor), tr("Default"), this, [this] { emit ColorChosen(qlx::kNoColor); });
  addSeparator();
  auto* palette = new QWidgetAction(this);
  palette->setDefaultWidget(NewPaletteGrid());
  addAction(palette);
  addSeparator();
  addAction(tr("More Colors..."), this, &TColorMenu::ChooseMoreColors);
}

void TColorMenu::SetCustomColors(const qlx::TCustomColors& AColors) { FCustomColors = AColors; }

QWidget* TColorMenu::NewPaletteGrid() {
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->setSpacing(1);
  for (size_t i = 0; i < kPalette.size(); ++i) {
    const TPaletteColor& color = kPalette[i];
    auto* swatch = new QToolButton(grid);
    swatch->setAutoRaise(true);
    swatch->setFocusPolicy(Qt::NoFocus);
    swatch->setIcon(SwatchIcon(color.Value));
    swatch->setIconSize(QSize(16, 16));
    swatch->setFixedSize(22, 22);
    swatch->setToolTip(QString::fromLatin1(color.Name));
    swatch->setAccessibleName(swatch->toolTip());
    connect(swatch, &QToolButton::clicked, this, [this, value = color.Value] { ChoosePaletteColor(value); });
    layout->addWidget(swatch, int(i) / kPaletteColumns, int(i) % kPaletteColumns);
  }
  return grid;
}

void TColorMenu::ChoosePaletteColor(quint32 AValue) {
  // A click on a swatch is not a menu action, so the menu and the menus it
  // was opened from are closed here.
  CloseMenus();
  emit ColorChosen(AValue);
}

void TColorMenu::CloseMenus() {
  hide();
  while (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) popup->close();
}

void TColorMenu::ChooseMoreColors() {
  // Qt keeps one set of custom colours for every colour dialog; this menu's
  // set is put in before the dialog opens and what the user changed there is
  // taken back, even when the dialog is cancelled.
  const int slotCount = std::min(QColorDialog::customCount(), int(FCustomColors.size()));
  std::vector<QColor> offered;
  for (int i = 0; i < slotCount; ++i) {
    offered.push_back(ColorFromValue(FCustomColors[size_t(i)], kEmptySlotColor));
    QColorDialog::setCustomColor(i, offered.back());
  }
  QWidget* owner = parentWidget();
  while (qobject_cast<QMenu*>(owner)) owner = owner->parentWidget();
  const QColor chosen = QColorDialog::getColor(ColorFromValue(FCurrentColor, Qt::white), owner, QString(),
                                               QColorDialog::DontUseNativeDialog);
  for (int i = 0; i < slotCount; ++i) {
    const QColor kept = QColorDialog::customColor(i);
    if (kept != offered[size_t(i)]) FCustomColors[size_t(i)] = ValueFromColor(kept);
  }
  if (chosen.isValid()) emit ColorChosen(ValueFromColor(chosen));
}
