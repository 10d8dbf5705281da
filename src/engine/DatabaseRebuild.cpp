/*
 * Copies a database by attaching the new file to a connection on the source and running SQL
 * between the two schemas. DatabaseRebuild::Run creates the destination, hands the connection to
 * Copier and removes the result on cancel or failure. Copier goes through tables, then indexes,
 * then the automatic-number counters, and that order matters because later steps rely on the rows
 * being in place. With `skipUnreadableRows` set, read errors are logged or passed over instead of
 * ending the copy.
 */
#include "engine/DatabaseRebuild.h"

#include "engine/DatabaseFiles.h"
#include "engine/SqlDialect.h"
#include "engine/VelConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <limits>

namespace {

constexpr int kChunkRows = 1000;

void RemoveFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
}

struct TableEntry {
  QString name;
  QString sql;
  qint64 rows = 0;
};

// Holds references to the connection, the job and the log, so all three must outlive it. FTotal is
// summed before copying starts, and FCopied is measured against it for progress.
class Copier {
 public:
  Copier(VelConnection& db, const QString& dest, const DatabaseRebuild& job, QString& log)
      : FDb(db), FDest(dest), FJob(job), FLog(log) {}

  // Returns false when cancelled.
  bool Run() {
    std::vector<TableEntry> tables;
    {
      VelStatement list(FDb.Handle(), QStringLiteral(
          "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
      while (list.Step())
        tables.push_back({list.Text(0), list.Text(1)});
    }
    for (TableEntry& t : tables) {
      try {
        t.rows = FDb.QueryInt(QStringLiteral("SELECT count(*) FROM main.%1").arg(SqlDialect::QuoteName(t.name)));
      } catch (const EDatabaseError&) {
        // In a repair, a table that cannot be counted adds 0 to the total but is still copied as
        // far as it can be read.
        if (!FJob.skipUnreadableRows) throw;
      }
      FTotal += t.rows;
    }
    for (const TableEntry& t : tables) {
      // DatabaseFiles::Create has already put the catalogue table in the destination, so its
      // definition is skipped and just its rows are copied.
      if (t.name.compare(kCatalogTable, Qt::CaseInsensitive) != 0) FDb.ExecNative(SqlDialect::CreateInSchema(FDest, t.sql));
      if (!CopyRows(t.name)) return false;
    }
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and arrive with
    // their table. The others are built after the rows, which saves updating them on every insert.
    VelStatement indexes(FDb.Handle(), QStringLiteral(
        "SELECT sql FROM main.sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"));
    while (indexes.Step())
      FDb.ExecNative(SqlDialect::CreateInSchema(FDest, indexes.Text(0)));
    // SQLite creates sqlite_sequence itself, once a table uses AUTOINCREMENT, so both sides are
    // checked. Copying rows sets a counter to the highest rowid copied; the source's value
    // replaces it. With a counter at 120 and a highest row of 100, the next number stays 121
    // instead of falling back to 101.
    if (FDb.QueryInt(QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'")) &&
        FDb.QueryInt(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(FDest))) {
      FDb.ExecNative(QStringLiteral("DELETE FROM %1.sqlite_sequence; INSERT INTO %1.sqlite_sequence (name, seq) "
                                    "SELECT name, seq FROM main.sqlite_sequence").arg(FDest));
    }
    return true;
  }

 private:
  // Copies the rows in chunks, each in its own transaction. A repair goes
  // on past what it cannot read: a chunk that fails is copied row by row,
  // and a damaged stretch of the table is skipped by probing further on.
  bool CopyRows(const QString& table) {
    const QString name = SqlDialect::QuoteName(table);
    QStringList quoted;
    for (const QString& column : FDb.TableColumns(QStringLiteral("main"), table)) quoted << SqlDialect::QuoteName(column);
    const QString columns = quoted.join(QStringLiteral(", "));
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO %1.%2 (rowid, %3) SELECT rowid, %3 FROM main.%2 ")
                               .arg(FDest, name, columns);
    qint64 last = std::numeric_limits<qint64>::min();
    qint64 probe = 0;  // distance past a damaged stretch
    for (;;) {
      std::vector<qint64> ids;
      const qint64 from = probe ? SaturatingAdd(last, probe) : last;
      try {
        VelStatement scan(FDb.Handle(), QStringLiteral("SELECT rowid FROM main.%1 WHERE rowid > %2 ORDER BY rowid LIMIT %3")
                                            .arg(name).arg(from).arg(kChunkRows));
        while (scan.Step()) ids.push_back(sqlite3_column_int64(scan.get(), 0));
        probe = 0;
      } catch (const EDatabaseError& e) {
        if (!FJob.skipUnreadableRows) throw;
        // Ids gathered before the failure are still copied below. When there are none, `last`
        // stays put and the probe doubles: after row 500, the scans look above 501, 502, 504, 508
        // and so on.
        if (ids.empty()) {
          if (probe == 0) FLog += QStringLiteral("Table %1: rows after row %2 could not be read (%3)\n").arg(table).arg(last).arg(e.Message());
          probe = probe ? probe * 2 : 1;
          if (from == std::numeric_limits<qint64>::max() || probe > (qint64(1) << 62)) return true;
          continue;
        }
      }
      if (ids.empty()) return true;
      CopyChunk(table, insert, ids);
      last = ids.back();
      FCopied += qint64(ids.size());
      // Held at 99 because Run reports 100 once the destination is detached. With 2500 rows, the
      // chunks report 40, 80 and 99.
      const int percent = FTotal > 0 ? int(std::min<qint64>(99, FCopied * 100 / FTotal)) : 99;
      if (FJob.progress && !FJob.progress(percent)) return false;
    }
  }

  void CopyChunk(const QString& table, const QString& insert, const std::vector<qint64>& ids) {
    try {
      FDb.ExecNative(QStringLiteral("BEGIN"));
      // The ids come from a scan in rowid order, so the range from first to last covers the rows
      // of this chunk.
      FDb.ExecNative(insert + QStringLiteral("WHERE rowid BETWEEN %1 AND %2").arg(ids.front()).arg(ids.back()));
      FDb.ExecNative(QStringLiteral("COMMIT"));
      return;
    } catch (const EDatabaseError&) {
      // SQLite rolls back by itself on some errors, and a second ROLLBACK would then fail.
      // Autocommit being off shows that the transaction is still open.
      if (!sqlite3_get_autocommit(FDb.Handle())) FDb.ExecNative(QStringLiteral("ROLLBACK"));
      if (!FJob.skipUnreadableRows) throw;
    }
    for (qint64 id : ids) {
      try {
        FDb.ExecNative(insert + QStringLiteral("WHERE rowid = %1").arg(id));
      } catch (const EDatabaseError& e) {
        FLog += QStringLiteral("Table %1: row %2 could not be read (%3)\n").arg(table).arg(id).arg(e.Message());
      }
    }
  }

  // Expects `b` not to be negative, so that the subtraction cannot overflow. Three below the
  // maximum plus 8 gives the maximum.
  static qint64 SaturatingAdd(qint64 a, qint64 b) {
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
  }

  VelConnection& FDb;
  QString FDest;
  const DatabaseRebuild& FJob;
  QString& FLog;
  qint64 FTotal = 0;
  qint64 FCopied = 0;
};

}  // namespace

bool DatabaseRebuild::Run(QString& log) {
  // Stays outside the try block: Create raises when the destination already exists, and the
  // handler below would delete that file.
  DatabaseFiles::Create(destPath, destPassword, pageSize, pagesPerExtent);
  bool completed = false;
  try {
    VelConnection db(DatabaseFiles::Open(sourcePath, sourcePassword, QFileInfo(sourcePath).isWritable()));
    const QString dest = db.AttachFile(destPath, destPassword);
    completed = Copier(db, dest, *this, log).Run();
    db.DetachAll();
  } catch (...) {
    RemoveFiles(destPath);
    throw;
  }
  if (!completed) {
    RemoveFiles(destPath);
    return false;
  }
  if (progress) progress(100);
  return true;
}
