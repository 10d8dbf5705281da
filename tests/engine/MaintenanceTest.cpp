/*
 * Runs the maintenance calls of TVelDatabase (compaction, password change, repair) on a real
 * database file. The fixture fills one protected file and then deletes half of its rows, so that a
 * rebuild has space to win back. A test binds its own connection to that file, runs the
 * maintenance and checks the outcome from outside: the file's size or bytes, the files left beside
 * it, and the rows seen through a fresh connection. A call that is cancelled or refused must leave
 * no copy behind.
 */
#include "engine/EVelException.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class MaintenanceTest : public DatabaseFixture {
 protected:
  // 3000 rows go in and IDs 1001 to 2500 go out again, which leaves 1500: 1 to 1000 and 2501 to
  // 3000. ExpectIntact relies on these numbers, so change both together.
  void SetUp() override {
    auto db = Create(QStringLiteral("m.qdb"), QStringLiteral("fill"), QStringLiteral("old"));
    Exec(QStringLiteral("fill"), QStringLiteral("CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, Body MEMOTEXT)"));
    Exec(QStringLiteral("fill"), QStringLiteral("CREATE INDEX Items_ByBody ON Items (Body)"));
    db->StartTransaction();
    for (int i = 1; i <= 3000; ++i)
      Exec(QStringLiteral("fill"), QStringLiteral("INSERT INTO Items (Body) VALUES ('row %1 %2')").arg(i).arg(QString(300, u'q')));
    db->Commit();
    Exec(QStringLiteral("fill"), QStringLiteral("DELETE FROM Items WHERE ID > 1000 AND ID <= 2500"));
  }

  qint64 FileSize() const { return QFileInfo(Path(QStringLiteral("m.qdb"))).size(); }

  // Files a rebuild of m.qdb left beside it (its copy, the copy's journal).
  QStringList Leftovers() const {
    return QDir(Path(QString())).entryList({QStringLiteral("m.qdb.*")}, QDir::Files | QDir::Hidden);
  }

  // Can run only once on a file, because the INSERT adds a row and a second call would count 1501.
  // Row 2501 is the first one after the deleted range, and the nine characters compared include
  // the blank after its number.
  void ExpectIntact(const QString& password) {
    auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("check"), password);
    db->Open();
    EXPECT_EQ(Int(QStringLiteral("check"), QStringLiteral("select count(*) from Items")), 1500);
    EXPECT_EQ(Value(QStringLiteral("check"), QStringLiteral("select Body from Items where ID = 2501")).left(9),
              QStringLiteral("row 2501 "));
    Exec(QStringLiteral("check"), QStringLiteral("INSERT INTO Items (Body) VALUES ('new')"));
    EXPECT_EQ(Int(QStringLiteral("check"), QStringLiteral("select max(ID) from Items")), 3001) << "counter kept";
  }
};

TEST_F(MaintenanceTest, CompactionKeepsEveryRowReportsProgressAndShrinks) {
  const qint64 before = FileSize();
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("maint"), QStringLiteral("old"));
  std::vector<int> percents;
  int beforeEvents = 0, afterEvents = 0;
  db->BeforeCompact = [&](TVelDatabase&) { ++beforeEvents; };
  db->AfterCompact = [&](TVelDatabase&) { ++afterEvents; };
  db->OnCompactProgress = [&](TVelDatabase&, int percent, bool& cont) {
    percents.push_back(percent);
    cont = true;
  };
  ASSERT_TRUE(db->CompactDatabase());
  EXPECT_EQ(beforeEvents, 1);
  EXPECT_EQ(afterEvents, 1);
  ASSERT_GE(percents.size(), 2u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
  EXPECT_LT(FileSize(), before);
  EXPECT_EQ(Leftovers(), QStringList());
  ExpectIntact(QStringLiteral("old"));
}

TEST_F(MaintenanceTest, CancelledCompactionLeavesTheOriginal) {
  QFile f(Path(QStringLiteral("m.qdb")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray original = f.readAll();
  // Closed so that the test holds no handle during the compaction and the second open reads from
  // the start again.
  f.close();
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("cancel"), QStringLiteral("old"));
  db->OnCompactProgress = [](TVelDatabase&, int, bool& cont) { cont = false; };
  EXPECT_FALSE(db->CompactDatabase());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original);
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(MaintenanceTest, ChangePasswordRebuildsUnderTheNewOne) {
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("pw"), QStringLiteral("old"));
  QString log;
  ASSERT_TRUE(db->ChangePassword(QStringLiteral("new"), log)) << log.toStdString();
  auto stale = Bind(QStringLiteral("m.qdb"), QStringLiteral("stale"), QStringLiteral("old"));
  EXPECT_THROW(stale->Open(), EVelException);
  ExpectIntact(QStringLiteral("new"));

  // Removing the password leaves a plain file.
  auto again = Bind(QStringLiteral("m.qdb"), QStringLiteral("pw2"), QStringLiteral("new"));
  ASSERT_TRUE(again->ChangePassword(QString(), log));
  QFile f(Path(QStringLiteral("m.qdb")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The last of the 44 bytes read, at offset 43, is expected to be zero once the password is gone.
  EXPECT_EQ(std::uint8_t(f.read(44).at(43)), 0);
}

TEST_F(MaintenanceTest, RepairSkipsDamagedRowsAndLogsThem) {
  // Damage a page that holds rows of the table.
  qint64 leaf = 0;
  {
    auto probe = Bind(QStringLiteral("m.qdb"), QStringLiteral("probe"), QStringLiteral("old"));
    probe->Open();
    // OFFSET 3 picks the fourth leaf page of the table in page order.
    leaf = Int(QStringLiteral("probe"),
               QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Items' AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 3"));
  }
  ASSERT_GT(leaf, 1);
  {
    // Leaving this block closes the file, so the damage is written out before the repair starts.
    QFile f(Path(QStringLiteral("m.qdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages count from 1 and the first one starts at byte 380, so leaf 5 would give 380 + 16384 +
    // 2000 = 18764. The 23 bytes written stay inside that page.
    f.seek(380 + 4096 * (leaf - 1) + 2000);
    f.write("garbage garbage garbage");
  }
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("repair"), QStringLiteral("old"));
  int progressCalls = 0;
  db->OnRepairProgress = [&](TVelDatabase&, int, bool& cont) {
    ++progressCalls;
    cont = true;
  };
  QString log;
  const bool repaired = db->RepairDatabase(log);
  EXPECT_TRUE(repaired) << log.toStdString();
  EXPECT_GT(progressCalls, 0);
  EXPECT_FALSE(log.isEmpty()) << "the damaged rows are reported";
  auto check = Bind(QStringLiteral("m.qdb"), QStringLiteral("after"), QStringLiteral("old"));
  check->Open();
  // How many rows the damaged page held is not fixed here, so the count is only bounded: some rows
  // survive, and no more than the 1500 there were.
  const qint64 rows = Int(QStringLiteral("after"), QStringLiteral("select count(*) from Items"));
  EXPECT_GT(rows, 0);
  EXPECT_LE(rows, 1500);
}

// A rebuild killed half-way leaves its copy behind; the next rebuild of the
// file removes it, and nothing else.
TEST_F(MaintenanceTest, CopiesOfKilledRebuildsAreRemovedByTheNextOne) {
  const QStringList abandoned = {QStringLiteral("m.qdb.rebuild-Ab3xY9.tmp"), QStringLiteral("m.qdb.rebuild-Ab3xY9.tmp-journal"),
                                 QStringLiteral("m.qdb.rebuild-000000.tmp")};
  const QStringList kept = {QStringLiteral("m.qdb.rebuild-notes.txt"), QStringLiteral("other.qdb.rebuild-Ab3xY9.tmp")};
  for (const QString& name : abandoned + kept) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("left over");
  }
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("cleaner"), QStringLiteral("old"));
  ASSERT_TRUE(db->CompactDatabase());
  // Leftovers() matches the notes file but cannot see a name starting with other.qdb, hence the
  // separate check below.
  EXPECT_EQ(Leftovers(), QStringList{kept.front()});
  EXPECT_TRUE(QFile::exists(Path(kept.back())));
  ExpectIntact(QStringLiteral("old"));
}

// Even a read-only connection is enough to make the compaction throw. The holder has to stay open
// until that call.
TEST_F(MaintenanceTest, MaintenanceNeedsTheFileToItself) {
  auto open = Bind(QStringLiteral("m.qdb"), QStringLiteral("holder"), QStringLiteral("old"));
  open->SetReadOnly(true);
  open->Open();
  auto db = Bind(QStringLiteral("m.qdb"), QStringLiteral("busy"), QStringLiteral("old"));
  EXPECT_THROW(db->CompactDatabase(), EVelException);
  EXPECT_EQ(Leftovers(), QStringList());
}

}  // namespace
