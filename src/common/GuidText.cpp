/*
 * Converts GUIDs to and from upper-case text in braces, and creates new ones.
 */
#include "common/GuidText.h"

namespace qlx {

QString GuidToText(const QUuid& guid) {
  return guid.toString(QUuid::WithBraces).toUpper();
}

bool TextToGuid(QStringView text, QUuid& guid) {
  guid = QUuid();
  if (text.size() != kGuidTextLength || text.front() != u'{' || text.back() != u'}')
    return false;
  const QUuid parsed = QUuid::fromString(text);
  // fromString returns a null GUID for malformed text, so a null result counts only when the zeros
  // were written out.
  if (parsed.isNull() && text.mid(1, 36) != u"00000000-0000-0000-0000-000000000000")
    return false;
  guid = parsed;
  return true;
}

QUuid NewGuid() { return QUuid::createUuid(); }

}  // namespace qlx
