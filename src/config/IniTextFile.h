#pragma once

#include "common/IniText.h"

#include <QByteArray>
#include <QString>

namespace qlx {

// Reading and writing whole INI files on disk. Parsing itself is TMemIniText's.

enum class TIniLoadResult {
  ilLoaded,      // the file was read (its content may still hold no valid line)
  ilMissing,     // there is no such file
  ilUnreadable,  // the file exists but could not be read, or is far too large to be settings
};

// Settings and language files are small; anything beyond this is not one and
// is not read into memory.
constexpr qint64 kMaxIniFileSize = 64 * 1024 * 1024;

// Turns file bytes into text: a UTF-8 or UTF-16 byte-order mark decides the
// encoding; without one the bytes are taken as UTF-8 when they are valid
// UTF-8, otherwise as Latin-1 (older single-byte files), so no byte sequence
// is ever rejected.
QString DecodeIniBytes(const QByteArray& bytes);

// Replaces `into` with the parsed content of the file; on ilMissing and
// ilUnreadable `into` is left empty.
TIniLoadResult LoadIniTextFile(const QString& fileName, TMemIniText& into);

// Writes the text as UTF-8 to a temporary file in the same folder and renames
// it over the file, so the file always holds either its old or its new
// content in full. The permissions of an existing file are kept.
bool SaveIniTextFileAtomically(const QString& fileName, const QString& text);

// True when the file exists and may not be written: its owner-write
// permission is cleared (the counterpart of a read-only attribute, honoured
// even for a user who could write anyway) or this process has no write access.
bool IsReadOnlyFile(const QString& fileName);

}  // namespace qlx
