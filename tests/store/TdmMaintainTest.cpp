// Compaction and repair of a closed notes file through the store.

#include "TdmFixture.h"
#include "protection/PasswordHint.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files a rebuild left beside the file (its copy, the copy's journal).
QStringList RebuildLeftovers(const QString& path) {
  const QFileInfo file(path);
  return QDir(file.path()).entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

// Bytes that do not compress.
QByteArray Noise(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(size);
  for (char& byte : bytes) byte = char(generator.generate());
  return bytes;
}

class TdmMaintainTest : public TdmFixture {
 protected:
  // A protected file with a hint, one note of `items` items with pages, and
  // free space left behind by a deleted second note.
  void MakeFile(int items) {
    NewFile(QStringLiteral("notes.qlx"), QStringLiteral("pw"));
    note = NewNote(QStringLiteral("Work"));
    const int scrap = NewNote(QStringLiteral("Scrap"));
    for (int i = 0; i < items; ++i) {
      const int id = Item(note, 0, QStringLiteral("Item %1").arg(i));
      SetPage(note, id, QByteArray("page ") + QByteArray::number(i));
      const int waste = Item(scrap, 0, QStringLiteral("Waste %1").arg(i));
      SetPage(scrap, waste, Noise(4000));
    }
    dm->DropItemTable(scrap);
    file = dm->GetDatabaseFileName();
    dm->CloseFile();
    ASSERT_EQ(qlx::WritePasswordHint(file, QStringLiteral("the usual")), 9);
  }

  void ExpectContent(int items) {
    dm->OpenFile(file, QStringLiteral("pw"));
    const QStringList ids = Column(QStringLiteral("select ID from Table%1 order by ID").arg(note));
    ASSERT_EQ(ids.size(), items);
    EXPECT_EQ(Page(note, ids.last().toInt()), QByteArray("page ") + QByteArray::number(items - 1));
    dm->CloseFile();
  }

  int note = 0;
  QString file;
};

TEST_F(TdmMaintainTest, CompactionAndRepairKeepContentAndHint) {
  MakeFile(40);
  const qint64 before = QFileInfo(file).size();
  QStringList messages;
  QList<int> progress;
  dm->OnMaintenanceStart = [&](const QString& message) { messages << message; };
  dm->OnMaintenanceProgress = [&](int percent) {
    progress << percent;
    return true;
  };
  dm->OnMaintenanceEnd = [&] { messages << QStringLiteral("end"); };

  ASSERT_EQ(dm->CompactFile(file, QStringLiteral("pw")), Tdm::TRebuildResult::Done);
  EXPECT_LT(QFileInfo(file).size(), before / 2) << "the dropped note's pages are gone";
  EXPECT_EQ(qlx::ReadPasswordHint(file), QStringLiteral("the usual"));
  EXPECT_TRUE(dm->GetDatabaseFileName().isEmpty()) << "the caller opens the file again";
  ExpectContent(40);

  QString log;
  ASSERT_EQ(dm->RepairFile(file, QStringLiteral("pw"), log), Tdm::TRebuildResult::Done);
  EXPECT_TRUE(log.isEmpty()) << log.toStdString();
  EXPECT_EQ(qlx::ReadPasswordHint(file), QStringLiteral("the usual"));
  ExpectContent(40);

  EXPECT_EQ(messages, (QStringList{"Compacting File...", "end", "Repairing File...", "end"}));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 100);
}

TEST_F(TdmMaintainTest, AStoppedOrFailedCompactionLeavesTheFileAsItWas) {
  MakeFile(40);
  const QByteArray original = Bytes(file);
  dm->OnMaintenanceProgress = [](int percent) { return percent < 30; };
  EXPECT_EQ(dm->CompactFile(file, QStringLiteral("pw")), Tdm::TRebuildResult::Stopped);
  EXPECT_EQ(Bytes(file), original);
  EXPECT_EQ(RebuildLeftovers(file), QStringList());

  // A disk that fills up half-way through the copy (of a file that has no
  // free space left, so the copy needs as much room as the file).
  dm->OnMaintenanceProgress = nullptr;
  ASSERT_EQ(dm->CompactFile(file, QStringLiteral("pw")), Tdm::TRebuildResult::Done);
  const QByteArray compacted = Bytes(file);
  {
    FileSizeLimit limit(QFileInfo(file).size() / 4);
    ASSERT_TRUE(limit.Applied());
    EXPECT_THROW(dm->CompactFile(file, QStringLiteral("pw")), EDatabaseError);
  }
  EXPECT_EQ(Bytes(file), compacted);
  EXPECT_EQ(RebuildLeftovers(file), QStringList());
  EXPECT_TRUE(dm->GetDatabaseFileName().isEmpty());
  ExpectContent(40);
}

}  // namespace
