/*
 * Shows a file or folder chooser with an added check box and turns the choice into a link target.
 * The constructor sets up the dialog, done() records the check box as it closes, and PickTarget
 * reads that record to choose between a relative and a full target.
 */
#include "links/widget/TFileLinkOpenDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QStandardPaths>

#include "links/LinkTexts.h"

namespace {

QString StartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The reported documents location need not exist on disk, so it is checked before use.
  return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

TFileLinkOpenDialog::TFileLinkOpenDialog(QWidget* AParent, const QString& ATitle, bool AFolders, bool AMultiple)
    : QFileDialog(AParent, ATitle, StartFolder()), FRelativeBox(new QCheckBox(tr("Use relative path"), this)) {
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
  // Adds a new row below Qt's own widgets; the column span of -1 stretches the box to the right
  // edge.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(FRelativeBox, grid->rowCount(), 0, 1, -1);
}

void TFileLinkOpenDialog::done(int AResult) {
  // Accepting and cancelling both pass through done(), so FRelative is current once exec()
  // returns.
  FRelative = FRelativeBox->isChecked();
  QFileDialog::done(AResult);
}

std::optional<QString> TFileLinkOpenDialog::PickTarget(QWidget* AParent, bool AFolder, const QString& ANotesFolder) {
  TFileLinkOpenDialog dialog(AParent, AFolder ? tr("Select folder to link to") : tr("Select file to link to"), AFolder,
                             false);
  // Cancelling and an empty selection give the same result, so first() below always has an
  // element.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().first();
  return AFolder ? qlx::FolderLinkTarget(path, ANotesFolder, dialog.FRelative)
                 : qlx::FileLinkTarget(path, ANotesFolder, dialog.FRelative);
}
