#include "links/widget/TFileLinkOpenDialog.h"

#include <QCheckBox>
#include <QGridLayout>

TFileLinkOpenDialog::TFileLinkOpenDialog(QWidget* AParent, const QString& ATitle, const QString& AStartFolder,
                                         bool AFolders, bool AMultiple)
    : QFileDialog(AParent, ATitle, AStartFolder), FRelativeBox(new QCheckBox(tr("Use relative path"), this)) {
  // Our own dialog: the desktop's native one cannot take the check box.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  if (AFolders) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
  } else {
    setFileMode(AMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    setNameFilter(tr("All files (*)"));
  }
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(FRelativeBox, grid->rowCount(), 0, 1, -1);
}

void TFileLinkOpenDialog::done(int AResult) {
  FRelative = FRelativeBox->isChecked();
  QFileDialog::done(AResult);
}
