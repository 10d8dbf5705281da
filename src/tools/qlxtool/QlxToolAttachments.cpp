// qlxtool commands for attachments: add, list and write out.
#include "QlxTool.h"

#include <QFileInfo>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachments.h"
#include "store/Tdm.h"

namespace {

// Throws, so a caller needs no return after it and its local Tdm is destroyed as the stack
// unwinds. ToolError is a plain struct, so the EAttachmentError handlers below let it pass.
[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

// A flag outside the three known kinds is printed with its number, 7 as "kind-7", so one odd row
// does not stop the listing.
QString KindName(int flag) {
  switch (flag) {
    case akEmbedded: return QStringLiteral("file");
    case akFileLink: return QStringLiteral("link");
    case akFolderLink: return QStringLiteral("folder");
    default: return QStringLiteral("kind-%1").arg(flag);
  }
}

}  // namespace

void QlxTool::Attach(const QStringList& a) {
  QStringList args = a;
  // removeAll both strips an option and tells whether it was there, so options may stand anywhere
  // and exactly four arguments must remain. --relative implies --link.
  const bool relative = args.removeAll(QStringLiteral("--relative")) > 0;
  const bool link = args.removeAll(QStringLiteral("--link")) > 0 || relative;
  if (args.size() != 4) Fail(Usage, QStringLiteral("usage: attach FILE NOTE_ID ITEM_ID PATH [--link|--relative]"));
  const int noteID = ParseId(args[1], "NOTE_ID");
  const int itemID = ParseId(args[2], "ITEM_ID");
  const QFileInfo path(args[3]);
  if (!path.exists()) Fail(Failure, QStringLiteral("%1 does not exist").arg(args[3]));
  // The path is checked before the store is opened, so a bad path fails without a password prompt.
  // A folder can only be linked.
  if (path.isDir() && !link) Fail(Failure, QStringLiteral("%1 is a folder: attach it with --link").arg(args[3]));
  Tdm store;
  OpenNotes(store, args[0]);
  RequireItem(store, noteID, itemID);
  RequireWritable(store, args[0]);
  // Only embedding into an enciphered item needs the item password; a link is added without it.
  if (!link && store.ItemIsEncrypt(noteID, itemID)) UnlockItems(store);
  const TAttachKind kind = !link ? akEmbedded : path.isDir() ? akFolderLink : akFileLink;
  try {
    const std::vector<TAttachItem> added = TAttachments(store).Add(noteID, itemID, kind, {args[3]}, relative);
    if (added.empty()) Fail(Failure, QStringLiteral("%1 could not be attached").arg(args[3]));
    // The printed ID is the ATTACH_ID that Extract takes.
    FOut << added.front().AID << "\n";
  } catch (const EAttachmentError& e) {
    Fail(Failure, e.Message());
  }
  store.CloseFile();
}

void QlxTool::Attachments(const QStringList& a) {
  const int noteID = ParseId(a[1], "NOTE_ID");
  const int itemID = ParseId(a[2], "ITEM_ID");
  Tdm store;
  OpenNotes(store, a[0]);
  RequireItem(store, noteID, itemID);
  for (const TAttachItem& item : TAttachments(store).Load(noteID, itemID)) {
    FOut << item.AID << '\t' << KindName(item.AttachFlag) << '\t';
    // Links print dashes for both sizes, so the name stays in the fifth column for each kind; a
    // link adds its target as a sixth.
    if (item.IsLink()) FOut << "-\t-\t";
    else FOut << item.Size << '\t' << item.PackSize << '\t';
    FOut << item.Name;
    if (item.IsLink()) FOut << '\t' << item.Target;
    FOut << "\n";
  }
  store.CloseFile();
}

void QlxTool::Extract(const QStringList& a) {
  const int attachID = ParseId(a[1], "ATTACH_ID");
  Tdm store;
  OpenNotes(store, a[0]);
  // Without an Attach table the lookup is skipped and a default record stands in, so the AID test
  // below has to answer for both cases.
  const TAttachRecord record = store.TableExists(QStringLiteral("Attach")) ? store.GetAttachRecord(attachID)
                                                                           : TAttachRecord();
  if (record.AID == -1) Fail(Failure, QStringLiteral("attachment %1 does not exist").arg(attachID));
  // Only folder links are refused here; file links go on to Save.
  if (record.Flag == akFolderLink) Fail(Failure, QStringLiteral("attachment %1 is a link to a folder").arg(attachID));
  // The record's PID and NID serve as the note ID and item ID of the owning item, so the caller
  // need not name it.
  if (record.Flag == akEmbedded && store.ItemIsEncrypt(record.PID, record.NID)) UnlockItems(store);
  try {
    TAttachments(store).Save(attachID, a[2]);
  } catch (const EAttachmentError& e) {
    Fail(Failure, e.Message());
  }
  store.CloseFile();
}
