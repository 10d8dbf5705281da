/*
 * Keeps the modification time and size of opened attachment files and compares them with the disk
 * to find the edited ones. Register stores the state in a hash keyed by attachment ID, ChangedIDs
 * compares against it, and Check runs the two callbacks on the result and then records the file's
 * current state. Registering an ID again overwrites its entry.
 */
#include "attachments/TOpenAttachTracker.h"

#include <QFileInfo>

void TOpenAttachTracker::Register(int AAttachID, const QString& AFileName) {
  const QFileInfo info(AFileName);
  TQLXOpenAttach& entry = FEntries[AAttachID];
  entry.FileName = AFileName;
  entry.LastModified = info.lastModified();
  entry.Size = info.size();
  entry.PromptFlag = false;
}

void TOpenAttachTracker::Forget(int AAttachID) { FEntries.remove(AAttachID); }

void TOpenAttachTracker::Clear() { FEntries.clear(); }

const TQLXOpenAttach* TOpenAttachTracker::Entry(int AAttachID) const {
  const auto found = FEntries.constFind(AAttachID);
  return found == FEntries.cend() ? nullptr : &found.value();
}

bool TOpenAttachTracker::Changed(const TQLXOpenAttach& AEntry) const {
  const QFileInfo info(AEntry.FileName);
  return info.exists() && (info.lastModified() != AEntry.LastModified || info.size() != AEntry.Size);
}

QList<int> TOpenAttachTracker::ChangedIDs() const {
  QList<int> ids;
  for (auto it = FEntries.cbegin(); it != FEntries.cend(); ++it)
    if (Changed(it.value())) ids << it.key();
  // A QHash iterates in no fixed order; sorting makes the questions come by ascending ID.
  std::sort(ids.begin(), ids.end());
  return ids;
}

void TOpenAttachTracker::Check(const TAsk& AAsk, const TUpdate& AUpdate) {
  for (int id : ChangedIDs()) {
    // The question may run an event loop in which the entry is renewed,
    // forgotten or asked about by a second activation: look it up each time.
    auto entry = FEntries.find(id);
    if (entry == FEntries.end() || entry->PromptFlag) continue;
    entry->PromptFlag = true;
    const QString fileName = entry->FileName;
    const bool take = AAsk(id, fileName);
    if (take && FEntries.contains(id)) AUpdate(id, fileName);  // raising leaves PromptFlag set
    entry = FEntries.find(id);
    // Another name here means the entry was renewed during a callback, so its fresh state must
    // stay.
    if (entry == FEntries.end() || entry->FileName != fileName) continue;
    const QFileInfo info(fileName);
    // A refused change also gets here and counts as seen, so it is not asked about again.
    entry->PromptFlag = false;
    entry->LastModified = info.lastModified();
    entry->Size = info.size();
  }
}
