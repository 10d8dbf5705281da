#include "attachments/widget/TAttachPathDialog.h"

#include <QCheckBox>
#include <QGridLayout>

TAttachPathDialog::TAttachPathDialog(TAttachKind AKind, const QString& AFolder, bool ARelative, QWidget* AParent)
    : QFileDialog(AParent, QString(), AFolder) {
  setObjectName(QStringLiteral("TAttachPathDialog"));
  setAcceptMode(QFileDialog::AcceptOpen);
  if (AKind == akFolderLink) {
    setWindowTitle(QStringLiteral("Add Shortcuts (Folder)"));
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
  } else {
    setWindowTitle(AKind == akFileLink ? QStringLiteral("Add Shortcuts (File)") : QStringLiteral("Add Attachments"));
    setFileMode(QFileDialog::ExistingFiles);
    // Every file: a "*.*" pattern would leave out names without a dot.
    setNameFilter(QStringLiteral("All files (*)"));
  }
  if (AKind == akEmbedded) return;
  // The box needs the dialog's own widgets, so the desktop's dialog is not used.
  setOption(QFileDialog::DontUseNativeDialog);
  FRelative = new QCheckBox(tr("&Relative path"), this);
  FRelative->setObjectName(QStringLiteral("RelativePath"));
  FRelative->setChecked(ARelative);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(FRelative, grid->rowCount(), 0, 1, -1);
}

bool TAttachPathDialog::Relative() const { return FRelative && FRelative->isChecked(); }
