#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Maps the engine's SQL dialect onto SQLite. Works on tokens, never on the
// raw text, so string literals and identifiers are never rewritten:
//   MEMORY Remind                 -> memory.Remind (the shared in-memory database)
//   "path/to/file.qlx".Table      -> alias.Table (the file is attached)
//   LastAutoinc(Table, Col)       -> vel_lastautoinc('Table','Col')
//   NOW                           -> vel_now()
//   START TRANSACTION             -> BEGIN
//   INSERT INTO t (...) (SELECT …) -> INSERT INTO t (...) SELECT …
//   UPDATE t alias SET …          -> UPDATE t AS alias SET …
namespace SqlDialect {

struct Token {
  enum Kind { Word, String, Quoted, Number, Punct, Semicolon };
  Kind kind;
  QString text;  // as written, quotes included
};

// Whether a token is the given keyword or name (unquoted, any case).
bool IsWord(const Token& token, const char* word);
// The name a word or quoted-name token stands for, without quotes.
QString NameOf(const Token& token);

// Splits into tokens; comments and white space are dropped. Throws
// EVelException for an unterminated string or quoted name.
std::vector<Token> Tokenize(const QString& sql);

// The statements of a text, split at the semicolons outside literals.
std::vector<std::vector<Token>> SplitStatements(const QString& sql);

struct Translation {
  QString sql;
  QString droppedTable;  // set for DROP TABLE: the table (without schema)
  QString droppedSchema;  // "main" or "memory"
};

// Returns the schema name under which the database file at `path` is
// attached to the connection (attaching it when needed).
using AttachFile = std::function<QString(const QString& path)>;

Translation Translate(const std::vector<Token>& statement, const AttachFile& attach);

// Whether `sql` is one SELECT that Translate would leave as it is: no word
// the dialect rewrites, no quoted name, no second statement. Such a text goes
// to SQLite unchanged, without being taken apart first. Errs on the side of
// false; an unterminated literal is left to Translate to report.
bool IsPlainSelect(QStringView sql);

// Joins tokens back to SQL text.
QString Join(const std::vector<Token>& tokens);

// A CREATE TABLE or CREATE INDEX statement as stored by SQLite, made to
// create the object in `schema`.
QString CreateInSchema(const QString& schema, const QString& createSql);

// Text of a single-quoted SQL string literal.
QString Quote(const QString& text);
// Text of a double-quoted SQL name.
QString QuoteName(const QString& name);

}  // namespace SqlDialect
