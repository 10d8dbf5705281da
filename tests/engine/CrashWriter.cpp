// Child process for the crash tests: opens a database and commits numbered
// batches of rows forever, printing each committed batch number, until it is
// killed. Usage: qlx_engine_crash_writer FILE (password from QLX_TEST_PASSWORD).
#include "engine/VelDatabase.h"
#include "engine/VelQuery.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TVelDatabase db;
  db.SetDatabaseName(QStringLiteral("db"));
  db.SetDatabaseFileName(QString::fromLocal8Bit(argv[1]));
  db.SetPassword(QString::fromUtf8(qgetenv("QLX_TEST_PASSWORD")));
  db.SetExclusive(true);
  db.Open();
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("db"));
  const QString page = QString(3000, QChar(u'x'));
  q.SQL() << QStringLiteral("SELECT max(Batch) FROM T");
  q.Open();
  const int first = q.Fields(0).AsInteger() + 1;
  q.Close();
  for (int batch = first;; ++batch) {
    db.StartTransaction();
    for (int i = 0; i < 20; ++i) {
      q.SQL().clear();
      q.SQL() << QStringLiteral("INSERT INTO T (Batch, Body) VALUES (%1, '%2')").arg(batch).arg(page);
      q.ExecSQL();
    }
    db.Commit();
    std::printf("%d\n", batch);
    std::fflush(stdout);
  }
}
