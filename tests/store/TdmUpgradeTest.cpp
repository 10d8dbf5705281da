#include <QSet>

#include "OldFileFixtures.h"
#include "TdmFixture.h"
#include "editor/PageFormat.h"
#include "engine/EVelException.h"

using OldFiles::SampleContent;
using OldFiles::TOldFileContent;
using OldFiles::WriteOldFile;

namespace {

// The columns a table of a version-4 file has beyond those of version 0,
// with their types as the upgrade adds them.
const QMap<QString, TVelAdvancedFieldType> kNewNoteColumns = {
    {"TreeWidth", aftInteger}, {"CDate", aftDateTime}, {"Color", aftInteger}, {"Encrypt", aftBoolean},
    {"Guid", aftGuid},         {"TplID", aftInteger},  {"Flag", aftInteger},  {"Hide", aftBoolean}};
const QMap<QString, TVelAdvancedFieldType> kNewItemColumns = {
    {"ID", aftAutoInc},     {"CDate", aftDateTime}, {"MDate", aftDateTime},  {"Tags", aftMemo},
    {"Flag", aftInteger},   {"IsCheck", aftBoolean}, {"Lock", aftBoolean},   {"Encrypt", aftBoolean},
    {"Guid", aftGuid},      {"Remind", aftBoolean},  {"ADate", aftDateTime}};

}  // namespace

class TdmUpgradeTest : public TdmFixture {
 protected:
  // Writes an old file, opens it as the program does, upgrades it and opens
  // it again read-only; returns the upgrade's result.
  bool UpgradeOldFile(int version, const TOldFileContent& content) {
    const QString file = Path(QStringLiteral("v%1.qlx").arg(version));
    WriteOldFile(file, version, content);
    dm->OpenFile(file, QString());
    EXPECT_EQ(dm->GetTableStructVer(), version);
    EXPECT_TRUE(dm->SetModifyMode());
    const bool result = dm->UpgradeTable(version);
    Reopen();
    return result;
  }

  static void ExpectColumns(const QString& table, const QMap<QString, TVelAdvancedFieldType>& expected) {
    SCOPED_TRACE(table.toStdString());
    TVelTable t;
    t.SetDatabaseName(QStringLiteral("db"));
    t.SetTableName(table);
    TVelAdvFieldDefs& defs = t.RestructureFieldDefs();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      const TVelAdvFieldDef* def = defs.Find(it.key());
      ASSERT_NE(def, nullptr) << it.key().toStdString();
      EXPECT_EQ(def->DataType, it.value()) << it.key().toStdString();
    }
  }

  // The GUIDs of every row of a table; each must be set.
  static QStringList Guids(const QString& table) {
    const QStringList guids = Column(QStringLiteral("select Guid from %1").arg(table));
    for (const QString& guid : guids) EXPECT_FALSE(QUuid::fromString(guid).isNull()) << table.toStdString();
    return guids;
  }
};

TEST_F(TdmUpgradeTest, UpgradeFromEachOlderVersionKeepsEveryNoteItemPageAndAttachment) {
  for (int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    const TOldFileContent content = SampleContent();
    ASSERT_TRUE(UpgradeOldFile(version, content));
    EXPECT_EQ(dm->GetTableStructVer(), 4);

    // A head table added by the upgrade is a new one; one that existed gets
    // the single-byte text columns.
    const bool newHead = version == 0;
    ExpectColumns(Schema::kHeadTable, {{"Bits", aftInteger},
                                       {"Tags", newHead ? aftWideMemo : aftMemo},
                                       {"NotePass", aftBytes},
                                       {"NotePassHint", newHead ? aftWideString : aftString}});
    ExpectColumns(Schema::kNoteTable, kNewNoteColumns);
    const std::vector<TNoteRecord> notes = dm->GetNoteRecords(true, false, false);
    ASSERT_EQ(notes.size(), size_t(content.Notes.size()));
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_EQ(notes[i].ID, content.Notes[int(i)].ID);
      EXPECT_EQ(notes[i].Caption, content.Notes[int(i)].Caption);
      EXPECT_FALSE(notes[i].Hide);
    }
    // The step to version 3 gives notes GUIDs; a version-3 program left them
    // NULL for new notes, and the step to version 4 keeps that.
    if (version < 3) {
      const QStringList noteGuids = Guids(Schema::kNoteTable);
      EXPECT_EQ(QSet<QString>(noteGuids.begin(), noteGuids.end()).size(), content.Notes.size());
    }

    QList<int> tables;
    dm->GetTabIDList(tables, true);
    QStringList itemGuids;
    for (int note : tables) {
      ExpectColumns(Schema::ItemTableName(note), kNewItemColumns);
      itemGuids += Guids(Schema::ItemTableName(note));
    }
    EXPECT_EQ(QSet<QString>(itemGuids.begin(), itemGuids.end()).size(), content.Items.size());

    for (const OldFiles::TOldItem& item : content.Items) {
      SCOPED_TRACE(item.Caption.toStdString());
      const std::vector<TItemRecord> rows =
          dm->GetItemRecords(item.NoteID, StoreSql::Format("select * from Table#T where ID = %d", {item.ID}));
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].Caption, item.Caption);
      EXPECT_EQ(Int(StoreSql::Format("select ParentID from Table%d where ID = %d", {item.NoteID, item.ID})),
                item.ParentID);
      EXPECT_EQ(qlx::PagePlainText(Page(item.NoteID, item.ID)), item.PageText);
      // Files that already had GUIDs keep them: links and bookmarks use them.
      if (version == 3) {
        EXPECT_EQ(rows[0].Guid, item.Guid);
      }
    }

    const OldFiles::TOldAttach& attachment = content.Attachments.front();
    const std::vector<TAttachRecord> attached = dm->GetAttachRecords(attachment.NoteID, attachment.ItemID);
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0].AID, attachment.AID);
    EXPECT_EQ(attached[0].Name, attachment.Name);
    EXPECT_EQ(AttachData(attachment.AID), attachment.Data);

    // Items and attachments added after the upgrade are numbered past the old ones.
    ASSERT_TRUE(dm->SetModifyMode());
    QUuid newGuid;
    EXPECT_EQ(Item(1, 5, QStringLiteral("Gamma"), &newGuid), 8);
    EXPECT_FALSE(itemGuids.contains(newGuid.toString(QUuid::WithBraces), Qt::CaseInsensitive));
    EXPECT_EQ(Item(Schema::kTemplatesNoteID, 0, QStringLiteral("Template 2")), 2);
    EXPECT_EQ(Attach(1, 8, QStringLiteral("more.txt")), attachment.AID + 1);
    dm->CloseFile();
  }
}

TEST_F(TdmUpgradeTest, VersionThreeFileWithoutAttachmentsGetsNoAttachTable) {
  TOldFileContent content = SampleContent();
  content.Attachments.clear();
  ASSERT_TRUE(UpgradeOldFile(3, content));
  EXPECT_EQ(dm->GetTableStructVer(), 4);
  EXPECT_FALSE(dm->TableExists(Schema::kAttachTable));
}

TEST_F(TdmUpgradeTest, CurrentFileIsLeftUnchanged) {
  NewFile();
  const int note = NewNote(QStringLiteral("Work"));
  Item(note, 0, QStringLiteral("Projects"));
  Reopen();
  const auto before = Snapshot();
  EXPECT_TRUE(dm->UpgradeTable(4));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TdmUpgradeTest, FailedStepKeepsTheVersionReachedAndCanBeResumed) {
  // A damaged version-1 file: an item numbered 0 cannot take automatic
  // numbering (which starts at 1), so the step from version 2 fails there.
  TOldFileContent content = SampleContent();
  content.Items.append({2, 0, 0, 1, QStringLiteral("Damaged"), QStringLiteral("x"), QUuid()});
  const QString file = Path(QStringLiteral("damaged.qlx"));
  WriteOldFile(file, 1, content);
  dm->OpenFile(file, QString());
  ASSERT_TRUE(dm->SetModifyMode());
  EXPECT_THROW(dm->UpgradeTable(1), EVelException);

  Reopen();
  EXPECT_EQ(dm->GetTableStructVer(), 2);
  EXPECT_EQ(dm->GetTabCount(2), 2);

  ASSERT_TRUE(dm->SetModifyMode());
  dm->ExecSQL(QStringLiteral("delete from Table2 where ID = 0"));
  EXPECT_TRUE(dm->UpgradeTable(dm->GetTableStructVer()));
  Reopen();
  EXPECT_EQ(dm->GetTableStructVer(), 4);
  for (const OldFiles::TOldItem& item : SampleContent().Items)
    EXPECT_EQ(dm->GetItemCount(item.NoteID, StoreSql::Format("select count(1) from Table#T where Caption = '%s'",
                                                             {StoreSql::Esc(item.Caption)})),
              1);
}
