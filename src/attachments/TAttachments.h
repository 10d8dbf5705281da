#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "attachments/AttachmentPacking.h"
#include "attachments/TAttachItem.h"

class Tdm;
class TAttachmentFolder;

// The attachment operations on the open notes file. Each writing operation
// runs in one transaction of the store: when it raises (EAttachmentError, or
// the store's and engine's errors) nothing of it stays. Writing operations do
// nothing when the file cannot be written.
//
// Data of an enciphered item is enciphered with the session item password;
// an operation that needs it while the session has none raises, so an
// enciphered item is never written with an empty key.
class TAttachments {
 public:
  explicit TAttachments(Tdm& ADm) : FDm(ADm) {}

  // --- Link targets -------------------------------------------------------
  // Relative link targets are relative to the notes file's folder.
  QString NotesFolder() const;
  QString ResolveTarget(const QString& ATarget) const;
  QString LinkTarget(const QString& APath, bool ARelative) const;

  // --- Reading ------------------------------------------------------------
  std::vector<TAttachItem> Load(int ANoteID, int AItemID);
  // The item password for an item's data: empty for a plain item; the
  // session password for an enciphered one (raises when the session has none).
  QByteArray KeyOfItem(int ANoteID, int AItemID) const;
  QByteArray KeyOfAttachment(int AAttachID) const;

  // --- Adding -------------------------------------------------------------
  // Adds the paths that exist (files for embedded attachments and file
  // links, folders for folder links; others are skipped) to one item, all in
  // one transaction, and returns the new attachments in order. The target of
  // an embedded attachment is the source path when ASourceAsTarget is set
  // (dropped files), else empty. AProgress counts bytes over all files.
  std::vector<TAttachItem> Add(int ANoteID, int AItemID, TAttachKind AKind, const QStringList& APaths, bool ARelative,
                               bool ASourceAsTarget = false, const AttachmentPacking::TProgress& AProgress = {});

  // --- Writing out --------------------------------------------------------
  // Writes one attachment to APath, replacing an existing file only once the
  // new one is complete (a failure leaves it as it was): embedded data is
  // unpacked, a file link's target copied. A folder link writes nothing and
  // gives false.
  bool Save(int AAttachID, const QString& APath, const AttachmentPacking::TProgress& AProgress = {});
  // Writes an embedded attachment into AFolder under a free name made from
  // its stored name and returns the path (for opening it).
  QString WriteToFolder(int AAttachID, TAttachmentFolder& AFolder);

  // --- Changing -----------------------------------------------------------
  // Replaces the data of an embedded attachment with the file AFileName (an
  // opened attachment taken back) and returns the updated attachment.
  TAttachItem Update(int AAttachID, const QString& AFileName);
  void Delete(const QList<int>& AAttachIDs);
  // Moves attachments to another item; the data of embedded ones is
  // converted when one item is enciphered and the other is not. Returns the
  // number moved (0 when the target is the attachments' own item).
  int Move(const QList<int>& AAttachIDs, int ADestNoteID, int ADestItemID);
  // Stores CleanName(ANewName) and returns it; empty (nothing stored) when
  // it is empty.
  QString Rename(int AAttachID, const QString& ANewName);
  void Comment(int AAttachID, const QString& AComment);

  // --- The list of all attachments ----------------------------------------
  struct TListEntry {
    TAttachItem Item;
    int NoteID = 0;
    int ItemID = 0;
  };
  // Every attachment of the file (ANoteID 0: of every note) whose name holds
  // each of AWords (from its start when AFromStart), compared with or
  // without regard to case.
  std::vector<TListEntry> List(int ANoteID, const QStringList& AWords, bool AFromStart, bool ACaseSensitive);

  // --- Names --------------------------------------------------------------
  // A stored name made safe as one path component: its base name only, never
  // empty, ".", ".." or with a separator.
  static QString SafeFileName(const QString& AStoredName);
  // A typed name with \ / : * ? " < > | replaced by "_", trimmed.
  static QString CleanName(const QString& ATyped);

 private:
  TAttachItem AddOne(int ANoteID, int AItemID, TAttachKind AKind, const QString& APath, bool ARelative,
                     bool ASourceAsTarget, const QByteArray& AKey, const AttachmentPacking::TProgress& AProgress);
  // The row of an attachment; raises when there is none.
  TAttachRecord ExistingRecord(int AAttachID) const;
  bool SaveRecord(const TAttachRecord& ARecord, const QString& APath, const AttachmentPacking::TProgress& AProgress);
  struct TPackedFile;
  TPackedFile PackFile(const QString& AFileName, const QByteArray& AKey, const AttachmentPacking::TProgress& AProgress);

  Tdm& FDm;
};
