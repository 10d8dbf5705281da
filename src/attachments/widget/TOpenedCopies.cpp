/*
 * Manages the life of attachment copies on disk, from writing them out to taking changes back or
 * moving them aside. Write registers watched copies with FTracker, Check and Close ask about those
 * that changed, and FAttachments.Update stores an accepted one. FChecking is shared by Check and
 * Close so that their message boxes never overlap, and FToldKept carries IDs from a read-only
 * Check over to Close. Close comes last, as it clears the tracker and normally removes the folder.
 */
#include "attachments/widget/TOpenedCopies.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScopedValueRollback>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachments.h"
#include "platform/TBusyCursor.h"

namespace {

// Moves AFile into AFolder (a copy and a removal across file systems);
// returns the new path, or an empty string when it could not be moved.
QString MoveInto(const QString& AFile, const QString& AFolder) {
  if (!QDir().mkpath(AFolder)) return {};
  // QFile::rename and QFile::copy both refuse an existing target, so an unused name is needed when
  // an earlier kept copy has the same one.
  const QString target = TAttachmentFolder::FreePathIn(AFolder, QFileInfo(AFile).fileName());
  if (QFile::rename(AFile, target)) return target;
  if (!QFile::copy(AFile, target)) return {};
  QFile::remove(AFile);
  return target;
}

}  // namespace

TOpenedCopies::TOpenedCopies(TAttachments& AAttachments, QWidget* AParent, QString ATitle, QString AKeptFolder,
                             TShowError AShowError)
    : FAttachments(AAttachments),
      FParent(AParent),
      FTitle(std::move(ATitle)),
      FKeptFolder(std::move(AKeptFolder)),
      FShowError(std::move(AShowError)) {}

QString TOpenedCopies::Write(int AAttachID, bool AWatch) {
  const QString path = FAttachments.WriteToFolder(AAttachID, FFolder);
  // Registered only after the write: if that raises, no copy is watched.
  if (AWatch) FTracker.Register(AAttachID, path);
  return path;
}

void TOpenedCopies::Forget(int AAttachID) {
  FTracker.Forget(AAttachID);
  // Close starts its list of copies to keep from FToldKept, so the ID has to leave both places.
  FToldKept.remove(AAttachID);
}

bool TOpenedCopies::AskUpdate(const QString& AFileName) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Update attachment"),
                  AFileName + QStringLiteral(" has been changed, Update attachment with this file?"),
                  QMessageBox::Yes | QMessageBox::No, FParent);
  return box.exec() == QMessageBox::Yes;
}

void TOpenedCopies::TellKept(int AAttachID, const QString& AFileName) {
  // Remembered so that Close moves this copy out whether or not the tracker still reports it as
  // changed.
  FToldKept.insert(AAttachID);
  QMessageBox box(QMessageBox::Information, FTitle,
                  QObject::tr("%1 has been changed, but this notes file is open read-only, so the attachment cannot "
                              "be updated.")
                      .arg(AFileName),
                  QMessageBox::Close, FParent);
  box.setInformativeText(
      QObject::tr("The changed copy is kept: when the notes file closes it is moved to the folder %1.")
          .arg(QDir::toNativeSeparators(FKeptFolder)));
  box.exec();
}

void TOpenedCopies::Check(bool AReadOnly, const std::function<void(const TAttachItem&)>& AOnUpdated) {
  // The question is modal: an activation while it is on screen asks nothing.
  if (FChecking || FTracker.IsEmpty()) return;
  // The flag is restored on every way out, exceptions included; otherwise a failed check would
  // block all later ones.
  const QScopedValueRollback<bool> checking(FChecking, true);
  try {
    if (AReadOnly) {
      // In a read-only file the update callback is empty, so the attachment stays as it is
      // whatever the first callback answers.
      FTracker.Check(
          [this](int AAttachID, const QString& AFileName) {
            TellKept(AAttachID, AFileName);
            return false;
          },
          [](int, const QString&) {});
    } else {
      FTracker.Check([this](int, const QString& AFileName) { return AskUpdate(AFileName); },
                     [&](int AAttachID, const QString& AFileName) {
                       const TBusyCursor busy;
                       AOnUpdated(FAttachments.Update(AAttachID, AFileName));
                     });
    }
  } catch (const std::exception& e) {
    FShowError(EAttachmentError::MessageOf(e));
  }
}

void TOpenedCopies::Close(bool AReadOnly) {
  // No activation check may ask about the same copies meanwhile.
  const QScopedValueRollback<bool> checking(FChecking, true);
  // Collects the copies to rescue. In a writable file with changed copies 3 and 5, refusing 3 and
  // failing to update 5 leaves only 5 in the set; 3 is not moved and goes with the folder.
  QSet<int> keep = FToldKept;
  for (int id : FTracker.ChangedIDs()) {
    const TQLXOpenAttach* entry = FTracker.Entry(id);
    if (AReadOnly) {
      keep.insert(id);
    } else if (AskUpdate(entry->FileName)) {
      // Caught for each copy, so one failed update neither loses that copy nor stops the questions
      // about the others.
      try {
        const TBusyCursor busy;
        FAttachments.Update(id, entry->FileName);
      } catch (const std::exception& e) {
        FShowError(EAttachmentError::MessageOf(e));
        keep.insert(id);
      }
    }
  }
  QStringList moved;
  QStringList lost;
  for (int id : keep) {
    const TQLXOpenAttach* entry = FTracker.Entry(id);
    // An ID from FToldKept may have no tracker entry any more, and the file itself may be gone;
    // both are passed over.
    if (!entry || !QFileInfo::exists(entry->FileName)) continue;
    const QString target = MoveInto(entry->FileName, FKeptFolder);
    (target.isEmpty() ? lost : moved) << QDir::toNativeSeparators(target.isEmpty() ? entry->FileName : target);
  }
  if (!moved.isEmpty()) {
    QMessageBox box(QMessageBox::Information, FTitle,
                    QObject::tr("Changed attachment copies that were not taken into the notes file have been kept:"),
                    QMessageBox::Close, FParent);
    box.setInformativeText(moved.join(QLatin1Char('\n')));
    box.exec();
  }
  // Only now, as the loop above reads the file paths from the tracker's entries.
  FTracker.Clear();
  FToldKept.clear();
  // A copy that could not be moved keeps its folder.
  if (lost.isEmpty())
    FFolder.Remove();
  else
    FShowError(QObject::tr("These changed copies could not be moved and stay where they are:\n%1")
                   .arg(lost.join(QLatin1Char('\n'))));
}
