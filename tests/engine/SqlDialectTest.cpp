// Plain SELECT texts go to SQLite as written; everything the dialect
// rewrites still goes through the translation.
#include "engine/EVelException.h"
#include "engine/SqlDialect.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

using SqlDialect::IsPlainSelect;

// Translation of a single statement, as the connection does it.
QString Translated(const QString& sql) {
  const auto statements = SqlDialect::SplitStatements(sql);
  EXPECT_EQ(statements.size(), 1u);
  return SqlDialect::Translate(statements.front(), [](const QString& path) { return QStringLiteral("a_") + path; }).sql;
}

TEST(SqlDialectTest, OnlySelectsTheTranslationLeavesAloneArePlain) {
  struct Case {
    const char* sql;
    bool plain;
  };
  const Case cases[] = {
      {"select * from Table1 where ID = 42", true},
      {"  SELECT ID, Caption FROM Table7 WHERE ParentID = 0 ORDER BY ItemOrder", true},
      {"select count(*) from Attach where PID = 1 and NID = 2", true},
      {"select Caption from Table1 where Caption like 'It''s 100% done'", true},
      {"select * from Table1 where Title = 'no;semicolon'", false},  // errs on the safe side
      {"select * from MEMORY Remind", false},
      {"select * from memory.Remind", false},
      {"SELECT DISTINCT LastAutoinc(Table1, ID) FROM Table1", false},
      {"select NOW", false},
      {"select Now() from HeadTable", false},
      {"select * from \"/tmp/other.qlx\".Table1", false},
      {"select * from [Table 1]", false},
      {"select * from `Table1`", false},
      {"select 1; select 2", false},
      {"select * from Table1 where Caption = 'unterminated", false},
      {"update Table1 set Caption = 'x'", false},
      {"insert into T (A) (select A from U)", false},
      {"START TRANSACTION", false},
      {"", false},
      {"selection", true},  // not a statement SQLite runs, but nothing to rewrite either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(IsPlainSelect(sql), c.plain);
    // What is plain, the translation would only have respaced.
    if (c.plain) EXPECT_EQ(Translated(sql), SqlDialect::Join(SqlDialect::Tokenize(sql)));
  }
}

}  // namespace
