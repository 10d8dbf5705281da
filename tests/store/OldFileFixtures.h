#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

// Builds small notes files with the table structure of older versions
// (0 to 3), written with the engine the way an older program wrote them.
namespace OldFiles {

struct TOldNote {
  int ID;
  QString Caption;
};

struct TOldItem {
  int NoteID;  // an ordinary note, the templates (65535) or the recycle bin (65536)
  int ID;
  int ParentID;
  int ItemOrder;
  QString Caption;
  QString PageText;
  QUuid Guid;  // written from version 3 on
};

struct TOldAttach {
  int AID;
  int NoteID;
  int ItemID;
  QString Name;
  QByteArray Data;
};

struct TOldFileContent {
  QList<TOldNote> Notes;
  QList<TOldItem> Items;
  QList<TOldAttach> Attachments;  // no Attach table when empty
};

// Two notes: the first with a top-level item holding two children, one of
// them with a child of its own; the second with one item. One template, one
// item in the recycle bin and one embedded attachment. Every item has a page.
TOldFileContent SampleContent();

// Writes a new file AFileName with the tables of AVersion holding AContent.
// Version 0 has no head table and no tree widths; versions 1 and 2 have the
// head's first three columns; version 3 lacks only what version 4 adds.
void WriteOldFile(const QString& AFileName, int AVersion, const TOldFileContent& AContent);

}  // namespace OldFiles
