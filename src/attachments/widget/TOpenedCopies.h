#pragma once

#include <QSet>
#include <QString>
#include <functional>

#include "attachments/TAttachItem.h"
#include "attachments/TAttachmentFolder.h"
#include "attachments/TOpenAttachTracker.h"

class QWidget;
class TAttachments;

// The embedded attachments handed to other programs as files: written into
// the private attachment folder and watched. Copies the user changed are
// taken back on request when the program becomes active again and when the
// notes file closes; those that cannot be (a read-only notes file, a failed
// update) are moved to the kept folder before the attachment folder goes.
class TOpenedCopies {
 public:
  using TShowError = std::function<void(const QString& AText)>;

  // ATitle: the title of the message boxes.
  TOpenedCopies(TAttachments& AAttachments, QWidget* AParent, QString ATitle, QString AKeptFolder,
                TShowError AShowError);

  // Writes an embedded attachment into the folder; a watched copy is one
  // opened by a program. Raises on failure.
  QString Write(int AAttachID, bool AWatch);
  // The attachment was deleted: its copy is no longer asked about.
  void Forget(int AAttachID);
  // Asks about each changed copy (only tells where it is kept when the notes
  // file is read-only); AOnUpdated gets each attachment taken back.
  void Check(bool AReadOnly, const std::function<void(const TAttachItem&)>& AOnUpdated);
  // The notes file closes: the last questions, kept copies moved out, the
  // folder removed.
  void Close(bool AReadOnly);

  const TAttachmentFolder& Folder() const { return FFolder; }
  const TOpenAttachTracker& Tracker() const { return FTracker; }
  const QString& KeptFolder() const { return FKeptFolder; }

 private:
  bool AskUpdate(const QString& AFileName);
  void TellKept(int AAttachID, const QString& AFileName);

  TAttachments& FAttachments;
  QWidget* FParent;
  QString FTitle;
  QString FKeptFolder;
  TShowError FShowError;
  TAttachmentFolder FFolder;
  TOpenAttachTracker FTracker;
  QSet<int> FToldKept;  // changed copies of a read-only file the user was told about
  bool FChecking = false;  // a question is on screen
};
