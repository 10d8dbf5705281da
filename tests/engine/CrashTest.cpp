/*
 * Kills a separate writer process in the middle of its work and checks that the file still holds
 * what was committed. MakeTarget creates the empty table, RunAndKill follows the writer's printed
 * batch numbers and returns the last, and CheckCommittedState compares that number with the file.
 * A real process and SIGKILL are used so that no destructor or closing code can tidy up.
 */
#include "engine/EVelException.h"
#include "support/TempDatabase.h"

#include <QProcess>
#include <csignal>

namespace {

class CrashTest : public DatabaseFixture {
 protected:
  // The database object ends with this method and gives up the file, which the writer then opens
  // exclusively.
  void MakeTarget(const QString& password) {
    auto db = Create(QStringLiteral("crash.qdb"), QStringLiteral("crashsetup"), password);
    Exec(QStringLiteral("crashsetup"), QStringLiteral("CREATE TABLE T (Batch INTEGER, Body MEMOTEXT)"));
  }

  // Starts the writer, waits until it has committed `batches`, then kills it
  // with SIGKILL. Returns the last batch it reported as committed.
  int RunAndKill(const QString& password, int batches) {
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QLX_TEST_PASSWORD"), password);
    writer.setProcessEnvironment(env);
    writer.start(QStringLiteral(QLX_CRASH_WRITER), {Path(QStringLiteral("crash.qdb"))});
    EXPECT_TRUE(writer.waitForStarted());
    int last = 0;
    QByteArray pending;
    // Twenty seconds without output ends the wait, so a stuck writer cannot hang the test; the
    // number returned may then be below the one asked for.
    while (last < batches && writer.waitForReadyRead(20000)) {
      pending += writer.readAllStandardOutput();
      // Output arrives in arbitrary pieces, so an unfinished line stays in pending. From "4\n5"
      // the batch 4 is taken and "5" waits for its line end.
      while (pending.contains('\n')) {
        const int nl = pending.indexOf('\n');
        last = pending.left(nl).toInt();
        pending.remove(0, nl + 1);
      }
    }
    // While it runs, the writer holds the file: nobody else may open it.
    auto other = Bind(QStringLiteral("crash.qdb"), QStringLiteral("intruder"), password);
    other->SetReadOnly(true);
    try {
      other->Open();
      ADD_FAILURE() << "opened a file that another process holds for writing";
    } catch (const EVelException& e) {
      EXPECT_EQ(e.NativeErrorCode(), VelError::DatabaseLocked);
    }
    ::kill(writer.processId(), SIGKILL);
    writer.waitForFinished();
    pending += writer.readAllStandardOutput();  // batches committed meanwhile
    for (const QByteArray& line : pending.split('\n'))
      if (!line.isEmpty()) last = line.toInt();
    return last;
  }

  void CheckCommittedState(const QString& password, int reported) {
    auto db = Bind(QStringLiteral("crash.qdb"), QStringLiteral("survivor"), password);
    db->SetReadOnly(true);
    db->Open();
    const int maxBatch = int(Int(QStringLiteral("survivor"), QStringLiteral("select max(Batch) from T")));
    // The writer commits first and prints afterwards, so a kill between the two leaves one batch
    // more than reported: after a report of 6, the file may hold 6 or 7. With 20 rows in a batch,
    // 7 batches mean exactly 140 rows, and a partly written batch would break that count.
    EXPECT_GE(maxBatch, reported);
    EXPECT_LE(maxBatch, reported + 1) << "at most the batch being written when killed, if it had committed";
    // Every batch is complete: transactions are all or nothing.
    EXPECT_EQ(Int(QStringLiteral("survivor"), QStringLiteral("select count(*) from T")), maxBatch * 20);
    EXPECT_EQ(Value(QStringLiteral("survivor"), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
  }
};

TEST_F(CrashTest, KilledWriterLeavesLastCommittedStatePlain) {
  MakeTarget(QString());
  // The rounds share one file, and the writer resumes at the highest batch plus one. Each later
  // round therefore also tests that a file left by a kill can be opened for writing again.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const int reported = RunAndKill(QString(), 3 * round);
    CheckCommittedState(QString(), reported);
  }
}

TEST_F(CrashTest, KilledWriterLeavesLastCommittedStateEncrypted) {
  MakeTarget(QStringLiteral("pw"));
  const int reported = RunAndKill(QStringLiteral("pw"), 4);
  CheckCommittedState(QStringLiteral("pw"), reported);
}

}  // namespace
