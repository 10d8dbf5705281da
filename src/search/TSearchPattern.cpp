#include "search/TSearchPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "search/SearchTypes.h"

namespace {

// Large enough for any sensible pattern on a big page, small enough that a
// runaway pattern gives up within a fraction of a second per page.
constexpr quint32 kDefaultMatchLimit = 5'000'000;
constexpr quint32 kDefaultDepthLimit = 1'000'000;
// The compiled code's own stack: PCRE2's default of 32 KB ends a repeated
// group after a few thousand turns, far less than a big page holds.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 16 * 1024 * 1024;

QString ErrorText(int code) {
  PCRE2_UCHAR16 buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]);
  return n < 0 ? QStringLiteral("regular expression error %1").arg(code)
               : QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n);
}

QString EscapeLiteral(const QString& text) {
  static const QString meta = QStringLiteral(".[]()?*+{}^$|\\");
  QString out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
      out += QStringLiteral("\\r\\n");
      ++i;
    } else {
      if (meta.contains(c)) out += u'\\';
      out += c;
    }
  }
  return out;
}

}  // namespace

struct TSearchPattern::TState {
  pcre2_code* Code = nullptr;
  pcre2_match_context* Context = nullptr;
  pcre2_jit_stack* JitStack = nullptr;
  pcre2_match_data* MatchData = nullptr;
  bool Jit = false;
};

TSearchPattern::TSearchPattern() : F(new TState) {
  F->Context = pcre2_match_context_create(nullptr);
  F->JitStack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  if (F->JitStack) pcre2_jit_stack_assign(F->Context, nullptr, F->JitStack);
  SetLimits(kDefaultMatchLimit, kDefaultDepthLimit);
}

TSearchPattern::~TSearchPattern() {
  Release();
  pcre2_match_context_free(F->Context);
  pcre2_jit_stack_free(F->JitStack);
  delete F;
}

void TSearchPattern::Release() {
  pcre2_match_data_free(F->MatchData);
  pcre2_code_free(F->Code);
  F->MatchData = nullptr;
  F->Code = nullptr;
  F->Jit = false;
}

void TSearchPattern::SetLimits(quint32 AMatchLimit, quint32 ADepthLimit) {
  pcre2_set_match_limit(F->Context, AMatchLimit);
  pcre2_set_depth_limit(F->Context, ADepthLimit);
}

QString TSearchPattern::PatternFor(const QString& AText, bool AWholeWord, bool ARegularExp) {
  if (ARegularExp) return AText;
  const QString literal = EscapeLiteral(AText);
  return AWholeWord ? QStringLiteral("(^|\\b)") + literal + QStringLiteral("($|\\b)") : literal;
}

std::optional<TSearchPattern::TError> TSearchPattern::Compile(const QString& AText, const TFindOptions& AOptions) {
  return CompilePattern(PatternFor(AText, AOptions.WholeWord, AOptions.RegularExp), AOptions.MatchCase);
}

std::optional<TSearchPattern::TError> TSearchPattern::CompilePattern(const QString& APattern, bool AMatchCase) {
  Release();
  // UCP: \b, \w and case folding follow Unicode letters, as the context of a
  // hit does. Pages may hold lone surrogates; they never match but do not
  // make the match fail.
  uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (!AMatchCase) options |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  F->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(APattern.utf16()), PCRE2_SIZE(APattern.size()), options,
                          &errorCode, &errorOffset, nullptr);
  if (!F->Code) return TError{ErrorText(errorCode), int(errorOffset)};
  F->Jit = pcre2_jit_compile(F->Code, PCRE2_JIT_COMPLETE) == 0;
  F->MatchData = pcre2_match_data_create_from_pattern(F->Code, nullptr);
  return std::nullopt;
}

TSearchPattern::TMatch TSearchPattern::Match(QStringView ASubject, int AStart) const {
  TMatch result;
  if (!F->Code || AStart < 0 || AStart > ASubject.size()) return result;
  const int rc = pcre2_match(F->Code, reinterpret_cast<PCRE2_SPTR16>(ASubject.utf16()), PCRE2_SIZE(ASubject.size()),
                             PCRE2_SIZE(AStart), PCRE2_NOTEMPTY, F->MatchData, F->Context);
  if (rc == PCRE2_ERROR_NOMATCH) return result;
  if (rc < 0) {
    result.Status = TMatch::Failed;
    result.Error = ErrorText(rc);
    return result;
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(F->MatchData);
  result.Status = TMatch::Found;
  result.Start = int(ovector[0]);
  result.Length = int(ovector[1] - ovector[0]);
  return result;
}
