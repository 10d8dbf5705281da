/*
 * Turns the SQL lines of a query into the statement its cursor runs, and decides whether the rows
 * can be edited. CursorSql translates the text and, with RequestLive, passes its tokens to
 * SingleTable; on success it records table and schema, which EditableTable and EditableSchema then
 * report, and adds the row id as first column. Otherwise the translated text runs unchanged and
 * both names stay empty.
 */
#include "engine/VelQuery.h"

#include "engine/SqlDialect.h"
#include "engine/VelDatabase.h"

namespace {

using SqlDialect::Token;

using SqlDialect::NameOf;

bool Is(const Token& t, const char* word) { return SqlDialect::IsWord(t, word); }

// For "SELECT cols FROM [schema.]table [WHERE …] [ORDER BY …]" finds the
// table; false for anything that does not name exactly one table's rows.
bool SingleTable(const std::vector<Token>& t, QString& schema, QString& table, int& fromIndex) {
  // DISTINCT is refused because the row id added by CursorSql would make otherwise equal rows
  // differ.
  if (t.empty() || !Is(t[0], "SELECT") || (t.size() > 1 && Is(t[1], "DISTINCT"))) return false;
  int depth = 0;
  fromIndex = -1;
  // Only a FROM outside parentheses counts: in SELECT (SELECT max(x) FROM b) FROM a the inner one
  // is at depth 1, so the table found is a.
  for (int i = 0; i < int(t.size()); ++i) {
    if (t[i].kind == Token::Punct && t[i].text == QLatin1String("(")) ++depth;
    else if (t[i].kind == Token::Punct && t[i].text == QLatin1String(")")) --depth;
    else if (depth == 0 && Is(t[i], "FROM")) { fromIndex = i; break; }
  }
  if (fromIndex < 0 || fromIndex + 1 >= int(t.size())) return false;
  int i = fromIndex + 1;
  schema = QStringLiteral("main");
  if (i + 2 < int(t.size()) && t[i + 1].kind == Token::Punct && t[i + 1].text == QLatin1String(".")) {
    schema = NameOf(t[i]);
    i += 2;
  }
  if (t[i].kind != Token::Word && t[i].kind != Token::Quoted) return false;
  table = NameOf(t[i]);
  for (int k = i + 1; k < int(t.size()); ++k) {
    if (t[k].kind == Token::Punct && t[k].text == QLatin1String("(")) ++depth;
    else if (t[k].kind == Token::Punct && t[k].text == QLatin1String(")")) --depth;
    else if (depth == 0 && (Is(t[k], "JOIN") || Is(t[k], "GROUP") || Is(t[k], "UNION") ||
                            (t[k].kind == Token::Punct && t[k].text == QLatin1String(","))))
      return false;
  }
  return true;
}

}  // namespace

void TVelQuery::SetRequestLive(bool value) {
  if (Active()) Close();
  FRequestLive = value;
}

void TVelQuery::ExecSQL() {
  if (Active()) Close();
  // Newlines keep a -- comment from swallowing the line after it.
  Database().Connection().Execute(FSQL.join(u'\n'));
}

QString TVelQuery::CursorSql() {
  // Cleared first so that a table from an earlier statement cannot make this one editable.
  FLiveTable.clear();
  FLiveSchema.clear();
  const QString translated = Database().Connection().Translate(FSQL.join(u'\n'));
  if (!FRequestLive) return translated;
  std::vector<Token> tokens = SqlDialect::Tokenize(translated);
  QString schema, table;
  int fromIndex = 0;
  if (!SingleTable(tokens, schema, table, fromIndex)) return translated;
  FLiveTable = table;
  FLiveSchema = schema;
  tokens.insert(tokens.begin() + 1, {{Token::Word, QStringLiteral("_rowid_")},
                                     {Token::Word, QStringLiteral("AS")},
                                     {Token::Word, kRowIdColumn},
                                     {Token::Punct, QStringLiteral(",")}});
  return SqlDialect::Join(tokens);
}
