#pragma once

#include <QByteArrayView>
#include <QString>

namespace qlx {

// The text of a file that does not declare its encoding: a byte-order mark
// (UTF-8, UTF-16 little or big endian) decides and is dropped; otherwise the
// bytes are UTF-8 when they are valid UTF-8, else Windows-1252.
QString DecodeText(QByteArrayView ABytes);

// True when ABytes decode as UTF-8 without a single invalid sequence.
bool IsValidUtf8(QByteArrayView ABytes);

// Windows-1252 to text; the five bytes that code page leaves undefined keep
// their Latin-1 meaning, so no byte is ever lost.
QString DecodeWindows1252(QByteArrayView ABytes);

}  // namespace qlx
