#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "common/ColorValue.h"
#include "common/SqlText.h"

// Records that the store hands out. They are plain values: callers keep them
// in ordinary containers and nothing needs freeing.

// One row of an item table, as the lists of items need it.
struct TItemRecord {
  int NoteID = 0;
  int ID = 0;
  QString Caption;        // as stored: still escaped, CR and LF removed
  int ImageIndex = 0;     // stored icon numbering
  int SelectedIndex = 0;  // stored icon numbering
  quint32 TextColor = qlx::kNoColor;
  quint32 TextBGColor = qlx::kNoColor;
  qint32 TextFontStyle = 0;
  bool ReadOnly = false;  // the item's Lock column
  QUuid Guid;
  bool Encrypt = false;
  QDateTime CDate;
  QDateTime MDate;
};

// One attachment row without its contents. AID is -1 when it was not found.
struct TAttachRecord {
  int AID = -1;
  int PID = 0;  // note
  int NID = 0;  // item
  QString Name;  // unescaped
  QString Cmt;   // unescaped
  QString T;     // unescaped link target
  qint64 S = 0;
  qint64 PS = 0;
  QDateTime CDate;
  QDateTime MDate;
  int Flag = 0;  // 0 embedded file, 1 link to a file, 2 link to a folder
};

// One row of the in-memory reminder table. Dates are invalid when NULL; the
// GUID is null when the reminder was not found.
struct TRemindRecord {
  QUuid Guid;
  QString Memo;  // unescaped
  QDateTime StartDateTime;
  QDateTime EndDate;
  QDateTime RemindDateTime;
  int Pattern = 0;
  int Value1 = 0;
  int Value2 = 0;
  int Value3 = 0;
  int Flag = 0;  // 0 unchanged, 1 added, 2 deleted, 3 changed
};

// The head row of the file with its properties text decoded.
struct THeadRecord {
  int ActiveNoteIndex = -1;  // -1 when no head row could be read
  quint32 Bits = 0;
  QString Comments;
  QString AboutMsg;
  QString URL;
};

// The stored part of a note (tab). The tree that shows the note belongs to
// the window and is kept there, keyed by the note ID.
struct TNoteRecord {
  int ID = 0;
  bool TreeVisible = true;
  int SelectedItemID = 0;
  QString Caption;      // plain, not escaped
  int ImageIndex = -1;  // in-program icon number; -1 none
  quint32 TreeBGColor = qlx::kNoColor;
  quint32 EditorBGColor = qlx::kNoColor;
  int TreeWidth = 0;
  quint32 Color = qlx::kNoColor;
  int TplID = 0;
  int Flag = 0;
  bool Hide = false;

  TNoteRecord() = default;
  TNoteRecord(int AID, const QString& ACaption, int ATreeWidth, int AImageIndex)
      : ID(AID), Caption(ACaption), ImageIndex(AImageIndex), TreeWidth(ATreeWidth) {}

  // The caption in the form placed inside SQL string literals.
  QString EscCaption() const { return qlx::EscapeText(Caption); }
  void SetEscCaption(const QString& AEscaped) { Caption = qlx::UnescapeText(AEscaped); }
};

// The number of attachments of one note.
struct TNoteAttachCount {
  int NoteID = 0;
  int Count = 0;
};
