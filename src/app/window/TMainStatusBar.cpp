/*
 * Lays a row of panels over the whole status bar and turns clicks and context menu requests on
 * them into signals that carry the panel's index. Text and pictures set on the bar pass through
 * At() to the panel, which stores them and repaints itself. Messages shown through QStatusBar come
 * in by messageChanged and become the text of panel 0. A resize derives the other panels' widths
 * from the percentages, and the layout gives panel 0 what is left.
 */
#include "app/window/TMainStatusBar.h"

#include "app/window/StatusImages.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include <functional>

namespace {

// Side of the square a picture is painted in; it also sets the least height of a panel.
constexpr int kImageSize = 16;
constexpr int kPadding = 6;
constexpr int kHintPanel = 0;

}  // namespace

// One panel: an optional picture and a line of text, cut with an ellipsis
// when it does not fit. Every panel but the first has a thin line on its left.
class TStatusPanel : public QWidget {
 public:
  TStatusPanel(int index, QWidget* parent) : QWidget(parent), FIndex(index) {}

  // Plain callbacks let this class do without Q_OBJECT. They may be empty, so the event handlers
  // test them before calling.
  std::function<void(int panel)> OnClick;
  std::function<void(int panel, QPoint globalPos)> OnContextMenu;

  void SetText(const QString& text) {
    // Setting the same text again costs no repaint.
    if (text == FText) return;
    FText = text;
    update();
  }
  const QString& Text() const { return FText; }

  void SetImage(int number) {
    FImage = number;
    // Any negative number clears the icon. The number itself is kept, so Image() returns what was
    // set.
    FIcon = number < 0 ? QIcon() : qlx::StatusImage(number);
    update();
  }
  int Image() const { return FImage; }

  // Narrow panels centre what they show.
  void SetCentred(bool centred) { FCentred = centred; }

  QSize sizeHint() const override {
    // The width is 0 on purpose: a long text is cut with an ellipsis and must not widen the
    // window. The height fits the taller of font and picture, so a font 15 pixels high gives 16 +
    // 6 = 22.
    return {0, qMax(fontMetrics().height(), kImageSize) + kPadding};
  }
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (FIndex != kHintPanel) {
      QColor line = palette().color(QPalette::WindowText);
      line.setAlpha(50);
      painter.setPen(line);
      painter.drawLine(0, 3, 0, height() - 4);
    }
    // Keeps 6 pixels free on the left, clear of the dividing line, and 3 on the right.
    const QRect area = rect().adjusted(kPadding, 0, -kPadding / 2, 0);
    const bool hasImage = !FIcon.isNull();
    // The picture takes 16 pixels alone and 20 when text follows it, 4 of them being the gap.
    const int imageWidth = hasImage ? kImageSize + (FText.isEmpty() ? 0 : 4) : 0;
    const QString text = fontMetrics().elidedText(FText, Qt::ElideRight, qMax(0, area.width() - imageWidth));
    const int contentWidth = imageWidth + fontMetrics().horizontalAdvance(text);
    int x = area.left();
    // The + 1 makes up for QRect::center() rounding down. In a panel 40 pixels wide the centre is
    // 19, so a lone picture starts at 19 - 8 + 1 = 12 and leaves 12 on its right too. Content too
    // wide to centre starts at the left padding.
    if (FCentred) x = qMax(area.left(), rect().center().x() - contentWidth / 2 + 1);
    if (hasImage) {
      FIcon.paint(&painter, QRect(x, (height() - kImageSize) / 2, kImageSize, kImageSize));
      x += imageWidth;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, 0, area.right() - x + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // Letting the button go outside the panel cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
      OnClick(FIndex);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    if (OnContextMenu) OnContextMenu(FIndex, event->globalPos());
  }

 private:
  int FIndex;
  QString FText;
  QIcon FIcon;
  int FImage = -1;
  bool FCentred = false;
};

// Multiplies before dividing, so less than a pixel is lost per panel. A bar of 333 pixels gives
// 99, 49, 46, 46, 13, 13, 13 and 49, together 328; the 5 left over go to panel 0, which is
// stretched rather than set to its computed width.
std::array<int, TMainStatusBar::kPanelCount> TMainStatusBar::PanelWidths(int barWidth) {
  std::array<int, kPanelCount> widths{};
  for (int i = 0; i < kPanelCount; ++i) widths[i] = barWidth * kPanelPercent[i] / 100;
  return widths;
}

QString TMainStatusBar::HintPanelText(const QString& hint) {
  QString text = hint;
  const qsizetype cr = text.indexOf(u'\r');
  // "Open\rOpens a file" becomes "Open / Opens a file"; a second CR would stay as it is.
  if (cr >= 0) text.replace(cr, 1, QStringLiteral(" / "));
  return text;
}

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kPanelCount; ++i) {
    auto* panel = new TStatusPanel(i, row);
    // With the present percentages this centres panels 4, 5 and 6, which have 4 percent each.
    panel->SetCentred(kPanelPercent[i] < 5);
    panel->OnClick = [this](int index) { emit PanelClicked(index); };
    panel->OnContextMenu = [this](int index, QPoint globalPos) { emit PanelContextMenu(index, globalPos); };
    layout->addWidget(panel, i == kHintPanel ? 1 : 0);
    FPanels[i] = panel;
  }
  // The row covers the whole bar, so the bar's own message area is never
  // shown: the hints go to panel 0 instead.
  addPermanentWidget(row, 1);
  // When a message ends, the signal comes with an empty string, which blanks the hint panel.
  connect(this, &QStatusBar::messageChanged, this,
          [this](const QString& message) { SetPanelText(kHintPanel, HintPanelText(message)); });
  SetPanelText(kHintPanel, QStringLiteral("For Help, press F1"));
}

TMainStatusBar::~TMainStatusBar() = default;

// The index must be 0 to 7. Q_ASSERT checks this in debug builds, so callers have to keep to the
// range themselves.
TStatusPanel& TMainStatusBar::At(int panel) const {
  Q_ASSERT(panel >= 0 && panel < kPanelCount);
  return *FPanels[panel];
}

void TMainStatusBar::SetPanelText(int panel, const QString& text) { At(panel).SetText(text); }

QString TMainStatusBar::PanelText(int panel) const { return At(panel).Text(); }

void TMainStatusBar::SetPanelImage(int panel, int imageNumber) { At(panel).SetImage(imageNumber); }

int TMainStatusBar::PanelImage(int panel) const { return At(panel).Image(); }

QWidget* TMainStatusBar::Panel(int panel) const { return &At(panel); }

void TMainStatusBar::resizeEvent(QResizeEvent* event) {
  const auto widths = PanelWidths(width());
  // Panel 0 stretches: it takes what the others and the bar's margins leave.
  for (int i = 0; i < kPanelCount; ++i)
    if (i != kHintPanel) FPanels[i]->setFixedWidth(widths[i]);
  QStatusBar::resizeEvent(event);
}

// The base class is not called, so neither the style's frame nor the message text is drawn behind
// the panels; a faint line along the top edge is all the bar paints itself.
void TMainStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor line = palette().color(QPalette::WindowText);
  line.setAlpha(40);
  painter.setPen(line);
  painter.drawLine(0, 0, width(), 0);
}
