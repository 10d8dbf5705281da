// Tags of the file and of items, and bookmarks.
#include "TdmFixture.h"
#include "common/GuidText.h"

namespace {

// Checks tags in the two places they are kept: the list of the file, and the Tags column of each
// item, where they stand between commas as in ",work,home,". Deleting or renaming a tag has to
// change both, in the recycle bin as well as in the notes. Bookmarks share the stored list with
// the tags but are returned only by GetBookmarkList. The tests write the column directly with
// Tagged and read it back raw, so the commas and the order are checked too.
class TagsTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FNote = NewNote(QStringLiteral("N"));
  }

  // The text serves as caption and as Tags. A null string leaves the column untouched, which gives
  // an item that never had tags; note 0 means FNote.
  int Tagged(const QString& storedPlain, int note = 0) {
    const int id = Item(note ? note : FNote, 0, storedPlain);
    if (!storedPlain.isNull()) SetItemTags(note ? note : FNote, id, storedPlain);
    return id;
  }

  QString RawTags(int item, int note = 0) {
    return Value(QStringLiteral("select Tags from Table%1 where ID = %2").arg(note ? note : FNote).arg(item));
  }

  // "note:item" of every record, sorted.
  static QStringList Ids(const std::vector<TItemRecord>& items) {
    QStringList ids;
    for (const TItemRecord& item : items) ids << QStringLiteral("%1:%2").arg(item.NoteID).arg(item.ID);
    // Sorted as text, so "1:10" comes before "1:2". That does no harm as long as the expected list
    // is sorted in the same way.
    ids.sort();
    return ids;
  }

  // Builds the expected side for the comparison. A note of 0 stands for FNote, so {0, a} becomes
  // "1:1" when both have the ID 1.
  QStringList Ids(std::initializer_list<std::pair<int, int>> pairs) {
    QStringList ids;
    for (const auto& [note, item] : pairs) ids << QStringLiteral("%1:%2").arg(note ? note : FNote).arg(item);
    ids.sort();
    return ids;
  }

  int FNote = 0;
};

TEST_F(TagsTest, TheFileListIsSortedWithoutDuplicatesAndBookmarksStayInIt) {
  const QUuid guid = qlx::NewGuid();
  dm->AddBookmark(guid, QStringLiteral("zz mark"));
  dm->AddToTagList(QStringList{"beta", "Alpha", "beta"});
  dm->AddToTagList(QStringLiteral("gamma"));
  EXPECT_EQ(dm->GetTagList(), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(dm->GetTagList(QStringLiteral("AM")), QStringList{"gamma"}) << "the filter ignores case";
  EXPECT_EQ(dm->GetBookmarkList().size(), 1);

  // Back to read-only, so that any write by the next call would show in the mode.
  Reopen();
  dm->AddToTagList(QStringLiteral("beta"));
  EXPECT_TRUE(dm->VelDatabase.ReadOnly()) << "an existing tag writes nothing";
}

TEST_F(TagsTest, DeletingATagHeldAloneLeavesTagsEmpty) {
  dm->AddToTagList(QStringList{"solo", "other"});
  const int alone = Tagged(QStringLiteral(",solo,"));
  const int shared = Tagged(QStringLiteral(",solo,other,"));
  const int untouched = Tagged(QStringLiteral(",other,"));

  // Upper case on purpose: the tag is found without regard to case.
  dm->DeleteTag(QStringLiteral("SOLO"));
  // Taking the only tag out of ",solo," must leave nothing at all, not a lone comma.
  EXPECT_EQ(RawTags(alone), QString(""));
  EXPECT_EQ(Int(QStringLiteral("select count(*) from Table1 where Tags is null")), 0) << "empty, not NULL";
  EXPECT_EQ(RawTags(shared), QStringLiteral(",other,"));
  EXPECT_EQ(RawTags(untouched), QStringLiteral(",other,"));
  EXPECT_EQ(dm->GetTagList(), QStringList{"other"});
}

TEST_F(TagsTest, RenameTagSortsMergesAndReachesTheRecycleBin) {
  // The bin's table has to exist before Tagged can put an item into it.
  ASSERT_TRUE(dm->CheckSpecialTable(QStringLiteral("Table65536"), true));
  dm->AddToTagList(QStringList{"work", "home"});
  const int both = Tagged(QStringLiteral(",work,home,"));
  const int binned = Tagged(QStringLiteral(",work,"), Schema::kRecycleBinNoteID);
  const int merged = Tagged(QStringLiteral(",work,Zed,"));

  dm->RenameTag(QStringLiteral("work"), QStringLiteral("Zed"));
  // The tags are sorted again after the change, without regard to case: by character code "Zed"
  // would come before "home".
  EXPECT_EQ(RawTags(both), QStringLiteral(",home,Zed,"));
  EXPECT_EQ(RawTags(binned, Schema::kRecycleBinNoteID), QStringLiteral(",Zed,"));
  EXPECT_EQ(RawTags(merged), QStringLiteral(",Zed,")) << "renaming onto a tag the item has merges them";
  EXPECT_EQ(dm->GetTagList(), (QStringList{"home", "Zed"}));
}

TEST_F(TagsTest, ItemsWithTagsAndCounts) {
  const int a = Tagged(QStringLiteral(",work,home,"));
  const int b = Tagged(QStringLiteral(",Work,"));
  // Contains both "home" and "work" as parts of a word. With its commas the search looks for
  // ",work,", which does not occur in ",homework,".
  Tagged(QStringLiteral(",homework,"));
  Tagged(QString());
  const int other = NewNote(QStringLiteral("Other"));
  const int c = Tagged(QStringLiteral(",home,work,"), other);

  EXPECT_EQ(Ids(dm->GetItemsWithTag(QStringLiteral("work"))), Ids({{0, a}, {0, b}, {other, c}}));
  // Both tags are required, in either order: a has ",work,home," and c has ",home,work,", while b
  // lacks "home".
  const std::vector<TItemRecord> both = dm->GetItemsWithTags(QStringList{"home", "work"});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].NoteID, FNote);
  EXPECT_EQ(both[1].NoteID, other);
  // An empty list of tags finds nothing, rather than every item.
  EXPECT_TRUE(dm->GetItemsWithTags(QStringList()).empty());
  // "work" is on a, b and c, where b is written "Work"; "home" is on a and c. An unused tag still
  // gets its 0, so the counts line up with the names.
  EXPECT_EQ(dm->GetTagCount(QStringList{"work", "home", "none"}), (QList<int>{3, 2, 0}));
  // The item's tags come in their stored order, not sorted.
  EXPECT_EQ(dm->GetItemTagList(FNote, a), (QStringList{"work", "home"}));
}

// The engine's LIKE takes "%" as a wildcard: "%,a%,%" also finds ",abc,".
// Only items that really carry the tag may be found or changed.
TEST_F(TagsTest, APercentSignInATagMatchesOnlyThatTag) {
  dm->AddToTagList(QStringList{"a%", "abc"});
  const int abc = Tagged(QStringLiteral(",abc,"));
  const int pct = Tagged(QStringLiteral(",a%,"));
  // Differs from the item before only in case, so it must be found and renamed along with it,
  // while ",abc," must not.
  const int upper = Tagged(QStringLiteral(",A%,"));

  EXPECT_EQ(Ids(dm->GetItemsWithTag(QStringLiteral("a%"))), Ids({{0, pct}, {0, upper}}));
  EXPECT_EQ(Ids(dm->GetItemsWithTags(QStringList{"a%"})), Ids({{0, pct}, {0, upper}}));
  EXPECT_EQ(dm->GetTagCount(QStringList{"a%", "abc"}), (QList<int>{2, 1}));

  dm->RenameTag(QStringLiteral("a%"), QStringLiteral("z"));
  EXPECT_EQ(RawTags(abc), QStringLiteral(",abc,"));
  EXPECT_EQ(RawTags(pct), QStringLiteral(",z,"));
  EXPECT_EQ(RawTags(upper), QStringLiteral(",z,"));

  // As a wildcard this would match each of the three items, but none carries a tag named "%", so
  // nothing may change.
  dm->DeleteTag(QStringLiteral("%"));
  EXPECT_EQ(RawTags(abc), QStringLiteral(",abc,"));
  EXPECT_EQ(RawTags(pct), QStringLiteral(",z,"));
}

TEST_F(TagsTest, BookmarkLines) {
  auto marks = [&] {
    QMap<QUuid, QString> out;
    for (const auto& mark : dm->GetBookmarkList()) out.insert(mark.Guid, mark.Name);
    return out;
  };
  const QUuid one = qlx::NewGuid(), two = qlx::NewGuid();
  dm->AddBookmark(one, QStringLiteral("first"));
  dm->AddBookmark(one, QStringLiteral("first"));
  // An empty name is allowed, and the bookmark can later be removed by giving the same empty name.
  dm->AddBookmark(two, QString());
  dm->AddToTagList(QStringLiteral("tag"));  // sorts the whole list, bookmark lines too
  EXPECT_EQ(marks(), (QMap<QUuid, QString>{{one, "first"}, {two, ""}})) << "a repeated bookmark is added once";

  // Puts the file back to read-only so that the failed edit below can be seen to write nothing.
  Reopen();
  const auto before = Snapshot();
  EXPECT_FALSE(dm->EditBookmark(one, QStringLiteral("missing"), QStringLiteral("new")));
  EXPECT_TRUE(dm->VelDatabase.ReadOnly()) << "nothing is written for a missing bookmark";
  EXPECT_EQ(Snapshot(), before);

  // The old name is matched without regard to case, and the new one is stored as given.
  EXPECT_TRUE(dm->EditBookmark(one, QStringLiteral("FIRST"), QStringLiteral("renamed")));
  EXPECT_EQ(marks(), (QMap<QUuid, QString>{{one, "renamed"}, {two, ""}}));
  dm->DelBookmark(two, QString());
  EXPECT_EQ(marks(), (QMap<QUuid, QString>{{one, "renamed"}}));
  // Goes by the GUID alone, so the changed name need not be known, whereas DelBookmark above takes
  // the name as well.
  dm->DeleteItemBookmark(one);
  EXPECT_TRUE(marks().isEmpty());
  // The plain tag in the same list survives the removal of the last bookmark.
  EXPECT_EQ(dm->GetTagList(), QStringList{"tag"});
}

}  // namespace
