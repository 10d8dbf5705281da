#pragma once

#include <QPoint>
#include <QStatusBar>
#include <QString>

#include <array>

class TStatusPanel;

// The main window's status bar: eight panels side by side, each taking a fixed
// share of the bar's width (set again on every resize):
//   0 hints (stretches)  1 item position  2 modified time  3 caret position
//   4 live spelling      5 encryption     6 saved or "RO"   7 attachments
// Panel 0 shows the hint of the command under the mouse (the status tips
// that reach the bar) with its first CR replaced by " / ".
class TMainStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 8;
  // Share of the bar's width of each panel, in percent.
  static constexpr std::array<int, kPanelCount> kPanelPercent{30, 15, 14, 14, 4, 4, 4, 15};

  // The panel widths for a bar of `barWidth` pixels, each truncated.
  static std::array<int, kPanelCount> PanelWidths(int barWidth);
  // The text panel 0 shows for a hint: its first CR becomes " / ".
  static QString HintPanelText(const QString& hint);

  explicit TMainStatusBar(QWidget* parent = nullptr);
  ~TMainStatusBar() override;

  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;
  // A picture of StatusImage(); -1 shows none.
  void SetPanelImage(int panel, int imageNumber);
  int PanelImage(int panel) const;
  QWidget* Panel(int panel) const;

 signals:
  void PanelClicked(int panel);
  void PanelContextMenu(int panel, QPoint globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TStatusPanel& At(int panel) const;

  std::array<TStatusPanel*, kPanelCount> FPanels{};
};
