#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <optional>

namespace qlx {

// The Windows code page a font's \fcharset stands for; 0 for the ANSI,
// default and symbol charsets and unknown values: their text is read in the
// document's code page (\ansicpg), as writers that declare \fcharset0 for
// Cyrillic text in a \ansicpg1251 document expect.
int RtfCharsetCodePage(int ACharset);

// The Windows-1252 byte of AChar, when that code page has one.
std::optional<unsigned char> RtfWindows1252Byte(QChar AChar);

// Decodes runs of bytes in Windows code pages; one decoder per code page,
// made when first needed. Unknown code pages read as Windows-1252.
class RtfCodePageDecoder {
 public:
  QString Decode(int ACodePage, QByteArrayView ABytes);

 private:
  QStringDecoder* DecoderFor(int ACodePage);

  std::map<int, QStringDecoder> decoders_;
};

}  // namespace qlx
