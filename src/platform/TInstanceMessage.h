#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qlx {

// The record one instance of the main program sends another: a command code
// and a fixed 1544-byte payload.
//
//   offset    size  content
//        0       8  unused (zero when sent, ignored when received)
//        8     512  notes-file path, UTF-16LE, zero-terminated, <= 255 chars
//      520     512  item GUID in braced text form, same encoding; may be empty
//     1032     512  document bookmark name, same encoding; may be empty
struct TInstanceMessage {
  enum TCode : int {
    mcActivate = 50,  // bring the running window to the front
    mcOpen = 51,      // activate and open the file unless it is already open
    mcShow = 52,      // when exactly this file is open: activate, show item
  };

  static constexpr int kPayloadSize = 1544;
  static constexpr int kFieldSize = 512;
  static constexpr int kMaxFieldChars = kFieldSize / 2 - 1;  // 255
  static constexpr int kFileNameOffset = 8;
  static constexpr int kGuidOffset = 520;
  static constexpr int kBookmarkOffset = 1032;

  int Code = mcActivate;
  QString FileName;
  QString GuidText;
  QString Bookmark;

  static bool IsKnownCode(int ACode);

  // The payload, or nothing when a field is longer than kMaxFieldChars: a
  // cut path would name another file.
  std::optional<QByteArray> EncodePayload() const;

  // Reads a payload received with ACode. Nothing when the size is not
  // kPayloadSize or a field has no terminator inside its 512 bytes.
  static std::optional<TInstanceMessage> Decode(int ACode, const QByteArray& APayload);
};

}  // namespace qlx
