#pragma once

#include <QString>
#include <QStringView>

namespace qlx {

// The file properties kept in the FileProp column of the head record.
struct TFileProp {
  QString URL;
  QString Comments;  // lines joined with CR LF
  QString AboutMsg;  // lines joined with CR LF
};

// Writes the properties as INI text: section URL (always, key "1"), then
// Comments and AboutMsg when not empty, one key "0", "1", ... per line, each
// value wrapped in apostrophes with inner apostrophes doubled. The result is
// the plain text; the store escapes it.
QString WriteFileProp(const TFileProp& props);

// Reads the plain (unescaped) FileProp text. Older files hold the bare comment
// there: a non-empty text that has no URL entry, no Comments and no AboutMsg
// entries is taken whole as the comment.
TFileProp ReadFileProp(QStringView text);

}  // namespace qlx
