// Items: adding, lists, copying and moving subtrees, deleting.
#include <QSet>

#include "TdmFixture.h"
#include "common/GuidText.h"
#include "store/EStoreError.h"

namespace {

// Note 1 holds the tree
//   A (attachment a.txt, page "page A")
//   +- B
//   |  +- D (attachment d.txt, enciphered flag and page)
//   +- C
// and note 2 holds one item X.
class ItemsTest : public TdmFixture {
 protected:
  // Items are added parent first, because each child needs the ID its parent was given.
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FSrc = NewNote(QStringLiteral("Source"));
    FDest = NewNote(QStringLiteral("Dest"));
    FA = Item(FSrc, 0, QStringLiteral("A"));
    FB = Item(FSrc, FA, QStringLiteral("B"));
    FC = Item(FSrc, FA, QStringLiteral("C"));
    FD = Item(FSrc, FB, QStringLiteral("D"));
    FX = Item(FDest, 0, QStringLiteral("X"));
    SetPage(FSrc, FA, QByteArray("page A"));
    // The last argument marks D as enciphered. The bytes themselves are stored as given, and the
    // copy test reads them back unchanged.
    SetPage(FSrc, FD, QByteArray("enciphered D bytes"), true);
    SetItemTags(FSrc, FD, QStringLiteral(",work,"));
    FAttachA = Attach(FSrc, FA, QStringLiteral("a.txt"), QByteArray("AAAA"));
    FAttachD = Attach(FSrc, FD, QStringLiteral("d.txt"), QByteArray("DDDD"));
    // X is left out, so the set holds just the tree that the tests copy and move.
    for (int id : {FA, FB, FC, FD}) FGuids.insert(dm->GetGuid(FSrc, id));
  }

  // caption -> parent caption ("" at the top level) of every item of a note.
  QMap<QString, QString> Shape(int note) {
    // Goes through IDs first, since parents are stored as IDs. A parent ID of 0 is not in the map
    // and gives an empty caption, which marks the top level. Captions must be unique within the
    // note: two items called "D" would fall into one entry.
    QMap<int, QString> caption;
    QMap<int, int> parent;
    for (const TItemRecord& item : dm->GetItemRecords(note, QStringLiteral("select * from Table#T"))) {
      caption[item.ID] = item.Caption;
      parent[item.ID] = Int(StoreSql::Format("select ParentID from Table%d where ID = %d", {note, item.ID}));
    }
    QMap<QString, QString> shape;
    for (auto it = caption.begin(); it != caption.end(); ++it) shape[it.value()] = caption.value(parent[it.key()]);
    return shape;
  }

  // A set hides repeats, so a test that also checks its size proves that no two items share a
  // GUID.
  QSet<QUuid> Guids(int note) {
    QSet<QUuid> out;
    for (const TItemRecord& item : dm->GetItemRecords(note, QStringLiteral("select * from Table#T")))
      out.insert(item.Guid);
    return out;
  }

  // Gives 0 when no item matches. The caption goes into the SQL as it is, so use it only for
  // captions without quotes or escapes.
  int IdOf(int note, const QString& caption) {
    return Int(QStringLiteral("select ID from Table%1 where Caption = '%2'").arg(note).arg(caption));
  }

  const QMap<QString, QString> kTree = {{"A", ""}, {"B", "A"}, {"C", "A"}, {"D", "B"}};
  int FSrc = 0, FDest = 0, FA = 0, FB = 0, FC = 0, FD = 0, FX = 0, FAttachA = 0, FAttachD = 0;
  QSet<QUuid> FGuids;
};

TEST_F(ItemsTest, AddItemStoresTheItemAndListsKeepCaptionsEscaped) {
  QUuid guid;
  // The caption holds the characters that need care: the quote is stored as \s, the backslash as
  // \b, and the line break is kept in the table but not in lists.
  const int id = dm->AddItem(FDest, FX, 3, QStringLiteral("it's\r\nC:\\x"), 40, 2, 0x00FF0000, 0x80000001, 0x18, &guid);
  EXPECT_EQ(id, dm->GetItemLastAutoinc(FDest));
  EXPECT_FALSE(guid.isNull());
  EXPECT_EQ(dm->GetGuid(FDest, id), guid);

  const std::vector<TItemRecord> children = dm->GetChildItems(FDest, FX);
  ASSERT_EQ(children.size(), 1u);
  const TItemRecord& item = children.front();
  EXPECT_EQ(item.NoteID, FDest);
  EXPECT_EQ(item.Caption, QStringLiteral("it\\ssC:\\bx")) << "escaped, line breaks removed";
  EXPECT_EQ(item.ImageIndex, 100006) << "custom icon 40 is stored from 100000 on";
  EXPECT_EQ(item.SelectedIndex, 2);
  EXPECT_EQ(item.TextColor, 0x00FF0000u);
  EXPECT_EQ(item.TextBGColor, 0x80000001u);
  EXPECT_EQ(item.TextFontStyle, 0x18);
  EXPECT_FALSE(item.ReadOnly);
  EXPECT_FALSE(item.Encrypt);
  EXPECT_TRUE(item.CDate.isValid());
  EXPECT_EQ(Value(QStringLiteral("select IsCheck from Table%1 where ID = %2").arg(FDest).arg(id)),
            QStringLiteral("False"));

  int icon = 0;
  // Same item as above, but this lookup keeps the line break that the child list removed.
  EXPECT_EQ(dm->GetCaptionByGuid(guid, icon), QStringLiteral("it\\ss\r\nC:\\bx"));
  EXPECT_EQ(icon, 100006);
  int note = 0, itemID = 0;
  EXPECT_TRUE(dm->GetIDByGuid(guid, note, itemID));
  EXPECT_EQ(note, FDest);
  EXPECT_EQ(itemID, id);
  // An unknown GUID is reported by a false result here, and by a placeholder caption with icon -1
  // in the caption lookup.
  EXPECT_FALSE(dm->GetIDByGuid(qlx::NewGuid(), note, itemID));
  EXPECT_EQ(dm->GetCaptionByGuid(qlx::NewGuid(), icon), QStringLiteral("<Unknown>"));
  EXPECT_EQ(icon, -1);
  EXPECT_TRUE(dm->GuidInNote(guid, FDest));
  EXPECT_FALSE(dm->GuidInNote(guid, FSrc));
}

TEST_F(ItemsTest, CountsOverOneNoteAndOverAllNotes) {
  // With a note given, the table#t slot stands for that note's table; the overload below runs the
  // query for the notes in turn and adds up, here 4 + 1 = 5. The slot is accepted in either case.
  EXPECT_EQ(dm->GetItemCount(FSrc, QStringLiteral("select count(*) from table#t")), 4);
  EXPECT_EQ(dm->GetItemCount(QStringLiteral("select count(*) from Table#T")), 5);
  EXPECT_EQ(dm->GetItemRecords(QStringLiteral("select * from Table#T where ParentID = 0")).size(), 2u);
  EXPECT_EQ(dm->GetEncryptItemCount(FSrc), 1);
  EXPECT_EQ(dm->GetTabCount(FSrc), 4);
  EXPECT_EQ(dm->GetTabCount(Schema::kRecycleBinNoteID), 0) << "no bin table yet";
  EXPECT_TRUE(dm->ItemIDExisted(FSrc, FD));
  // IDs are counted per item table. D was the fourth item added to its note and X is the only one
  // in the other, so D's number is not found there.
  EXPECT_FALSE(dm->ItemIDExisted(FDest, FD));
  EXPECT_EQ(dm->GetAttachCount(FSrc, FA), 1);
  EXPECT_EQ(dm->GetAttachTotalCount(), 2);
  // Attach wrote flag 0 for both rows, so the answer comes from the item that owns the attachment:
  // D is enciphered, A is not. An unknown ID counts as not enciphered.
  EXPECT_TRUE(dm->AttachIsEncrypt(FAttachD));
  EXPECT_FALSE(dm->AttachIsEncrypt(FAttachA));
  EXPECT_FALSE(dm->AttachIsEncrypt(9999));
  Attach(FDest, FX, QStringLiteral("x"));
  const std::vector<TNoteAttachCount> perNote = dm->GetAttachCount();
  ASSERT_EQ(perNote.size(), 2u);
  EXPECT_EQ(perNote[0].NoteID, FSrc);
  EXPECT_EQ(perNote[0].Count, 2);
  EXPECT_EQ(perNote[1].Count, 1);
  QStringList guids;
  dm->GetGuidList(FSrc, guids);
  // Turned into a set to show that the four GUIDs differ and not merely that four lines came back.
  EXPECT_EQ(QSet<QString>(guids.begin(), guids.end()).size(), 4);
  EXPECT_TRUE(guids.contains(qlx::GuidToText(dm->GetGuid(FSrc, FD))));
}

TEST_F(ItemsTest, CopyGivesFreshIdsGuidsAndAttachmentRowsInTheSameShape) {
  // The arguments are the move flag, source note, destination note, item and new parent. The
  // result is the ID of the top item in its new place.
  const int copy = dm->CopyItems(false, FSrc, FDest, FA, FX);
  EXPECT_EQ(copy, IdOf(FDest, QStringLiteral("A")));

  QMap<QString, QString> expected = kTree;
  // Only the top item gets a new parent; B, C and D must hang below the copies and not below the
  // source's IDs.
  expected["A"] = "X";
  expected["X"] = "";
  EXPECT_EQ(Shape(FDest), expected);
  EXPECT_EQ(Shape(FSrc), kTree) << "the source stays";
  const QSet<QUuid> copied = Guids(FDest);
  // The four copies and X itself.
  EXPECT_EQ(copied.size(), 5);
  EXPECT_FALSE(copied.intersects(FGuids)) << "a copy gets new GUIDs";

  const int dCopy = IdOf(FDest, QStringLiteral("D"));
  EXPECT_EQ(Page(FDest, dCopy), QByteArray("enciphered D bytes"));
  EXPECT_EQ(dm->GetItemTagList(FDest, dCopy), QStringList{"work"});
  // The flag has to travel with the bytes, or the enciphered page would be taken for a plain one.
  EXPECT_TRUE(
      dm->GetItemRecords(FDest, StoreSql::Format("select * from Table#T where ID = %d", {dCopy})).front().Encrypt);

  // The two source rows stay and two are added for the copies.
  EXPECT_EQ(dm->GetAttachTotalCount(), 4);
  const std::vector<TAttachRecord> copiedA = dm->GetAttachRecords(FDest, copy);
  ASSERT_EQ(copiedA.size(), 1u);
  EXPECT_EQ(copiedA.front().Name, QStringLiteral("a.txt"));
  EXPECT_EQ(AttachData(copiedA.front().AID), QByteArray("AAAA"));
  EXPECT_EQ(dm->GetAttachRecords(FDest, dCopy).front().Name, QStringLiteral("d.txt"));
  EXPECT_EQ(dm->GetAttachCount(FSrc, FA), 1);
}

TEST_F(ItemsTest, MoveKeepsGuidsAndMovesAttachmentRows) {
  dm->AddBookmark(dm->GetGuid(FSrc, FD), QStringLiteral("mark"));
  const int moved = dm->CopyItems(true, FSrc, FDest, FA, 0);
  EXPECT_EQ(dm->GetTabCount(FSrc), 0);
  QMap<QString, QString> expected = kTree;
  expected["X"] = "";
  EXPECT_EQ(Shape(FDest), expected);
  // X was in the note before the move, so its GUID is taken out before comparing.
  EXPECT_EQ(Guids(FDest) - QSet<QUuid>{dm->GetGuid(FDest, FX)}, FGuids);

  EXPECT_EQ(dm->GetAttachTotalCount(), 2) << "moved by update, not copied";
  EXPECT_EQ(dm->GetAttachRecords(FDest, moved).front().AID, FAttachA);
  EXPECT_EQ(dm->GetAttachRecords(FDest, IdOf(FDest, QStringLiteral("D"))).front().AID, FAttachD);

  int note = 0, item = 0;
  // A bookmark holds only the GUID, so it finds D in the other note just because a move keeps
  // GUIDs.
  ASSERT_TRUE(dm->GetIDByGuid(dm->GetBookmarkList().front().Guid, note, item)) << "the bookmark follows the item";
  EXPECT_EQ(note, FDest);
  EXPECT_EQ(item, IdOf(FDest, QStringLiteral("D")));
}

TEST_F(ItemsTest, MoveIntoTheRecycleBinStampsEveryDescendant) {
  // The bin's table does not exist in a new file and has to be made before anything can be moved
  // there.
  ASSERT_TRUE(dm->CheckSpecialTable(QStringLiteral("Table65536"), true));
  dm->CopyItems(true, FSrc, Schema::kRecycleBinNoteID, FA, 0);
  EXPECT_EQ(Shape(Schema::kRecycleBinNoteID), kTree);
  // All four rows carry the date, so the descendants are stamped along with A.
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table65536 where DelDate is not null")), 4);
  EXPECT_EQ(Guids(Schema::kRecycleBinNoteID), FGuids);
  EXPECT_EQ(dm->GetAttachCount(Schema::kRecycleBinNoteID, IdOf(Schema::kRecycleBinNoteID, QStringLiteral("A"))), 1);

  // Restoring brings the items back without the bin's column.
  const int restored =
      dm->CopyItems(true, Schema::kRecycleBinNoteID, FSrc, IdOf(Schema::kRecycleBinNoteID, QStringLiteral("A")), 0);
  EXPECT_GT(restored, 0);
  EXPECT_EQ(Shape(FSrc), kTree);
  EXPECT_EQ(dm->GetTabCount(Schema::kRecycleBinNoteID), 0);
}

TEST_F(ItemsTest, CopyIntoItsOwnSubtreeCopiesTheOriginalRowsOnce) {
  // The target B lies inside the copied tree. A walk that read children while adding rows would
  // meet its own copies and go on without end, so the set of rows must be fixed beforehand: 4
  // originals and 4 copies make 8.
  dm->CopyItems(false, FSrc, FSrc, FA, FB);
  EXPECT_EQ(dm->GetTabCount(FSrc), 8);
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1 where Caption = 'D'").arg(FSrc)), 2);
  // Shape cannot be used here because captions now occur twice; the copy of A is told from the
  // original by its parent B.
  const int copyOfA =
      Int(QStringLiteral("select ID from Table%1 where Caption = 'A' and ParentID = %2").arg(FSrc).arg(FB));
  EXPECT_GT(copyOfA, 0);
  EXPECT_EQ(dm->GetChildItems(FSrc, copyOfA).size(), 2u);
}

TEST_F(ItemsTest, MoveIntoItsOwnSubtreeIsRefusedAndChangesNothing) {
  const auto before = Snapshot();
  // Moving A below D, or below itself, would cut the tree off from the top level. The snapshot
  // covers the attachment and head tables too, so a half-done move would show.
  EXPECT_THROW(dm->CopyItems(true, FSrc, FSrc, FA, FD), EStoreError);
  EXPECT_THROW(dm->CopyItems(true, FSrc, FSrc, FA, FA), EStoreError);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_GT(dm->CopyItems(true, FSrc, FSrc, FB, FC), 0) << "into a sibling is fine";
}

TEST_F(ItemsTest, DeleteItemRemovesSubtreeAttachmentsAndBookmarks) {
  const QUuid guidX = dm->GetGuid(FDest, FX);
  const int attachX = Attach(FDest, FX, QStringLiteral("x.txt"));
  // One bookmark deep in the tree, one on its top and one outside it: the first two must go and
  // the third must stay.
  dm->AddBookmark(dm->GetGuid(FSrc, FD), QStringLiteral("deep"));
  dm->AddBookmark(dm->GetGuid(FSrc, FA), QStringLiteral("top"));
  dm->AddBookmark(guidX, QStringLiteral("other"));
  dm->AddToTagList(QStringLiteral("work"));

  dm->DeleteItem(FSrc, FA);
  EXPECT_EQ(dm->GetTabCount(FSrc), 0);
  // Of the three attachments only that of X is left.
  EXPECT_EQ(dm->GetAttachTotalCount(), 1);
  EXPECT_EQ(dm->GetAttachRecord(attachX).Name, QStringLiteral("x.txt"));
  const QList<qlx::THeadTagList::TBookmark> marks = dm->GetBookmarkList();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks.front().Guid, guidX);
  EXPECT_EQ(dm->GetTagList(), QStringList{"work"}) << "tags of the file stay";
  EXPECT_EQ(dm->GetTabCount(FDest), 1);
}

TEST_F(ItemsTest, TemplateLookup) {
  // Without a templates table the lookup answers false instead of failing.
  EXPECT_FALSE(dm->TplIDExist(1));
  ASSERT_TRUE(dm->CheckSpecialTable(QStringLiteral("table65535"), true));
  const int tpl = Item(Schema::kTemplatesNoteID, 0, QStringLiteral("Template"));
  EXPECT_TRUE(dm->TplIDExist(tpl));
  EXPECT_FALSE(dm->TplIDExist(tpl + 1));
  EXPECT_FALSE(dm->CheckSpecialTable(QStringLiteral("Table7"), true)) << "only the special tables are created";
}

// A chain of items deeper than a recursive walk could follow on the default
// 8 MiB stack, as repeated adds can build it: copying, moving into the
// recycle bin and deleting there keep its shape.
class DeepChainTest : public TdmFixture {
 protected:
  // Must stay well beyond what a recursive walk could manage, or the test no longer proves
  // anything about recursion.
  static constexpr int kDepth = 60000;

  // Checks that note `note` holds exactly one chain "L0" > "L1" > ... of
  // kDepth items whose top item is `top`.
  void ExpectChain(int note, int top) {
    QHash<int, int> childOf;  // parent ID -> the one child
    QHash<int, QString> caption;
    TVelQuery rows;
    rows.SetDatabaseName(QStringLiteral("db"));
    rows.SQL() << QStringLiteral("select ID, ParentID, Caption from Table%1").arg(note);
    for (rows.Open(); !rows.Eof(); rows.Next()) {
      const int id = rows.Fields(0).AsInteger();
      // The map keeps one child per parent, so a second child would silently replace the first; it
      // is caught here before the insert.
      EXPECT_FALSE(childOf.contains(rows.Fields(1).AsInteger())) << "two children under one item";
      childOf.insert(rows.Fields(1).AsInteger(), id);
      caption.insert(id, rows.Fields(2).AsString());
    }
    rows.Close();
    // Together with the walk below this shows that no item lies outside the chain: there are
    // kDepth rows and the walk passes kDepth of them.
    ASSERT_EQ(caption.size(), kDepth);
    ASSERT_EQ(childOf.value(0), top);
    int level = 0;
    // The last item has no entry in childOf, so value gives 0 and ends the loop. The bound on
    // level stops the walk if the parents form a ring. For an intact chain L59999 is seen at level
    // 59999 and level ends at 60000.
    for (int id = top; id != 0 && level <= kDepth; id = childOf.value(id), ++level)
      if (caption.value(id) != QStringLiteral("L%1").arg(level)) {
        ADD_FAILURE() << "level " << level << " holds " << caption.value(id).toStdString();
        // One wrong level usually means many, so the walk stops at the first failure.
        return;
      }
    EXPECT_EQ(level, kDepth);
  }
};

TEST_F(DeepChainTest, CopyMoveAndDeleteWalkTheChainWithoutRecursion) {
  NewFile();
  const int source = NewNote(QStringLiteral("Source"));
  const int other = NewNote(QStringLiteral("Other"));
  ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(Schema::kRecycleBinNoteID), true));
  int top = 0;
  int bottom = 0;
  // One transaction around the adds spares a commit for each of the 60000 items.
  dm->RunInTransaction([&] {
    for (int level = 0; level < kDepth; ++level) {
      // bottom is read as the parent before it takes the new ID, so every item hangs below the one
      // before; the first gets parent 0.
      bottom = Item(source, bottom, QStringLiteral("L%1").arg(level));
      if (level == 0) top = bottom;
    }
  });
  // Set on the deepest item, so it is removed at the end only if the delete reaches the bottom of
  // the chain.
  dm->AddBookmark(dm->GetGuid(source, bottom), QStringLiteral("bottom"));

  const int copy = dm->CopyItems(false, source, other, top, 0);
  ExpectChain(other, copy);
  const int binned = dm->CopyItems(true, source, Schema::kRecycleBinNoteID, top, 0);
  EXPECT_EQ(dm->GetTabCount(source), 0);
  ExpectChain(Schema::kRecycleBinNoteID, binned);

  EXPECT_EQ(dm->GetBookmarkList().size(), 1);
  dm->DeleteItem(Schema::kRecycleBinNoteID, binned);
  EXPECT_EQ(dm->GetTabCount(Schema::kRecycleBinNoteID), 0);
  EXPECT_TRUE(dm->GetBookmarkList().isEmpty()) << "the moved bottom item took its bookmark along";
  // The copy has IDs and rows of its own, so moving and deleting the original must leave it whole.
  ExpectChain(other, copy);
}

}  // namespace
