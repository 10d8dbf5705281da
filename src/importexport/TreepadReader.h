#pragma once

#include <QByteArrayView>
#include <QString>

#include "importexport/ImportOutline.h"

namespace qlx {

// Reads the text form of a TreePad file (versions 2.x to 7.x): a header line
// naming the format, then per node its tag lines up to "<node>", the
// caption, the level and the article up to "<end node> 5P9i0s8y19Z". Line
// ends may be CR LF or LF; the bytes are UTF-8 when they are valid UTF-8,
// else Windows-1252. Articles of type "RTF" keep their bytes; any other type
// is text (markup is not interpreted).
class TreepadReader {
 public:
  // The file as one note named ANoteCaption. Raises EImportError when the
  // bytes are not a TreePad file or hold no node.
  static TImportNote Read(QByteArrayView ABytes, const QString& ANoteCaption);
  static TImportNote ReadFile(const QString& APath);
};

}  // namespace qlx
