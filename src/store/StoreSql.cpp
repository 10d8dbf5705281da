/*
 * Turns integers, GUIDs and escaped strings into the text that fills SQL templates, each marked
 * with its kind so that Format can refuse a value that does not suit its slot.
 */
#include "store/StoreSql.h"

#include <stdexcept>

#include "common/GuidText.h"
#include "common/SqlText.h"

namespace StoreSql {

TEscaped Esc(QStringView text) { return {qlx::EscapeText(text)}; }

TArg::TArg(int value) : FInteger(true), FText(QString::number(value)) {}
TArg::TArg(const QUuid& guid) : FInteger(false), FText(qlx::GuidToText(guid)) {}
TArg::TArg(TEscaped text) : FInteger(false), FText(std::move(text.Value)) {}

QString Format(const char* sqlTemplate, std::initializer_list<TArg> args) {
  const QString pattern = QString::fromUtf8(sqlTemplate);
  QString sql;
  sql.reserve(pattern.size() + 64);
  auto next = args.begin();
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    const QChar kind = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
    // A percent sign followed by anything but d or s is copied as it stands, so a LIKE wildcard in
    // a template survives. "Table%d" with 7 gives "Table7".
    if (c != u'%' || (kind != u'd' && kind != u's')) {
      sql += c;
      continue;
    }
    if (next == args.end()) throw std::logic_error("SQL template has more slots than values");
    if (next->IsInteger() != (kind == u'd')) throw std::logic_error("SQL template slot gets the wrong kind of value");
    sql += next->Text();
    ++next;
    ++i;
  }
  if (next != args.end()) throw std::logic_error("SQL template has fewer slots than values");
  return sql;
}

}  // namespace StoreSql
