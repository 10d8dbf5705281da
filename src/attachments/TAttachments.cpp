/*
 * Adds, saves, changes, moves and lists the attachments of a notes file, working on the Attach
 * table through FDm. An embedded file is packed, and enciphered for an encrypted item, into a
 * temporary file first; then its row is written and the data put in by attachment ID. Saving goes
 * the other way, from the stored data through Unpack into the target file. Links store just a
 * path, which may be relative to the notes file's folder. The item decides whether a key is
 * needed, so the item password must have been entered before embedded data of an encrypted item is
 * written or read.
 */
#include "attachments/TAttachments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachmentFolder.h"
#include "common/FileNames.h"
#include "engine/VelBlobDevice.h"
#include "protection/ItemCipherWriter.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

using StoreSql::Esc;
using StoreSql::Format;

namespace {

// Sizes are kept as 32-bit numbers.
constexpr qint64 kMaxFileSize = (qint64(1) << 31) - 1;

[[noreturn]] void Fail(const QString& AMessage) { throw EAttachmentError(AMessage); }

// Embedded files and file links need a file, folder links a folder. A path that does not exist
// fits neither.
bool PathFits(TAttachKind AKind, const QFileInfo& AInfo) {
  return AKind == akFolderLink ? AInfo.isDir() : AInfo.isFile();
}

// Cleaning drops a trailing slash, so "/home/docs/" gives "docs" instead of an empty name. The
// root has no file name and keeps its path as the name.
QString NameOfPath(const QString& APath) {
  const QFileInfo info(QDir::cleanPath(APath));
  return info.fileName().isEmpty() ? QDir::cleanPath(APath) : info.fileName();
}

// Copies a whole device into another in pieces.
void CopyDevice(QIODevice& ASource, QIODevice& ADest, const AttachmentPacking::TProgress& AProgress) {
  QByteArray piece(AttachmentPacking::kPieceSize, Qt::Uninitialized);
  qint64 done = 0;
  for (;;) {
    // Short reads do no harm here, since just the bytes received are written on; 0 ends the copy.
    const qint64 got = ASource.read(piece.data(), piece.size());
    if (got < 0) Fail(QStringLiteral("Cannot read the file: %1").arg(ASource.errorString()));
    if (got == 0) return;
    if (ADest.write(piece.constData(), got) != got)
      Fail(QStringLiteral("Cannot write the file: %1").arg(ADest.errorString()));
    done += got;
    if (AProgress && !AProgress(done)) Fail(QStringLiteral("Stopped."));
  }
}

}  // namespace

// --- Link targets ---------------------------------------------------------

QString TAttachments::NotesFolder() const { return QFileInfo(FDm.GetDatabaseFileName()).absolutePath(); }

// An absolute target passes through unchanged. With the notes file in /n/a, "../b/x.txt" becomes
// /n/b/x.txt.
QString TAttachments::ResolveTarget(const QString& ATarget) const {
  return QDir::cleanPath(QDir(NotesFolder()).absoluteFilePath(ATarget));
}

// The counterpart of ResolveTarget: with the notes file in /n/a, /n/b/x.txt is stored as
// "../b/x.txt" when ARelative is set. Such a link keeps working when notes and target move
// together.
QString TAttachments::LinkTarget(const QString& APath, bool ARelative) const {
  const QString full = QFileInfo(APath).absoluteFilePath();
  return ARelative ? QDir(NotesFolder()).relativeFilePath(full) : full;
}

// --- Reading --------------------------------------------------------------

std::vector<TAttachItem> TAttachments::Load(int ANoteID, int AItemID) {
  std::vector<TAttachItem> items;
  // A notes file need not have the attachment table; that simply means no attachments.
  if (!FDm.TableExists(Schema::kAttachTable)) return items;
  for (const TAttachRecord& record : FDm.GetAttachRecords(ANoteID, AItemID))
    items.push_back(TAttachItem::FromRecord(record));
  return items;
}

// An empty key means that the item is not encrypted. A locked item raises an error instead, so its
// data cannot be taken for plain bytes by mistake.
QByteArray TAttachments::KeyOfItem(int ANoteID, int AItemID) const {
  if (!FDm.ItemIsEncrypt(ANoteID, AItemID)) return QByteArray();
  QByteArray key = FDm.SessionItemPassword();
  if (key.isEmpty()) Fail(QStringLiteral("The item is encrypted: enter the item password first."));
  return key;
}

QByteArray TAttachments::KeyOfAttachment(int AAttachID) const {
  const TAttachRecord record = ExistingRecord(AAttachID);
  return KeyOfItem(record.PID, record.NID);
}

// --- Adding ---------------------------------------------------------------

// A file packed (and enciphered) into a private temporary file: the packed
// size must be known before the value can be stored, and a file too large to
// store is refused before the notes file changes.
struct TAttachments::TPackedFile {
  // The temporary file is deleted with this object, so the struct has to live until EditAttachData
  // has read it.
  std::unique_ptr<QTemporaryFile> Data;  // at position 0
  qint64 Size = 0;
  // The byte count returned by Pack, as stored in the PS column.
  qint64 PackSize = 0;
};


// Returns the items added. Paths that do not fit AKind are skipped without an error, so the result
// can be shorter than APaths; it is empty when the notes file cannot be changed.
std::vector<TAttachItem> TAttachments::Add(int ANoteID, int AItemID, TAttachKind AKind, const QStringList& APaths,
                                           bool ARelative, bool ASourceAsTarget,
                                           const AttachmentPacking::TProgress& AProgress) {
  std::vector<TAttachItem> added;
  if (!FDm.SetModifyMode() || !FDm.CheckSpecialTable(Schema::kAttachTable, true)) return added;
  // Fetched before the transaction, so a locked item fails before any row is written. Links store
  // no file data and need no key.
  const QByteArray key = AKind == akEmbedded ? KeyOfItem(ANoteID, AItemID) : QByteArray();
  qint64 before = 0;  // bytes of the files already added, for the progress over all of them
  FDm.RunInTransaction([&] {
    for (const QString& path : APaths) {
      const QFileInfo info(path);
      if (!PathFits(AKind, info)) continue;
      // AddOne counts each file from 0. For files of 1000 and 500 bytes, the second one reports
      // 1000 + ADone, up to 1500.
      const auto progress = [&](qint64 ADone) { return !AProgress || AProgress(before + ADone); };
      added.push_back(AddOne(ANoteID, AItemID, AKind, path, ARelative, ASourceAsTarget, key, progress));
      if (AKind == akEmbedded) before += info.size();
    }
  });
  return added;
}

TAttachItem TAttachments::AddOne(int ANoteID, int AItemID, TAttachKind AKind, const QString& APath, bool ARelative,
                                 bool ASourceAsTarget, const QByteArray& AKey,
                                 const AttachmentPacking::TProgress& AProgress) {
  const QString name = NameOfPath(APath);
  if (AKind != akEmbedded) {
    // S and PS are left out, as a link has no stored data.
    FDm.ExecSQL(Format("Insert into Attach(PID,NID,Name,Cmt,T,CDate,MDate,Flag) values(%d,%d,'%s','%s','%s',NOW,NOW,%d)",
                       {ANoteID, AItemID, Esc(name), Esc(u""), Esc(LinkTarget(APath, ARelative)), int(AKind)}));
    // The row is read back so that the item carries the new ID and the dates that the database
    // filled in.
    return TAttachItem::FromRecord(FDm.GetAttachRecord(FDm.GetAttachLastAutoinc()));
  }
  const QString target = ASourceAsTarget ? QFileInfo(APath).absoluteFilePath() : QString();
  // The slow part, and the one most likely to fail, comes before the insert, which also needs both
  // sizes.
  TPackedFile packed = PackFile(APath, AKey, AProgress);
  // Every column is written before the data: a later change of the row
  // would make SQLite read the whole value into memory.
  FDm.ExecSQL(Format("Insert into Attach(PID,NID,Name,Cmt,T,S,PS,CDate,MDate,Flag) values(%d,%d,'%s','%s','%s',%d,%d,NOW,NOW,%d)",
                     {ANoteID, AItemID, Esc(name), Esc(u""), Esc(target), int(packed.Size), int(packed.PackSize),
                      int(akEmbedded)}));
  // Has to be asked directly after the insert, before another one changes the value.
  const int attachID = FDm.GetAttachLastAutoinc();
  FDm.EditAttachData(attachID, *packed.Data);
  return TAttachItem::FromRecord(FDm.GetAttachRecord(attachID));
}

// Returns the packed file rewound and ready to store. Both size limits are checked here, the plain
// size before packing and the packed size after it, when it is first known.
TAttachments::TPackedFile TAttachments::PackFile(const QString& AFileName, const QByteArray& AKey,
                                                 const AttachmentPacking::TProgress& AProgress) {
  QFile source(AFileName);
  if (!source.open(QIODevice::ReadOnly))
    Fail(QStringLiteral("Fail to add file\n%1\n%2").arg(AFileName, source.errorString()));
  TPackedFile packed;
  packed.Size = source.size();
  // The largest size allowed is 2147483647 bytes, which is what lets the callers cast Size to int
  // without loss.
  if (packed.Size > kMaxFileSize)
    Fail(QStringLiteral("'%1' is too large to attach: a file must be smaller than 2 GB.").arg(AFileName));
  packed.Data = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qlx-pack-XXXXXX"));
  QTemporaryFile& file = *packed.Data;
  if (!file.open()) Fail(QStringLiteral("Cannot make a temporary file: %1").arg(file.errorString()));
  if (AKey.isEmpty()) {
    packed.PackSize = AttachmentPacking::Pack(source, file, AProgress);
  } else {
    qlx::ItemCipherWriter cipher(file, AKey);
    packed.PackSize = AttachmentPacking::Pack(source, cipher, AProgress);
    // Finish belongs after the last byte from Pack and before the flush, so that the cipher's
    // output is complete in the file when it is flushed.
    if (!cipher.Finish()) Fail(QStringLiteral("Cannot write the temporary file: %1").arg(file.errorString()));
  }
  if (!file.flush()) Fail(QStringLiteral("Cannot write the temporary file: %1").arg(file.errorString()));
  // The limit depends on the open database, so it is asked for at each call.
  const qint64 limit = TVelBlobDevice::MaxValueSize(FDm.VelDatabase);
  if (packed.PackSize > limit)
    Fail(QStringLiteral("'%1' is too large to be stored in a notes file: it packs to %2 bytes, at most %3 fit.")
             .arg(AFileName)
             .arg(packed.PackSize)
             .arg(limit));
  // Packing leaves the position at the end, where a reader would find nothing.
  file.seek(0);
  return packed;
}

// --- Writing out ----------------------------------------------------------

bool TAttachments::Save(int AAttachID, const QString& APath, const AttachmentPacking::TProgress& AProgress) {
  return SaveRecord(ExistingRecord(AAttachID), APath, AProgress);
}

// The record is read first, so an unknown ID fails before the temporary folder is made.
QString TAttachments::WriteToFolder(int AAttachID, TAttachmentFolder& AFolder) {
  const TAttachRecord record = ExistingRecord(AAttachID);
  const QString path = AFolder.FreeFilePath(record.Name);
  SaveRecord(record, path, {});
  return path;
}

TAttachRecord TAttachments::ExistingRecord(int AAttachID) const {
  TAttachRecord record = FDm.GetAttachRecord(AAttachID);
  // The record of an ID that is not in the table comes back with AID -1.
  if (record.AID == -1) Fail(QStringLiteral("Can't find the specified attachment, Maybe it has be deleted."));
  return record;
}

// Writes a file link's target or the unpacked embedded data to APath. A folder link has no single
// file to write and gives false; other failures raise an error.
bool TAttachments::SaveRecord(const TAttachRecord& ARecord, const QString& APath,
                              const AttachmentPacking::TProgress& AProgress) {
  if (ARecord.Flag == akFolderLink) return false;
  // QSaveFile writes beside the target and replaces it at commit. If anything below throws, a file
  // already at APath stays as it was.
  QSaveFile out(APath);
  if (!out.open(QIODevice::WriteOnly)) Fail(QStringLiteral("Cannot write '%1': %2").arg(APath, out.errorString()));
  if (ARecord.Flag == akFileLink) {
    QFile source(ResolveTarget(ARecord.T));
    if (!source.open(QIODevice::ReadOnly))
      Fail(QStringLiteral("Can't find this target, Maybe it has been deleted or moved."));
    CopyDevice(source, out, AProgress);
  } else {
    const QByteArray key = KeyOfItem(ARecord.PID, ARecord.NID);
    std::unique_ptr<QIODevice> stored = FDm.GetAttachData(ARecord.AID);
    if (!stored) Fail(QStringLiteral("The stored attachment data is missing."));
    // S is the exact size expected, so data that unpacks to more or less is refused before the
    // commit.
    AttachmentPacking::Unpack(*stored, key, ARecord.S, out, AProgress);
  }
  if (!out.commit()) Fail(QStringLiteral("Cannot write '%1': %2").arg(APath, out.errorString()));
  return true;
}

// --- Changing -------------------------------------------------------------

TAttachItem TAttachments::Update(int AAttachID, const QString& AFileName) {
  const QByteArray key = KeyOfAttachment(AAttachID);
  if (!FDm.SetModifyMode()) Fail(QStringLiteral("The notes file is read-only."));
  // Packed before the transaction starts: if the file is unreadable or too large, the old data is
  // still in place.
  TPackedFile packed = PackFile(AFileName, key, {});
  FDm.RunInTransaction([&] {
    // The old value goes first, so that changing the row never reads it.
    FDm.ExecSQL(Format("update Attach set Data = NULL where AID = %d", {AAttachID}));
    FDm.ExecSQL(Format("update Attach set S = %d, PS = %d, MDate = Now where AID = %d",
                       {int(packed.Size), int(packed.PackSize), AAttachID}));
    FDm.EditAttachData(AAttachID, *packed.Data);
  });
  return TAttachItem::FromRecord(FDm.GetAttachRecord(AAttachID));
}

void TAttachments::Delete(const QList<int>& AAttachIDs) {
  if (!FDm.SetModifyMode()) return;
  FDm.RunInTransaction([&] {
    // An ID that no longer exists matches no row and is passed over.
    for (int id : AAttachIDs) FDm.ExecSQL(Format("delete from attach where AID = %d", {id}));
  });
}

// Returns how many attachments really moved. Unknown IDs and those already at the destination are
// skipped and not counted.
int TAttachments::Move(const QList<int>& AAttachIDs, int ADestNoteID, int ADestItemID) {
  if (!FDm.SetModifyMode()) return 0;
  const bool destEnciphered = FDm.ItemIsEncrypt(ADestNoteID, ADestItemID);
  int moved = 0;
  FDm.RunInTransaction([&] {
    for (int id : AAttachIDs) {
      const TAttachRecord record = FDm.GetAttachRecord(id);
      if (record.AID == -1 || (record.PID == ADestNoteID && record.NID == ADestItemID)) continue;
      const bool sourceEnciphered = FDm.ItemIsEncrypt(record.PID, record.NID);
      // Recoding is needed just when one side is encrypted and the other is not. Two encrypted
      // items share the session's item password, so the stored bytes fit both; links have no data
      // to recode.
      if (record.Flag == akEmbedded && sourceEnciphered != destEnciphered) {
        // The key comes from whichever side is encrypted, and raises an error if the password has
        // not been entered. Moving from a plain to an encrypted item takes the destination's key
        // and recodes from empty to key.
        const QByteArray key = sourceEnciphered ? KeyOfItem(record.PID, record.NID) : KeyOfItem(ADestNoteID, ADestItemID);
        FDm.RecodeAttachment(id, sourceEnciphered ? key : QByteArray(), destEnciphered ? key : QByteArray());
      }
      FDm.UpdateAttachRow(id, Format("UPDATE Attach SET PID = %d, NID = %d WHERE AID = %d", {ADestNoteID, ADestItemID, id}));
      ++moved;
    }
  });
  return moved;
}

// Returns the name as stored, which can differ from the one typed. An empty result means that
// nothing was renamed.
QString TAttachments::Rename(int AAttachID, const QString& ANewName) {
  const QString name = CleanName(ANewName);
  if (name.isEmpty() || !FDm.SetModifyMode()) return QString();
  FDm.UpdateAttachRow(AAttachID, Format("update attach set Name = '%s' where AID = %d", {Esc(name), AAttachID}));
  return name;
}

void TAttachments::Comment(int AAttachID, const QString& AComment) {
  FDm.UpdateAttachRow(AAttachID, Format("update attach set Cmt = '%s' where AID = %d", {Esc(AComment), AAttachID}));
}

// --- The list of all attachments ------------------------------------------

std::vector<TAttachments::TListEntry> TAttachments::List(int ANoteID, const QStringList& AWords, bool AFromStart,
                                                         bool ACaseSensitive) {
  // Each word has to match. "re" and "port" both occur in "Report.pdf" when case is ignored, but
  // with AFromStart "port" fails, as the name does not start with it. With no words every
  // attachment is listed.
  const Qt::CaseSensitivity cs = ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  std::vector<TListEntry> entries;
  for (const TAttachRecord& record : FDm.GetAllAttachRecords(ANoteID)) {
    const bool matches = std::all_of(AWords.cbegin(), AWords.cend(), [&](const QString& word) {
      return AFromStart ? record.Name.startsWith(word, cs) : record.Name.contains(word, cs);
    });
    // The owner's PID and NID go along, since the entries can belong to different items.
    if (matches) entries.push_back({TAttachItem::FromRecord(record), record.PID, record.NID});
  }
  return entries;
}

// --- Names ----------------------------------------------------------------

QString TAttachments::SafeFileName(const QString& AStoredName) {
  QString name = AStoredName;
  // Both kinds of separator are treated alike on each platform, so "..\..\a.txt" is cut down to
  // "a.txt" like its slash form.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  // Null characters go before the test for dots, as removing them could otherwise leave ".."
  // behind.
  name.remove(QChar(0));
  name = name.trimmed();
  // "docs/" leaves nothing after the slash, and "." and ".." name folders, so these get a fixed
  // name.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QStringLiteral("attachment");
  return name;
}

// Trimmed last, so a name of blanks becomes empty and Rename turns it down.
QString TAttachments::CleanName(const QString& ATyped) { return qlx::ReplaceFileNameChars(ATyped).trimmed(); }
