/*
 * Adds the records of a clipboard payload to a note as new items below a target item, together
 * with their attachments. The payload, the file, the note and the target are checked first, and
 * the items and attachments are then inserted inside a single transaction. Every record gets a new
 * ID; the carried IDs serve only to find the copy of a parent that was added earlier.
 */
#include "clipboard/ClipBrdPaste.h"

#include <QBuffer>
#include <limits>

#include "attachments/AttachmentPacking.h"
#include "clipboard/EClipBrdError.h"
#include "common/DateText.h"
#include "common/SqlText.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

using StoreSql::Esc;
using StoreSql::Format;

namespace qlx {

namespace {

// An attachment is added with a 32-bit size, so it stays below 2 GiB.
constexpr qint64 kMaxAttachSize = std::numeric_limits<qint32>::max();

void CheckAttachments(const TQLXClipBrdData& AData) {
  for (const TQLXClipBrdRecord& record : AData.Records)
    for (const TQLXClipBrdAttachment& attach : record.Attachments) {
      if (attach.Flag != 0) continue;
      // The range tests come first, so IsIntact is not run on a size out of range. They also let
      // InsertAttachment narrow both sizes to int without loss.
      if (attach.Size < 0 || attach.Size > kMaxAttachSize || attach.Data.size() > kMaxAttachSize ||
          !AttachmentPacking::IsIntact(attach.Data, attach.Size))
        throw EClipBrdError(
            QStringLiteral("The items were not pasted: the contents of the attachment \"%1\" are damaged.")
                .arg(UnescapeText(attach.Name)));
    }
}

bool HasAttachments(const TQLXClipBrdData& AData) {
  for (const TQLXClipBrdRecord& record : AData.Records)
    if (!record.Attachments.empty()) return true;
  return false;
}

// A carried text in the escaped form, escaped again for SQL: what it holds
// can only ever be the literal's contents.
StoreSql::TEscaped Carried(const QString& AEscaped) { return Esc(UnescapeText(AEscaped)); }

StoreSql::TEscaped DateText(const QDateTime& AValue) {
  // A date left out of the payload arrives invalid and becomes the time of the paste.
  return Esc(DateTimeToSqlText(AValue.isValid() ? AValue : QDateTime::currentDateTime()));
}

void InsertAttachment(Tdm& ADm, int ANoteID, int AItemID, const TQLXClipBrdAttachment& AAttach) {
  if (AAttach.Flag != 0) {
    // S and PS are not set, as a link brings no contents.
    ADm.ExecSQL(Format(
        "Insert into Attach(PID,NID,Name,Cmt,T,CDate,MDate,Flag) values(%d,%d,'%s','%s','%s','%s','%s',%d)",
        {ANoteID, AItemID, Carried(AAttach.Name), Carried(AAttach.Cmt), Carried(AAttach.Target),
         DateText(AAttach.CreateDate), DateText(AAttach.ModDate), AAttach.Flag}));
    return;
  }
  ADm.ExecSQL(Format(
      "Insert into Attach(PID,NID,Name,Cmt,T,S,PS,CDate,MDate,Flag) values(%d,%d,'%s','%s','%s',%d,%d,'%s','%s',%d)",
      {ANoteID, AItemID, Carried(AAttach.Name), Carried(AAttach.Cmt), Carried(AAttach.Target), int(AAttach.Size),
       int(AAttach.Data.size()), DateText(AAttach.CreateDate), DateText(AAttach.ModDate), AAttach.Flag}));
  QBuffer contents;
  contents.setData(AAttach.Data);
  contents.open(QIODevice::ReadOnly);
  // The contents need an existing row, and its ID must be fetched before another attachment is
  // inserted.
  ADm.EditAttachData(ADm.GetAttachLastAutoinc(), contents);
}

}  // namespace

QList<int> PasteClipBrdData(Tdm& ADm, int ANoteID, int ATargetID, const TQLXClipBrdData& AData) {
  if (ANoteID == Schema::kRecycleBinNoteID)
    throw EClipBrdError(QStringLiteral("Items cannot be pasted into the recycle bin."));
  // Done before SetModifyMode, so a damaged payload is refused while the file is still untouched.
  CheckAttachments(AData);
  if (!ADm.SetModifyMode())
    throw EClipBrdError(QStringLiteral("The items were not pasted: the notes file is read-only."));
  const QString itemTable = Schema::ItemTableName(ANoteID);
  const bool tableReady = ANoteID == Schema::kTemplatesNoteID ? ADm.CheckSpecialTable(itemTable, true)
                                                               : ADm.TableExists(itemTable);
  if (!tableReady) throw EClipBrdError(QStringLiteral("The items were not pasted: the note does not exist."));
  // Target 0 names no item, so there is nothing to look up; the pasted roots then get 0 as their
  // parent.
  if (ATargetID != 0 && !ADm.ItemIDExisted(ANoteID, ATargetID))
    throw EClipBrdError(QStringLiteral("The items were not pasted: the target item does not exist."));

  QList<int> roots;
  ADm.RunInTransaction([&] {
    if (HasAttachments(AData) && !ADm.CheckSpecialTable(Schema::kAttachTable, true))
      throw EClipBrdError(QStringLiteral("The items were not pasted: the attachment table cannot be made."));
    const int firstOrder =
        ADm.GetItemCount(ANoteID, Format("select count(*) from Table#T where ParentID = %d", {ATargetID}));
    QHash<int, int> newIDs;
    for (qsizetype i = 0; i < qsizetype(AData.Records.size()); ++i) {
      const TQLXClipBrdRecord& record = AData.Records[size_t(i)];
      // A selected item goes directly below the target even if its old parent was copied too. So
      // does a record whose parent has not been added yet, and it then counts as a root.
      const bool belowCopy = !record.IsRoot && newIDs.contains(record.ParentID);
      const int parent = belowCopy ? newIDs.value(record.ParentID) : ATargetID;
      // Order numbers run on over the whole payload. Below a target with 3 children, root A, its
      // child A1 and root B get 3, 4 and 5; the gaps among siblings do no harm, since only the
      // sequence matters.
      const int id = ADm.AddItem(ANoteID, parent, firstOrder + int(i), record.Caption, record.ImageIndex,
                                 record.SelectedIndex, quint32(record.TextColor), quint32(record.TextBGColor),
                                 record.TextFontStyle, nullptr, record.Data);
      // If a NodeID occurs twice, later children go below the more recent copy.
      newIDs.insert(record.NodeID, id);
      if (!belowCopy) roots.append(id);
      for (const TQLXClipBrdAttachment& attach : record.Attachments) InsertAttachment(ADm, ANoteID, id, attach);
    }
  });
  return roots;
}

}  // namespace qlx
