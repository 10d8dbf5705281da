#pragma once

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace qlx {

// Reads an HTML file into a page. Pictures are read only from files inside
// the file's folder (and small data: URLs), never from the network; a picture
// that cannot be read is left out. Links stay links; the targets of <a name>
// and of id attributes become the page's checkpoints.
class HtmlReader {
 public:
  static constexpr qsizetype kMaxHtmlBytes = 64 << 20;

  // Any text reads as a page; false (with a message in AError) only for
  // input larger than kMaxHtmlBytes.
  bool Read(QByteArrayView AHtml, const QString& ABaseFolder, QTextDocument& ADocument, QString* AError);
};

// The text of HTML bytes: a byte-order mark, else the charset its <meta> tag
// declares, else the rules of DecodeText.
QString DecodeHtml(QByteArrayView AHtml);

// Turns named anchors (<a name>, id) into paragraph checkpoints: each
// paragraph takes the first name found in it; the anchor names are dropped.
void AnchorNamesToCheckpoints(QTextDocument& ADocument);

}  // namespace qlx
