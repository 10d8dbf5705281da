#pragma once

#include <QString>
#include <functional>

class TVelDatabase;
class TVelQuery;

// A read-only connection of its own to a notes file, for readers that run
// beside the program's connection, on a worker thread: the search and Go to
// Anything.
namespace SideConnection {

// Opens ADatabase (its session already set) read-only on AFileName as
// ADatabaseName.
void Open(TVelDatabase& ADatabase, const QString& ADatabaseName, const QString& AFileName,
          const QString& APassword);

// Runs ASql on the connection ADatabaseName of ASession and hands every row
// to ARow, until AStopped (when given) answers true between rows. The
// statement is closed before this returns.
void ForEachRow(const QString& ASession, const QString& ADatabaseName, const QString& ASql,
                const std::function<void(TVelQuery&)>& ARow, const std::function<bool()>& AStopped = {});

}  // namespace SideConnection
