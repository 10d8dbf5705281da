#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "clipboard/ClipBrdObjects.h"

namespace qlx {

// The clipboard bytes of the items and link payloads (object streams of the
// classes TQLXClipBrdData and TQLXClipBrdLink).
QByteArray EncodeClipBrdData(const TQLXClipBrdData& AData);
QByteArray EncodeClipBrdLink(const TQLXClipBrdLink& ALink);

// Read a payload from bytes that any program may have written. On a fault
// they return false, leave AResult empty and put the reason in *AError.
// Properties may come in any order. Texts, dates and the attachment size
// may be absent (empty or zero); the integer, boolean and binary properties,
// which are always written, must be there. Unknown, repeated or missing
// properties, values of the wrong type and attachment flags other than 0, 1
// and 2 are faults.
bool DecodeClipBrdData(QByteArrayView ABytes, TQLXClipBrdData& AResult, QString* AError = nullptr);
bool DecodeClipBrdLink(QByteArrayView ABytes, TQLXClipBrdLink& AResult, QString* AError = nullptr);

}  // namespace qlx
