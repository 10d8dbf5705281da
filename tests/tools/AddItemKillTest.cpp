// add-item killed at a random moment, as a crash or a power cut would stop
// it: an item that exists afterwards always has its whole page.

#include "editor/PageFormat.h"
#include "engine/VelQuery.h"
#include "store/Tdm.h"
#include "support/KillAfter.h"
#include "support/QtPrinters.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AddItemKillTest : public ::testing::Test {
 protected:
  QString File() const { return FDir.filePath(QStringLiteral("notes.qlx")); }

  // The page text of item "Added <n>": long enough that making the page of it
  // takes a noticeable part of a run.
  static QString TextOf(int n) {
    QString text = QStringLiteral("page of item %1").arg(n);
    for (int line = 0; line < 1500; ++line) text += QStringLiteral("\nline %1 of item %2, some words to fill it").arg(line).arg(n);
    return text;
  }

  // Starts `qlxtool add-item` for item number `n` under the top level of
  // note 1; returns whether it was still running when killed after ADelayMs.
  bool AddAndKill(int n, int ADelayMs) {
    QProcess tool;
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(QLX_TOOL), {QStringLiteral("add-item"), File(), QStringLiteral("1"), QStringLiteral("0"),
                                          QStringLiteral("Added %1").arg(n), QStringLiteral("--text"), TextOf(n)});
    return KillAfter(tool, ADelayMs);
  }

  // Checks the page of every item the file holds; returns the item count.
  int ExpectEveryItemHasItsPage() {
    Tdm store;
    store.OpenFile(File(), QString());
    TVelQuery items;
    items.SetDatabaseName(QStringLiteral("db"));
    items.SQL() << QStringLiteral("select ID, Caption from Table1 where Caption like 'Added %'");
    int count = 0;
    for (items.Open(); !items.Eof(); items.Next(), ++count) {
      const QString title = items.Fields(1).AsString();
      std::unique_ptr<TVelBLOBStream> blob = store.GetRVFData(1, items.Fields(0).AsInteger());
      const QByteArray page = blob->readAll();
      store.FreeBLOBStream(std::move(blob));
      bool ok = false;
      QString text = qlx::PagePlainText(page, &ok);
      text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      EXPECT_TRUE(ok && text == TextOf(title.section(u' ', 1).toInt()))
          << title.toStdString() << " has " << page.size() << " bytes of page";
    }
    items.Close();
    store.CloseFile();
    return count;
  }

  QTemporaryDir FDir;
};

TEST_F(AddItemKillTest, AnItemNeverExistsWithoutItsPage) {
  {
    QProcess create;
    create.start(QStringLiteral(QLX_TOOL), {QStringLiteral("create"), File()});
    ASSERT_TRUE(create.waitForFinished(60000));
    ASSERT_EQ(create.exitCode(), 0);
  }
  QElapsedTimer clock;
  clock.start();
  ASSERT_FALSE(AddAndKill(0, 60000));
  const int fullRun = int(clock.elapsed());
  ASSERT_EQ(ExpectEveryItemHasItsPage(), 1);

  QRandomGenerator random(QRandomGenerator::global()->generate());
  int killedHalfWay = 0;
  for (int run = 1; run <= 40; ++run) {
    const int delay = int(random.bounded(fullRun + 1));
    SCOPED_TRACE(QStringLiteral("run %1 killed after %2 ms of %3").arg(run).arg(delay).arg(fullRun).toStdString());
    if (AddAndKill(run, delay)) ++killedHalfWay;
    ExpectEveryItemHasItsPage();
    if (HasFailure()) break;
  }
  // The delays are spread over a whole run, so most kills land inside one.
  EXPECT_GE(killedHalfWay, 15) << "one full run took " << fullRun << " ms";
}

}  // namespace
