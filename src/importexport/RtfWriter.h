#pragma once

#include <QByteArray>
#include <QString>

#include "importexport/LinkResolver.h"

class QTextDocument;

namespace qlx {

// Writes a document as RTF: fonts, colours, character and paragraph formats,
// lists, tables, pictures, links (with their target as tooltip) and bookmarks.
class RtfWriter {
 public:
  static QByteArray Write(const QTextDocument& ADocument, const TLinkResolver& AResolveLink = {});
};

}  // namespace qlx
