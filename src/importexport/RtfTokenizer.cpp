/*
 * Cuts RTF bytes into tokens, one per call to Next, while pos_ moves forward through the source.
 * Next handles braces, line breaks and plain text itself and hands a backslash to ControlWord,
 * which passes a \bin word on to BinaryBlock so that raw bytes are not taken for braces or
 * escapes. Word and Data are views into the source, so its bytes must outlive the tokens.
 */
#include "importexport/RtfTokenizer.h"

#include <limits>
#include <optional>

namespace qlx {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TRtfToken Token(TRtfTokenKind AKind) {
  TRtfToken token;
  token.Kind = AKind;
  return token;
}

// Longest control word name and parameter the format allows; longer ones
// are read whole but cut to these lengths.
constexpr int kMaxWordLength = 32;

}  // namespace

TRtfToken RtfTokenizer::Next() {
  const qsizetype size = source_.size();
  while (pos_ < size) {
    const char c = source_[pos_];
    // Bare line breaks carry no text, so a word split over two source lines arrives as two Text
    // tokens.
    if (c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    if (c == '{') {
      ++pos_;
      return Token(TRtfTokenKind::GroupStart);
    }
    if (c == '}') {
      ++pos_;
      return Token(TRtfTokenKind::GroupEnd);
    }
    if (c == '\\') {
      // Without a token, pos_ has still moved past the broken escape, so the loop makes progress.
      if (const std::optional<TRtfToken> token = ControlWord()) return *token;
      continue;
    }
    const qsizetype start = pos_;
    while (pos_ < size) {
      const char d = source_[pos_];
      if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
      ++pos_;
    }
    TRtfToken token = Token(TRtfTokenKind::Text);
    token.Data = source_.sliced(start, pos_ - start);
    return token;
  }
  return {};
}

std::optional<TRtfToken> RtfTokenizer::ControlWord() {
  const qsizetype size = source_.size();
  ++pos_;  // the backslash
  if (pos_ >= size) return Token(TRtfTokenKind::End);
  const char first = source_[pos_];
  if (!IsLetter(first)) {
    ++pos_;
    if (first == '\'') {
      // An escape cut off by the end of the input ends the tokens instead of reading past the
      // source.
      if (pos_ + 2 > size) {
        pos_ = size;
        return Token(TRtfTokenKind::End);
      }
      const int high = HexValue(source_[pos_]);
      const int low = HexValue(source_[pos_ + 1]);
      pos_ += 2;
      if (high < 0 || low < 0) return std::nullopt;  // a broken escape stands for nothing
      TRtfToken token = Token(TRtfTokenKind::Hex);
      token.Byte = static_cast<unsigned char>(high * 16 + low);
      return token;
    }
    TRtfToken token = Token(TRtfTokenKind::Symbol);
    token.Symbol = (first == '\r' || first == '\n') ? '\n' : first;
    return token;
  }
  const qsizetype start = pos_;
  while (pos_ < size && IsLetter(source_[pos_])) ++pos_;
  TRtfToken token = Token(TRtfTokenKind::Word);
  token.Word = source_.sliced(start, std::min<qsizetype>(pos_ - start, kMaxWordLength));
  bool negative = false;
  // The minus belongs to the word only when a digit follows; in \b-x it stays behind as text.
  if (pos_ < size && source_[pos_] == '-' && pos_ + 1 < size && IsDigit(source_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < size && IsDigit(source_[pos_])) {
    qint64 value = 0;
    while (pos_ < size && IsDigit(source_[pos_])) {
      // Growth stops once the value passes the int range, so qint64 cannot overflow, yet the
      // remaining digits are consumed. 99999999999 stops at 9999999999 and is then cut to
      // 2147483647.
      if (value <= std::numeric_limits<int>::max()) value = value * 10 + (source_[pos_] - '0');
      ++pos_;
    }
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    token.HasParam = true;
    token.Param = static_cast<int>(negative ? -value : value);
  }
  if (pos_ < size && source_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
  // A negative length counts as 0, so BinaryBlock cannot move pos_ backwards.
  if (token.Word == "bin" && token.HasParam) return BinaryBlock(std::max(token.Param, 0));
  return token;
}

TRtfToken RtfTokenizer::BinaryBlock(int ALength) {
  if (ALength > source_.size() - pos_) {
    // Moving pos_ to the end makes later calls of Next return a plain End token, with Param 0.
    binaryCutOff_ = true;
    pos_ = source_.size();
    TRtfToken end;
    end.Param = ALength;
    return end;
  }
  TRtfToken token = Token(TRtfTokenKind::Binary);
  token.Param = ALength;
  token.Data = source_.sliced(pos_, ALength);
  pos_ += ALength;
  return token;
}

}  // namespace qlx
