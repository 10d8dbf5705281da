/*
 * Shows a modal progress window beside the caller's own work instead of blocking it. Start shows
 * the window and clears the stop flag, SetProgress moves the bar and Finish hides it. Every way to
 * stop ends in FTerminated, which the caller polls; SetProgress handles no events, so the caller
 * must process them between steps.
 */
#include "importexport/widget/TWaitDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/LanguageFile.h"

TWaitDialog::TWaitDialog(QWidget* AParent) : QDialog(AParent) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), QStringLiteral("QLXWait"));
  setObjectName(QStringLiteral("frmQLXWait"));
  setWindowTitle(texts.Caption(QStringLiteral("Please Wait...")));
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint &
                 ~Qt::WindowCloseButtonHint);
  // Shown without exec(): the caller goes on with the rebuild while the
  // dialog, application-modal, keeps the user out of every other window.
  setWindowModality(Qt::ApplicationModal);
  setCursor(Qt::WaitCursor);

  FMessage = new QLabel(QStringLiteral("Wait..."), this);
  FMessage->setAlignment(Qt::AlignCenter);
  FMessage->setWordWrap(true);
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 100);
  FProgress->setValue(0);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* abort = buttons->addButton(texts.Text(u"btnAbort", QStringLiteral("Abort")), QDialogButtonBox::RejectRole);
  abort->setObjectName(QStringLiteral("btnAbort"));
  abort->setDefault(true);
  // Overrides the dialog's wait cursor, to show that the button can be clicked.
  abort->setCursor(Qt::ArrowCursor);
  // The box's rejected signal is not connected, so a click sets the flag and the dialog stays up
  // until it is hidden by the caller.
  connect(abort, &QPushButton::clicked, this, [this] { FTerminated = true; });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 12);
  layout->setSpacing(12);
  layout->addWidget(FMessage);
  layout->addWidget(FProgress);
  layout->addWidget(buttons, 0, Qt::AlignHCenter);
  setMinimumWidth(360);
}

TWaitDialog::~TWaitDialog() { Finish(); }

void TWaitDialog::Start(const QString& AMessage) {
  FMessage->setText(AMessage);
  FProgress->setValue(0);
  FTerminated = false;
  // A second Start without Finish keeps the window noted first; by then the active one could be
  // this dialog. For the same reason it is noted before show().
  if (!FShowing) {
    FShowing = true;
    FPreviouslyActive = QApplication::activeWindow();
  }
  show();
  raise();
  activateWindow();
  // Lets the dialog appear before the caller's long work begins.
  QApplication::processEvents();
}

// QProgressBar ignores a value outside its range, so 130 is brought down to 100 to fill the bar.
void TWaitDialog::SetProgress(int APercent) { FProgress->setValue(qBound(0, APercent, 100)); }

void TWaitDialog::Finish() {
  if (!FShowing) return;
  FShowing = false;
  hide();
  // The QPointer is null if that window was deleted in the meantime.
  if (FPreviouslyActive) FPreviouslyActive->activateWindow();
}

// Escape and the window's close box ask to stop, like "Abort".
void TWaitDialog::reject() { FTerminated = true; }

void TWaitDialog::closeEvent(QCloseEvent* AEvent) {
  FTerminated = true;
  // Accepting the event would hide the dialog while the work still runs.
  AEvent->ignore();
}
