#pragma once

#include <QString>

#include "importexport/LinkResolver.h"

class QTextDocument;

namespace qlx {

enum class TPageFileFormat { Text, Rtf, Html, Markdown };

// Writes a page to APath: text as UTF-8 without byte-order mark, HTML and
// Markdown with their pictures in the folder "<file name>_files" beside it.
// Links pass through AResolver. The file is replaced only once it is
// completely written. False with a message in AError when it cannot be
// written (or the format has no writer yet).
bool WritePageFile(const QTextDocument& ADocument, const QString& APath, TPageFileFormat AFormat, const QString& ATitle,
                   const TLinkResolver& AResolver, QString* AError);

}  // namespace qlx
