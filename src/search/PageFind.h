#pragma once

#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

// Finding and replacing text in one page (a rich-text document), the way the
// Find and Replace dialog and Find Next do it. Matches may run across pieces
// of differently formatted text, never across a paragraph break.
namespace qlx {

struct TPageFindOptions {
  bool WholeWord = false;
  bool MatchCase = false;  // case-sensitive
  bool Backward = false;
};

QTextDocument::FindFlags PageFindFlags(const TPageFindOptions& AOptions);

// The next match after AFrom (before it when searching backward; a
// selection is skipped over); a null cursor when there is none. An empty
// text finds nothing.
QTextCursor FindInPage(const QTextDocument& ADocument, const QString& AText, const QTextCursor& AFrom,
                       const TPageFindOptions& AOptions);

// The first AMax matches from the start of the page, as (position, length).
std::vector<std::pair<int, int>> FindAllInPage(const QTextDocument& ADocument, const QString& AText,
                                               const TPageFindOptions& AOptions, int AMax);

// Replaces every match from the start of the page with AReplacement as one
// undo step and answers how many were replaced. The search goes on after
// each inserted text, so a replacement that holds the find text replaces
// only the occurrences the page had before. Backward is ignored.
int ReplaceAllInPage(QTextDocument& ADocument, const QString& AText, const QString& AReplacement,
                     const TPageFindOptions& AOptions);

// The recent texts of a find or replace box, most recent first and without
// repeats: AText goes to the top (moved there when already listed), the
// list is cut to AMax. An empty text leaves the list as it is.
inline constexpr int kMaxRecentFindTexts = 20;
QStringList WithRecentText(QStringList ATexts, const QString& AText, int AMax = kMaxRecentFindTexts);

// A selected text made into one line for a find box: every CR and LF and
// the editor's paragraph and line separators removed.
QString SelectionAsOneLine(QString AText);

}  // namespace qlx
