#pragma once

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

// Creating and opening database files at the SQLite level.
namespace DatabaseFiles {

constexpr int kReservedBytes = 40;  // SQLite's per-page reserved space = the page header

// Creates a new database file: the container prefix (enciphered when
// `password` is not empty), then an empty SQLite database with the engine's
// catalogue. Raises when the file exists or cannot be written.
void Create(const QString& path, const QByteArray& password, int pageSize, int pagesPerExtent);

// Opens a connection through the container VFS. `writable` opens the file for
// writing; otherwise for reading only. Raises the engine's error on failure
// (an incorrect password gives 30445).
sqlite3* Open(const QString& path, const QByteArray& password, bool writable);

// Checks that the SQLite layer matches the container (page size and
// reserved space) and that its schema can be read. Raises when not.
void Verify(sqlite3* db, int containerPageSize);

}  // namespace DatabaseFiles
