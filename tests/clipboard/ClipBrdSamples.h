/*
 * Builds one fixed payload: a root item with an embedded attachment and a link, followed by a
 * child whose ParentID is the root's NodeID.
 */
#pragma once

#include "clipboard/ClipBrdObjects.h"

// A payload that uses every property and every value encoding, shared by
// the codec tests and the fuzzing seeds.
inline TQLXClipBrdData SampleClipBrdData() {
  TQLXClipBrdRecord root;
  root.IsRoot = true;
  root.NodeID = 5;
  root.ItemOrder = 300;
  root.Caption = QStringLiteral("It's a \\ title \u00e9");
  root.ImageIndex = -1;
  root.SelectedIndex = 70000;
  root.TextColor = qint32(0x80000005);
  root.TextBGColor = 0x1FFFFFFF;
  root.TextFontStyle = 3;
  root.Data = QByteArray(300, '\x01');
  TQLXClipBrdAttachment embedded;
  embedded.Name = QStringLiteral("a\\s.txt");
  // Over 255 ASCII characters, so the length no longer fits in one byte.
  embedded.Cmt = QString(300, u'c');
  embedded.Size = 5000000000;
  embedded.CreateDate = QDateTime(QDate(2000, 1, 1), QTime(12, 0));
  // Lies before day zero, 1899-12-30, so its day number is negative and has a fraction.
  embedded.ModDate = QDateTime(QDate(1850, 6, 1), QTime(23, 59, 59));
  embedded.Data = "xy";
  TQLXClipBrdAttachment link;
  link.Name = QStringLiteral("\u65e5\u672c");
  link.Target = QStringLiteral("/home/caf\u00e9");
  link.Flag = 2;
  root.Attachments = {embedded, link};
  TQLXClipBrdRecord child;
  child.NodeID = 6;
  child.ParentID = 5;
  child.Caption = QStringLiteral("child");
  TQLXClipBrdData data;
  data.Records = {root, child};
  return data;
}
