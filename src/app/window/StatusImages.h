#pragma once

#include <QIcon>

namespace qlx {

// The pictures of the status bar's indicator panels, by their image number.
namespace StatusImageNumber {
constexpr int kSpellingOn = 6;
constexpr int kSpellingOff = 7;
constexpr int kEncryptedUnlocked = 8;
constexpr int kEncryptedLocked = 9;
constexpr int kNotEncrypted = 10;
constexpr int kModified = 11;
constexpr int kSaved = 12;
constexpr int kAttachments = 13;
constexpr int kNoAttachments = 14;
}  // namespace StatusImageNumber

// The picture of a status image number (6 .. 14 above); a null icon for
// any other number.
QIcon StatusImage(int number);

// The program's own icon: a note card with a quill.
QIcon ApplicationIcon();

}  // namespace qlx
