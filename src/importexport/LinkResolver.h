#pragma once

#include <QString>

#include <functional>

namespace qlx {

// Decides what a link of an exported page points to: the target to write,
// or an empty string to write the link's text without a link. Exports use
// it to turn item links into the files they write for those items.
using TLinkResolver = std::function<QString(const QString& ATarget)>;

// Every target written as it is.
inline QString KeepLinkTarget(const QString& ATarget) { return ATarget; }

}  // namespace qlx
