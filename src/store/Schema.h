#pragma once

#include <QString>

class TVelTable;

// The tables of a notes file and the routines that create them with every
// column, type, size, index and automatic numbering.
namespace Schema {

constexpr int kTableStructVersion = 4;
constexpr int kTemplatesNoteID = 65535;
constexpr int kRecycleBinNoteID = 65536;
constexpr int kMaxNoteID = 60000;

inline const QString kHeadTable = QStringLiteral("HeadTable");
inline const QString kNoteTable = QStringLiteral("NoteTable");
inline const QString kAttachTable = QStringLiteral("Attach");
inline const QString kRemindTable = QStringLiteral("Remind");
inline const QString kImageTable = QStringLiteral("ImageTable");

// "Table" followed by the note ID in decimal.
QString ItemTableName(int noteID);

}  // namespace Schema

// Each takes a table object bound to a database and a table name, defines its
// columns and indexes and creates it.
void CreateHeadTable(TVelTable& ATable);
void CreateNoteTable(TVelTable& ATable);
void CreateItemTable(TVelTable& ATable);
void CreateRecycleTable(TVelTable& ATable);
void CreateAttachTable(TVelTable& ATable);
// The in-memory copy (InMemory true) has the extra column Flag.
void CreateRemindTable(TVelTable& ATable, bool InMemory);
void CreateImageTable(TVelTable& ATable);

// Creates HeadTable in the named database (of the default session) with its
// one row: version 4, no active note, no flags, and ATags (the plain tag and
// bookmark list, lines joined with CR LF) stored escaped, NULL when empty.
void CreateHeadTableAndRecord(const QString& ADatabaseName, const QString& ATags);
