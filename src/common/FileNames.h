#pragma once

#include <QString>

namespace qlx {

// Each of the characters \ / : * ? " < > | (which a file name on some
// systems cannot hold) replaced by "_".
QString ReplaceFileNameChars(const QString& AText);

// A title made into a file name that always stays in its folder: the
// characters above and the control characters become "_", leading dots and
// blanks are dropped, and an empty result becomes "_".
QString FileNameFromTitle(const QString& ATitle);

}  // namespace qlx
