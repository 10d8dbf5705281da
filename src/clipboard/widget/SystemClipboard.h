#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "clipboard/ClipBrdObjects.h"

// The item payloads on the system clipboard, under MIME types of their own.
namespace SystemClipboard {

inline constexpr const char* kItemsMimeType = "application/x-quillnest-data";
inline constexpr const char* kLinkMimeType = "application/x-quillnest-link";

// Puts APayload on the system clipboard under AFormat, with APlainText as
// the plain text of the same clipboard contents when it is not null.
void PutObject(const QString& AFormat, const QByteArray& APayload, const QString& APlainText = QString());
// The link payload, with its link also as plain text.
void PutLink(const TQLXClipBrdLink& ALink);
// The bytes under AFormat; nothing when the clipboard lacks the format.
std::optional<QByteArray> GetObject(const QString& AFormat);

}  // namespace SystemClipboard
