#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

// One opened attachment file, as last seen.
struct TQLXOpenAttach {
  QDateTime LastModified;
  qint64 Size = -1;
  bool PromptFlag = false;  // a question about this file is on screen
  QString FileName;
};

// The embedded attachments handed out as temporary files, watched for
// changes the user saves there so they can be taken back into the notes file.
class TOpenAttachTracker {
 public:
  // Asked about a changed file; true takes it back.
  using TAsk = std::function<bool(int AAttachID, const QString& AFileName)>;
  // Takes a changed file back; raises on failure.
  using TUpdate = std::function<void(int AAttachID, const QString& AFileName)>;

  // (Re)starts watching AFileName as the copy of attachment AAttachID.
  void Register(int AAttachID, const QString& AFileName);
  void Forget(int AAttachID);
  void Clear();
  bool IsEmpty() const { return FEntries.isEmpty(); }
  const TQLXOpenAttach* Entry(int AAttachID) const;

  // Attachments whose file exists and changed (time or size) since last seen.
  QList<int> ChangedIDs() const;
  // Asks once per change about each changed file that is not already being
  // asked about, and takes back those answered yes. Afterwards the file's
  // state counts as seen; when AUpdate raises, the entry stays marked as
  // being asked about (so it is not asked again until the attachment is
  // opened anew) and the error propagates.
  void Check(const TAsk& AAsk, const TUpdate& AUpdate);

 private:
  bool Changed(const TQLXOpenAttach& AEntry) const;
  QHash<int, TQLXOpenAttach> FEntries;
};
