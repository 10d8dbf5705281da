#pragma once

#include <QByteArrayView>

#include <optional>

namespace qlx {

// One piece of RTF source text.
enum class TRtfTokenKind {
  GroupStart,  // {
  GroupEnd,    // }
  Word,        // \name or \nameN (Word, HasParam, Param)
  Symbol,      // \ followed by one non-letter (Symbol); a backslash before a line break is \par
  Hex,         // \'xx (Byte)
  Text,        // a run of plain bytes without line breaks (Data)
  Binary,      // the N bytes after \binN (Data, Param = N)
  End,         // the input is used up (Param = N of a \binN block cut off by the end)
};

struct TRtfToken {
  TRtfTokenKind Kind = TRtfTokenKind::End;
  QByteArrayView Word;
  bool HasParam = false;
  int Param = 0;
  char Symbol = 0;
  unsigned char Byte = 0;
  QByteArrayView Data;
};

// Splits RTF source into tokens without building anything; never recurses.
class RtfTokenizer {
 public:
  explicit RtfTokenizer(QByteArrayView ASource) : source_(ASource) {}

  TRtfToken Next();

  // True when a \bin block declared more bytes than the input still holds;
  // the tokenizer then ends with that length as the End token's Param.
  bool BinaryCutOff() const { return binaryCutOff_; }

 private:
  // The token of a control word or symbol; none for a broken \'xx escape.
  std::optional<TRtfToken> ControlWord();
  TRtfToken BinaryBlock(int ALength);

  QByteArrayView source_;
  qsizetype pos_ = 0;
  bool binaryCutOff_ = false;
};

}  // namespace qlx
