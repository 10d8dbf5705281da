#pragma once

#include <QString>

// The file-password hint: at most 32 bytes of UTF-8 text kept in the 32
// reserved bytes of the database file header, outside the encryption, so it
// can be shown before the password is known. Only while the engine has the
// file closed.
namespace qlx {

constexpr int kPasswordHintBytes = 32;

// The hint shortened, by whole characters, until its UTF-8 form fits.
QString FitPasswordHint(const QString& hint);

// Writes the (shortened) hint, zero-filled; an empty hint clears it. Returns
// the number of text bytes written, or -1 when the file cannot be written or
// is not a database file.
int WritePasswordHint(const QString& AFileName, const QString& AHint);

// The bytes before the first zero (all 32 when there is none) as UTF-8; empty
// when the file cannot be read.
QString ReadPasswordHint(const QString& AFileName);

}  // namespace qlx
