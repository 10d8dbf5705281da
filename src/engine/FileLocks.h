#pragma once

#include <QString>

// Locks that keep other processes away from a database file: readers share
// the file, a writable exclusive connection holds it alone. Connections of
// this process share one lock per file (the lock follows the strongest of
// them), so the user-interface connection and the search worker's can work
// side by side. The system releases the lock when the process ends.
namespace FileLocks {

// Raises "Database is locked" when another process holds the file, and
// "database file is in use" when this process already has `maxConnections`.
void Acquire(const QString& canonicalPath, bool exclusive, int maxConnections);
void Release(const QString& canonicalPath, bool exclusive);
// Whether this process holds a connection to the file.
bool IsOpenHere(const QString& canonicalPath);

}  // namespace FileLocks
