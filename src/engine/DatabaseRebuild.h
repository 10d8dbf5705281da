#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Writes a fresh copy of a database into a new file, table by table in row
// order, with its indexes, catalogue and automatic-number counters. Serves
// compaction (the copy holds no free pages), repair (rows that cannot be
// read are skipped and logged) and password change (the copy is enciphered
// under the new password).
struct DatabaseRebuild {
  QString sourcePath;
  QByteArray sourcePassword;
  QString destPath;  // must not exist: the copy is created there, never shared
  QByteArray destPassword;
  int pageSize = 4096;
  int pagesPerExtent = 8;
  bool skipUnreadableRows = false;
  // Called with the percentage done; returning false cancels.
  std::function<bool(int percent)> progress;

  // Returns false when cancelled (the destination is removed then). Raises
  // on failure (the destination is removed too). `log` lists what a repair
  // had to leave out.
  bool Run(QString& log);
};
