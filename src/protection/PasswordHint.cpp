/*
 * Keeps the hint in the reserved bytes of the file header, reading the prefix first both to find
 * the header's offset and to preserve its other fields on a write.
 */
#include "protection/PasswordHint.h"

#include "engine/ContainerVfs.h"

#include <cstring>

namespace qlx {

QString FitPasswordHint(const QString& hint) {
  QString fitted = hint;
  while (fitted.toUtf8().size() > kPasswordHintBytes) {
    fitted.chop(1);
    // Chopping removes one UTF-16 unit, so losing a low surrogate leaves its high half at the end.
    if (!fitted.isEmpty() && fitted.back().isHighSurrogate()) fitted.chop(1);  // never half a character
  }
  return fitted;
}

int WritePasswordHint(const QString& AFileName, const QString& AHint) {
  Container::Prefix prefix;
  qint64 offset = 0;
  Container::ContainerError error;
  if (!ContainerVfs::ReadPrefix(AFileName, prefix, offset, error)) return -1;
  const QByteArray text = FitPasswordHint(AHint).toUtf8();
  prefix.header.reserved.fill(0);
  // The copy cannot overrun, because FitPasswordHint caps the text at 32 bytes; the zeros set
  // before it end a shorter text.
  std::memcpy(prefix.header.reserved.data(), text.constData(), static_cast<size_t>(text.size()));
  return ContainerVfs::WriteHeader(AFileName, offset, prefix.header) ? int(text.size()) : -1;
}

QString ReadPasswordHint(const QString& AFileName) {
  Container::Prefix prefix;
  qint64 offset = 0;
  Container::ContainerError error;
  if (!ContainerVfs::ReadPrefix(AFileName, prefix, offset, error)) return {};
  const auto& bytes = prefix.header.reserved;
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  return QString::fromUtf8(data, static_cast<qsizetype>(qstrnlen(data, bytes.size())));
}

}  // namespace qlx
