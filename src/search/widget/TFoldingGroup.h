#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

// A caption over a column of check boxes. A click on the caption hides or
// shows the boxes; while they are hidden the caption lists the ticked ones
// ("Options: [Whole word] [Case sensitive]") and its hint lists every box
// as " [*] Whole word" or " [ ] Whole word", one per line.
class TFoldingGroup : public QWidget {
  Q_OBJECT

 public:
  TFoldingGroup(const QString& ACaption, QWidget* AParent = nullptr);

  void AddBox(QCheckBox* ABox);
  void SetFolded(bool AFolded);
  bool Folded() const { return FFolded; }
  QLabel* Label() const { return FLabel; }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  QString FCaption;
  QLabel* FLabel;
  QWidget* FBoxes;
  QVBoxLayout* FBoxLayout;
  bool FFolded = false;
};
