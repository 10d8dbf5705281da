/*
 * Turns bytes of undeclared encoding into text by trying the strongest evidence first. DecodeText
 * looks for a byte-order mark, then asks IsValidUtf8, and falls back on DecodeWindows1252, which
 * accepts any byte. The functions share no state, and the fallback means the caller gets no error
 * to handle.
 */
#include "importexport/TextDecoding.h"

#include <QStringDecoder>

namespace qlx {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString Decode(QStringConverter::Encoding AEncoding, QByteArrayView ABytes) {
  QStringDecoder decoder(AEncoding, QStringConverter::Flag::Stateless);
  return decoder.decode(ABytes);
}

}  // namespace

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF and
// no sequence cut off at the end (Qt's stateless decoder lets that pass).
bool IsValidUtf8(QByteArrayView ABytes) {
  const qsizetype size = ABytes.size();
  for (qsizetype i = 0; i < size;) {
    const auto lead = static_cast<unsigned char>(ABytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII; 80..BF are
    // continuation bytes, and F5 upwards would exceed U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // Narrowing the second byte is enough: E0 80 80 is overlong and fails as 80 < A0, ED A0 80
      // would be the surrogate U+D800 and fails as A0 > 9F.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // Must come before the reads at i + 1 and beyond. E2 82 at the end has two of its three bytes
    // and fails here.
    if (size - i < length) return false;
    const auto second = static_cast<unsigned char>(ABytes[i + 1]);
    if (second < low || second > high) return false;
    for (int k = 2; k < length; ++k)
      if ((static_cast<unsigned char>(ABytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

QString DecodeWindows1252(QByteArrayView ABytes) {
  // Each byte gives exactly one UTF-16 unit, so the final length is known and the loop fills all
  // of it.
  QString text(ABytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : ABytes) {
    const auto byte = static_cast<unsigned char>(c);
    char16_t unit = byte;
    if (byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80] != 0) unit = kWindows1252High[byte - 0x80];
    *out++ = QChar(unit);
  }
  return text;
}

QString DecodeText(QByteArrayView ABytes) {
  // Marks come before the validity test: FF and FE cannot occur in UTF-8, so UTF-16 text would
  // otherwise end up as Windows-1252.
  if (ABytes.startsWith("\xEF\xBB\xBF")) return Decode(QStringConverter::Utf8, ABytes.sliced(3));
  if (ABytes.startsWith("\xFF\xFE")) return Decode(QStringConverter::Utf16LE, ABytes.sliced(2));
  if (ABytes.startsWith("\xFE\xFF")) return Decode(QStringConverter::Utf16BE, ABytes.sliced(2));
  if (IsValidUtf8(ABytes)) return Decode(QStringConverter::Utf8, ABytes);
  return DecodeWindows1252(ABytes);
}

}  // namespace qlx
