// Copy and paste of item subtrees between real notes files.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include "clipboard/ClipBrdCodec.h"
#include "clipboard/ClipBrdCopy.h"
#include "clipboard/ClipBrdPaste.h"
#include "clipboard/EClipBrdError.h"
#include "engine/BlobCompression.h"
#include "protection/ItemCipher.h"
#include "store/TdmFixture.h"
#include "support/CompressionBomb.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"

using namespace qlx;

namespace {

// Repeated text packs well, so the packed size differs from the 1200 bytes of the file and a test
// can tell which of the two a field holds.
const QByteArray kFileContents = QByteArrayLiteral("the attached file's own bytes\n").repeated(40);
const QByteArray kPassword = QByteArrayLiteral("s3cret");

// Sets up a source and a destination file and runs copies and pastes between them. `dm` serves
// both files, one after the other, so the order is fixed: MakeSourceFile, then CopyFromSource,
// which closes a.qlx, then MakeDestinationFile, then Paste. Item IDs kept in the fields have a
// meaning only in the file they came from.
class ClipBrdStoreTest : public TdmFixture {
 protected:
  // File a.qlx: "Parent's \ item" with two children (the first with a child
  // of its own) and a sibling; the parent has an embedded attachment and a
  // link, and every item its own page.
  void MakeSourceFile(bool AEncipherParent = false) {
    NewFile(QStringLiteral("a.qlx"));
    if (AEncipherParent) dm->SetNotePass(kPassword, QStringLiteral("hint"));
    FNote = NewNote(QStringLiteral("Source"));
    FParent = Item(FNote, 0, QStringLiteral("Parent's \\ item"));
    FChild1 = Item(FNote, FParent, QStringLiteral("Child 1"));
    FGrandchild = Item(FNote, FChild1, QStringLiteral("Grandchild"));
    FChild2 = Item(FNote, FParent, QStringLiteral("Child 2"));
    FSibling = Item(FNote, 0, QStringLiteral("Sibling"));
    // Items are created with order 0; the second child and the sibling get 1 so that their place
    // after the first is definite.
    dm->ExecSQL(StoreSql::Format("update Table%d set ItemOrder = 1 where ID = %d", {FNote, FChild2}));
    dm->ExecSQL(StoreSql::Format("update Table%d set ItemOrder = 1 where ID = %d", {FNote, FSibling}));
    // Each page names its item's ID, so a page that ends up under the wrong item shows.
    for (int item : {FParent, FChild1, FGrandchild, FChild2, FSibling}) SetPage(FNote, item, PageOf(item));
    const QByteArray packed = BlobCompression::Compress(kFileContents, 6);
    // Has to follow the loop above, which wrote the plain page of the same item.
    if (AEncipherParent) SetPage(FNote, FParent, EncryptBytes(PageOf(FParent), kPassword), true);
    // The contents are packed first and enciphered second; a copy therefore has only to decipher
    // them to get the packed form the payload carries.
    const int embedded = Attach(FNote, FParent, QStringLiteral("it's.txt"),
                                AEncipherParent ? EncryptBytes(packed, kPassword) : packed, 0, QStringLiteral("a 'note'"));
    // S is the size of the file as added, not of its packed form.
    dm->ExecSQL(StoreSql::Format("update Attach set S = %d where AID = %d", {int(kFileContents.size()), embedded}));
    Attach(FNote, FParent, QStringLiteral("docs"), QByteArray(), 2, QString(), QStringLiteral("/home/o'neil/docs"));
    // Drops the password held from the setup, so a later copy has to ask for it.
    dm->ForgetItemPassword();
  }

  QByteArray PageOf(int AItem) const { return "page of item " + QByteArray::number(AItem); }

  // The stream bytes of the page of AItem: binary type byte, length, page.
  QByteArray PageLength(int AItem) const {
    char length[4];
    qToLittleEndian(qint32(PageOf(AItem).size()), length);
    // Both arrays are given their size, since the length holds zero bytes that would end a plain C
    // string. The name goes without its length byte, which is enough to find the place in a
    // stream.
    return QByteArray("Data\x0a", 5) + QByteArray(length, 4) + PageOf(AItem);
  }

  // File b.qlx with one note holding a target item with two children.
  void MakeDestinationFile() {
    NewFile(QStringLiteral("b.qlx"));
    FDest = NewNote(QStringLiteral("Dest"));
    FTarget = Item(FDest, 0, QStringLiteral("Target"));
    // Both children have order 0, and their count of two is where the orders of the first paste
    // begin.
    Item(FDest, FTarget, QStringLiteral("Existing 1"));
    Item(FDest, FTarget, QStringLiteral("Existing 2"));
  }

  // The payload bytes of the given items of file a.qlx, as they would sit on
  // the clipboard; the file is closed afterwards.
  QByteArray CopyFromSource(const QList<int>& AItems) {
    const QByteArray bytes = EncodeClipBrdData(BuildClipBrdData(*dm, FNote, AItems));
    dm->CloseFile();
    return bytes;
  }

  // Goes through the decoder as a real paste would. The result holds the new IDs of the pasted
  // roots alone; descendants have to be looked up with ChildID.
  QList<int> Paste(const QByteArray& ABytes, int ATarget) {
    TQLXClipBrdData data;
    QString error;
    EXPECT_TRUE(DecodeClipBrdData(ABytes, data, &error)) << error.toStdString();
    return PasteClipBrdData(*dm, FDest, ATarget, data);
  }

  // Reads from disk, not through `dm`, so a comparison covers every byte of the file, not just
  // what queries show.
  QByteArray FileBytes() const {
    QFile file(dm->GetDatabaseFileName());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // "caption:order" of each child of AParent in sibling order.
  QStringList Children(int AParent) {
    QStringList out;
    for (const TItemRecord& item : dm->GetChildItems(FDest, AParent))
      out << UnescapeText(item.Caption) + u':' +
                 Value(StoreSql::Format("select ItemOrder from Table%d where ID = %d", {FDest, item.ID}));
    return out;
  }

  int ChildID(int AParent, const QString& ACaption) {
    for (const TItemRecord& item : dm->GetChildItems(FDest, AParent))
      if (UnescapeText(item.Caption) == ACaption) return item.ID;
    // The ASSERT macros cannot be used in a function that returns a value, so the failure is
    // recorded and the caller goes on with -1.
    ADD_FAILURE() << "no child " << ACaption.toStdString();
    return -1;
  }

  int FNote = 0, FParent = 0, FChild1 = 0, FGrandchild = 0, FChild2 = 0, FSibling = 0;
  int FDest = 0, FTarget = 0;
};

// Each parent comes before its children and a whole branch before the next sibling, so Grandchild
// stands ahead of Child 2. Selected items become roots with parent 0; the others keep their source
// parent ID.
TEST_F(ClipBrdStoreTest, CopyCarriesTheSubtreeDepthFirst) {
  MakeSourceFile();
  const TQLXClipBrdData data = BuildClipBrdData(*dm, FNote, {FParent, FSibling});
  QStringList shape;
  for (const TQLXClipBrdRecord& r : data.Records)
    shape << QStringLiteral("%1 root=%2 parent=%3 order=%4 attach=%5")
                 .arg(r.Caption)
                 .arg(r.IsRoot)
                 .arg(r.ParentID == FParent ? QStringLiteral("P") : QString::number(r.ParentID))
                 .arg(r.ItemOrder)
                 .arg(r.Attachments.size());
  EXPECT_EQ(shape, QStringList({"Parent's \\ item root=1 parent=0 order=0 attach=2",
                                "Child 1 root=0 parent=P order=0 attach=0", "Grandchild root=0 parent=" +
                                    QString::number(FChild1) + " order=0 attach=0",
                                "Child 2 root=0 parent=P order=1 attach=0", "Sibling root=1 parent=0 order=1 attach=0"}));
  // Attachment texts travel in their stored escaped form, where \s is a quote: it's.txt becomes
  // it\ss.txt. Record captions travel as plain text, as the shapes above show.
  const TQLXClipBrdAttachment& embedded = data.Records[0].Attachments[0];
  EXPECT_EQ(embedded.Name, QStringLiteral("it\\ss.txt"));  // escaped, as stored
  EXPECT_EQ(embedded.Cmt, QStringLiteral("a \\snote\\s"));
  EXPECT_EQ(embedded.Data, BlobCompression::Compress(kFileContents, 6));
  EXPECT_EQ(data.Records[0].Attachments[1].Target, QStringLiteral("/home/o\\sneil/docs"));
  EXPECT_TRUE(data.Records[0].Attachments[1].Data.isEmpty());
  EXPECT_EQ(data.Records[2].Data, PageOf(FGrandchild));
}

TEST_F(ClipBrdStoreTest, PasteIntoAnotherFileRebuildsTheSubtreeWithNewIdentities) {
  MakeSourceFile();
  QStringList sourceGuids;
  dm->GetGuidList(FNote, sourceGuids);
  const QByteArray bytes = CopyFromSource({FParent});
  MakeDestinationFile();

  const QList<int> first = Paste(bytes, FTarget);
  const QList<int> second = Paste(bytes, FTarget);
  ASSERT_EQ(first.size(), 1);
  ASSERT_EQ(second.size(), 1);
  EXPECT_NE(first[0], second[0]);
  // Order values continue after the target's children at the time of each paste.
  EXPECT_EQ(Children(FTarget), QStringList({"Existing 1:0", "Existing 2:0", "Parent's \\ item:2",
                                            "Parent's \\ item:3"}));
  // Every record's order value is the target's child count plus its index
  // in the payload; only the relative order among siblings matters.
  EXPECT_EQ(Children(first[0]), QStringList({"Child 1:3", "Child 2:5"}));
  EXPECT_EQ(Children(ChildID(first[0], QStringLiteral("Child 1"))), QStringList({"Grandchild:4"}));
  EXPECT_EQ(Children(second[0]), QStringList({"Child 1:4", "Child 2:6"}));
  for (int root : {first[0], second[0]}) {
    EXPECT_EQ(Page(FDest, root), PageOf(FParent));
    EXPECT_EQ(Page(FDest, ChildID(ChildID(root, QStringLiteral("Child 1")), QStringLiteral("Grandchild"))),
              PageOf(FGrandchild));
    const std::vector<TAttachRecord> attachments = dm->GetAttachRecords(FDest, root);
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[0].Name, QStringLiteral("it's.txt"));
    EXPECT_EQ(attachments[0].Cmt, QStringLiteral("a 'note'"));
    EXPECT_EQ(attachments[0].Flag, 0);
    // S keeps the size of the unpacked file, while PS is the size of the stored packed bytes.
    EXPECT_EQ(attachments[0].S, kFileContents.size());
    EXPECT_EQ(AttachData(attachments[0].AID), BlobCompression::Compress(kFileContents, 6));
    EXPECT_EQ(attachments[0].PS, AttachData(attachments[0].AID).size());
    EXPECT_EQ(attachments[1].T, QStringLiteral("/home/o'neil/docs"));
    EXPECT_EQ(attachments[1].Flag, 2);
    EXPECT_TRUE(AttachData(attachments[1].AID).isEmpty());
  }
  QStringList destGuids;
  dm->GetGuidList(FDest, destGuids);
  // The target and its two children, plus four items for each of the two pastes.
  EXPECT_EQ(destGuids.size(), 3 + 2 * 4);
  EXPECT_EQ(QSet<QString>(destGuids.begin(), destGuids.end()).size(), destGuids.size());
  for (const QString& guid : sourceGuids) EXPECT_FALSE(destGuids.contains(guid));
  EXPECT_EQ(Int(StoreSql::Format("select count(*) from Table%d where Lock = True or Encrypt = True", {FDest})), 0);
}

TEST_F(ClipBrdStoreTest, PasteWithoutTargetGoesToTheEndOfTheTopLevel) {
  MakeSourceFile();
  const QByteArray bytes = CopyFromSource({FChild2, FSibling});
  MakeDestinationFile();
  const QList<int> roots = Paste(bytes, 0);
  ASSERT_EQ(roots.size(), 2);
  // Only direct children of the top level count: Target is the one there, so the orders go on from
  // 1.
  EXPECT_EQ(Children(0), QStringList({"Target:0", "Child 2:1", "Sibling:2"}));
}

TEST_F(ClipBrdStoreTest, EncipheredItemsAreCopiedInPlainForm) {
  MakeSourceFile(true);
  int asked = 0;
  QByteArray answer;
  // `answer` is captured by reference, so each later assignment changes what the next question
  // returns; while it is empty it stands for Cancel.
  dm->OnAskItemPassword = [&] {
    ++asked;
    return answer;
  };
  // Cancel and a wrong password copy nothing.
  EXPECT_THROW(BuildClipBrdData(*dm, FNote, {FParent}), EClipBrdError);
  answer = "wrong";
  EXPECT_THROW(BuildClipBrdData(*dm, FNote, {FParent}), EClipBrdError);
  EXPECT_EQ(asked, 2);
  // A plain item needs no password.
  EXPECT_NO_THROW(BuildClipBrdData(*dm, FNote, {FSibling}));
  EXPECT_EQ(asked, 2);

  answer = kPassword;
  const TQLXClipBrdData data = BuildClipBrdData(*dm, FNote, {FParent});
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(data.Records[0].Data, PageOf(FParent));
  EXPECT_EQ(data.Records[0].Attachments[0].Data, BlobCompression::Compress(kFileContents, 6));
  // The accepted password stays for the session: no second question.
  BuildClipBrdData(*dm, FNote, {FParent});
  EXPECT_EQ(asked, 3);

  const QByteArray bytes = CopyFromSource({FParent});
  MakeDestinationFile();
  const QList<int> roots = Paste(bytes, 0);
  ASSERT_EQ(roots.size(), 1);
  EXPECT_EQ(Page(FDest, roots[0]), PageOf(FParent));
  EXPECT_EQ(Int(StoreSql::Format("select count(*) from Table%d where Encrypt = True", {FDest})), 0);
  const std::vector<TAttachRecord> attachments = dm->GetAttachRecords(FDest, roots[0]);
  ASSERT_FALSE(attachments.empty());
  QByteArray plain;
  ASSERT_TRUE(BlobCompression::Decompress(AttachData(attachments[0].AID), plain));
  EXPECT_EQ(plain, kFileContents);
}

// A payload whose texts try to break out of their SQL literals is stored
// as text, whatever escapes it carries.
TEST_F(ClipBrdStoreTest, QuotesInCarriedTextsNeverChangeTheSql) {
  MakeDestinationFile();
  const QString breakout = QStringLiteral("x','y',0,0,'','',1); DROP TABLE Attach; --");
  TQLXClipBrdRecord record;
  record.IsRoot = true;
  // Carries the number of the destination note's own table, so the row count at the end would show
  // it if the statement ever ran.
  record.Caption = QStringLiteral("a'); DELETE FROM Table%1; --").arg(FDest);
  TQLXClipBrdAttachment link;
  link.Name = breakout;                    // raw quotes, not escaped at all
  link.Cmt = QStringLiteral("\\s\\b\\x");  // well-formed escapes and a stray backslash
  link.Target = QStringLiteral("'") + QStringLiteral("\\");
  link.Flag = 1;
  record.Attachments.push_back(link);
  TQLXClipBrdAttachment embedded = link;
  embedded.Flag = 0;
  // Matches the ten digits packed below, as a paste refuses contents whose size differs from Size.
  embedded.Size = 10;
  embedded.Data = BlobCompression::Compress("0123456789", 6);
  record.Attachments.push_back(embedded);
  TQLXClipBrdData data;
  data.Records.push_back(record);

  const QList<int> roots = Paste(EncodeClipBrdData(data), FTarget);
  ASSERT_EQ(roots.size(), 1);
  EXPECT_EQ(Children(FTarget).last(), record.Caption + QStringLiteral(":2"));
  const std::vector<TAttachRecord> attachments = dm->GetAttachRecords(FDest, roots[0]);
  ASSERT_EQ(attachments.size(), 2u);
  for (const TAttachRecord& row : attachments) {
    EXPECT_EQ(row.Name, breakout);
    // Traced from the link's Cmt: \s gives a quote, \b a backslash, and \x is no known escape and
    // stays as it is, which makes '\\x.
    EXPECT_EQ(row.Cmt, QStringLiteral("'\\\\x"));
    EXPECT_EQ(row.T, QStringLiteral("'\\"));
  }
  // Target, its two children and the pasted item: no row was deleted.
  EXPECT_EQ(Int(StoreSql::Format("select count(*) from Table%d", {FDest})), 4);
}

// Payloads that must paste nothing: the destination file keeps every byte.
TEST_F(ClipBrdStoreTest, RefusedPastesLeaveTheFileByteIdentical) {
  MakeSourceFile();
  const QByteArray good = CopyFromSource({FParent});
  MakeDestinationFile();
  Reopen();

  TQLXClipBrdData goodData;
  ASSERT_TRUE(DecodeClipBrdData(good, goodData));
  // Puts a changed copy of the embedded attachment on the last record, so the records before it
  // are good and a paste that wrote while still checking would leave traces in the file.
  const auto withEmbedded = [&](const std::function<void(TQLXClipBrdAttachment&)>& AChange) {
    TQLXClipBrdData data = goodData;
    data.Records.back().Attachments.push_back(data.Records.front().Attachments.front());
    AChange(data.Records.back().Attachments.back());
    return EncodeClipBrdData(data);
  };
  const QByteArray packed = BlobCompression::Compress(kFileContents, 6);
  // The rows cover both stages: some payloads fail in the decoder, others decode and are refused
  // by the paste. The size of 1 << 31 is one more than a signed 32-bit number holds. The last row
  // has a good payload and differs only in its note.
  const struct {
    const char* Case;
    QByteArray Bytes;
    int Note;
  } cases[] = {
      {"cut short", good.chopped(7), FDest},
      {"cut in the first record", good.first(60), FDest},
      {"huge binary length", QByteArray(good).replace(PageLength(FParent), QByteArray("Data\x0a\xff\xff\xff\x7f", 9) + PageOf(FParent)),
       FDest},
      {"wrong class", QByteArray(good).replace("TQLXClipBrdData", "TQLXClipBrdLink"), FDest},
      {"bad type byte", QByteArray(good).replace(QByteArray("IsRoot\x09", 7), QByteArray("IsRoot\x07", 7)), FDest},
      {"compression bomb", withEmbedded([](TQLXClipBrdAttachment& a) {
         a.Data = CompressedZeros(64);
         a.Size = 1000;
       }),
       FDest},
      {"packed data cut short", withEmbedded([&](TQLXClipBrdAttachment& a) { a.Data = packed.chopped(3); }), FDest},
      {"data after the packed stream", withEmbedded([&](TQLXClipBrdAttachment& a) { a.Data = packed + "junk"; }),
       FDest},
      {"not packed at all", withEmbedded([&](TQLXClipBrdAttachment& a) { a.Data = kFileContents; }), FDest},
      {"size larger than the contents", withEmbedded([&](TQLXClipBrdAttachment& a) { ++a.Size; }), FDest},
      {"negative size", withEmbedded([&](TQLXClipBrdAttachment& a) { a.Size = -1; }), FDest},
      {"size over 2 GiB", withEmbedded([&](TQLXClipBrdAttachment& a) { a.Size = qint64(1) << 31; }), FDest},
      {"the recycle bin", good, Schema::kRecycleBinNoteID},
  };
  // Taken once, so every case is compared with the same starting state and a change left by an
  // earlier one cannot go unnoticed.
  const QByteArray before = FileBytes();
  ASSERT_FALSE(before.isEmpty());
  for (const auto& c : cases) {
    TQLXClipBrdData data;
    QString error;
    bool refused = !DecodeClipBrdData(c.Bytes, data, &error);
    if (!refused) {
      try {
        // Only EClipBrdError counts as a refusal; another exception type would leave the test body
        // and fail it.
        PasteClipBrdData(*dm, c.Note, FTarget, data);
      } catch (const EClipBrdError& e) {
        refused = true;
        error = e.Message();
      }
    }
    EXPECT_TRUE(refused) << c.Case;
    EXPECT_FALSE(error.isEmpty()) << c.Case;
    EXPECT_EQ(FileBytes(), before) << c.Case;
  }
  EXPECT_EQ(Children(FTarget), QStringList({"Existing 1:0", "Existing 2:0"}));
}

// A disk that fills up part-way through the paste: the error reaches the
// caller and the one transaction leaves the file as it was.
TEST_F(ClipBrdStoreTest, PasteThatFailsHalfWayWritesNothing) {
  MakeDestinationFile();
  TQLXClipBrdData data;
  QRandomGenerator random(7);  // pages that do not compress
  for (int i = 0; i < 100; ++i) {
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    // fillRange counts in 32-bit numbers, so the 65536 bytes are 16384 of them.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // The reference holds until the next emplace_back, which may move the records; it is taken
    // anew in each round.
    TQLXClipBrdRecord& record = data.Records.emplace_back();
    record.IsRoot = true;
    record.Caption = QStringLiteral("big %1").arg(i);
    record.Data = noise;
  }
  // Opening the file for writing marks the container's header by itself;
  // the bytes that count are those the transaction would have changed.
  ASSERT_TRUE(dm->SetModifyMode());
  const QByteArray before = FileBytes();
  {
    // The pages come to 6.25 MiB and the file may grow by 512 KiB, so the write stops part-way.
    // The inner block ends the limit's lifetime before the file and the database are checked.
    FileSizeLimit limit(before.size() + 512 * 1024);
    ASSERT_TRUE(limit.Applied());
    // Any exception will do, because the failure comes from writing the file and not from a check
    // on the payload.
    EXPECT_ANY_THROW(PasteClipBrdData(*dm, FDest, FTarget, data));
  }
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Children(FTarget), QStringList({"Existing 1:0", "Existing 2:0"}));
}

TEST_F(ClipBrdStoreTest, ReadOnlyFileTakesNothing) {
  MakeSourceFile();
  const QByteArray good = CopyFromSource({FParent});
  MakeDestinationFile();
  // The name is fetched while the file is still open, and the file is closed before it is made
  // read-only.
  const QString file = dm->GetDatabaseFileName();
  dm->CloseFile();
  TReadOnlyFile readOnly(file);
  if (!readOnly.Made()) GTEST_SKIP() << "cannot make a file read-only here";
  dm->OpenFile(file, QString());
  const QByteArray before = FileBytes();
  TQLXClipBrdData data;
  ASSERT_TRUE(DecodeClipBrdData(good, data));
  EXPECT_THROW(PasteClipBrdData(*dm, FDest, FTarget, data), EClipBrdError);
  EXPECT_EQ(FileBytes(), before);
  // Closes the file before `readOnly` is destroyed at the end of the body.
  dm->CloseFile();
}

}  // namespace
