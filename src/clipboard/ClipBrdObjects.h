#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

// The objects that the item clipboard carries between windows, files and
// programs. Plain values; ClipBrdCodec turns them into the clipboard's bytes
// and back.

// One attachment of a copied item. Name, Cmt and Target are in the escaped
// form of stored texts.
struct TQLXClipBrdAttachment {
  QString Name;
  QString Cmt;
  QString Target;
  qint64 Size = 0;  // of the attached file
  QDateTime CreateDate;
  QDateTime ModDate;
  qint32 Flag = 0;  // 0 embedded file, 1 link to a file, 2 link to a folder
  QByteArray Data;  // the stored (packed) contents, plain; empty for links

  bool operator==(const TQLXClipBrdAttachment&) const = default;
};

// One copied item.
struct TQLXClipBrdRecord {
  bool IsRoot = false;  // selected itself, not only below a selected item
  qint32 NodeID = 0;
  qint32 ParentID = 0;
  qint32 ItemOrder = 0;
  QString Caption;  // plain
  qint32 ImageIndex = 0;     // in-program icon numbers
  qint32 SelectedIndex = 0;
  qint32 TextColor = 0;
  qint32 TextBGColor = 0;
  qint32 TextFontStyle = 0;
  std::vector<TQLXClipBrdAttachment> Attachments;
  QByteArray Data;  // the page, plain

  bool operator==(const TQLXClipBrdRecord&) const = default;
};

// The items payload: records depth first, each selected item before its
// descendants.
struct TQLXClipBrdData {
  std::vector<TQLXClipBrdRecord> Records;

  bool operator==(const TQLXClipBrdData&) const = default;
};

// The link payload: "QLX://" and the item's braced GUID, and the text
// "<tab caption>\<item title>".
struct TQLXClipBrdLink {
  QString Link;
  QString Text;

  bool operator==(const TQLXClipBrdLink&) const = default;
};
