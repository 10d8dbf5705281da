#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QTextDocument;

namespace qlx {

// Rewrites each link target on the way out: returns the target to write, or an empty string
// to write the link's text without a link.
using TRtfLinkResolver = std::function<QString(const QString&)>;

// Writes a document as RTF: fonts, colours, character and paragraph formats,
// lists, tables, pictures, links (with their target as tooltip) and bookmarks.
class RtfWriter {
 public:
  static QByteArray Write(const QTextDocument& ADocument, const TRtfLinkResolver& AResolveLink = {});
};

}  // namespace qlx
