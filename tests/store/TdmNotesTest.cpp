// Opening and closing files, note IDs and the list of notes.
#include "TdmFixture.h"
#include "engine/EVelException.h"
#include "store/EStoreError.h"

namespace {

using NotesTest = TdmFixture;

// Follows a file through dm from creation to closing. The tests start with NewFile, add notes
// through the fixture's helpers, through dm or with raw SQL, and read the result back through dm.
// A file that has just been opened is read-only, and the first write switches it to writing, so
// Reopen stands before checks on that state or on what really reached the file. Note IDs, tab
// order and the Templates and Recycle Bin entries are checked against rows the test placed itself.
TEST_F(NotesTest, OpensReadOnlySwitchesOnFirstWriteAndClosesClean) {
  NewFile();
  const int note = NewNote(QStringLiteral("First"));
  Reopen();
  EXPECT_TRUE(dm->VelDatabase.ReadOnly()) << "a file opens read-only";
  Item(note, 0, QStringLiteral("x"));
  EXPECT_FALSE(dm->VelDatabase.ReadOnly()) << "the first write switches to writing";
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table1")), 1);

  dm->CloseFile();
  EXPECT_FALSE(dm->VelDatabase.Connected());
  EXPECT_FALSE(dm->VelDatabase.ReadOnly());
  EXPECT_TRUE(dm->GetDatabaseFileName().isEmpty());
  EXPECT_TRUE(dm->VelDatabase.Password().isEmpty());
  EXPECT_FALSE(dm->SetModifyMode()) << "nothing to write to without a file";
}

TEST_F(NotesTest, FilePasswordIsAskedThroughTheCallback) {
  NewFile(QStringLiteral("locked.qlx"), QStringLiteral("secret"));
  NewNote(QStringLiteral("N"));
  const QString file = dm->GetDatabaseFileName();
  dm->CloseFile();

  int asked = 0;
  dm->OnAskFilePassword = [&](const QString& name, bool wasWrong, QString& password) {
    EXPECT_EQ(name, file);
    // Has to run before the next line raises the counter. At the first question asked is 0, so
    // wasWrong must be false; at the second it is 1, so wasWrong must be true.
    EXPECT_EQ(wasWrong, asked > 0) << "the first question follows no refused password";
    password = ++asked == 1 ? QStringLiteral("wrong") : QStringLiteral("secret");
    return true;
  };
  // The empty password given here does not count as a wrong answer. The callback then supplies
  // "wrong", is asked again and supplies "secret", which makes two questions.
  dm->OpenFile(file, QString());
  EXPECT_EQ(asked, 2) << "asked again after a wrong answer";
  EXPECT_EQ(dm->GetNoteRecords(true, false, false).size(), 1u);
  dm->CloseFile();

  // Returning false from the callback means Cancel. The password "nope" is refused first, then
  // nobody offers another, and the open ends in an exception.
  dm->OnAskFilePassword = [](const QString&, bool, QString&) { return false; };
  try {
    dm->OpenFile(file, QStringLiteral("nope"));
    FAIL() << "Cancel must refuse the open";
  } catch (const EVelException& e) {
    EXPECT_EQ(e.NativeErrorCode(), VelError::IncorrectPassword);
  }
  EXPECT_FALSE(dm->VelDatabase.Connected());
  EXPECT_TRUE(dm->GetDatabaseFileName().isEmpty()) << "a refused open leaves no half-open file";
}

TEST_F(NotesTest, GenerateNoteIDTakesTheSmallestFreeNumber) {
  NewFile();
  EXPECT_EQ(dm->GenerateNoteID(), 1) << "no NoteTable yet";
  // The gap tells the possible rules apart: the number of notes plus one would give 4, which is
  // taken, and the highest ID plus one would give 5. The smallest free number is 3.
  for (int id : {1, 2, 4}) {
    dm->AddNoteRecord(TNoteRecord(id, QStringLiteral("n"), 0, 0));
  }
  EXPECT_EQ(dm->GenerateNoteID(), 3);
}

TEST_F(NotesTest, GenerateNoteIDRefusesMoreThan60000Notes) {
  NewFile();
  // A new file has no NoteTable, so it must be made before rows are inserted behind dm's back.
  MakeTable(Tdm::CreateNoteTable, Schema::kNoteTable);
  // One recursive statement fills the IDs 1 to 60000 without a gap, so the next free number is
  // 60001, the first one over the limit.
  dm->VelDatabase.Connection().ExecNative(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                     "INSERT INTO NoteTable (ID, NoteOrder) SELECT i, i FROM n"));
  try {
    dm->GenerateNoteID();
    FAIL() << "60001 must be refused";
  } catch (const EStoreError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("You have create too many notes."));
  }
  // With the last row gone, 59999 notes remain and the smallest free number is the limit itself.
  dm->ExecSQL(QStringLiteral("delete from NoteTable where ID = 60000"));
  EXPECT_EQ(dm->GenerateNoteID(), 60000) << "60000 itself is allowed";
}

TEST_F(NotesTest, NotesAreListedInTabOrderThenTemplatesThenRecycleBin) {
  NewFile();
  for (const char* caption : {"A", "B", "C"}) NewNote(QString::fromLatin1(caption));
  // Tabs dragged into the order C, A, B; B hidden; a stray row of a
  // pseudo-note that must never be listed as a note.
  dm->ExecSQL(
      QStringLiteral("START TRANSACTION; update NoteTable set NoteOrder=10 where ID=3; "
                     "update NoteTable set NoteOrder=11 where ID=1; "
                     "update NoteTable set NoteOrder=12, Hide=True where ID=2; COMMIT;"));
  dm->ExecSQL(QStringLiteral("insert into NoteTable (ID, NoteOrder, Caption) values (65535, 0, 'stray')"));

  auto ids = [](const std::vector<TNoteRecord>& notes) {
    QList<int> out;
    for (const TNoteRecord& n : notes) out << n.ID;
    return out;
  };
  // The first flag lets hidden notes in, the second adds Templates (65535) and the third the
  // Recycle Bin (65536). Here B, which has ID 2, is left out because it is hidden, and the stray
  // row adds no second 65535.
  EXPECT_EQ(ids(dm->GetNoteRecords(false, true, true)), (QList<int>{3, 1, 65535, 65536}));
  EXPECT_EQ(ids(dm->GetNoteRecords(true, false, true)), (QList<int>{3, 1, 2, 65536}));
  EXPECT_EQ(ids(dm->GetNoteRecords(true, false, false)), (QList<int>{3, 1, 2}));

  const std::vector<TNoteRecord> all = dm->GetNoteRecords(false, true, true);
  // Index 2 follows the two visible notes. The stored caption 'stray' must not show through, since
  // the entry has a fixed caption.
  EXPECT_EQ(all[2].Caption, QStringLiteral("Templates"));
  EXPECT_EQ(all[2].ImageIndex, 19);
  EXPECT_EQ(all[2].TreeWidth, 150);
  EXPECT_EQ(all[3].Caption, QStringLiteral("Recycle Bin"));
  EXPECT_EQ(all[3].ImageIndex, 20);

  QList<int> tabs;
  // This list goes by NoteOrder alone: the stray row has 0 and comes before 10, 11 and 12. Hidden
  // B is listed too, unlike in GetNoteRecords without hidden notes.
  dm->GetTabIDList(tabs, true);
  EXPECT_EQ(tabs, (QList<int>{65535, 3, 1, 2, 65536})) << "the stray row keeps its place; the bin is appended";
  tabs.clear();
  dm->GetTabIDList(tabs, false);
  EXPECT_EQ(tabs, (QList<int>{3, 1, 2}));
}

TEST_F(NotesTest, NoteRecordRoundTripsIconsColoursAndFlags) {
  NewFile();
  TNoteRecord note(1, QStringLiteral("Custom"), 321, 35);  // the second custom icon
  note.TreeVisible = false;
  note.SelectedItemID = 7;
  note.TreeBGColor = 0x00112233;
  note.EditorBGColor = 0x80000005;  // a system colour
  note.Color = qlx::kNoColor;
  note.TplID = 4;
  dm->AddNoteRecord(note);
  // Custom icons are stored apart from the built-in ones, so the number of built-in icons can
  // differ between programs. With 34 built-in icons the index 35 is custom icon 1 counted from 0,
  // and 100000 + 1 is stored.
  EXPECT_EQ(Int(QStringLiteral("select ImageIndex from NoteTable where ID = 1")), 100001);

  const std::optional<TNoteRecord> read = dm->GetNoteRecord(1);
  // An ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Caption, note.Caption);
  EXPECT_EQ(read->ImageIndex, 35);
  EXPECT_EQ(read->TreeWidth, 321);
  EXPECT_FALSE(read->TreeVisible);
  EXPECT_EQ(read->SelectedItemID, 7);
  EXPECT_EQ(read->TreeBGColor, 0x00112233u);
  EXPECT_EQ(read->EditorBGColor, 0x80000005u);
  EXPECT_EQ(read->Color, qlx::kNoColor);
  EXPECT_EQ(read->TplID, 4);
  EXPECT_FALSE(read->Hide) << "Hide is NULL for a new note";
  EXPECT_EQ(dm->GetEditorBGColor(1), 0x80000005u);
  EXPECT_FALSE(dm->GetNoteRecord(2).has_value());

  // The same stored 100001 is now read with 31 built-in icons: 31 + 1 = 32. Only the count
  // changes, not the row.
  dm->BuiltInIconCount = qlx::kReaderBuiltInIcons;
  EXPECT_EQ(dm->GetNoteRecord(1)->ImageIndex, 32) << "the reader numbers custom icons after its 31";
}

TEST_F(NotesTest, DropItemTableRemovesTableAndRow) {
  NewFile();
  const int a = NewNote(QStringLiteral("A"));
  const int b = NewNote(QStringLiteral("B"));
  dm->DropItemTable(a);
  EXPECT_FALSE(dm->TableExists(Schema::ItemTableName(a)));
  EXPECT_FALSE(dm->NoteIDExisted(a));
  EXPECT_TRUE(dm->NoteIDExisted(b));
  // The number of a dropped note is free again and is the smallest one, since b holds the next.
  EXPECT_EQ(dm->GenerateNoteID(), a);
}

TEST_F(NotesTest, HeadRecordAndVersion) {
  NewFile();
  EXPECT_EQ(dm->GetTableStructVer(), 4);
  THeadRecord head = dm->GetHeadRecord();
  EXPECT_EQ(head.ActiveNoteIndex, 0);
  EXPECT_EQ(head.Bits, 0u);
  EXPECT_TRUE(head.Comments.isEmpty());

  // The column takes a signed number: -2147483648 has the same 32 bits as 0x80000000, which the
  // record returns unsigned.
  dm->ExecSQL(
      QStringLiteral("update HeadTable set FileProp = 'an old plain comment', Bits = -2147483648, "
                     "ActiveNoteIndex = 3"));
  head = dm->GetHeadRecord();
  EXPECT_EQ(head.Comments, QStringLiteral("an old plain comment"));
  EXPECT_EQ(head.Bits, 0x80000000u);
  EXPECT_EQ(head.ActiveNoteIndex, 3);

  dm->CloseFile();
  EXPECT_EQ(dm->GetHeadRecord().ActiveNoteIndex, -1) << "no file, no head row";
}

TEST_F(NotesTest, CustomIconRowsKeepTheirOrderAndAreReplacedWhole) {
  NewFile();
  EXPECT_TRUE(dm->LoadCustomIconRows().isEmpty());
  const QList<QByteArray> three = {QByteArray("BM-one"), QByteArray(300, 'x'), QByteArray("BM-three")};
  dm->SaveCustomIconRows(three);
  EXPECT_EQ(dm->LoadCustomIconRows(), three);
  // One row replaces three, so any row left over from the longer list would show up. Reopen then
  // proves the result is in the file.
  dm->SaveCustomIconRows({QByteArray("only")});
  Reopen();
  EXPECT_EQ(dm->LoadCustomIconRows(), QList<QByteArray>{QByteArray("only")});
}

}  // namespace
