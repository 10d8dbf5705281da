// Text that looks like SQL, escapes or format slots is stored and read back
// unchanged by every writing operation that takes text, and never changes
// anything else in the file.
#include "TdmFixture.h"
#include "common/FileProp.h"
#include "common/GuidText.h"

namespace {

// The texts aim at different layers: quotes and comment marks at SQL, backslashes at the text
// escaping, percent signs at format slots, underscores and percent signs at LIKE patterns, line
// breaks and outer blanks at list parsing.
const QStringList kHostile = {
    QStringLiteral("it's"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("\\s\\b already escaped?"),
    QStringLiteral("%1 %2 %d %s"),
    QStringLiteral("100%"),
    QStringLiteral("_under_score_"),
    QStringLiteral("a;b"),
    QStringLiteral("-- comment"),
    QStringLiteral("\"double\""),
    QStringLiteral("x'); DROP TABLE Table1; --"),
    QStringLiteral("' OR '1'='1"),
    QStringLiteral("two\r\nlines"),
    QStringLiteral("  padded  "),
    QStringLiteral("ünïcödé ✓"),
};

// Of the texts above this turns away only the one with a line break; ItemTag also turns away the
// padded one.
bool OneLine(const QString& s) { return !s.contains(u'\r') && !s.contains(u'\n'); }
// Item tag lists are comma separated and trimmed.
bool ItemTag(const QString& s) { return OneLine(s) && !s.contains(u',') && s.trimmed() == s && !s.isEmpty(); }
bool Any(const QString&) { return true; }

class HostileTextTest : public TdmFixture {
 protected:
  // The order of the two NewNote calls matters: the cases below name "table1" as the table of
  // FNote and "table2" as that of FOther.
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FNote = NewNote(QStringLiteral("Note"));
    FOther = NewNote(QStringLiteral("Other"));
    FItem = Item(FNote, 0, QStringLiteral("tagged"), &FItemGuid);
    Item(FOther, 0, QStringLiteral("bystander"));
    dm->AddToTagList(QStringLiteral("keep"));
    dm->AddBookmark(qlx::NewGuid(), QStringLiteral("keep"));
    // The item's own tag and the file's tag list both start with "keep", which gives the first
    // rename something to find in each place.
    SetItemTags(FNote, FItem, QStringLiteral(",keep,"));
    // Both special tables are made before the first snapshot. Otherwise the first attachment or
    // reminder would add a table and fail the comparison of table names.
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::kAttachTable, true));
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::kRemindTable, true));
  }

  int FNote = 0, FOther = 0, FItem = 0;
  QUuid FItemGuid;
  QString FTag = QStringLiteral("keep");  // the item's current renamed tag
};

TEST_F(HostileTextTest, EveryTextWriterStoresItVerbatimAndTouchesNothingElse) {
  // These locals carry results from a case's write to its check, both of which capture them by
  // reference.
  int lastNote = 0;
  QUuid lastItem;
  const QUuid markGuid = qlx::NewGuid();
  int copiedItem = 0;

  struct Case {
    const char* name;
    bool (*accepts)(const QString&);
    // Must be lower case to match the keys of Snapshot; a name spelled otherwise would leave its
    // table treated as untouchable.
    QStringList touched;  // tables allowed to change
    std::function<void(const QString&)> write;
    std::function<void(const QString&)> check;
  };
  // The order of the cases matters. The three bookmark cases share markGuid and build on each
  // other: "it's" is added, edited to "it's'2" and deleted under that name.
  const Case cases[] = {
      {"note caption",
       Any,
       {"notetable"},
       [&](const QString& s) {
         lastNote = dm->GenerateNoteID();
         dm->AddNoteRecord(TNoteRecord(lastNote, s, 100, 3));
       },
       [&](const QString& s) {
         EXPECT_EQ(dm->GetNoteRecord(lastNote)->Caption, s);
         EXPECT_EQ(dm->GetNoteRecords(true, false, false).back().Caption, s);
       }},
      {"item caption",
       Any,
       {"table2"},
       [&](const QString& s) { Item(FOther, 0, s, &lastItem); },
       [&](const QString& s) {
         int icon = 0;
         EXPECT_EQ(qlx::UnescapeText(dm->GetCaptionByGuid(lastItem, icon)), s);
         // The child list drops line breaks while GetCaptionByGuid keeps them, so "two\r\nlines"
         // is expected here as "twolines".
         QString listed = s;
         listed.remove(u'\r').remove(u'\n');
         EXPECT_EQ(qlx::UnescapeText(dm->GetChildItems(FOther, 0).back().Caption), listed);
       }},
      {"tag added",
       OneLine,
       {"headtable"},
       [&](const QString& s) { dm->AddToTagList(s); },
       [&](const QString& s) { EXPECT_TRUE(dm->GetTagList().contains(s)); }},
      {"tag renamed",
       ItemTag,
       {"headtable", "table1"},
       [&](const QString& s) {
         // Renames form a chain: "keep" becomes "it's", which becomes "back\slash\" and so on.
         // Each accepted text is thus tried as the new name and, except for the last, as the old
         // name too.
         dm->RenameTag(FTag, s);
         FTag = s;
       },
       [&](const QString& s) {
         EXPECT_EQ(dm->GetItemTagList(FNote, FItem), QStringList{s});
         EXPECT_TRUE(dm->GetTagList().contains(s));
         EXPECT_EQ(dm->GetItemsWithTag(s).size(), 1u);
         EXPECT_EQ(dm->GetTagCount(QStringList{s}), QList<int>{1});
       }},
      {"tag deleted",
       ItemTag,
       {"headtable", "table1"},
       [&](const QString& s) {
         dm->AddToTagList(s);
         // The extra tag x must survive, which shows that only the named tag is cut out of the
         // item's list.
         SetItemTags(FNote, FItem, QStringLiteral(",%1,x,").arg(s));
         dm->DeleteTag(s);
       },
       [&](const QString& s) {
         EXPECT_EQ(dm->GetItemTagList(FNote, FItem), QStringList{"x"});
         EXPECT_FALSE(dm->GetTagList().contains(s));
         // Gives the item its renamed tag back. This runs before the second snapshot, which is
         // fine because "table1" is among the touched tables.
         SetItemTags(FNote, FItem, QStringLiteral(",%1,").arg(FTag));
       }},
      {"bookmark added",
       OneLine,
       {"headtable"},
       [&](const QString& s) { dm->AddBookmark(markGuid, s); },
       [&](const QString& s) {
         bool found = false;
         for (const auto& mark : dm->GetBookmarkList()) found = found || (mark.Guid == markGuid && mark.Name == s);
         EXPECT_TRUE(found);
       }},
      {"bookmark edited",
       OneLine,
       {"headtable"},
       [&](const QString& s) { EXPECT_TRUE(dm->EditBookmark(markGuid, s, s + QStringLiteral("'2"))); },
       [&](const QString& s) {
         bool found = false;
         for (const auto& mark : dm->GetBookmarkList()) found = found || mark.Name == s + QStringLiteral("'2");
         EXPECT_TRUE(found);
       }},
      {"bookmark deleted",
       OneLine,
       {"headtable"},
       [&](const QString& s) { dm->DelBookmark(markGuid, s + QStringLiteral("'2")); },
       [&](const QString& s) {
         for (const auto& mark : dm->GetBookmarkList())
           EXPECT_FALSE(mark.Guid == markGuid && mark.Name == s + QStringLiteral("'2"));
       }},
      {"file properties",
       Any,
       {"headtable"},
       [&](const QString& s) {
         const QString text = qlx::WriteFileProp({QStringLiteral("https://example.org/"), s, s});
         dm->ExecSQL(StoreSql::Format("update HeadTable set FileProp = '%s', Bits = %d", {StoreSql::Esc(text), 0}));
       },
       [&](const QString& s) {
         const THeadRecord head = dm->GetHeadRecord();
         EXPECT_EQ(head.Comments, s);
         EXPECT_EQ(head.AboutMsg, s);
       }},
      {"reminder memo",
       Any,
       {"remind"},
       [&](const QString& s) {
         lastItem = qlx::NewGuid();
         TVelQuery q;
         q.SetDatabaseName(QStringLiteral("db"));
         q.SQL() << StoreSql::Format("INSERT INTO MEMORY Remind (Guid, Memo, Flag) VALUES ('%s', '%s', 1)",
                                     {lastItem, StoreSql::Esc(s)});
         q.ExecSQL();
         // The memo has so far gone only to the MEMORY table. Saving it and then creating and
         // loading that table again makes the check read a text that has been through the file.
         dm->SaveRemindData();
         dm->CreateMemoryRemindTable();
         dm->LoadRemindData();
       },
       [&](const QString& s) { EXPECT_EQ(dm->GetRemindRecord(lastItem).Memo, s); }},
      {"attachment texts copied",
       Any,
       {"attach", "table1", "table2"},
       [&](const QString& s) {
         // A new carrier for each text, so the copy has exactly one attachment row. The texts are
         // written once by Attach and once more by CopyItems, and the check reads the second
         // writing.
         const int item = Item(FNote, 0, QStringLiteral("carrier"));
         Attach(FNote, item, s, QByteArray("x"), 1, s, s);
         copiedItem = dm->CopyItems(false, FNote, FOther, item, 0);
       },
       [&](const QString& s) {
         const std::vector<TAttachRecord> records = dm->GetAttachRecords(FOther, copiedItem);
         // Leaves only this lambda, so the loop below still compares the snapshots and goes on.
         ASSERT_EQ(records.size(), 1u);
         EXPECT_EQ(records[0].Name, s);
         EXPECT_EQ(records[0].Cmt, s);
         EXPECT_EQ(records[0].T, s);
       }},
  };

  for (const Case& c : cases) {
    for (const QString& s : kHostile) {
      if (!c.accepts(s)) continue;
      // Both values are given to one arg call, which fills the slots in a single pass. With
      // chained calls a "%1" or "%2" inside the text could be taken for a slot.
      SCOPED_TRACE(QStringLiteral("%1: [%2]").arg(QLatin1String(c.name), s).toStdString());
      // Taken anew for each text, so what earlier rounds left behind counts as the starting state
      // and a difference belongs to this write or its check.
      const auto before = Snapshot();
      c.write(s);
      c.check(s);
      const auto after = Snapshot();
      // A DROP TABLE that got through would show here as a missing key.
      EXPECT_EQ(after.keys(), before.keys()) << "no table appears or disappears";
      for (auto it = before.begin(); it != before.end(); ++it) {
        if (!c.touched.contains(it.key())) {
          EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
      }
    }
  }
}

}  // namespace
