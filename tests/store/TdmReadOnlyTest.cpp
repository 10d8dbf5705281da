// A file that cannot be written: every writing operation does nothing.
#include <QFile>
#include <QFileInfo>

#include "TdmFixture.h"
#include "support/ImmutableFile.h"

#include <optional>
#include "common/GuidText.h"

namespace {

// Proves that dm leaves a file it cannot write exactly as it was. SetUp fills a file with a note,
// items, a page, a tag, an attachment and a bookmark, closes it, makes it read-only and opens it
// again. This order is needed because nothing can be added once FReadOnly is in place. The tests
// then call writing operations and compare a Snapshot taken before with one taken after.
class ReadOnlyTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FFile = dm->GetDatabaseFileName();
    FNote = NewNote(QStringLiteral("N"));
    // The GUID received here ties the bookmark below to this item and lets the bookmark cases name
    // something that exists.
    FItem = Item(FNote, 0, QStringLiteral("item"), &FGuid);
    FChild = Item(FNote, FItem, QStringLiteral("child"));
    SetPage(FNote, FItem, QByteArray("page"));
    SetItemTags(FNote, FItem, QStringLiteral(",work,"));
    FAttach = Attach(FNote, FItem, QStringLiteral("a.txt"), QByteArray("data"));
    dm->AddToTagList(QStringLiteral("work"));
    dm->AddBookmark(FGuid, QStringLiteral("mark"));
    // With the bin's table present, the 0 expected from the MoveToBin case comes from the
    // read-only file and not from a missing target.
    ASSERT_TRUE(dm->CheckSpecialTable(QStringLiteral("Table65536"), true));
    dm->CloseFile();

    FReadOnly.emplace(FFile);
    // Skipping in SetUp passes over the test body, but TearDown still runs.
    if (!FReadOnly->Made()) GTEST_SKIP() << "cannot make a file read-only here";
    dm->OpenFile(FFile, QString());
  }

  // The base goes first, so the file stays unwritable until the fixture is done with it. Resetting
  // earlier would lift the protection while dm may still have the file open.
  void TearDown() override {
    TdmFixture::TearDown();
    FReadOnly.reset();
  }

  QString FFile;
  // Optional because it can only be made once the path is known and the file has been filled and
  // closed.
  std::optional<TReadOnlyFile> FReadOnly;
  int FNote = 0, FItem = 0, FChild = 0, FAttach = 0;
  QUuid FGuid;
};

TEST_F(ReadOnlyTest, WritingOperationsDoNothing) {
  EXPECT_FALSE(dm->SetModifyMode());
  const auto before = Snapshot();
  QByteArray bytes("new bytes");
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);

  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // Operations with a result are checked for it inside their lambda: 0 for a new or copied item,
  // false for OpenEditQuery and CheckSpecialTable. Since no case may change anything, the IDs from
  // SetUp stay valid for all of them.
  const Case cases[] = {
      {"ExecSQL", [&] { dm->ExecSQL(QStringLiteral("delete from Table1")); }},
      {"AddNoteRecord", [&] { dm->AddNoteRecord(TNoteRecord(9, QStringLiteral("x"), 0, 0)); }},
      {"DropItemTable", [&] { dm->DropItemTable(FNote); }},
      {"AddItem", [&] { EXPECT_EQ(Item(FNote, 0, QStringLiteral("x")), 0); }},
      {"CopyItems", [&] { EXPECT_EQ(dm->CopyItems(false, FNote, FNote, FItem, 0), 0); }},
      {"MoveToBin", [&] { EXPECT_EQ(dm->CopyItems(true, FNote, Schema::kRecycleBinNoteID, FItem, 0), 0); }},
      {"DeleteItem", [&] { dm->DeleteItem(FNote, FItem); }},
      {"EditRVFData", [&] { dm->EditRVFData(FNote, FItem, stream); }},
      {"EditRVFDataWithEncrypt", [&] { dm->EditRVFDataWithEncrypt(FNote, FItem, stream, true); }},
      {"EditAttachData", [&] { dm->EditAttachData(FAttach, stream); }},
      {"RecodeAttachment", [&] { dm->RecodeAttachment(FAttach, QByteArray(), QByteArrayLiteral("pw")); }},
      {"OpenEditQuery", [&] { EXPECT_FALSE(dm->OpenEditQuery(QStringLiteral("select * from HeadTable"))); }},
      {"CheckSpecialTable", [&] { EXPECT_FALSE(dm->CheckSpecialTable(QStringLiteral("Table65535"), true)); }},
      {"AddToTagList", [&] { dm->AddToTagList(QStringLiteral("new")); }},
      {"DeleteTag", [&] { dm->DeleteTag(QStringLiteral("work")); }},
      {"RenameTag", [&] { dm->RenameTag(QStringLiteral("work"), QStringLiteral("job")); }},
      {"AddBookmark", [&] { dm->AddBookmark(qlx::NewGuid(), QStringLiteral("b")); }},
      {"EditBookmark", [&] { dm->EditBookmark(FGuid, QStringLiteral("mark"), QStringLiteral("m2")); }},
      {"DelBookmark", [&] { dm->DelBookmark(FGuid, QStringLiteral("mark")); }},
      {"DeleteItemBookmark", [&] { dm->DeleteItemBookmark(FGuid); }},
      {"SetNotePass", [&] { dm->SetNotePass(QByteArrayLiteral("pw"), QStringLiteral("h")); }},
      {"ReEncryptDB", [&] { dm->ReEncryptDB(QByteArray(), QByteArrayLiteral("pw")); }},
      {"SaveCustomIconRows", [&] { dm->SaveCustomIconRows({QByteArray("icon")}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    // A refused switch to writing must leave a usable read-only connection behind, not a closed
    // one, or the later cases would run without a file.
    EXPECT_TRUE(dm->VelDatabase.Connected());
    EXPECT_TRUE(dm->VelDatabase.ReadOnly());
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ReadOnlyTest, ChangedRemindersAreDroppedWithoutWriting) {
  TVelQuery q;
  q.SetDatabaseName(QStringLiteral("db"));
  // The MEMORY table accepts rows although the file does not. Flag 1 marks the row as new, so
  // saving has something it would normally write.
  q.SQL() << StoreSql::Format("INSERT INTO MEMORY Remind (Guid, Memo, Flag) VALUES ('%s', 'm', 1)", {FGuid});
  q.ExecSQL();
  const auto before = Snapshot();
  dm->SaveRemindData();
  // The copy is dropped even though its change could not be saved.
  EXPECT_FALSE(dm->tblRemind.Exists());
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
