#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "importexport/LinkResolver.h"
#include "importexport/PictureFiles.h"

class QTextDocument;

namespace qlx {

// An exported HTML page: the document and the pictures to write beside it.
struct THtmlPage {
  QByteArray Html;
  std::vector<TPictureFile> Pictures;
};

// Writes a page as a complete HTML5 document in UTF-8: paragraphs and
// headings with their alignment and indent, character formats, nested lists,
// tables, pictures as files in APictureFolder (relative to the page),
// checkpoints as <a id> anchors, and links through the resolver.
class HtmlWriter {
 public:
  static THtmlPage Write(const QTextDocument& ADocument, const QString& ATitle, const QString& APictureFolder,
                         const TLinkResolver& AResolver);
};

}  // namespace qlx
