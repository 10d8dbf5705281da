// Compaction and repair killed at a random moment, as a power cut or a
// crash would stop them, and rebuilds running beside each other and beside
// writers: the notes file must always open afterwards with everything in it.

#include "engine/VelConnection.h"
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"
#include "engine/VelTable.h"
#include "protection/PasswordHint.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "support/KillAfter.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int kItems = 300;
const QString kPassword = QStringLiteral("pw");
const QString kHint = QStringLiteral("the usual");

class RebuildKillTest : public ::testing::Test {
 protected:
  QString File() const { return FDir.filePath(QStringLiteral("notes.qlx")); }

  // One note of kItems items, each with a page of bytes that do not
  // compress, so a rebuild takes long enough to be caught half-way.
  void MakeFile() {
    Tdm store;
    store.CreateFile(File(), kPassword);
    store.AddNoteRecord(TNoteRecord(1, QStringLiteral("Work"), 200, 16));
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::ItemTableName(1));
    Tdm::CreateItemTable(table);
    QRandomGenerator noise(7);
    for (int i = 0; i < kItems; ++i) {
      const int item = store.AddItem(1, 0, 0, QStringLiteral("Item %1").arg(i), 0, 1, 0x1FFFFFFF, 0x1FFFFFFF, 0);
      QByteArray page(4000, Qt::Uninitialized);
      for (char& byte : page) byte = char(noise.generate());
      QBuffer buffer(&page);
      buffer.open(QIODevice::ReadOnly);
      store.EditRVFDataWithEncrypt(1, item, buffer, false);
    }
    store.CloseFile();
    ASSERT_GT(qlx::WritePasswordHint(File(), kHint), 0);
  }

  // Titles and pages of every item, as one digest; empty when the file
  // does not open.
  QByteArray Content() {
    Tdm store;
    try {
      store.OpenFile(File(), kPassword);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the file does not open: " << e.what();
      return {};
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    TVelQuery query;
    query.SetDatabaseName(QStringLiteral("db"));
    query.SQL() << QStringLiteral("select ID, Caption from Table1 order by ID");
    query.Open();
    int count = 0;
    for (; !query.Eof(); query.Next(), ++count) {
      digest.addData(query.Fields(1).AsString().toUtf8());
      std::unique_ptr<TVelBLOBStream> blob = store.GetRVFData(1, query.Fields(0).AsInteger());
      digest.addData(blob->readAll());
      store.FreeBLOBStream(std::move(blob));
    }
    query.Close();
    store.CloseFile();
    EXPECT_EQ(count, kItems);
    return digest.result();
  }

  static void StartTool(QProcess& ATool, const QStringList& AArguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLNEST_PASSWORD"), kPassword);
    ATool.setProcessEnvironment(env);
    ATool.setStandardInputFile(QProcess::nullDevice());
    ATool.start(QStringLiteral(QLX_TOOL), AArguments);
  }

  struct TToolResult {
    int exitCode = -1;
    QString out;
    QString err;
  };

  // Runs qlxtool to its end.
  static TToolResult RunTool(const QStringList& AArguments) {
    QProcess tool;
    StartTool(tool, AArguments);
    if (!tool.waitForFinished(120000)) {
      tool.kill();
      tool.waitForFinished();
      return {-1, {}, QStringLiteral("did not finish")};
    }
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
  }

  // Starts qlxtool on the file; returns whether it was still running when
  // killed after ADelayMs (false: it had finished).
  bool RunAndKill(const QString& ACommand, int ADelayMs) {
    QProcess tool;
    StartTool(tool, {ACommand, File()});
    return KillAfter(tool, ADelayMs);
  }

  QTemporaryDir FDir;
};

TEST_F(RebuildKillTest, AKilledRebuildNeverLosesTheFile) {
  MakeFile();
  const QByteArray expected = Content();
  ASSERT_FALSE(expected.isEmpty());

  QElapsedTimer clock;
  clock.start();
  RunAndKill(QStringLiteral("compact"), 120000);
  const int fullRun = int(clock.elapsed());
  ASSERT_EQ(Content(), expected);

  QRandomGenerator random(QRandomGenerator::global()->generate());
  int killedHalfWay = 0;
  for (int run = 0; run < 24; ++run) {
    const QString command = run % 2 ? QStringLiteral("repair") : QStringLiteral("compact");
    const int delay = int(random.bounded(fullRun + 1));
    SCOPED_TRACE(QStringLiteral("run %1: %2 killed after %3 ms").arg(run).arg(command).arg(delay).toStdString());
    if (RunAndKill(command, delay)) ++killedHalfWay;
    EXPECT_EQ(Content(), expected);
    EXPECT_EQ(qlx::ReadPasswordHint(File()), kHint);
  }
  // The delays are spread over a whole run, so most kills land inside one.
  EXPECT_GE(killedHalfWay, 8) << "one full run took " << fullRun << " ms";
}

// Two compaction loops and a loop of adds work on one file at the same time.
// A rebuild must have the file to itself from its first read to the moment
// its copy replaces the file, and use a copy no other rebuild touches: every
// add that reported success is in the file afterwards, the file is intact,
// and whatever did not run failed only because the file was locked.
TEST_F(RebuildKillTest, RebuildsAndWritersTakeTurnsOnOneFile) {
  MakeFile();
  constexpr int kRounds = 30;
  constexpr qint64 kTimeBudgetMs = 12000;
  QElapsedTimer clock;
  clock.start();
  const auto inTime = [&clock] { return clock.elapsed() < kTimeBudgetMs; };

  struct TOutcome {
    int done = 0;
    int locked = 0;
    QStringList acknowledged;  // titles of the adds that reported success
    QStringList failures;
  };
  const auto account = [](TOutcome& AOutcome, const QString& AWhat, const TToolResult& AResult) {
    if (AResult.exitCode == 0) {
      ++AOutcome.done;
      return true;
    }
    if (AResult.exitCode == 1 && AResult.err.contains(QStringLiteral("Database is locked")))
      ++AOutcome.locked;
    else
      AOutcome.failures << QStringLiteral("%1: exit %2: %3").arg(AWhat).arg(AResult.exitCode).arg(AResult.err.trimmed());
    return false;
  };
  std::atomic<int> compactLoops{2};
  const auto compactLoop = [&](TOutcome& AOutcome) {
    for (int round = 0; round < kRounds && inTime(); ++round) {
      account(AOutcome, QStringLiteral("compact"), RunTool({QStringLiteral("compact"), File()}));
      QThread::msleep(50);  // a gap in which the writer may get the file
    }
    --compactLoops;
  };
  TOutcome first, second, adds;
  std::thread compactA(compactLoop, std::ref(first));
  std::thread compactB(compactLoop, std::ref(second));
  // A slow machine may leave the writer no turn while both loops run (it
  // waits a second, then gives up); a few adds after them make sure the
  // file is written to at all.
  std::thread writer([&] {
    for (int round = 0, after = 0; after < 3; ++round) {
      if (compactLoops == 0) ++after;
      const QString title = QStringLiteral("Added %1").arg(round);
      if (account(adds, QStringLiteral("add-item"),
                  RunTool({QStringLiteral("add-item"), File(), QStringLiteral("1"), QStringLiteral("0"), title})))
        adds.acknowledged << title;
    }
  });
  compactA.join();
  compactB.join();
  writer.join();

  EXPECT_EQ(first.failures + second.failures + adds.failures, QStringList());
  EXPECT_GT(first.done + second.done, 0);
  EXPECT_GT(adds.done, 0);

  Tdm store;
  ASSERT_NO_THROW(store.OpenFile(File(), kPassword));
  {
    VelStatement check(store.VelDatabase.Connection().Handle(), QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), QStringLiteral("ok"));
  }
  QStringList titles;
  {
    TVelQuery query;
    query.SetDatabaseName(QStringLiteral("db"));
    query.SQL() << QStringLiteral("select Caption from Table1 where Caption like 'Added %' order by ID");
    for (query.Open(); !query.Eof(); query.Next()) titles << query.Fields(0).AsString();
  }
  store.CloseFile();
  EXPECT_EQ(titles, adds.acknowledged);
  // No copy of a rebuild is left behind.
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("notes.qlx")});
}

}  // namespace
