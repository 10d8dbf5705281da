/*
 * Exercises tables, queries and BLOB access on one table that has a column of nearly every kind.
 * SetUp builds it through field and index definitions; the tests then write through fields,
 * streams or SQL and read back by another route where they can, so that a value held in memory
 * cannot pass for a stored one. Edits follow a fixed order: open, append or edit, set values, end
 * the BLOB streams, post. The device tests reuse the table but reach BLOB values in pieces, by row
 * number.
 */
#include "engine/EVelException.h"
#include "engine/VelBlobDevice.h"
#include "engine/VelBlobStream.h"
#include "engine/VelTable.h"
#include "support/TempDatabase.h"

#include <QUuid>

namespace {

class DataSetTest : public DatabaseFixture {
 protected:
  // Runs before each test, so numbering starts afresh and the first inserted row has ID 1. Several
  // tests depend on that when they select by ID.
  void SetUp() override {
    FDb = Create(QStringLiteral("types.qdb"), QStringLiteral("types"));
    FTable.SetDatabaseName(QStringLiteral("types"));
    FTable.SetTableName(QStringLiteral("AllTypes"));
    TVelAdvFieldDef& id = FTable.AdvFieldDefs().AddFieldDef();
    id.Name = QStringLiteral("ID");
    id.DataType = aftAutoInc;
    id.Required = true;
    // These limits are enforced by the store itself: the numbering test inserts values just
    // outside them through plain SQL.
    id.MinValue = 1;
    id.MaxValue = 2147483647;
    id.AutoincCycled = true;
    TVelAdvFieldDefs& f = FTable.AdvFieldDefs();
    f.Add(QStringLiteral("Wide"), aftWideString, 100);
    f.Add(QStringLiteral("Ansi"), aftString, 32);
    f.Add(QStringLiteral("Int32"), aftInteger);
    f.Add(QStringLiteral("Int64"), aftLargeint);
    f.Add(QStringLiteral("Flag"), aftBoolean);
    f.Add(QStringLiteral("Stamp"), aftDateTime);
    f.Add(QStringLiteral("Id16"), aftGuid);
    f.Add(QStringLiteral("Raw"), aftBytes, 16);
    f.Add(QStringLiteral("Memo"), aftWideMemo);
    f.Add(QStringLiteral("Plain"), aftBlob);
    // The one compressed column, next to the uncompressed Plain, so both ways of storing a BLOB
    // are covered.
    f.Add(QStringLiteral("Packed"), aftBlob, 0, false, caZLIB, 1);
    FTable.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("ID"), ixPrimary);
    // In the schema the index is called AllTypes_ByStamp, the name the restructure test looks for.
    FTable.IndexDefs().Add(QStringLiteral("ByStamp"), QStringLiteral("Stamp"));
    FTable.CreateTable();
  }

  // Members are destroyed in reverse order, so the table goes before the database it uses. Keep
  // this order.
  std::unique_ptr<TVelDatabase> FDb;
  TVelTable FTable;
};

TEST_F(DataSetTest, EveryFieldTypeRoundTrips) {
  // Accents, a character outside the basic plane that needs two UTF-16 units, quotes and a
  // backslash: text that goes wrong if it is converted or escaped badly on the way.
  const QString wide = QStringLiteral("Ünïcødé ✓ \U0001F600 'quoted' \\ back");
  const QDateTime stamp(QDate(2026, 12, 14), QTime(9, 30, 15));
  const QUuid guid = QUuid::createUuid();
  // Sixteen bytes, the full size of Raw, starting with a zero byte that would end a C string.
  const QByteArray raw = QByteArray::fromHex("00ff10203040506070809a0b0c0d0e0f");
  QByteArray page;
  // Each round adds 11 bytes, 55,000 in all, and the text is so repetitive that it must later take
  // less than 5,500 bytes in the file.
  for (int i = 0; i < 5000; ++i) page += "page text " + QByteArray::number(i % 7);

  FTable.Open();
  FTable.Append();
  FTable.FieldByName(QStringLiteral("Wide")).SetAsString(wide);
  FTable.FieldByName(QStringLiteral("Ansi")).SetAsString(QStringLiteral("abc"));
  // The smallest 32-bit integer. It is written as a difference because 2147483648 alone does not
  // fit in an int.
  FTable.FieldByName(QStringLiteral("Int32")).SetAsInteger(-2147483647 - 1);
  // This is 2 to the power 53, plus 1, the first whole number a double cannot hold, so a detour
  // through floating point would show.
  FTable.FieldByName(QStringLiteral("Int64")).SetAsLargeInt(Q_INT64_C(9007199254740993));
  FTable.FieldByName(QStringLiteral("Flag")).SetAsBoolean(true);
  FTable.FieldByName(QStringLiteral("Stamp")).SetAsDateTime(stamp);
  FTable.FieldByName(QStringLiteral("Id16")).SetAsGuid(guid);
  FTable.FieldByName(QStringLiteral("Raw")).SetAsBytes(raw);
  FTable.FieldByName(QStringLiteral("Memo")).SetAsString(QStringLiteral("line1\r\nline2"));
  {
    // The inner block destroys both streams before Post, so their content is handed over while the
    // row is still being edited.
    auto plain = FTable.CreateBlobStream(FTable.FieldByName(QStringLiteral("Plain")), bmWrite);
    // The length is given because the data starts with a zero byte; without it the array would be
    // empty.
    plain->write(QByteArray("\x00\x01\x02", 3));
    auto packed = FTable.CreateBlobStream(FTable.FieldByName(QStringLiteral("Packed")), bmWrite);
    packed->write(page);
  }
  FTable.Post();
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("ID")).AsInteger(), 1) << "numbering starts at 1";
  // Closing and opening again makes the checks below read the stored row instead of the values
  // just set.
  FTable.Close();

  FTable.Open();
  ASSERT_FALSE(FTable.Eof());
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Wide")).AsString(), wide);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Ansi")).AsString(), QStringLiteral("abc"));
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Int32")).AsInteger(), -2147483647 - 1);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Int64")).AsLargeInt(), Q_INT64_C(9007199254740993));
  EXPECT_TRUE(FTable.FieldByName(QStringLiteral("Flag")).AsBoolean());
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Stamp")).AsDateTime(), stamp);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Id16")).AsGuid(), guid);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Raw")).AsBytes(), raw);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Memo")).AsString(), QStringLiteral("line1\r\nline2"));
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Plain")).AsBytes(), QByteArray("\x00\x01\x02", 3));
  // Reading goes through a stream here because it can also tell the compressed size; readAll
  // returns the unpacked bytes.
  auto stream = FTable.CreateBlobStream(FTable.FieldByName(QStringLiteral("Packed")), bmRead);
  EXPECT_EQ(stream->readAll(), page);
  EXPECT_LT(stream->GetCompressedSize(), page.size() / 10) << "stored compressed";
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Stamp")).DataType(), aftDateTime);
  EXPECT_EQ(FTable.FieldByName(QStringLiteral("Packed")).DataType(), aftBlob);

  // NULLs read as null in every accessor.
  FTable.Append();
  // Nothing was set in this row. The required ID is filled by the numbering, which makes it row 2,
  // the one queried below.
  FTable.Post();
  FTable.Close();
  EXPECT_EQ(Value(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes where Wide is null")),
            QStringLiteral("1"));
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("types"));
  q.SQL() << QStringLiteral("select * from AllTypes where ID = 2");
  q.Open();
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Packed")).IsNull());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Packed")).AsBytes().isEmpty());
  // A null comes back as the type's own empty value, an invalid date or a null GUID, and does not
  // throw.
  EXPECT_FALSE(q.FieldByName(QStringLiteral("Stamp")).AsDateTime().isValid());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Id16")).AsGuid().isNull());
  // Two ways to look up a field: FindField answers an unknown name with null, FieldByName throws.
  EXPECT_EQ(q.FindField(QStringLiteral("NoSuchField")), nullptr);
  EXPECT_THROW(q.FieldByName(QStringLiteral("NoSuchField")), EVelException);
}

TEST_F(DataSetTest, GuidAndDateLiteralsCompareAsTheStoreWritesThem) {
  const QUuid guid = QUuid::createUuid();
  // The GUID goes in with capital letters and is searched for in small ones below, so a plain text
  // comparison would find nothing.
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Id16, Stamp) VALUES ('%1', '2026-01-02 03:04:05')")
                                    .arg(guid.toString(QUuid::WithBraces).toUpper()));
  // The GUID matches in either case; the date compares as a date.
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes where Id16 = '%1'")
                                             .arg(guid.toString(QUuid::WithBraces).toLower())),
            1);
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes where Stamp >= '2026-01-01 00:00:00'")),
            1);
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("types"));
  q.SQL() << QStringLiteral("select Id16, Stamp from AllTypes");
  q.Open();
  // Read as typed values, which shows that the literals were stored in the columns' own form and
  // not as loose text.
  EXPECT_EQ(q.Fields(0).AsGuid(), guid);
  EXPECT_EQ(q.Fields(1).AsDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

TEST_F(DataSetTest, LiveQueryEditsOneRowAndKeepsBlobs) {
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('a'); INSERT INTO AllTypes (Wide) VALUES ('b')"));
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("types"));
  q.SetRequestLive(true);
  // The ID is used in the condition but is not among the selected columns, so the live query has
  // to find the row to update by other means.
  q.SQL() << QStringLiteral("select Flag, Packed from AllTypes where ID = 2");
  q.Open();
  q.Edit();
  q.FieldByName(QStringLiteral("Flag")).SetAsBoolean(true);
  {
    // The stream must end before Post, as in the table test.
    auto s = q.CreateBlobStream(q.FieldByName(QStringLiteral("Packed")), bmWrite);
    s->write(QByteArray(10000, 'z'));
  }
  q.Post();
  q.Close();
  // One row with the flag, and it is "b": the edit reached the selected row and left its
  // neighbour, as well as the unselected column Wide, alone.
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes where Flag = True")), 1);
  EXPECT_EQ(Value(QStringLiteral("types"), QStringLiteral("select Wide from AllTypes where Flag = True")), QStringLiteral("b"));
  q.SQL().clear();
  q.SQL() << QStringLiteral("select Packed from AllTypes where ID = 2");
  // The same object is reused as an ordinary query, so the BLOB is read from the store and not
  // from the edited row.
  q.SetRequestLive(false);
  q.Open();
  EXPECT_EQ(q.Fields(0).AsBytes(), QByteArray(10000, 'z'));
}

TEST_F(DataSetTest, ValueConstraintsAndNumbering) {
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('x')"));
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('y')"));
  // Removes the highest number so far. Taking the largest remaining ID plus one would give 2
  // again, but the next row must get 3.
  Exec(QStringLiteral("types"), QStringLiteral("DELETE FROM AllTypes WHERE ID = 2"));
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('z')"));
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("SELECT DISTINCT LastAutoinc(AllTypes, ID) FROM AllTypes")), 3)
      << "numbers are not reused";
  // The table object gives the same answer as the SQL function, here without being opened.
  EXPECT_EQ(FTable.LastAutoincValue(QStringLiteral("ID")), 3);
  // One below the minimum, and in the next line one above the maximum of 2147483647.
  EXPECT_THROW(Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (ID) VALUES (0)")), EVelException);
  EXPECT_THROW(Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (ID) VALUES (2147483648)")), EVelException);
}

TEST_F(DataSetTest, RestructureKeepsRowsAndAddsNullColumns) {
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide, Int32) VALUES ('keep', 5)"));
  // Returns the table's present definitions for editing. The changes below take effect when
  // RestructureTable runs.
  TVelAdvFieldDefs& defs = FTable.RestructureFieldDefs();
  // ASSERT stops the test here, since the next lines use the pointer.
  ASSERT_NE(defs.Find(QStringLiteral("ID")), nullptr);
  EXPECT_EQ(defs.Find(QStringLiteral("ID"))->DataType, aftAutoInc);
  EXPECT_TRUE(defs.Find(QStringLiteral("ID"))->AutoincCycled);
  EXPECT_EQ(defs.Find(QStringLiteral("Packed"))->BLOBCompressionAlgorithm, caZLIB);
  // Size, numbering and compression must be reported as they were defined; otherwise the rebuilt
  // table would lose them.
  EXPECT_EQ(defs.Find(QStringLiteral("Wide"))->Size, 100);
  defs.Remove(QStringLiteral("Ansi"));
  defs.Add(QStringLiteral("Added"), aftDateTime);
  ASSERT_TRUE(FTable.RestructureTable());

  EXPECT_EQ(Value(QStringLiteral("types"), QStringLiteral("select Wide from AllTypes where Int32 = 5")), QStringLiteral("keep"));
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes where Added is null")), 1);
  // The removed column is really gone, so naming it is an error.
  EXPECT_THROW(Value(QStringLiteral("types"), QStringLiteral("select Ansi from AllTypes")), EVelException);
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('next')"));
  // The kept row has ID 1, and the numbering carries on at 2 in the rebuilt table.
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select ID from AllTypes where Wide = 'next'")), 2);
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from sqlite_master where name = 'AllTypes_ByStamp'")), 1)
      << "indexes survive";
}

TEST_F(DataSetTest, CopyTableToAnotherFile) {
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide, Packed) VALUES ('copied', NULL)"));
  auto other = Create(QStringLiteral("other.qdb"), QStringLiteral("other"), QStringLiteral("pw"));
  // Closed first, because CopyTable opens the target itself from the path and password it is
  // given.
  other->Close();
  FTable.CopyTable(QStringLiteral("Copied"), Path(QStringLiteral("other.qdb")), QStringLiteral("pw"));
  other->Open();
  EXPECT_TRUE(other->TableExists(QStringLiteral("Copied")));
  EXPECT_EQ(Value(QStringLiteral("other"), QStringLiteral("select Wide from Copied")), QStringLiteral("copied"));
  Exec(QStringLiteral("other"), QStringLiteral("INSERT INTO Copied (Wide) VALUES ('more')"));
  // The copied row brings its ID 1 along and the new one gets 2, so the numbering works in the
  // copy too.
  EXPECT_EQ(Int(QStringLiteral("other"), QStringLiteral("select max(ID) from Copied")), 2);
}

TEST_F(DataSetTest, DropTableForgetsItAndEmptyTableKeepsIt) {
  Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide) VALUES ('x')"));
  // Removes the rows but keeps the definition, so the table must still exist with a count of zero.
  FTable.EmptyTable();
  EXPECT_TRUE(FTable.Exists());
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from AllTypes")), 0);
  Exec(QStringLiteral("types"), QStringLiteral("DROP TABLE AllTypes"));
  EXPECT_FALSE(FDb->TableExists(QStringLiteral("AllTypes")));
  // The engine keeps its own list of field definitions. Dropping the table through SQL has to
  // clear that too, or stale entries would remain for the name.
  EXPECT_EQ(Int(QStringLiteral("types"), QStringLiteral("select count(*) from __VelFields where TableName = 'AllTypes'")), 0);
}

// A query asked again for another row keeps its fields (same columns);
// asked for other columns it gets fields of those.
TEST_F(DataSetTest, AQueryOpenedAgainReadsTheRowsOfItsNewText) {
  // Row n holds the text "row n" and the number 10n, so any value read tells which row it came
  // from.
  for (int i = 1; i <= 3; ++i)
    Exec(QStringLiteral("types"), QStringLiteral("INSERT INTO AllTypes (Wide, Int32) VALUES ('row %1', %2)").arg(i).arg(i * 10));
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("types"));
  // The order is neither rising nor falling, so a row left over from the previous opening would be
  // noticed.
  for (int id : {2, 3, 1}) {
    q.Close();
    q.SQL().clear();
    q.SQL() << QStringLiteral("select * from AllTypes where ID = %1").arg(id);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("Wide")).AsString(), QStringLiteral("row %1").arg(id));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Int32")).AsInteger(), id * 10);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Int32")).DataType(), aftInteger);
  }
  q.Close();
  q.SQL().clear();
  // The names are the same but the columns are swapped. Fields kept by name alone would have the
  // wrong type here: Wide must now give the number 20, and Int32 the text.
  q.SQL() << QStringLiteral("select Int32 as Wide, Wide as Int32 from AllTypes where ID = 2");
  q.Open();
  ASSERT_EQ(q.FieldCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Wide")).AsInteger(), 20);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Int32")).AsString(), QStringLiteral("row 2"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Int32")).DataType(), aftWideString);
}

}  // namespace

namespace {

// Adds a helper to the table fixture, for tests that address a BLOB by table, column and row
// number.
class BlobDeviceTest : public DataSetTest {
 protected:
  // Returns the number of a fresh row whose BLOBs are null. The ID is read after Post, when it has
  // been assigned, and before Close, while the row is still current.
  qint64 NewRow() {
    FTable.Open();
    FTable.Append();
    FTable.FieldByName(QStringLiteral("Wide")).SetAsString(QStringLiteral("row"));
    FTable.Post();
    const qint64 id = FTable.FieldByName(QStringLiteral("ID")).AsInteger();
    FTable.Close();
    return id;
  }
};

}  // namespace

TEST_F(BlobDeviceTest, WritesAndReadsAValuePieceByPiece) {
  const qint64 row = NewRow();
  QByteArray value(300000, '\0');
  // The pattern repeats every 251 bytes, and the piece size of 7001 is not a multiple of that, so
  // a piece written in the wrong place changes the value.
  for (qsizetype i = 0; i < value.size(); ++i) value[i] = char(i * 7 % 251);
  // The device writes within a value of fixed size, so the space has to be set aside first.
  TVelBlobDevice::Reserve(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Plain"), row, value.size());
  {
    TVelBlobDevice out(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Plain"), row, QIODevice::ReadWrite);
    // Forty-two full pieces cover 294,042 bytes, and the last one has the remaining 5,958. Each
    // write must accept its whole piece.
    for (qsizetype at = 0; at < value.size(); at += 7001)
      ASSERT_EQ(out.write(value.constData() + at, std::min<qsizetype>(7001, value.size() - at)),
                std::min<qsizetype>(7001, value.size() - at));
    // The position is now at the end of the reserved space. The value does not grow; the write
    // reports an error.
    EXPECT_EQ(out.write("x", 1), -1) << "wrote beyond the reserved size";
  }
  // Opened after the writing device is gone, so the value comes from the database.
  TVelBlobDevice in(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Plain"), row, QIODevice::ReadOnly);
  EXPECT_EQ(in.size(), value.size());
  EXPECT_TRUE(in.readAll() == value);
  // The same value through the ordinary field.
  FTable.Open();
  EXPECT_TRUE(FTable.FieldByName(QStringLiteral("Plain")).AsBytes() == value);
  FTable.Close();
}

TEST_F(BlobDeviceTest, RefusesWhatItCannotDoSafely) {
  const qint64 row = NewRow();
  // The device is destroyed at once, so an exception here can come from nothing but opening it.
  const auto open = [&](const char* column, qint64 id, QIODevice::OpenMode mode) {
    TVelBlobDevice device(*FDb, QStringLiteral("AllTypes"), QString::fromLatin1(column), id, mode);
  };
  // Compressed columns hold packed bytes: writing raw bytes would corrupt them.
  EXPECT_THROW(TVelBlobDevice::Reserve(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Packed"), row, 10),
               EVelException);
  // Reading is refused as well, since the device would hand out the packed bytes as if they were
  // the value.
  EXPECT_THROW(open("Packed", row, QIODevice::ReadOnly), EVelException);
  // The table has one row, so a number 100 higher does not exist. Neither opening nor reserving
  // may create it.
  EXPECT_THROW(open("Plain", row + 100, QIODevice::ReadOnly), EVelException);
  EXPECT_THROW(TVelBlobDevice::Reserve(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Plain"), row + 100, 10),
               EVelException);
  // One byte over the largest size this database accepts must be refused.
  EXPECT_THROW(TVelBlobDevice::Reserve(*FDb, QStringLiteral("AllTypes"), QStringLiteral("Plain"), row,
                                       TVelBlobDevice::MaxValueSize(*FDb) + 1),
               EVelException);
}
