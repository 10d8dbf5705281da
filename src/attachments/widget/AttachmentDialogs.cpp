/*
 * Builds the message boxes, input dialogs and file choosers for deleting, moving, renaming,
 * commenting on and saving attachments. The question functions only return the user's answer and
 * change no attachment themselves. Save goes further: it picks a path for each item, hands it to
 * TAttachments::Save and turns an exception into a call of AShowError. The folder it ends up with
 * goes back through AFolder, so the caller can start the next save there.
 */
#include "attachments/widget/AttachmentDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachments.h"
#include "config/LanguageFile.h"
#include "platform/TBusyCursor.h"

namespace AttachmentDialogs {

bool ConfirmDelete(QWidget* AParent, const QString& ATitle, const QList<TAttachItem>& AItems) {
  QString question;
  QString detail;
  if (AItems.size() == 1) {
    // The placeholder is filled in after the text lookup, so a translated text must contain %s for
    // the name to appear.
    question = qlx::LangText(u"strDelAttach", QStringLiteral("Are you sure you want to delete attachment '%s'?"))
                   .replace(QStringLiteral("%s"), AItems.first().Name);
    detail = QStringLiteral("Attachment will be permanently deleted and the target file of the shortcut will not be deleted.");
  } else {
    question = QStringLiteral("Are you sure you want to delete the following %d attachments?")
                   .replace(QStringLiteral("%d"), QString::number(AItems.size()));
    for (const TAttachItem& item : AItems) detail += item.Name + QLatin1Char('\n');
    detail += QStringLiteral("\nAttachments will be permanently deleted and the target file of the shortcut will not be deleted.");
  }
  QMessageBox box(QMessageBox::Warning, ATitle, question, QMessageBox::Ok | QMessageBox::Cancel, AParent);
  box.setInformativeText(detail);
  return box.exec() == QMessageBox::Ok;
}

QString MovePrompt(const QList<TAttachItem>& AItems) {
  return AItems.size() == 1
             ? QStringLiteral("Select the place where you want to move: '%s'.").replace(QStringLiteral("%s"), AItems.first().Name)
             : QStringLiteral("Select the place where you want to move these %d attachments.")
                   .replace(QStringLiteral("%d"), QString::number(AItems.size()));
}

std::optional<QString> AskName(QWidget* AParent, const TAttachItem& AItem) {
  bool ok = false;
  const QString typed = QInputDialog::getText(AParent, QStringLiteral("Rename"), QStringLiteral("New name:"),
                                              QLineEdit::Normal, AItem.Name, &ok);
  // OK on an emptied field gives an empty string, which differs from the nullopt of a cancelled
  // dialog; callers must test for a value, not for text.
  return ok ? std::optional<QString>(typed) : std::nullopt;
}

std::optional<QString> AskComment(QWidget* AParent, const TAttachItem& AItem) {
  bool ok = false;
  const QString comment = QInputDialog::getText(
      AParent, QStringLiteral("Add Comment"), QStringLiteral("Comment on <%s>:").replace(QStringLiteral("%s"), AItem.Name),
      QLineEdit::Normal, AItem.Comment, &ok);
  return ok ? std::optional<QString>(comment) : std::nullopt;
}

void Save(QWidget* AParent, TAttachments& AAttachments, const QList<TAttachItem>& AItems, bool AEachUnderAName,
          QString& AFolder, const std::function<void(const QString&)>& AShowError) {
  if (AItems.isEmpty()) return;
  QString folder;
  if (!AEachUnderAName) {
    folder = QFileDialog::getExistingDirectory(AParent, QString(), AFolder);
    if (folder.isEmpty()) return;
    // Set only after a folder was chosen, so cancelling leaves the caller's folder as it was.
    AFolder = folder;
  }
  for (const TAttachItem& item : AItems) {
    if (item.AttachFlag == akFolderLink) continue;  // nothing to write
    const QString name = TAttachments::SafeFileName(item.Name);
    QString path;
    if (AEachUnderAName) {
      path = QFileDialog::getSaveFileName(AParent, QString(), QDir(AFolder).filePath(name));
      if (path.isEmpty()) return;  // cancelling one stops the rest
      // Updated before the write, so the next chooser starts here even if this write fails.
      // Choosing /tmp/a/x.txt makes it /tmp/a.
      AFolder = QFileInfo(path).absolutePath();
    } else {
      path = QDir(folder).filePath(name);
    }
    try {
      // Lives inside the try block, so it is destroyed before the handler below shows the error.
      const TBusyCursor busy;
      AAttachments.Save(item.AID, path);
    } catch (const std::exception& e) {
      AShowError(EAttachmentError::MessageOf(e));
      // Items written before the failure stay on disk.
      return;
    }
  }
}

}  // namespace AttachmentDialogs
