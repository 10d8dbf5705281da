#pragma once

#include <QByteArray>
#include <QString>

#include "importexport/ZipPackage.h"

class QTextDocument;

namespace qlx {

struct TDocxReadOptions {
  TZipLimits Zip;
  int MaxTableNesting = 32;       // tables inside table cells
  qint64 MaxTableCells = 200000;  // rows x columns of one table
};

// Reads a Word document (DOCX) into a page: paragraphs with their styles
// (headings included), character formats, numbered and bulleted lists,
// tables with merged cells, links, bookmarks as checkpoints, pictures, line
// breaks and tabs. The package is read in memory within the limits of the
// options; links to outside targets are kept as text and never fetched.
class DocxReader {
 public:
  explicit DocxReader(TDocxReadOptions AOptions = {});

  // False with a message in AError when ADocx is not a readable Word
  // document; ADocument is then left empty.
  bool Read(const QByteArray& ADocx, QTextDocument& ADocument, QString* AError);

 private:
  TDocxReadOptions FOptions;
};

}  // namespace qlx
