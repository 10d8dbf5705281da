#pragma once

#include <QString>
#include <QStringView>

namespace qlx {

// Text placed inside an SQL string literal, and the text columns written that
// way, use a two-character escape so the stored text never holds an
// apostrophe: every backslash becomes "\b" and every apostrophe becomes "\s".
QString EscapeText(QStringView text);

// Reverses EscapeText in one pass: "\s" gives an apostrophe, "\b" gives a
// backslash, and a backslash followed by anything else is kept as it is.
// This reads every stored value exactly as replacing all "\s" first and then
// all "\b" would, and EscapeText followed by UnescapeText gives back any text.
QString UnescapeText(QStringView text);

}  // namespace qlx
