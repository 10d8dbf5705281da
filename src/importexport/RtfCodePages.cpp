/*
 * Finds the code page for an RTF font charset and converts between bytes in such code pages and
 * Unicode. Decode takes plain ASCII directly, otherwise uses a converter cached by DecoderFor, and
 * falls back to Windows-1252 when there is none. RtfWindows1252Byte goes the other way, for one
 * character.
 */
#include "importexport/RtfCodePages.h"

#include "importexport/TextDecoding.h"

#include <algorithm>
#include <array>

namespace qlx {

namespace {

struct TCharsetCodePage {
  int Charset;
  int CodePage;
};

constexpr TCharsetCodePage kCharsets[] = {
    {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

// The converter name of a Windows code page; empty when there is none.
QByteArray CodePageName(int ACodePage) {
  switch (ACodePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "Big5";
    case 1361: return "Johab";
    case 874: return "windows-874";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    default:
      if (ACodePage >= 1250 && ACodePage <= 1258) return "windows-" + QByteArray::number(ACodePage);
      return {};
  }
}

// The cast matters where char is signed: 0xE9 would be negative there and pass as ASCII.
bool IsAscii(QByteArrayView ABytes) {
  return std::all_of(ABytes.begin(), ABytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

int RtfCharsetCodePage(int ACharset) {
  for (const auto& entry : kCharsets)
    if (entry.Charset == ACharset) return entry.CodePage;
  return 0;
}

std::optional<unsigned char> RtfWindows1252Byte(QChar AChar) {
  const char16_t unit = AChar.unicode();
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
  // Built once by decoding each byte from 0x80 to 0x9F, so this direction agrees with
  // DecodeWindows1252. The euro sign U+20AC is found at index 0 and gives 0x80.
  static const std::array<char16_t, 32> high = [] {
    std::array<char16_t, 32> table{};
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
      const char raw = static_cast<char>(byte);
      table[byte - 0x80] = DecodeWindows1252(QByteArrayView(&raw, 1)).at(0).unicode();
    }
    return table;
  }();
  // The lower bound keeps out the control characters U+0080 to U+009F, even where the table holds
  // one for an unassigned byte.
  for (int i = 0; i < 32; ++i)
    if (high[i] == unit && unit >= 0x100) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

QString RtfCodePageDecoder::Decode(int ACodePage, QByteArrayView ABytes) {
  // Code page 932 is left to its converter even for ASCII, because some Shift_JIS tables read
  // bytes such as 0x5C differently.
  if (IsAscii(ABytes) && ACodePage != 932) return QString::fromLatin1(ABytes);
  if (QStringDecoder* decoder = DecoderFor(ACodePage)) return decoder->decode(ABytes);
  return DecodeWindows1252(ABytes);
}

// Null means that Decode should use Windows-1252. An invalid decoder is cached too, so a code page
// without a converter is tried only once. The pointer stays good as the map grows, since std::map
// does not move its elements.
QStringDecoder* RtfCodePageDecoder::DecoderFor(int ACodePage) {
  if (ACodePage == 1252) return nullptr;
  auto found = decoders_.find(ACodePage);
  if (found == decoders_.end()) {
    const QByteArray name = CodePageName(ACodePage);
    QStringDecoder decoder;
    // Stateless, so an incomplete character at the end of one run does not carry over into the
    // next run.
    if (!name.isEmpty())
      decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
    found = decoders_.emplace(ACodePage, std::move(decoder)).first;
  }
  return found->second.isValid() ? &found->second : nullptr;
}

}  // namespace qlx
