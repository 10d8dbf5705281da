#pragma once

#include <QString>
#include <QUuid>

namespace qlx {

// GUIDs travel as text in the 38-character braced registry form:
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
constexpr int kGuidTextLength = 38;

QString GuidToText(const QUuid& guid);

// Parses the braced registry form (either case). Returns false and leaves
// `guid` null for anything else.
bool TextToGuid(QStringView text, QUuid& guid);

QUuid NewGuid();

}  // namespace qlx
