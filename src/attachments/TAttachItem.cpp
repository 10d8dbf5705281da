/*
 * Turns an attachment record from the store into the item the pane shows.
 */
#include "attachments/TAttachItem.h"

TAttachItem TAttachItem::FromRecord(const TAttachRecord& ARecord) {
  TAttachItem item;
  item.AID = ARecord.AID;
  item.Name = ARecord.Name;
  item.Comment = ARecord.Cmt;
  item.Size = ARecord.S;
  item.PackSize = ARecord.PS;
  item.CreateDate = ARecord.CDate;
  item.ModDate = ARecord.MDate;
  item.AttachFlag = ARecord.Flag;
  // An embedded file's T may hold its source path, which is no link target.
  if (item.IsLink()) item.Target = ARecord.T;
  return item;
}
