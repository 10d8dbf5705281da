// The engine against SQLite used directly, on the shape of a big notes file:
// 100 000 item rows with 4 KiB compressible pages. Each phase runs for
// (a) plain SQLite, (b) the engine without password, (c) the engine with a
// password, side by side in one run; the ratios are printed at the end.
#include "engine/BlobCompression.h"
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"
#include "engine/VelTable.h"
#include "store/Schema.h"

#include "BenchPages.h"
#include "BenchTiming.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// The inserts go into a freshly created table, so the IDs run from 1 to kRows; LookupIds draws
// from exactly that range.
constexpr int kRows = 100000;
constexpr int kLookups = 10000;

// Created on first use and kept until the program ends, so the files the insert phases write are
// still there for the read and lookup phases. The directory is removed at exit.
QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

// Fastest time of each phase, keyed by phase and variant, such as "insert/a" or "read/c". Record
// fills it and PrintRatios builds the same keys to read it.
std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

// The fixed seed gives every variant the same IDs in the same order, so their lookup times can be
// compared. bounded(kRows) yields 0 to 99 999, and adding 1 turns that into valid row IDs; an ID
// may come up more than once.
std::vector<int> LookupIds() {
  std::vector<int> ids;
  QRandomGenerator rng(7);
  for (int i = 0; i < kLookups; ++i) ids.push_back(1 + int(rng.bounded(kRows)));
  return ids;
}

// Passes the time to the benchmark library, which needs it because the benchmarks are registered
// with UseManualTime, and keeps a copy for PrintRatios. A second call with the same name replaces
// the earlier value.
void Record(benchmark::State& state, const std::string& name, double seconds) {
  state.SetIterationTime(seconds);
  Seconds()[name] = seconds;
}

// --- (a) SQLite used directly ---------------------------------------------------

const char* kPlainSchema =
    "CREATE TABLE Table1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER NOT NULL, ItemOrder INTEGER, "
    "Caption TEXT, ImageIndex INTEGER, SelectedIndex INTEGER, TextColor INTEGER, TextBGColor INTEGER, "
    "TextFontStyle INTEGER, RVFData BLOB, CDate TEXT, MDate TEXT, Tags TEXT, Flag INTEGER, IsCheck INTEGER, "
    "Lock INTEGER, Encrypt INTEGER, Guid TEXT COLLATE NOCASE, ADate TEXT, Remind INTEGER);"
    "CREATE INDEX IdxADate ON Table1 (ADate)";

// SQLite creates the file when it does not exist, which PlainInsert relies on after removing it.
// The caller has to close the connection.
sqlite3* PlainOpen() {
  sqlite3* db = nullptr;
  sqlite3_open(Dir().filePath(QStringLiteral("plain.sqlite")).toUtf8().constData(), &db);
  return db;
}

// The first lambda is the untimed setup: each repeat starts from a new, empty table. The file of
// the last repeat stays behind with all its rows as the input of PlainReadAll and PlainLookup.
void PlainInsert(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = nullptr;
    Record(state, "insert/a", bench::Fastest([&] {
      // Null only before the first repeat; later repeats must let go of the old file before it is
      // removed and created again.
      if (db) sqlite3_close(db);
      QFile::remove(Dir().filePath(QStringLiteral("plain.sqlite")));
      db = PlainOpen();
      sqlite3_exec(db, kPlainSchema, nullptr, nullptr, nullptr);
    }, [&] {
      // One transaction spans all rows. Without it each INSERT would commit on its own, and the
      // commits would dominate the time.
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO Table1 (ParentID, ItemOrder, Caption, RVFData, CDate, Guid) VALUES (0, ?, ?, ?, ?, ?)",
                         -1, &stmt, nullptr);
      for (int i = 1; i <= kRows; ++i) {
        // Packing the page belongs to the timed work, just as unpacking it does in the read and
        // lookup phases.
        const QByteArray packed = BlobCompression::Compress(bench::CompressiblePage(i), 1);
        const QByteArray caption = "Item " + QByteArray::number(i);
        const QByteArray guid = QUuid::createUuid().toByteArray().toUpper();
        // Parameters count from 1 and ParentID is a literal 0 in the statement, so 1 to 5 stand
        // for ItemOrder, Caption, RVFData, CDate and Guid.
        sqlite3_bind_int(stmt, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the arrays last only for this pass of
        // the loop. The date below is a literal that outlives the statement, so SQLITE_STATIC is
        // enough there.
        sqlite3_bind_text(stmt, 2, caption.constData(), int(caption.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(stmt, 3, packed.constData(), int(packed.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 4, "2026-12-14 10:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, guid.constData(), int(guid.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        // A stepped statement must be reset before new values can be bound. The old bindings
        // survive the reset, but all five are overwritten for the next row.
        sqlite3_reset(stmt);
      }
      sqlite3_finalize(stmt);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }));
    sqlite3_close(db);
  }
}

// Reads the file PlainInsert left behind, so it has to run after it. The total adds up over all
// repeats and serves only to keep the reading from being optimised away.
void PlainReadAll(benchmark::State& state) {
  for (auto _ : state) {
    sqlite3* db = PlainOpen();
    qint64 total = 0;
    Record(state, "read/a", bench::Fastest([] {}, [&] {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "select * from Table1", -1, &stmt, nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Result columns count from 0 in the order of kPlainSchema: Caption is 3 and RVFData is 9.
        // SQLite's pointer is valid only until the next step, hence the copy.
        const QByteArray packed(static_cast<const char*>(sqlite3_column_blob(stmt, 9)), sqlite3_column_bytes(stmt, 9));
        QByteArray page;
        BlobCompression::Decompress(packed, page);
        total += page.size() + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))).size();
      }
      sqlite3_finalize(stmt);
    }));
    benchmark::DoNotOptimize(total);
    sqlite3_close(db);
  }
}

void PlainLookup(benchmark::State& state) {
  const std::vector<int> ids = LookupIds();
  for (auto _ : state) {
    sqlite3* db = PlainOpen();
    qint64 total = 0;
    Record(state, "lookup/a", bench::Fastest([] {}, [&] {
      for (int id : ids) {
        // The store writes each lookup as its own statement text.
        const QByteArray sql = "select * from Table1 where ID = " + QByteArray::number(id);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        // ID is the primary key, so a single step finds the row or nothing.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
          const QByteArray packed(static_cast<const char*>(sqlite3_column_blob(stmt, 9)), sqlite3_column_bytes(stmt, 9));
          QByteArray page;
          BlobCompression::Decompress(packed, page);
          total += page.size();
        }
        sqlite3_finalize(stmt);
      }
    }));
    benchmark::DoNotOptimize(total);
    sqlite3_close(db);
  }
}

// --- (b), (c) the engine -----------------------------------------------------------

struct EngineVariant {
  // Last part of the key in Seconds: "insert/" and "b" give "insert/b".
  const char* tag;
  // Each variant has its own file, so the inserts of one leave the other's rows alone until they
  // are read.
  const char* file;
  const char* password;
};
constexpr EngineVariant kNoPassword{"b", "nopass.qlx", ""};
constexpr EngineVariant kPassword{"c", "pass.qlx", "bench password"};

// Only sets the properties; the caller still has to call Open, after CreateDatabase for a new file
// or SetReadOnly for reading. Tables and queries are tied to this database by using the same name.
std::unique_ptr<TVelDatabase> EngineOpen(const EngineVariant& v, const QString& name) {
  auto db = std::make_unique<TVelDatabase>();
  db->SetDatabaseName(name);
  db->SetDatabaseFileName(Dir().filePath(QString::fromLatin1(v.file)));
  db->SetPassword(QString::fromLatin1(v.password));
  db->SetExclusive(true);
  return db;
}

// Does the work of PlainInsert through the engine's table and fields. The table is declared after
// the database pointer, so it is destroyed first.
void EngineInsert(benchmark::State& state, const EngineVariant& v) {
  for (auto _ : state) {
    std::unique_ptr<TVelDatabase> db;
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("bench_insert"));
    table.SetTableName(QStringLiteral("Table1"));
    Record(state, std::string("insert/") + v.tag, bench::Fastest([&] {
      // The table is closed before its database goes, and the old database is gone before its file
      // is removed and another one takes over the name.
      table.Close();
      db.reset();
      QFile::remove(Dir().filePath(QString::fromLatin1(v.file)));
      db = EngineOpen(v, QStringLiteral("bench_insert"));
      db->CreateDatabase();
      db->Open();
      CreateItemTable(table);
    }, [&] {
      db->StartTransaction();
      table.Open();
      // The fields are looked up once after opening and reused for every row, which keeps 600 000
      // lookups by name out of the loop.
      TVelField& order = table.FieldByName(QStringLiteral("ItemOrder"));
      TVelField& parent = table.FieldByName(QStringLiteral("ParentID"));
      TVelField& caption = table.FieldByName(QStringLiteral("Caption"));
      TVelField& page = table.FieldByName(QStringLiteral("RVFData"));
      TVelField& cdate = table.FieldByName(QStringLiteral("CDate"));
      TVelField& guid = table.FieldByName(QStringLiteral("Guid"));
      // The same moment as the text PlainInsert binds to CDate.
      const QDateTime now(QDate(2026, 12, 14), QTime(10, 0));
      for (int i = 1; i <= kRows; ++i) {
        table.Append();
        parent.SetAsInteger(0);
        order.SetAsInteger(i);
        caption.SetAsString(QStringLiteral("Item %1").arg(i));
        page.SetAsBytes(bench::CompressiblePage(i));
        cdate.SetAsDateTime(now);
        guid.SetAsGuid(QUuid::createUuid());
        table.Post();
      }
      table.Close();
      db->Commit();
    }));
  }
}

// Needs the file EngineInsert wrote for the same variant. Opening the database is not timed, but
// each repeat makes and opens its own query.
void EngineReadAll(benchmark::State& state, const EngineVariant& v) {
  for (auto _ : state) {
    auto db = EngineOpen(v, QStringLiteral("bench_read"));
    db->SetReadOnly(true);
    db->Open();
    qint64 total = 0;
    Record(state, std::string("read/") + v.tag, bench::Fastest([] {}, [&] {
      TVelQuery q;
      q.SetDatabaseName(QStringLiteral("bench_read"));
      q.SQL() << QStringLiteral("select * from Table1");
      q.Open();
      TVelField& page = q.FieldByName(QStringLiteral("RVFData"));
      TVelField& caption = q.FieldByName(QStringLiteral("Caption"));
      // The two field references stay the same throughout; after each Next they give the values of
      // the new current row.
      for (; !q.Eof(); q.Next()) total += page.AsBytes().size() + caption.AsString().size();
    }));
    benchmark::DoNotOptimize(total);
  }
}

void EngineLookup(benchmark::State& state, const EngineVariant& v) {
  const std::vector<int> ids = LookupIds();
  for (auto _ : state) {
    auto db = EngineOpen(v, QStringLiteral("bench_lookup"));
    db->SetReadOnly(true);
    db->Open();
    qint64 total = 0;
    Record(state, std::string("lookup/") + v.tag, bench::Fastest([] {}, [&] {
      TVelQuery q;
      q.SetDatabaseName(QStringLiteral("bench_lookup"));
      for (int id : ids) {
        q.Close();
        // The SQL is a list of lines that << appends to; without clearing it, the second lookup
        // would still carry the text of the first.
        q.SQL().clear();
        q.SQL() << QStringLiteral("select * from Table1 where ID = %1").arg(id);
        q.Open();
        if (!q.Eof()) total += q.FieldByName(QStringLiteral("RVFData")).AsBytes().size();
      }
    }));
    benchmark::DoNotOptimize(total);
  }
}

// The insert phases come first because the others read their files. One iteration is enough, as
// Fastest does the repeating inside it, and manual time keeps the setup out of the result.
void Register() {
  auto add = [](const char* name, auto fn) {
    benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  add("insert_100k/a_sqlite", PlainInsert);
  add("insert_100k/b_engine", [](benchmark::State& s) { EngineInsert(s, kNoPassword); });
  add("insert_100k/c_engine_password", [](benchmark::State& s) { EngineInsert(s, kPassword); });
  add("read_all_100k/a_sqlite", PlainReadAll);
  add("read_all_100k/b_engine", [](benchmark::State& s) { EngineReadAll(s, kNoPassword); });
  add("read_all_100k/c_engine_password", [](benchmark::State& s) { EngineReadAll(s, kPassword); });
  add("lookup_10k/a_sqlite", PlainLookup);
  add("lookup_10k/b_engine", [](benchmark::State& s) { EngineLookup(s, kNoPassword); });
  add("lookup_10k/c_engine_password", [](benchmark::State& s) { EngineLookup(s, kPassword); });
}

// A phase that did not run, say because of a benchmark filter, reads as 0 from the map, and a
// ratio over it prints as 0 instead of dividing by it. With a = 2, b = 3 and c = 3.6 seconds the
// line ends in 1.50 and 1.20.
void PrintRatios() {
  std::printf("\n%-8s %10s %10s %10s %8s %8s\n", "phase", "a (s)", "b (s)", "c (s)", "b/a", "c/b");
  for (const char* phase : {"insert", "read", "lookup"}) {
    const std::string p = phase;
    const double a = Seconds()[p + "/a"], b = Seconds()[p + "/b"], c = Seconds()[p + "/c"];
    std::printf("%-8s %10.3f %10.3f %10.3f %8.2f %8.2f\n", phase, a, b, c, a > 0 ? b / a : 0, b > 0 ? c / b : 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}
