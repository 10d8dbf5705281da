#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;

// "Please Wait...": the progress of a long operation (a rebuild of the notes
// file, an import or export), with "Abort". It is shown without blocking
// the caller, which keeps working and reports progress; while it shows, no
// other window of the program takes input, and the window that was active gets the focus back at the end.
// "Abort" only raises Terminated(): the caller decides when to stop.
class TWaitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TWaitDialog(QWidget* AParent);
  ~TWaitDialog() override;

  void Start(const QString& AMessage);
  void SetProgress(int APercent);
  bool Terminated() const { return FTerminated; }
  // Hides the dialog and gives the other windows back.
  void Finish();

  QLabel* MessageLabel() const { return FMessage; }
  QProgressBar* ProgressBar() const { return FProgress; }

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  QLabel* FMessage = nullptr;
  QProgressBar* FProgress = nullptr;
  bool FTerminated = false;
  bool FShowing = false;
  QPointer<QWidget> FPreviouslyActive;
};
