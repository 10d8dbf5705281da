#pragma once

#include <QByteArray>
#include <QHash>
#include <QTextDocument>
#include <QUuid>

#include "importexport/ImportOutline.h"

class QTextCursor;

namespace qlx {

// Turns the pages of an outline file into pages in the editor's format, one
// document reused for every node. Links between nodes of the file (KeyNote's
// "file:///*folder|node|..." targets) become item links through ALinks,
// keyed by TImportNode::SourceKey; a link to a node that is not imported
// keeps its text without the link. Hidden markers in the RTF place the file's
// numbered pictures and bookmarks; other hidden text is dropped.
class TImportPageMaker {
 public:
  TImportPageMaker(const TImportFile& AFile, const QHash<QString, QUuid>& ALinks);
  // The page of ANode; empty for an empty text page. Raises EImportError
  // when its RTF cannot be read.
  QByteArray PageOf(const TImportNode& ANode);

 private:
  void HiddenText(const QString& AHidden, QTextCursor& ACursor);
  void InsertPicture(int APictureID, QTextCursor& ACursor);
  void RewriteFileLinks();

  const TImportFile& FFile;
  const QHash<QString, QUuid>& FLinks;
  QTextDocument FDocument;
};

}  // namespace qlx
