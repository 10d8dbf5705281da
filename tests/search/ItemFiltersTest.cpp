/*
 * Tests the item filters and the sorting of their results. The fixture gives each item of a real
 * file one trait, or a near miss of it, and a filter's SQL is run through the store with the
 * current time passed in. The titles that come back are compared with those expected. Two plain
 * tests cover the filter for a file without an attachment table and the sort, neither of which
 * needs a file.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "common/DateText.h"
#include "reminders/TReminderStore.h"
#include "search/ItemFilters.h"
#include "store/TdmFixture.h"

namespace {

// All dates lie in 2026, and the time defaults to midnight, which is the first moment of a day or
// week and so the boundary the date filters must include.
QDateTime At(int AMonth, int ADay, int AHour = 0, int AMinute = 0, int ASecond = 0) {
  return QDateTime(QDate(2026, AMonth, ADay), QTime(AHour, AMinute, ASecond));
}

// One file whose items each show one trait, and the filters run over it
// through the store's all-notes query, as the Filters page runs them.
class ItemFiltersTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    note = NewNote(QStringLiteral("N"));
    // The titles are also the keys of ids and guids, so each must be unique and spelled the same
    // below.
    for (const char* title : {"plain", "secret", "locked", "attached", "reminded", "reminder deleted", "tagged",
                              "tags cleared", "modified monday", "modified sunday before", "created today",
                              "created yesterday late"})
      ids[QString::fromLatin1(title)] = Item(note, 0, QString::fromLatin1(title), &guids[QString::fromLatin1(title)]);
    // Every item old, then the one trait each.
    Exec("update Table%d set CDate = '%s', MDate = '%s'", Sql(At(1, 5)), Sql(At(1, 5)));
    // Sets only the column the filter looks at; the item's content is left as it is.
    Exec("update Table%d set Encrypt = True where ID = %d", ids[QStringLiteral("secret")]);
    Exec("update Table%d set Lock = True where ID = %d", ids[QStringLiteral("locked")]);
    Attach(note, ids[QStringLiteral("attached")], QStringLiteral("a.txt"), QByteArrayLiteral("x"));
    SetItemTags(note, ids[QStringLiteral("tagged")], QStringLiteral(",work,"));
    // A near miss for the tag filter: tags were written for this item but are empty, so it must
    // not be listed.
    SetItemTags(note, ids[QStringLiteral("tags cleared")], QString());
    // One second separates this moment from the Sunday item below, so the pair pins the start of
    // the week exactly.
    SetDate("MDate", QStringLiteral("modified monday"), At(12, 7));                    // Monday 00:00
    SetDate("MDate", QStringLiteral("modified sunday before"), At(12, 6, 23, 59, 59));  // the Sunday before
    SetDate("CDate", QStringLiteral("created today"), At(12, 14));
    SetDate("CDate", QStringLiteral("created yesterday late"), At(12, 13, 23, 59, 59));
    // The changes above are saved and loaded again before the reminders are added. The reminders
    // themselves are set afterwards and stay in the in-memory table, which is where the filter has
    // to find them.
    Reopen();
    reminders = std::make_unique<qlx::TReminderStore>(*dm);
    qlx::TRemindItem reminder;
    reminder.StartDateTime = At(12, 20, 9);
    reminder.Pattern = 0;
    reminders->SetReminder(guids[QStringLiteral("reminded")], reminder);
    reminders->SetReminder(guids[QStringLiteral("reminder deleted")], reminder);
    // A cleared row can still be in the table until the file is closed, so the filter must look at
    // more than the presence of a row.
    reminders->ClearReminder(guids[QStringLiteral("reminder deleted")]);
  }

  static QString Sql(const QDateTime& AWhen) { return qlx::DateTimeToSqlText(AWhen); }
  // The format must take the note's number first and then the two texts, which are escaped here.
  // The other overload takes the note and an item ID.
  void Exec(const char* AFormat, const QString& A, const QString& B) {
    dm->ExecSQL(StoreSql::Format(AFormat, {note, StoreSql::Esc(A), StoreSql::Esc(B)}));
  }
  void Exec(const char* AFormat, int AItem) { dm->ExecSQL(StoreSql::Format(AFormat, {note, AItem})); }
  // AColumn goes into the statement as it stands, since a column name is not a quoted value; only
  // the date text is escaped.
  void SetDate(const char* AColumn, const QString& ATitle, const QDateTime& AWhen) {
    dm->ExecSQL(StoreSql::Format("update Table%d set ", {note}) + QString::fromLatin1(AColumn) +
                StoreSql::Format(" = '%s' where ID = %d", {StoreSql::Esc(Sql(AWhen)), ids[ATitle]}));
  }
  // Runs one filter as of ANow. Captions come back escaped and are unescaped to compare with the
  // titles; a set is used because the order of the rows does not matter here.
  QSet<QString> Titles(TItemFilter AFilter, const QDateTime& ANow) {
    QSet<QString> titles;
    const QString sql = ItemFilterSql(AFilter, ANow, dm->TableExists(Schema::kAttachTable));
    for (const TItemRecord& record : dm->GetItemRecords(sql)) titles << qlx::UnescapeText(record.Caption);
    return titles;
  }

  int note = 0;
  QMap<QString, int> ids;
  QMap<QString, QUuid> guids;
  std::unique_ptr<qlx::TReminderStore> reminders;
};

// From Sunday 13 December the week reaches back to Monday the 7th at 00:00, so that item is in and
// the one at 23:59:59 on the 6th is out. From Monday the 14th a new week starts and the item of
// the 7th drops out. The week has no upper limit: an item created on the 14th is listed even when
// the clock says the 13th.
TEST_F(ItemFiltersTest, EachFilterListsTheItemsWithItsTrait) {
  const QDateTime sunday = At(12, 13, 12);  // the week began on Monday 7 December
  const QDateTime monday = At(12, 14, 8);   // the week begins today
  struct TCase {
    TItemFilter Filter;
    QDateTime Now;
    QSet<QString> Titles;
  };
  const std::vector<TCase> cases = {
      {TItemFilter::Encrypted, sunday, {"secret"}},
      {TItemFilter::ReadOnly, sunday, {"locked"}},
      {TItemFilter::WithAttachments, sunday, {"attached"}},
      {TItemFilter::WithReminders, sunday, {"reminded"}},
      {TItemFilter::WithTags, sunday, {"tagged"}},
      {TItemFilter::ModifiedThisWeek, sunday, {"modified monday"}},
      {TItemFilter::ModifiedThisWeek, monday, {}},
      {TItemFilter::CreatedThisWeek, monday, {"created today"}},
      {TItemFilter::CreatedThisWeek, sunday, {"created today", "created yesterday late"}},
      {TItemFilter::ModifiedToday, At(12, 7, 18), {"modified monday"}},
      {TItemFilter::CreatedToday, monday, {"created today"}},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Titles(c.Filter, c.Now), c.Titles)
        << ItemFilterCaption(c.Filter).toStdString() << " at " << c.Now.toString().toStdString();
}

// An empty statement tells the caller that the filter cannot be run, instead of a query that names
// a table the file does not have.
TEST(ItemFilters, AttachmentsNeedTheAttachmentTable) {
  EXPECT_TRUE(ItemFilterSql(TItemFilter::WithAttachments, QDateTime::currentDateTime(), false).isEmpty());
}

TEST(ItemFilters, SortsByTitleWithoutCaseOrByDateEitherWay) {
  std::vector<TItemRecord> records(3);
  records[0].Caption = QStringLiteral("beta");
  records[0].MDate = At(3, 1);
  records[1].Caption = QStringLiteral("Alpha");
  records[1].MDate = At(1, 1);
  records[2].Caption = QStringLiteral("gamma");
  records[2].MDate = At(2, 1);
  // Captures records by reference, so each call shows the order after the latest sort.
  const auto titles = [&] {
    QStringList list;
    for (const TItemRecord& r : records) list << r.Caption;
    return list.join(u' ');
  };
  SortItemRecords(records, TItemSortKey::Title, false);
  EXPECT_EQ(titles(), QStringLiteral("Alpha beta gamma"));
  // The last argument asks for descending order: March, February, January, so beta, gamma, Alpha.
  // The sort works in place on the order left by the title sort.
  SortItemRecords(records, TItemSortKey::Modified, true);
  EXPECT_EQ(titles(), QStringLiteral("beta gamma Alpha"));
}

}  // namespace
