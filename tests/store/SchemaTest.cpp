/*
 * Checks the tables that the store creates for a new notes file. Each test starts from a new
 * database, runs the creation functions and then asks the engine what is there, through field
 * definitions or SQL. The structure is compared as text, so a changed type, size, compression,
 * required flag or column order shows up as a differing string.
 */
#include "engine/VelTable.h"
#include "store/Schema.h"
#include "support/TempDatabase.h"

namespace {

class SchemaTest : public DatabaseFixture {
 protected:
  void SetUp() override { FDb = Create(QStringLiteral("notes.qlx"), QStringLiteral("db")); }

  // Column names and engine types of a table, in order.
  QStringList Columns(const QString& table) {
    // Each column becomes name and type number, then the size if not zero, the compression mode if
    // compressed, and an exclamation mark if required. A required auto-increment ID gives
    // "ID:12!", a 100-character caption "Caption:4/100" and compressed page data "RVFData:31/z1".
    TVelTable t;
    t.SetDatabaseName(QStringLiteral("db"));
    t.SetTableName(table);
    QStringList out;
    TVelAdvFieldDefs& defs = t.RestructureFieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
      QString text = defs[i].Name + u':' + QString::number(defs[i].DataType);
      if (defs[i].Size) text += u'/' + QString::number(defs[i].Size);
      if (defs[i].BLOBCompressionAlgorithm) text += QStringLiteral("/z%1").arg(defs[i].BLOBCompressionMode);
      if (defs[i].Required) text += u'!';
      out << text;
    }
    return out;
  }

  // Sets database and table name first, since the creation function gets nothing but the table
  // object. CreateRemindTable takes a second argument and so can't go through here.
  void CreateWith(void (*create)(TVelTable&), const QString& name) {
    TVelTable t;
    t.SetDatabaseName(QStringLiteral("db"));
    t.SetTableName(name);
    create(t);
  }

  std::unique_ptr<TVelDatabase> FDb;
};

TEST_F(SchemaTest, NewFileHoldsOnlyTheHeadRecord) {
  CreateHeadTableAndRecord(QStringLiteral("db"), QString());
  // Joining with a null would make the whole text null, so the columns expected to be empty are
  // tested with "is null", which yields 1. The result reads as version 4, active note 0, bits 0
  // and four nulls; the empty tags passed in are thus stored as null.
  EXPECT_EQ(Value(QStringLiteral("db"), QStringLiteral(
                "select Version || ',' || ActiveNoteIndex || ',' || Bits || ',' || (Tags is null) || ',' || "
                "(FileProp is null) || ',' || (NotePass is null) || ',' || (NotePassHint is null) from HeadTable")),
            QStringLiteral("4,0,0,1,1,1,1"));
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("select count(*) from HeadTable")), 1);
  // Leaves out the tables of SQLite and the engine's own, so the one that remains is the head
  // table.
  EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                                      "name not like 'sqlite%' and name not like '__Vel%'")),
            1);
}

TEST_F(SchemaTest, HeadRecordStoresTagsEscaped) {
  // The apostrophe is stored as \s and the backslash as \b, while the line break stays as it is.
  // C++ doubles the backslashes in both literals.
  CreateHeadTableAndRecord(QStringLiteral("db"), QStringLiteral("it's\r\nC:\\work"));
  EXPECT_EQ(Value(QStringLiteral("db"), QStringLiteral("select Tags from HeadTable")), QStringLiteral("it\\ss\r\nC:\\bwork"));
}

TEST_F(SchemaTest, TablesHaveTheirColumnsTypesAndIndexes) {
  CreateHeadTableAndRecord(QStringLiteral("db"), QString());
  CreateWith(CreateNoteTable, Schema::kNoteTable);
  CreateWith(CreateItemTable, Schema::ItemTableName(1));
  CreateWith(CreateRecycleTable, Schema::ItemTableName(Schema::kRecycleBinNoteID));
  CreateWith(CreateAttachTable, Schema::kAttachTable);
  CreateWith(CreateImageTable, Schema::kImageTable);
  {
    TVelTable t;
    t.SetDatabaseName(QStringLiteral("db"));
    t.SetTableName(Schema::kRemindTable);
    // With false the table has no Flag column, as the expected list below shows; the in-memory
    // form made with true has one.
    CreateRemindTable(t, false);
  }
  // Type numbers: 2 String, 4 WideString, 7 Integer, 8 Largeint, 12 AutoInc,
  // 23 Boolean, 27 DateTime, 29 Bytes, 31 Blob, 35 WideMemo, 36 Guid.
  struct Expect {
    QString table;
    QStringList columns;
  };
  // The item columns are split in two because the recycle bin has DelDate between the halves,
  // while an ordinary item table has ADate and Remind after them.
  const QStringList itemHead = {"ID:12!", "ParentID:7!", "ItemOrder:7", "Caption:4/100", "ImageIndex:7",
                                "SelectedIndex:7", "TextColor:7", "TextBGColor:7", "TextFontStyle:7", "RVFData:31/z1"};
  const QStringList itemTail = {"CDate:27", "MDate:27", "Tags:35", "Flag:7", "IsCheck:23", "Lock:23", "Encrypt:23", "Guid:36"};
  const Expect expected[] = {
      {"HeadTable", {"Version:7", "ActiveNoteIndex:7", "FileProp:35", "Bits:7", "Tags:35", "NotePass:29/16", "NotePassHint:4/32"}},
      {"NoteTable", {"ID:7!", "TreeVisible:23", "SelectedItemID:7", "NoteOrder:7", "Caption:4/100", "ImageIndex:7",
                     "TreeBGColor:7", "EditorBGColor:7", "TreeWidth:7", "CDate:27", "Color:7", "Encrypt:23", "Guid:36",
                     "TplID:7", "Flag:7", "Hide:23"}},
      {"Table1", itemHead + itemTail + QStringList{"ADate:27", "Remind:23"}},
      {"Table65536", itemHead + QStringList{"DelDate:27"} + itemTail},
      {"Attach", {"AID:12!", "PID:7!", "NID:7!", "Name:4/256", "Cmt:4/256", "T:4/1024", "S:8", "PS:8", "CDate:27",
                  "MDate:27", "Flag:7", "Data:31"}},
      {"Remind", {"Guid:36", "Memo:4/100", "StartDateTime:27", "EndDate:27", "RemindDateTime:27", "Pattern:7", "Value1:7",
                  "Value2:7", "Value3:7"}},
      {"ImageTable", {"Image:31/z1"}},
  };
  for (const Expect& e : expected) {
    // Names the table in a failure message, as the loop goes on to the remaining tables after a
    // mismatch.
    SCOPED_TRACE(e.table.toStdString());
    EXPECT_EQ(Columns(e.table), e.columns);
  }
  // An index is looked up under its table's name, an underscore and its own name.
  const QStringList indexes = {"Table1_IdxADate", "Attach_PIDNIDIndex"};
  for (const QString& index : indexes)
    EXPECT_EQ(Int(QStringLiteral("db"), QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = '%1'")
                                            .arg(index)),
              1)
        << index.toStdString();
  // Item IDs: 1, 2, 3 … within 1 … 2147483647, marked as cycling.
  TVelTable items;
  items.SetDatabaseName(QStringLiteral("db"));
  items.SetTableName(QStringLiteral("Table1"));
  const TVelAdvFieldDef* id = items.RestructureFieldDefs().Find(QStringLiteral("ID"));
  // Stops the test here if the column is missing, before the pointer is used.
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->MinValue.toLongLong(), 1);
  EXPECT_EQ(id->MaxValue.toLongLong(), 2147483647);
  EXPECT_TRUE(id->AutoincCycled);
}

TEST_F(SchemaTest, InMemoryRemindHasFlagAndLivesOutsideTheFile) {
  TVelTable mem;
  mem.SetDatabaseName(QStringLiteral("MEMORY"));
  mem.SetInMemory(true);
  mem.SetTableName(Schema::kRemindTable);
  CreateRemindTable(mem, true);
  EXPECT_TRUE(mem.Exists());
  EXPECT_FALSE(FDb->TableExists(Schema::kRemindTable));
  EXPECT_NE(mem.RestructureFieldDefs().Find(QStringLiteral("Flag")), nullptr);
  // The table isn't in the test's file and wouldn't go away with it, so it is deleted by hand.
  mem.DeleteTable();
}

}  // namespace
