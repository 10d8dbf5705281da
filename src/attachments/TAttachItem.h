#pragma once

#include <QDateTime>
#include <QString>

#include "store/StoreRecords.h"

// Kinds of attachment, as stored in the Flag column.
enum TAttachKind : int { akEmbedded = 0, akFileLink = 1, akFolderLink = 2 };

// One attachment of the focused item, as the pane shows it.
struct TAttachItem {
  QString Name;
  QString Comment;
  qint64 Size = 0;
  qint64 PackSize = 0;
  QDateTime CreateDate;
  QDateTime ModDate;
  QString Target;  // links only
  int AttachFlag = akEmbedded;
  int AID = -1;

  bool IsLink() const { return AttachFlag != akEmbedded; }
  static TAttachItem FromRecord(const TAttachRecord& ARecord);
};
