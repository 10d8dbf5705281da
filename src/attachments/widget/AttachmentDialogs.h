#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "attachments/TAttachItem.h"

class QWidget;
class TAttachments;

// The questions and file choosers of the attachment commands.
namespace AttachmentDialogs {

// The warning with OK and Cancel before attachments are deleted; ATitle is
// the box's title. True on OK.
bool ConfirmDelete(QWidget* AParent, const QString& ATitle, const QList<TAttachItem>& AItems);
// The prompt of the item picker that moves attachments.
QString MovePrompt(const QList<TAttachItem>& AItems);
// "Rename" / "New name:" and "Add Comment" / "Comment on <name>:"; empty
// when cancelled.
std::optional<QString> AskName(QWidget* AParent, const TAttachItem& AItem);
std::optional<QString> AskComment(QWidget* AParent, const TAttachItem& AItem);

// Writes AItems out: into one chosen folder, each under its name, or
// (AEachUnderAName) each through a save dialog of its own, where cancelling
// one stops the rest. AFolder is where the choosers start and becomes the
// last folder written to. Folder links write nothing. Stops at the first
// failure, which AShowError reports.
void Save(QWidget* AParent, TAttachments& AAttachments, const QList<TAttachItem>& AItems, bool AEachUnderAName,
          QString& AFolder, const std::function<void(const QString&)>& AShowError);

}  // namespace AttachmentDialogs
