/*
 * Lets the user pick one of the given applications and starts a program on a file. The constructor
 * fills the list in the order of FApps, and Chosen uses the current row as an index into FApps, so
 * the list must stay unsorted. Launch is static and independent of the dialog: the caller passes
 * it the application to start.
 */
#include "attachments/widget/TOpenWithDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "attachments/widget/TAttachListModel.h"

TOpenWithDialog::TOpenWithDialog(const QString& AFileName, std::vector<qlx::TDesktopApp> AApps, QWidget* AParent)
    : QDialog(AParent), FApps(std::move(AApps)), FList(new QListWidget(this)) {
  setObjectName(QStringLiteral("TOpenWithDialog"));
  setWindowTitle(QStringLiteral("Open With"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(
      tr("Choose the program to open \"%1\" with:").arg(QFileInfo(AFileName).fileName()), this);
  prompt->setWordWrap(true);
  layout->addWidget(prompt);
  FList->setIconSize(QSize(24, 24));
  for (const qlx::TDesktopApp& app : FApps) {
    // An application's icon is either an absolute path or a name in the icon theme; if neither
    // gives an image, the generic program icon is tried, then the generic file icon.
    QIcon icon = QFileInfo(app.Icon).isAbsolute() ? QIcon(app.Icon) : QIcon::fromTheme(app.Icon);
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"),
                                               AttachCells::FileIcon(QString(), false));
    new QListWidgetItem(icon, app.Name, FList);
  }
  layout->addWidget(FList, 1);
  if (FApps.empty()) {
    auto* none = new QLabel(tr("No program of this desktop declares that it opens this type of file."), this);
    none->setWordWrap(true);
    layout->addWidget(none);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&Open"));
  // Open stays disabled until a row is current. The handler below has to be connected before
  // setCurrentRow(0) near the end, since that call's signal enables the button; with no
  // applications it remains disabled.
  buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QListWidget::currentRowChanged, this,
          [buttons](int row) { buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
  connect(FList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  if (!FApps.empty()) FList->setCurrentRow(0);
  resize(380, 360);
}

// Points into FApps, so the result is valid only while the dialog lives. Cancel does not clear the
// row: the dialog's result tells whether the choice counts.
const qlx::TDesktopApp* TOpenWithDialog::Chosen() const {
  const int row = FList->currentRow();
  return row >= 0 && row < int(FApps.size()) ? &FApps[row] : nullptr;
}

bool TOpenWithDialog::Launch(const qlx::TDesktopApp& AApp, const QString& AFileName) {
  const QStringList args =
      qlx::TDesktopApps::LaunchArguments(AApp, AFileName, qlx::TDesktopApps::TerminalProgram());
  if (args.isEmpty()) return false;
  // The first argument is the program, the rest are its own arguments; it starts in the file's
  // folder.
  return QProcess::startDetached(args.first(), args.mid(1), QFileInfo(AFileName).absolutePath());
}
