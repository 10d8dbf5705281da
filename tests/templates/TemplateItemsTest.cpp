// Template items: new items made from them on a real notes file, and their
// pages read for insertion (plain, enciphered, damaged).
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/PageFormat.h"
#include "protection/ItemCipher.h"
#include "store/TdmFixture.h"
#include "support/QtPrinters.h"
#include "templates/TemplateItems.h"

namespace {

constexpr int kTemplates = Schema::kTemplatesNoteID;

// The templates note holds
//   Report (page, attachment r.txt)
//   +- Part (attachment p.txt)
//      +- Detail
//   Letter
// and note "Work" holds X and Y at the top level.
class TemplateItemsTest : public TdmFixture {
 protected:
  // The base SetUp comes first, as everything below works through `dm`. The templates table is
  // checked before the first AddItem into it. In the AddItem calls the second argument is the
  // parent ID, 0 for the top level, and the third the place among the siblings: Report gets 0 and
  // Letter 1.
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    ASSERT_TRUE(dm->CheckSpecialTable(Schema::ItemTableName(kTemplates), true));
    report = dm->AddItem(kTemplates, 0, 0, QStringLiteral("Report"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    part = dm->AddItem(kTemplates, report, 0, QStringLiteral("Part"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    detail = dm->AddItem(kTemplates, part, 0, QStringLiteral("Detail"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    letter = dm->AddItem(kTemplates, 0, 1, QStringLiteral("Letter"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    SetPage(kTemplates, report, qlx::PageFromPlainText(QStringLiteral("report page")));
    // The two attachments differ in content, so a copy attached to the wrong item would show.
    Attach(kTemplates, report, QStringLiteral("r.txt"), QByteArray("RRRR"));
    Attach(kTemplates, part, QStringLiteral("p.txt"), QByteArray("PPPP"));
    work = NewNote(QStringLiteral("Work"));
    x = dm->AddItem(work, 0, 0, QStringLiteral("X"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    y = dm->AddItem(work, 0, 1, QStringLiteral("Y"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
  }

  // The titles under AParent in ItemOrder order.
  QStringList Children(int ANote, int AParent) {
    return Column(StoreSql::Format("select Caption from Table%d where ParentID = %d order by ItemOrder", {ANote, AParent}));
  }

  // A set drops duplicates, so its size falls below the number of rows as soon as two rows share a
  // GUID.
  QSet<QString> Guids(int ANote) {
    const QStringList guids = Column(StoreSql::Format("select Guid from Table%d", {ANote}));
    return QSet<QString>(guids.begin(), guids.end());
  }

  // Filled by SetUp. Googletest builds a new fixture for each test, so IDs never carry over from
  // one test to the next.
  int report = 0, part = 0, detail = 0, letter = 0, work = 0, x = 0, y = 0;
};

TEST_F(TemplateItemsTest, ListsTheTopLevelItemsOfTheTemplatesNote) {
  // Part and Detail lie deeper in the tree and must not appear; the order is that of the note,
  // Report before Letter.
  std::vector<QString> captions;
  for (const qlx::TTemplateItem& item : qlx::TemplateItems(*dm)) captions.push_back(item.Caption);
  EXPECT_EQ(captions, (std::vector<QString>{"Report", "Letter"}));
}

TEST_F(TemplateItemsTest, CopiesTheSubtreeWithAttachmentsUnderFreshIdsAndGuidsAndLeavesTheTemplate) {
  // The table name is written out here and must go on matching kTemplates. Both values are read
  // before the copy, since they are what the copy is measured against.
  const auto templatesBefore = Snapshot().value(QStringLiteral("table65535"));
  const QStringList templateGuids = Column(QStringLiteral("select Guid from Table65535"));

  const int created = qlx::AddItemTemplate(*dm, work, TAddItemType::atAfter, x, report);
  ASSERT_NE(created, 0);
  EXPECT_EQ(Children(work, 0), (QStringList{"X", "Report", "Y"}));
  // AddItemTemplate returns only the ID of the top copy, so the copy of Part is looked up through
  // its parent. That works because Report has a single child.
  const int partCopy = Int(StoreSql::Format("select ID from Table%d where ParentID = %d", {work, created}));
  EXPECT_EQ(Children(work, created), QStringList{"Part"});
  EXPECT_EQ(Children(work, partCopy), QStringList{"Detail"});

  const QSet<QString> guids = Guids(work);
  // X and Y plus the copies of Report, Part and Detail make 5.
  EXPECT_EQ(guids.size(), 5) << "every row has its own GUID";
  for (const QString& guid : templateGuids) EXPECT_FALSE(guids.contains(guid)) << "a copy gets a new GUID";

  EXPECT_EQ(Page(work, created), Page(kTemplates, report));
  const std::vector<TAttachRecord> reportFiles = dm->GetAttachRecords(work, created);
  ASSERT_EQ(reportFiles.size(), 1u);
  // The content is fetched through the attachment ID of the copy, which shows that the data came
  // along and not just the record.
  EXPECT_EQ(AttachData(reportFiles.front().AID), QByteArray("RRRR"));
  ASSERT_EQ(dm->GetAttachRecords(work, partCopy).size(), 1u);
  // Two attachments in the template and two in the copy; moving them would have left 2.
  EXPECT_EQ(dm->GetAttachTotalCount(), 4) << "copies, not moves";

  EXPECT_EQ(Snapshot().value(QStringLiteral("table65535")), templatesBefore) << "the template is unchanged";
  EXPECT_EQ(dm->GetAttachCount(kTemplates, report), 1);
}

// Where the copy goes, and how the siblings are numbered afterwards.
TEST_F(TemplateItemsTest, PlacesTheCopyAfterBeforeOrUnderTheFocusedItem) {
  // With no focused item the copy goes to the end of the top level for atAfter and to its start
  // for atBefore. With Y focused, atChild leaves the top level alone and puts the copy under Y.
  const struct {
    TAddItemType type;
    bool focusY;  // else no focused item
    QStringList top;
    QStringList underY;
  } cases[] = {
      {TAddItemType::atAfter, true, {"X", "Y", "Letter"}, {}},
      {TAddItemType::atBefore, true, {"X", "Letter", "Y"}, {}},
      {TAddItemType::atChild, true, {"X", "Y"}, {"Letter"}},
      {TAddItemType::atAfter, false, {"X", "Y", "Letter"}, {}},
      {TAddItemType::atBefore, false, {"Letter", "X", "Y"}, {}},
  };
  for (const auto& c : cases) {
    // Each case gets a note of its own, so a copy made by one case cannot shift the siblings of
    // the next.
    const int note = NewNote(QStringLiteral("Case"));
    dm->AddItem(note, 0, 0, QStringLiteral("X"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    const int focused = dm->AddItem(note, 0, 1, QStringLiteral("Y"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    // A focused ID of 0 stands for no focused item.
    ASSERT_NE(qlx::AddItemTemplate(*dm, note, c.type, c.focusY ? focused : 0, letter), 0);
    EXPECT_EQ(Children(note, 0), c.top) << int(c.type) << c.focusY;
    EXPECT_EQ(Children(note, focused), c.underY) << int(c.type) << c.focusY;
    // The numbers must run from 0 without gaps or repeats. For atBefore on Y, X stays 0, the copy
    // takes 1 and Y moves from 1 to 2.
    const QStringList orders = Column(StoreSql::Format("select ItemOrder from Table%d where ParentID = 0 order by ItemOrder", {note}));
    QStringList expected;
    for (int i = 0; i < c.top.size(); ++i) expected << QString::number(i);
    EXPECT_EQ(orders, expected) << "ItemOrder is the row";
  }
}

// A file is opened read-only and becomes writable on its first change; that
// switch must not happen inside the copy's transaction.
TEST_F(TemplateItemsTest, WorksOnAFileOpenedAsAtStart) {
  // SetUp has already written to the file, so only opening it again makes the copy the first
  // change. The IDs kept in the fixture stay valid, because the rows are stored in the file.
  Reopen();
  const int created = qlx::AddItemTemplate(*dm, work, TAddItemType::atBefore, y, report);
  ASSERT_NE(created, 0);
  EXPECT_EQ(Children(work, 0), (QStringList{"X", "Report", "Y"}));
}

TEST_F(TemplateItemsTest, AMissingTemplateAddsNothing) {
  const auto before = Snapshot();
  // Tries an ID that was never given out, then, below, one that was valid until its item was
  // deleted.
  EXPECT_EQ(qlx::AddItemTemplate(*dm, work, TAddItemType::atAfter, x, 9999), 0);
  dm->DeleteItem(kTemplates, letter);
  // The deletion changes the file itself, so the second attempt needs a snapshot of its own to
  // compare with.
  const auto afterDelete = Snapshot();
  EXPECT_EQ(qlx::AddItemTemplate(*dm, work, TAddItemType::atAfter, x, letter), 0);
  EXPECT_EQ(Snapshot(), afterDelete);
  // The first snapshot still serves for the Work note: deleting a template does not touch that
  // table, so a difference could only come from the first attempt.
  EXPECT_EQ(before.value(QStringLiteral("table%1").arg(work)), afterDelete.value(QStringLiteral("table%1").arg(work)));
}

TEST_F(TemplateItemsTest, ReadsAPlainPageAndTellsAnEmptyOne) {
  QTextDocument document;
  // The password callback is empty: a plain page has to be readable without one.
  EXPECT_EQ(qlx::ReadTemplatePage(*dm, report, document, {}).Status, qlx::TTemplatePage::Ready);
  EXPECT_EQ(document.toPlainText(), QStringLiteral("report page"));
  QTextDocument empty;
  // Letter exists but was given no page, which is told apart from an ID that belongs to no item.
  EXPECT_EQ(qlx::ReadTemplatePage(*dm, letter, empty, {}).Status, qlx::TTemplatePage::Empty);
  EXPECT_EQ(qlx::ReadTemplatePage(*dm, 9999, empty, {}).Status, qlx::TTemplatePage::Missing);
}

// An enciphered template is deciphered only with the right item password,
// asked for when the session has none; without it nothing is handed out.
TEST_F(TemplateItemsTest, AnEncipheredPageNeedsTheRightItemPassword) {
  const QByteArray password("s3cret");
  // Setting the password does not unlock the session: the first read below still has to ask, and
  // the count of 3 rests on that.
  dm->SetNotePass(password, QString());
  SetPage(kTemplates, letter, qlx::EncryptBytes(qlx::PageFromPlainText(QStringLiteral("secret letter")), password), true);

  int asked = 0;
  // The right password has to come last. Once accepted it is kept, so later reads would not ask
  // and the count would stay below 3.
  const struct {
    QByteArray typed;
    qlx::TTemplatePage::TStatus status;
  } tries[] = {{QByteArray(), qlx::TTemplatePage::Locked},  // Cancel
               {QByteArray("wrong"), qlx::TTemplatePage::Locked},
               {password, qlx::TTemplatePage::Ready}};
  for (const auto& t : tries) {
    QTextDocument document;
    // The callback captures by reference, which is fine as `t` and `asked` outlive the call that
    // uses it.
    const qlx::TTemplatePage page = qlx::ReadTemplatePage(*dm, letter, document, [&] {
      ++asked;
      return t.typed;
    });
    EXPECT_EQ(page.Status, t.status) << t.typed.toStdString();
    // A locked page must leave the document without text, so neither the plain text nor the
    // enciphered bytes reach the caller.
    EXPECT_EQ(document.toPlainText(), t.status == qlx::TTemplatePage::Ready ? QStringLiteral("secret letter") : QString());
  }
  EXPECT_EQ(asked, 3);
  QTextDocument again;
  // This callback would answer like Cancel, so Ready can only come from the password kept after
  // the last try.
  EXPECT_EQ(qlx::ReadTemplatePage(*dm, letter, again, [&] { return ++asked, QByteArray(); }).Status,
            qlx::TTemplatePage::Ready);
  EXPECT_EQ(asked, 3) << "the accepted password is kept for the session";
}

TEST_F(TemplateItemsTest, ADamagedPageIsRefusedWithTheReason) {
  const QByteArray page = qlx::PageFromPlainText(QStringLiteral("damaged"));
  // Three kinds of damage: a missing end, one changed byte with the length kept, and bytes that
  // never were a page. The flipped byte is put into a copy, because replace() changes the array it
  // is called on.
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {{"cut short", page.left(page.size() - 30)},
               {"a flipped byte", QByteArray(page).replace(10, 1, "\xFF")},
               {"not a page", QByteArray("plain words, not a page at all")}};
  for (const auto& c : cases) {
    SetPage(kTemplates, letter, c.bytes);
    QTextDocument document;
    const qlx::TTemplatePage result = qlx::ReadTemplatePage(*dm, letter, document, {});
    EXPECT_EQ(result.Status, qlx::TTemplatePage::Damaged) << c.what;
    EXPECT_FALSE(result.Error.isEmpty()) << c.what;
    // Nothing of a damaged page may reach the document, even where its beginning could still be
    // read.
    EXPECT_TRUE(document.isEmpty()) << c.what;
  }
}

}  // namespace
