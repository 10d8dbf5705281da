#pragma once

#include <QByteArrayView>
#include <QString>

#include "importexport/ImportOutline.h"

namespace qlx {

// Reads the files of the KeyNote program:
// - the 2.x text form: simple notes "%", tree notes "%+" of nodes "%-", data
//   after "%:" (RTF, or plain text when the note's flags say so, each line
//   led by one character that is dropped), mirror nodes "VN=";
// - the 3.x text form: an optional tag list "%TG", notes "%*" with entries
//   "%." whose data is RTF after "%:" or plain text after "%>", folders "%+"
//   of nodes "%-" that refer to notes ("GI=" names the note of a linked
//   node), levels "LV=" written only when they change;
// - the compressed form: "GFKNZ", two version characters, a compression
//   level byte and one zlib stream holding the text form without its first
//   two lines, followed by the uncompressed trailing sections.
// Pictures stored after the notes ("%EI") are kept by number. Names are UTF-8
// when they are valid UTF-8, else Windows-1252.
class KeynoteReader {
 public:
  // Raises EImportError for an enciphered file, a file of another kind and
  // a file that holds no note.
  static TImportFile Read(QByteArrayView ABytes, const QString& AFileName);
  static TImportFile ReadFile(const QString& APath);
};

}  // namespace qlx
