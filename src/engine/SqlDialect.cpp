/*
 * Rewrites the engine's SQL dialect into SQL for SQLite, working on tokens and not on a syntax
 * tree. SplitStatements runs Tokenize and cuts the result at semicolons; Translate takes one such
 * statement, replaces engine words token by token, then adjusts INSERT, UPDATE and DROP TABLE as a
 * whole and lets Join make the text. IsPlainSelect is a cheap scan of the raw text for statements
 * that hold nothing to rewrite. The quoting helpers keep names and strings intact along the way.
 */
#include "engine/SqlDialect.h"

#include "engine/EVelException.h"

namespace SqlDialect {
namespace {

bool IsWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

bool Is(const Token& t, const char* word) { return IsWord(t, word); }
bool IsPunct(const Token& t, const char* p) { return t.kind == Token::Punct && t.text == QLatin1String(p); }

Token Word(const QString& text) { return {Token::Word, text}; }
Token Punct(const char* text) { return {Token::Punct, QString::fromLatin1(text)}; }

// Expects the surrounding quotes to be present. Doubled quotes inside collapse to one: "a""b"
// gives a"b.
QString Unquote(const QString& quoted) {
  const QChar q = quoted.front();
  QString inner = quoted.mid(1, quoted.size() - 2);
  inner.replace(QString(2, q), QString(q));
  return inner;
}

// Index of the token closing the parenthesis at `open`, or -1.
int MatchingParen(const std::vector<Token>& t, int open) {
  int depth = 0;
  for (int i = open; i < int(t.size()); ++i) {
    if (IsPunct(t[i], "(")) ++depth;
    else if (IsPunct(t[i], ")") && --depth == 0) return i;
  }
  return -1;
}

// The comma covers later entries of a table list: in FROM A, MEMORY B the word before MEMORY is
// not FROM.
bool TakesTableAfter(const Token& t) {
  return Is(t, "FROM") || Is(t, "INTO") || Is(t, "JOIN") || Is(t, "UPDATE") || Is(t, "TABLE") ||
         IsPunct(t, ",");
}

// Tells a database file from a schema name: "data.db" counts as a path, "main" does not.
bool LooksLikePath(const QString& name) {
  return name.contains(u'/') || name.contains(u'\\') || name.contains(u'.');
}

// Index just past a table reference starting at i: name, or schema . name.
int SkipTableRef(const std::vector<Token>& t, int i) {
  if (i < int(t.size())) ++i;
  if (i + 1 < int(t.size()) && IsPunct(t[i], ".")) i += 2;
  return i;
}

// SELECT DISTINCT LastAutoinc(T, C) FROM T: SQLite would evaluate the
// function once per row of T. It needs one row when T has any.
bool RewriteLastAutoincProbe(const std::vector<Token>& t, QString& out) {
  // Matches only this exact ten-token form with unquoted names. LastAutoinc(Notes, ID) FROM Notes
  // becomes vel_lastautoinc('Notes', 'ID') with EXISTS (SELECT 1 FROM "Notes"): the function gets
  // the names as strings, while FROM needs an identifier.
  if (t.size() != 10 || !Is(t[0], "SELECT") || !Is(t[1], "DISTINCT") || !Is(t[2], "LastAutoinc") ||
      !IsPunct(t[3], "(") || t[4].kind != Token::Word || !IsPunct(t[5], ",") ||
      t[6].kind != Token::Word || !IsPunct(t[7], ")") || !Is(t[8], "FROM") ||
      t[9].text.compare(t[4].text, Qt::CaseInsensitive) != 0)
    return false;
  out = QStringLiteral("SELECT vel_lastautoinc(%1, %2) WHERE EXISTS (SELECT 1 FROM %3)")
            .arg(Quote(t[4].text), Quote(t[6].text), QuoteName(t[9].text));
  return true;
}

}  // namespace

// A quoted token never matches, so a name such as "MEMORY" is not taken for the keyword.
bool IsWord(const Token& token, const char* word) {
  return token.kind == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

QString NameOf(const Token& token) { return token.kind == Token::Quoted ? Unquote(token.text) : token.text; }

std::vector<Token> Tokenize(const QString& sql) {
  std::vector<Token> tokens;
  const int n = sql.size();
  int i = 0;
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) { ++i; continue; }
    if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const int end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      continue;
    }
    const int start = i;
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      ++i;
      for (;;) {
        if (i >= n) throw EVelException(VelError::SqlError, QStringLiteral("Unterminated quote in SQL"));
        if (sql[i] == close) {
          // A doubled quote belongs to the text, so 'it''s' stays one token. Square brackets have
          // no such escape and end at the first closing one.
          if (close != u']' && i + 1 < n && sql[i + 1] == close) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      QString text = sql.mid(start, i - start);
      // Strings keep their quotes and doubling, and so pass through Join unchanged.
      if (c == u'\'') {
        tokens.push_back({Token::String, text});
      } else {
        // Every quoted name is kept in double-quote form.
        QString inner = c == u'[' ? text.mid(1, text.size() - 2) : Unquote(text);
        tokens.push_back({Token::Quoted, QuoteName(inner)});
      }
      continue;
    }
    if (IsWordStart(c)) {
      while (i < n && IsWordChar(sql[i])) ++i;
      tokens.push_back({Token::Word, sql.mid(start, i - start)});
      continue;
    }
    // A dot starts a number only when a digit follows: .5 is one token, while the dot in A.B is
    // punctuation.
    if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
      while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
      tokens.push_back({Token::Number, sql.mid(start, i - start)});
      continue;
    }
    if (c == u';') {
      tokens.push_back({Token::Semicolon, QStringLiteral(";")});
      ++i;
      continue;
    }
    // These must be tried before single characters, because Join puts a space between tokens and
    // would turn <= into < =.
    static const char* const kTwoChar[] = {"<>", ">=", "<=", "!=", "==", "||"};
    bool matched = false;
    for (const char* op : kTwoChar) {
      if (i + 1 < n && sql[i] == QLatin1Char(op[0]) && sql[i + 1] == QLatin1Char(op[1])) {
        tokens.push_back({Token::Punct, QString::fromLatin1(op)});
        i += 2;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    tokens.push_back({Token::Punct, QString(c)});
    ++i;
  }
  return tokens;
}

// A semicolon opens a new statement only when the current one has tokens, so A;;B; gives two
// statements and blank input gives none.
std::vector<std::vector<Token>> SplitStatements(const QString& sql) {
  std::vector<std::vector<Token>> statements(1);
  for (Token& token : Tokenize(sql)) {
    if (token.kind == Token::Semicolon) {
      if (!statements.back().empty()) statements.emplace_back();
    } else {
      statements.back().push_back(std::move(token));
    }
  }
  if (statements.back().empty()) statements.pop_back();
  return statements;
}

Translation Translate(const std::vector<Token>& in, const AttachFile& attach) {
  Translation result;
  // Tokens after these two are dropped. BEGIN IMMEDIATE takes SQLite's write lock at once, not at
  // the first write.
  if (in.size() >= 2 && Is(in[0], "START") && Is(in[1], "TRANSACTION")) {
    result.sql = QStringLiteral("BEGIN IMMEDIATE");
    return result;
  }
  // Has to come before the loop, which would turn the probe into an ordinary function call
  // evaluated for each row.
  if (RewriteLastAutoincProbe(in, result.sql)) return result;

  std::vector<Token> t;
  t.reserve(in.size() + 8);
  for (int i = 0; i < int(in.size()); ++i) {
    const Token& tok = in[i];
    const Token* next = i + 1 < int(in.size()) ? &in[i + 1] : nullptr;
    const Token* prev = i > 0 ? &in[i - 1] : nullptr;
    // DROP TABLE MEMORY T becomes DROP TABLE memory . T. Without a plain word after it, MEMORY is
    // copied unchanged.
    if (Is(tok, "MEMORY") && next && next->kind == Token::Word && prev && TakesTableAfter(*prev)) {
      t.push_back(Word(QStringLiteral("memory")));
      t.push_back(Punct("."));
      continue;
    }
    // Calls back while translating: `attach` gets the path and returns the schema name to use.
    // That name goes in unquoted, so it must be a valid bare identifier. The dot after it is
    // copied by the next pass.
    if (tok.kind == Token::Quoted && next && IsPunct(*next, ".") && LooksLikePath(Unquote(tok.text))) {
      t.push_back(Word(attach(Unquote(tok.text))));
      continue;
    }
    // The arguments become string literals, since bare names would be read as columns. Six tokens
    // are consumed: five here and one by the loop.
    if (Is(tok, "LastAutoinc") && i + 5 < int(in.size()) && IsPunct(in[i + 1], "(") &&
        IsPunct(in[i + 3], ",") && IsPunct(in[i + 5], ")")) {
      t.push_back(Word(QStringLiteral("vel_lastautoinc")));
      t.push_back(Punct("("));
      t.push_back({Token::String, Quote(in[i + 2].text)});
      t.push_back(Punct(","));
      t.push_back({Token::String, Quote(in[i + 4].text)});
      t.push_back(Punct(")"));
      i += 5;
      continue;
    }
    // Both NOW and NOW() give vel_now(), the second by skipping its own parentheses. After a dot
    // it is a column, as in T.NOW, and stays.
    if (Is(tok, "NOW") && !(prev && IsPunct(*prev, "."))) {
      t.push_back(Word(QStringLiteral("vel_now")));
      t.push_back(Punct("("));
      t.push_back(Punct(")"));
      if (next && IsPunct(*next, "(") && i + 2 < int(in.size()) && IsPunct(in[i + 2], ")")) i += 2;
      continue;
    }
    t.push_back(tok);
  }

  // Removes the parentheses around a source query: INSERT INTO T (A) (SELECT B FROM C) loses the
  // second pair. The first pair is skipped as a column list unless it starts with SELECT.
  if (!t.empty() && Is(t[0], "INSERT")) {
    int i = 1;
    if (i < int(t.size()) && Is(t[i], "INTO")) ++i;
    i = SkipTableRef(t, i);
    if (i < int(t.size()) && IsPunct(t[i], "(") && !(i + 1 < int(t.size()) && Is(t[i + 1], "SELECT"))) {
      const int close = MatchingParen(t, i);
      if (close > 0) i = close + 1;
    }
    if (i + 1 < int(t.size()) && IsPunct(t[i], "(") && Is(t[i + 1], "SELECT")) {
      const int close = MatchingParen(t, i);
      // Unwraps only when the closing parenthesis ends the statement. It is erased first, so that
      // index i still points at the opening one.
      if (close == int(t.size()) - 1) {
        t.erase(t.begin() + close);
        t.erase(t.begin() + i);
      }
    }
  } else if (!t.empty() && Is(t[0], "UPDATE")) {
    // SQLite wants AS before an alias here: UPDATE T X SET becomes UPDATE T AS X SET.
    const int i = SkipTableRef(t, 1);
    if (i < int(t.size()) && t[i].kind == Token::Word && !Is(t[i], "SET") && !Is(t[i], "AS"))
      t.insert(t.begin() + i, Word(QStringLiteral("AS")));
  } else if (t.size() >= 3 && Is(t[0], "DROP") && Is(t[1], "TABLE")) {
    int i = 2;
    if (i + 1 < int(t.size()) && Is(t[i], "IF")) i += 2;  // IF EXISTS
    // MEMORY and path prefixes are already in schema . name form at this point, so one test covers
    // them all; a table without a prefix is reported under main.
    if (i + 2 < int(t.size()) && IsPunct(t[i + 1], ".")) {
      result.droppedSchema = t[i].text;
      i += 2;
    } else {
      result.droppedSchema = QStringLiteral("main");
    }
    if (i < int(t.size()))
      result.droppedTable = NameOf(t[i]);
  }
  result.sql = Join(t);
  return result;
}

// Errs towards false: the scan does not track strings, so the word now inside a literal also
// rejects the statement. An odd number of single quotes gives false as well.
bool IsPlainSelect(QStringView sql) {
  const QStringView text = sql.trimmed();
  if (!text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) return false;
  // Must name every word that Translate replaces; a new one there has to be added here too.
  static const QLatin1String kRewritten[] = {QLatin1String("MEMORY"), QLatin1String("LastAutoinc"),
                                             QLatin1String("NOW")};
  int singleQuotes = 0;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text[i];
    if (IsWordStart(c)) {
      const qsizetype start = i;
      while (i < text.size() && IsWordChar(text[i])) ++i;
      const QStringView word = text.mid(start, i - start);
      for (const QLatin1String& rewritten : kRewritten)
        if (word.compare(rewritten, Qt::CaseInsensitive) == 0) return false;
      continue;
    }
    if (c == u'\'') ++singleQuotes;
    else if (c == u'"' || c == u'`' || c == u'[' || c == u';') return false;
    ++i;
  }
  return singleQuotes % 2 == 0;
}

// The space between tokens keeps neighbouring words apart, and SQLite accepts it around the dot in
// memory . T.
QString Join(const std::vector<Token>& tokens) {
  QString out;
  for (const Token& t : tokens) {
    if (!out.isEmpty()) out += u' ';
    out += t.text;
  }
  return out;
}

// CREATE INDEX I ON T with schema s becomes CREATE INDEX s.I ON T, as SQLite takes the schema on
// the index name. The prefixes need single spaces, and any other text throws. The schema is
// inserted unquoted.
QString CreateInSchema(const QString& schema, const QString& createSql) {
  static const QLatin1String kPrefixes[] = {QLatin1String("CREATE TABLE "), QLatin1String("CREATE UNIQUE INDEX "),
                                            QLatin1String("CREATE INDEX ")};
  for (const QLatin1String& prefix : kPrefixes)
    if (createSql.startsWith(prefix, Qt::CaseInsensitive))
      return prefix + schema + u'.' + createSql.mid(prefix.size());
  throw EVelException(VelError::SqlError, QStringLiteral("Unexpected schema entry: %1").arg(createSql));
}

QString Quote(const QString& text) {
  QString out = text;
  out.replace(u'\'', QLatin1String("''"));
  return u'\'' + out + u'\'';
}

QString QuoteName(const QString& name) {
  QString out = name;
  out.replace(u'"', QLatin1String("\"\""));
  return u'"' + out + u'"';
}

}  // namespace SqlDialect
