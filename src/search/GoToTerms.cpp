/*
 * Splits the text of a search box into words and tests titles against them in two stages.
 * GoToCondition builds a broad SQL filter over the escaped column, and GoToTitleMatches then
 * decides on the plain title. CutTitle asks the same check about one word before it marks the
 * hits. The stages agree only when they are given the same TGoToMatch.
 */
#include "search/GoToTerms.h"

#include "common/SqlText.h"

namespace {

// Folds A-Z only, as the engine's LIKE does, so the SQL condition never drops
// a row that the check in code would keep.
QString FoldAscii(const QString& AText) {
  QString folded = AText;
  for (QChar& c : folded)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  return folded;
}

}  // namespace

QStringList GoToWords(const QString& AText) {
  QStringList words;
  QString word;
  bool quoted = false;
  for (const QChar c : AText) {
    // A quote is dropped and only toggles the state, so a"b c"d gives the single word ab cd, and
    // an unclosed quote runs to the end of the text.
    if (c == u'"') {
      quoted = !quoted;
    } else if (c == u' ' && !quoted) {
      if (!word.isEmpty()) words << word;
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

QString GoToCondition(const QString& AField, const QStringList& AWords, const TGoToMatch& AMatch) {
  QStringList terms;
  for (const QString& word : AWords) {
    // Escaped text never holds an apostrophe, so the literal cannot end early.
    const QString pattern = (AMatch.FromStart ? QString() : QStringLiteral("%")) + qlx::EscapeText(word) + u'%';
    // One arg call fills both places in a single pass, so the word 2x, whose pattern is %2x%, is
    // not taken for a place marker.
    terms << QStringLiteral("%1 LIKE '%2'").arg(AField, pattern);
  }
  return terms.join(QStringLiteral(" and "));
}

bool GoToTitleMatches(const QString& ATitle, const QStringList& AWords, const TGoToMatch& AMatch) {
  const QString title = AMatch.CaseSensitive ? ATitle : FoldAscii(ATitle);
  for (const QString& word : AWords) {
    const QString needle = AMatch.CaseSensitive ? word : FoldAscii(word);
    if (AMatch.FromStart ? !title.startsWith(needle) : title.indexOf(needle) < 0) return false;
  }
  return true;
}

QList<TTitlePiece> CutTitle(const QString& ATitle, const QString& AWord, const TGoToMatch& AMatch) {
  // The test for an empty word also keeps the loop below finite, since an empty needle would be
  // found at done again and again.
  if (AWord.isEmpty() || !GoToTitleMatches(ATitle, {AWord}, AMatch)) return {TTitlePiece{ATitle, false}};
  if (AMatch.FromStart) {
    QList<TTitlePiece> pieces{TTitlePiece{ATitle.left(AWord.size()), true}};
    if (ATitle.size() > AWord.size()) pieces << TTitlePiece{ATitle.mid(AWord.size()), false};
    return pieces;
  }
  const QString title = AMatch.CaseSensitive ? ATitle : FoldAscii(ATitle);
  const QString needle = AMatch.CaseSensitive ? AWord : FoldAscii(AWord);
  QList<TTitlePiece> pieces;
  qsizetype done = 0;
  // Folding keeps the length, so an index found in title is valid in ATitle too. For "abcab" and
  // "ab" the pieces are ab marked, c plain, ab marked.
  for (qsizetype at = title.indexOf(needle); at >= 0; at = title.indexOf(needle, done)) {
    if (at > done) pieces << TTitlePiece{ATitle.mid(done, at - done), false};
    pieces << TTitlePiece{ATitle.mid(at, needle.size()), true};
    done = at + needle.size();
  }
  if (done < ATitle.size()) pieces << TTitlePiece{ATitle.mid(done), false};
  return pieces;
}
