/*
 * Converts a message to and from its fixed-size payload. Text travels as little-endian UTF-16
 * units whatever the host's byte order, and the first zero unit ends a field. One field that
 * cannot be written or read makes the whole conversion yield nothing.
 */
#include "platform/TInstanceMessage.h"

#include <QtEndian>

namespace qlx {

namespace {

bool PutField(QByteArray& APayload, int AOffset, const QString& AText) {
  // 255 units fill bytes 0 to 509 of the field, which leaves 510 and 511 for the terminator.
  if (AText.size() > TInstanceMessage::kMaxFieldChars)
    return false;
  char* out = APayload.data() + AOffset;
  for (qsizetype i = 0; i < AText.size(); ++i)
    qToLittleEndian<quint16>(AText[i].unicode(), out + 2 * i);
  // The rest of the field, terminator included, is already zero.
  return true;
}

std::optional<QString> GetField(const QByteArray& APayload, int AOffset) {
  const char* in = APayload.constData() + AOffset;
  QString text;
  for (int i = 0; i < TInstanceMessage::kFieldSize / 2; ++i) {
    const quint16 unit = qFromLittleEndian<quint16>(in + 2 * i);
    if (unit == 0)
      return text;
    text.append(QChar(unit));
  }
  return std::nullopt;  // no terminator
}

}  // namespace

bool TInstanceMessage::IsKnownCode(int ACode) {
  return ACode == mcActivate || ACode == mcOpen || ACode == mcShow;
}

std::optional<QByteArray> TInstanceMessage::EncodePayload() const {
  QByteArray payload(kPayloadSize, '\0');
  if (!PutField(payload, kFileNameOffset, FileName) || !PutField(payload, kGuidOffset, GuidText) ||
      !PutField(payload, kBookmarkOffset, Bookmark))
    return std::nullopt;
  return payload;
}

std::optional<TInstanceMessage> TInstanceMessage::Decode(int ACode, const QByteArray& APayload) {
  // Must precede the GetField calls, which read at fixed offsets without a bounds check; the last
  // field ends at 1032 + 512 = 1544.
  if (APayload.size() != kPayloadSize)
    return std::nullopt;
  auto fileName = GetField(APayload, kFileNameOffset);
  auto guid = GetField(APayload, kGuidOffset);
  auto bookmark = GetField(APayload, kBookmarkOffset);
  if (!fileName || !guid || !bookmark)
    return std::nullopt;
  TInstanceMessage message;
  // Stored as received: an unknown code does not fail here, IsKnownCode is the separate test.
  message.Code = ACode;
  message.FileName = *fileName;
  message.GuidText = *guid;
  message.Bookmark = *bookmark;
  return message;
}

}  // namespace qlx
