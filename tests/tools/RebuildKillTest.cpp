// Compaction and repair killed at a random moment, as a power cut or a
// crash would stop them: the notes file must always open afterwards with
// everything in it.

#include "engine/VelQuery.h"
#include "engine/VelTable.h"
#include "protection/PasswordHint.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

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

  // Starts qlxtool on the file; returns whether it was still running when
  // killed after ADelayMs (false: it had finished).
  bool RunAndKill(const QString& ACommand, int ADelayMs) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLNEST_PASSWORD"), kPassword);
    tool.setProcessEnvironment(env);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(QLX_TOOL), {ACommand, File()});
    EXPECT_TRUE(tool.waitForStarted());
    const bool finished = tool.waitForFinished(ADelayMs);
    if (!finished) ::kill(pid_t(tool.processId()), SIGKILL);
    tool.waitForFinished();
    if (finished) {
      EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    return !finished;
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

}  // namespace
