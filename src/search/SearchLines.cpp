/*
 * Cuts the text around a hit into the Before, Middle and After parts of a result line. Hits in
 * page text get a short context measured by ContextLength, while titles and attachment texts are
 * split whole and each part is limited by Cut. AppendHitCount works on a line that ItemLine has
 * already filled.
 */
#include "search/SearchLines.h"

#include <QFileInfo>

namespace SearchLines {

namespace {

constexpr int kMaxContext = 20;

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Counts the characters the four passes cross, walking from AFrom in steps
// of AStep while the index stays inside APage.
int ContextLength(QStringView APage, qsizetype AFrom, int AStep) {
  int n = 0;
  qsizetype i = AFrom;
  // The limit is shared, as n runs on through all four passes. Before HIT in "aa bb cc HIT" they
  // cross a blank, cc, a blank and bb, so the context is "bb cc ". A pass may cross nothing, for
  // example when a letter touches the hit.
  for (const bool letters : {false, true, false, true}) {
    while (i >= 0 && i < APage.size() && n < kMaxContext) {
      const QChar c = APage.at(i);
      // At a line break i stays where it is, so the remaining passes stop at the same character.
      if (IsLineBreak(c) || c.isLetter() != letters) break;
      i += AStep;
      ++n;
    }
  }
  return n;
}

}  // namespace

QString Cut(const QString& AText) { return AText.left(TSearchResultData::kMaxText); }

QString ContextBefore(QStringView APage, int AStart) {
  // A hit at position 0 starts the walk at -1, which ends it at once and gives an empty context.
  const int n = ContextLength(APage, qsizetype(AStart) - 1, -1);
  return APage.mid(AStart - n, n).toString();
}

QString ContextAfter(QStringView APage, int AEnd) {
  const int n = ContextLength(APage, AEnd, +1);
  return APage.mid(AEnd, n).toString();
}

QString ItemLineTitle(const QString& ATitle, const QString& AFileName, bool AWithFileName) {
  return AWithFileName ? QFileInfo(AFileName).fileName() + QStringLiteral("->") + ATitle : ATitle;
}

TSearchResultData ItemLine(const QString& AShownTitle, int AHitStart, int AHitLength) {
  TSearchResultData line;
  line.Kind = skCaption;
  // Without a title hit the whole title goes into Before, and the other two parts stay empty.
  if (AHitLength <= 0) {
    line.Before = Cut(AShownTitle);
    return line;
  }
  line.Before = Cut(AShownTitle.left(AHitStart));
  line.Middle = Cut(AShownTitle.mid(AHitStart, AHitLength));
  line.After = Cut(AShownTitle.mid(AHitStart + AHitLength));
  return line;
}

TSearchResultData PageHitLine(QStringView APage, int AHitStart, int AHitLength) {
  TSearchResultData line;
  line.Kind = skNode;
  line.Before = ContextBefore(APage, AHitStart);
  line.Middle = Cut(APage.mid(AHitStart, AHitLength).toString());
  line.After = ContextAfter(APage, AHitStart + AHitLength);
  // The hit start is 0-based but MatchPos is 1-based, so a hit at the very start of the page is
  // stored as 1.
  line.MatchPos = AHitStart + 1;
  line.MatchLen = AHitLength;
  return line;
}

TSearchResultData AttachHitLine(const QString& AText, int AHitStart, int AHitLength) {
  TSearchResultData line;
  line.Kind = skAttach;
  // The prefix counts towards the limit: its 13 characters leave room for 87 of the text before
  // the hit.
  line.Before = Cut(QStringLiteral("[Attachment] ") + AText.left(AHitStart));
  line.Middle = Cut(AText.mid(AHitStart, AHitLength));
  line.After = Cut(AText.mid(AHitStart + AHitLength));
  return line;
}

void AppendHitCount(TSearchResultData& AItemLine, int AHitLines) {
  AItemLine.After = Cut(AItemLine.After + QStringLiteral(" [%1]").arg(AHitLines));
}

}  // namespace SearchLines
