#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

namespace qlx {

// Links in a page are character formats: anchor on, the target as the
// anchor's href, the custom tooltip as the format's tooltip. A picture with
// a target is a hot picture.

// The caret's format made into a link to ATarget: pure blue, underlined.
QTextCharFormat LinkFormat(const QTextCharFormat& ACurrent, const QString& ATarget);
// A link's format made plain again: no target, no tooltip, the default text
// colour and no underline.
QTextCharFormat PlainFormat(const QTextCharFormat& ALink);

// Widens the selection (or the caret, as both ends) so that an end lying in
// or next to link text takes in that whole link.
void WidenToLinks(QTextCursor& ACursor);
// The first target among the selected pieces, not counting a piece whose
// selected part begins at its end or ends at its start. With no selection,
// the link at the caret.
QString LinkTargetAt(const QTextCursor& ACursor);
// True when the selection holds a picture.
bool SelectionHasPicture(const QTextCursor& ACursor);

// Gives every selected piece ATarget as its target (an empty one removes
// the targets: hot pictures become plain pictures). One undo step.
void SetLinkTargets(QTextCursor& ACursor, const QString& ATarget);
// Removes the links of the selection: plain text, plain pictures. One undo step.
void RemoveLinks(QTextCursor& ACursor);
// Sets the tooltip of the selected pieces (empty: none).
void SetLinkToolTip(QTextCursor& ACursor, const QString& AToolTip);
// Inserts AText as a link to ATarget in place of the selection; the text
// typed after it is in the caret's format from before.
void InsertLink(QTextCursor& ACursor, const QString& AText, const QString& ATarget);
// The same, followed by a new paragraph.
void InsertLinkParagraph(QTextCursor& ACursor, const QString& AText, const QString& ATarget);

// The format the next typed character takes at a caret without selection:
// at the edge of a link, typing does not extend the link.
QTextCharFormat TypingFormat(const QTextCursor& ACursor);


// What the hyperlink dialog was shown and what the user left in it.
struct THyperlinkChoice {
  bool Editing = false;  // the (widened) selection held a link
  bool Picture = false;  // the selection holds a picture: only its target changes
  QString SelectedText;  // the selection as the text box showed it
  QString Text;          // the text box
  QString Target;        // the target box, trimmed
  QString ToolTip;
};

// The selection's text as one line: paragraph and line breaks removed.
QString SelectionAsLine(const QTextCursor& ACursor);

// Applies the dialog's choice to the widened selection, as one undo step:
// an empty target removes the link; an unchanged text (or a picture) only
// takes the new target; a changed text replaces the selection as a link.
// The tooltip goes onto the link.
void ApplyHyperlinkChoice(QTextCursor& ACursor, const THyperlinkChoice& AChoice);


// The first tooltip among the selected pieces (with no selection, at the caret).
QString LinkToolTipAt(const QTextCursor& ACursor);

}  // namespace qlx
