/*
 * Wraps the search of QTextDocument for single steps, for listing matches and for replacing them
 * all. FindAllInPage and ReplaceAllInPage both repeat FindInPage in the forward direction, each
 * time from a cursor that lies past the previous match. Two small helpers prepare the texts
 * offered in the find boxes.
 */
#include "search/PageFind.h"

namespace qlx {

QTextDocument::FindFlags PageFindFlags(const TPageFindOptions& AOptions) {
  QTextDocument::FindFlags flags;
  if (AOptions.WholeWord) flags |= QTextDocument::FindWholeWords;
  if (AOptions.MatchCase) flags |= QTextDocument::FindCaseSensitively;
  if (AOptions.Backward) flags |= QTextDocument::FindBackward;
  return flags;
}

QTextCursor FindInPage(const QTextDocument& ADocument, const QString& AText, const QTextCursor& AFrom,
                       const TPageFindOptions& AOptions) {
  if (AText.isEmpty()) return QTextCursor();
  return ADocument.find(AText, AFrom, PageFindFlags(AOptions));
}

std::vector<std::pair<int, int>> FindAllInPage(const QTextDocument& ADocument, const QString& AText,
                                               const TPageFindOptions& AOptions, int AMax) {
  TPageFindOptions down = AOptions;
  down.Backward = false;
  std::vector<std::pair<int, int>> matches;
  // QTextCursor takes only a non-const document; the cursor is used here just to hold a position,
  // and the page is not changed.
  QTextCursor from(const_cast<QTextDocument*>(&ADocument));
  while (int(matches.size()) < AMax) {
    const QTextCursor found = FindInPage(ADocument, AText, from, down);
    if (found.isNull()) break;
    matches.emplace_back(found.selectionStart(), found.selectionEnd() - found.selectionStart());
    // The next search starts at the end of this selection, so matches do not overlap: "aa" in
    // "aaa" gives only (0, 2).
    from = found;
  }
  return matches;
}

int ReplaceAllInPage(QTextDocument& ADocument, const QString& AText, const QString& AReplacement,
                     const TPageFindOptions& AOptions) {
  TPageFindOptions down = AOptions;
  down.Backward = false;
  QTextCursor edit(&ADocument);
  int count = 0;
  // The edit block is opened at the first match, so a page without any
  // match gets no empty undo step.
  for (QTextCursor found = FindInPage(ADocument, AText, edit, down); !found.isNull();
       found = FindInPage(ADocument, AText, edit, down)) {
    if (count++ == 0) edit.beginEditBlock();
    edit.setPosition(found.selectionStart());
    edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
    // The selection set above is what gets replaced, so an empty replacement deletes the match.
    // Replacing a with aa in "a a" puts the cursor at 2, finds the next a at 3 and ends with "aa
    // aa" and a count of 2.
    edit.insertText(AReplacement);  // leaves the cursor after the inserted text
  }
  if (count > 0) edit.endEditBlock();
  return count;
}

QStringList WithRecentText(QStringList ATexts, const QString& AText, int AMax) {
  if (AText.isEmpty()) return ATexts;
  // Removing the text first moves a listed entry to the top without a repeat; the comparison is
  // case-sensitive, so "Ab" and "ab" are separate entries.
  ATexts.removeAll(AText);
  ATexts.prepend(AText);
  while (ATexts.size() > AMax) ATexts.removeLast();
  return ATexts;
}

QString SelectionAsOneLine(QString AText) {
  // Nothing is put in place of a break, so "one" and "two" on separate lines become "onetwo".
  return AText.remove(u'\r').remove(u'\n').remove(QChar(QChar::ParagraphSeparator)).remove(QChar(QChar::LineSeparator));
}

}  // namespace qlx
