#pragma once

#include <QString>
#include <QStringView>
#include <optional>

struct TFindOptions;

// The compiled search pattern: PCRE2 on UTF-16 text, no multi-line mode
// (^ and $ are the ends of the whole text), empty matches never count. A
// match limit and a depth limit bound the work of one match call, so a
// pattern with catastrophic backtracking ends with an error instead of
// hanging the search.
class TSearchPattern {
 public:
  struct TError {
    QString Message;
    int Offset = 0;  // code unit in the pattern where PCRE2 stopped
  };
  struct TMatch {
    enum TStatus { Found, NotFound, Failed } Status = NotFound;
    int Start = 0;   // 0-based
    int Length = 0;
    QString Error;   // PCRE2's message when Failed
  };

  // The pattern for a search text: as typed for a regular expression;
  // otherwise metacharacters escaped, CR LF as \r\n and, for whole words,
  // wrapped as (^|\b)...($|\b).
  static QString PatternFor(const QString& AText, bool AWholeWord, bool ARegularExp);

  TSearchPattern();
  ~TSearchPattern();
  TSearchPattern(const TSearchPattern&) = delete;
  TSearchPattern& operator=(const TSearchPattern&) = delete;

  // Compiles the pattern for the search text under the options.
  std::optional<TError> Compile(const QString& AText, const TFindOptions& AOptions);
  // Compiles APattern as a regular expression.
  std::optional<TError> CompilePattern(const QString& APattern, bool AMatchCase);

  // The first non-empty match at or after AStart (0-based) in ASubject.
  TMatch Match(QStringView ASubject, int AStart = 0) const;

  void SetLimits(quint32 AMatchLimit, quint32 ADepthLimit);

 private:
  void Release();

  struct TState;
  TState* F = nullptr;
};
