/*
 * Reads and edits hyperlinks in a QTextDocument by inspecting and rewriting character formats.
 * Selection queries and format changes share one walk that cuts the selection into pieces of
 * uniform format, and the changes write each altered format back inside an edit block. Questions
 * about a caret go instead through helpers that look at the characters on either side of a
 * position. ApplyHyperlinkChoice ties the edits together and works on the selection as it finds
 * it, so WidenToLinks has to come first when a whole link is meant.
 */
#include "links/LinkEditing.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <functional>
#include <vector>

namespace qlx {
namespace {

QString TargetOf(const QTextCharFormat& AFormat) {
  return AFormat.isAnchor() ? AFormat.anchorHref() : QString();
}

// The target of the character at APos (empty outside links and at the end).
QString TargetAtChar(QTextDocument& ADoc, int APos) {
  // characterCount() includes the final paragraph separator: a document holding "abc" counts 4,
  // and its characters are at 0 to 2.
  if (APos < 0 || APos >= ADoc.characterCount() - 1) return {};
  const QTextBlock block = ADoc.findBlock(APos);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    // A paragraph separator lies in no fragment, so its position gives an empty target and a link
    // run ends with its paragraph.
    if (APos >= fragment.position() && APos < fragment.position() + fragment.length())
      return TargetOf(fragment.charFormat());
  }
  return {};
}

// The start or end of the run of characters around APos that link to ATarget.
int RunEdge(QTextDocument& ADoc, int APos, const QString& ATarget, bool AForward) {
  // ATarget must not be empty. Past the end of the document TargetAtChar gives an empty string,
  // and that mismatch is what stops the forward loop.
  if (AForward) {
    while (TargetAtChar(ADoc, APos) == ATarget) ++APos;
  } else {
    while (APos > 0 && TargetAtChar(ADoc, APos - 1) == ATarget) --APos;
  }
  return APos;
}

// The link that the position touches: the character after it, else the one before.
QString TouchedTarget(QTextDocument& ADoc, int APos) {
  // Between two adjoining links the later one wins. At position 0 the look back asks for -1, which
  // TargetAtChar answers with an empty string.
  const QString after = TargetAtChar(ADoc, APos);
  return after.isEmpty() ? TargetAtChar(ADoc, APos - 1) : after;
}

// Calls AVisit with a cursor over each selected piece of uniform format.
// The pieces are collected first: a visit that changes formats merges and
// splits the document's fragments.
void ForEachPiece(const QTextCursor& ACursor, const std::function<void(QTextCursor&, const QTextCharFormat&)>& AVisit) {
  struct TPiece {
    int From, To;
    QTextCharFormat Format;
  };
  std::vector<TPiece> pieces;
  QTextDocument* doc = ACursor.document();
  // Without a selection both values are the caret's position, so no range below passes the from <
  // to test and AVisit is not called.
  const int start = ACursor.selectionStart(), end = ACursor.selectionEnd();
  for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(start, fragment.position());
      const int to = std::min(end, fragment.position() + fragment.length());
      // Clips the fragment to the selection: a fragment over 4 to 10 with a selection over 6 to 20
      // gives the piece 6 to 10. A block that starts exactly at the end adds nothing.
      if (from < to) pieces.push_back({from, to, fragment.charFormat()});
    }
  }
  // The stored positions stay valid only while AVisit leaves the text length alone, so a visit may
  // change formats but not insert or delete.
  for (const TPiece& piece : pieces) {
    QTextCursor cursor(doc);
    cursor.setPosition(piece.From);
    cursor.setPosition(piece.To, QTextCursor::KeepAnchor);
    AVisit(cursor, piece.Format);
  }
}

template <typename Change>
void ChangePieces(QTextCursor& ACursor, Change AChange) {
  // Edit blocks nest, so a call made within ApplyHyperlinkChoice joins that method's undo step.
  ACursor.beginEditBlock();
  ForEachPiece(ACursor, [&](QTextCursor& APiece, const QTextCharFormat& AFormat) {
    QTextCharFormat format = AFormat;
    AChange(format);
    // The format is set, not merged, because a merge cannot take away a property that AChange
    // cleared. Starting from a copy of the piece's own format keeps its font and other properties.
    APiece.setCharFormat(format);
  });
  ACursor.endEditBlock();
}

}  // namespace

QTextCharFormat LinkFormat(const QTextCharFormat& ACurrent, const QString& ATarget) {
  QTextCharFormat link = ACurrent;
  link.setForeground(QColor(0, 0, 255));
  link.setFontUnderline(true);
  link.setAnchor(true);
  link.setAnchorHref(ATarget);
  return link;
}

QTextCharFormat PlainFormat(const QTextCharFormat& ALink) {
  QTextCharFormat plain = ALink;
  plain.clearProperty(QTextFormat::IsAnchor);
  plain.clearProperty(QTextFormat::AnchorHref);
  plain.clearProperty(QTextFormat::TextToolTip);
  // A picture keeps its foreground and underline properties, since SetLinkTargets makes it a link
  // without touching them.
  if (!ALink.isImageFormat()) {
    plain.clearForeground();
    // Qt records an underline under both of these properties, so both must go for the text to lose
    // it.
    plain.clearProperty(QTextFormat::TextUnderlineStyle);
    plain.clearProperty(QTextFormat::FontUnderline);
  }
  return plain;
}

namespace {

// The caret's format for text next to a link: the link's format made plain.
QTextCharFormat Unlinked(const QTextCharFormat& AFormat) { return AFormat.isAnchor() ? PlainFormat(AFormat) : AFormat; }

}  // namespace

void WidenToLinks(QTextCursor& ACursor) {
  QTextDocument& doc = *ACursor.document();
  int start = ACursor.selectionStart(), end = ACursor.selectionEnd();
  // The start also takes in a link that ends right before it, because TouchedTarget looks back
  // when the character after it is not linked.
  if (const QString target = TouchedTarget(doc, start); !target.isEmpty()) start = RunEdge(doc, start, target, false);
  // With a selection the end is judged by its last character alone: if a link covers 5 to 9, a
  // selection from 2 to 5 keeps its end at 5. A bare caret at 7 has both ends widened, giving 5 to
  // 9.
  if (const QString target = ACursor.hasSelection() ? TargetAtChar(doc, end - 1) : TouchedTarget(doc, end);
      !target.isEmpty())
    end = RunEdge(doc, end, target, true);
  // The anchor goes to the start and the position to the end, so a selection dragged backwards
  // comes out running forwards.
  ACursor.setPosition(start);
  ACursor.setPosition(end, QTextCursor::KeepAnchor);
}

QString LinkTargetAt(const QTextCursor& ACursor) {
  if (!ACursor.hasSelection()) return TouchedTarget(*ACursor.document(), ACursor.position());
  QString found;
  ForEachPiece(ACursor, [&](QTextCursor&, const QTextCharFormat& AFormat) {
    // The walk cannot stop early; the isEmpty test keeps the first target found from being
    // overwritten by later pieces.
    if (found.isEmpty()) found = TargetOf(AFormat);
  });
  return found;
}

bool SelectionHasPicture(const QTextCursor& ACursor) {
  bool found = false;
  ForEachPiece(ACursor, [&](QTextCursor&, const QTextCharFormat& AFormat) { found = found || AFormat.isImageFormat(); });
  return found;
}

void SetLinkTargets(QTextCursor& ACursor, const QString& ATarget) {
  // Only the anchor properties change here. Colour and underline stay as they are, unlike in
  // LinkFormat and PlainFormat.
  ChangePieces(ACursor, [&](QTextCharFormat& AFormat) {
    if (ATarget.isEmpty()) {
      AFormat.clearProperty(QTextFormat::IsAnchor);
      AFormat.clearProperty(QTextFormat::AnchorHref);
    } else {
      AFormat.setAnchor(true);
      AFormat.setAnchorHref(ATarget);
    }
  });
}

void RemoveLinks(QTextCursor& ACursor) {
  ChangePieces(ACursor, [](QTextCharFormat& AFormat) { AFormat = PlainFormat(AFormat); });
}

void SetLinkToolTip(QTextCursor& ACursor, const QString& AToolTip) {
  ChangePieces(ACursor, [&](QTextCharFormat& AFormat) {
    if (AToolTip.isEmpty())
      AFormat.clearProperty(QTextFormat::TextToolTip);
    else
      AFormat.setToolTip(AToolTip);
  });
}

void InsertLink(QTextCursor& ACursor, const QString& AText, const QString& ATarget) {
  // Taken before the insertion, because afterwards the cursor stands behind the new link and would
  // report the link's format.
  const QTextCharFormat before = Unlinked(ACursor.charFormat());
  ACursor.insertText(AText, LinkFormat(before, ATarget));
  // With nothing selected, this sets the format for the next text inserted through this cursor, so
  // that text does not continue the link.
  ACursor.setCharFormat(before);
}

void InsertLinkParagraph(QTextCursor& ACursor, const QString& AText, const QString& ATarget) {
  const QTextCharFormat before = Unlinked(ACursor.charFormat());
  ACursor.insertText(AText, LinkFormat(before, ATarget));
  // The new paragraph keeps the old one's block format, and passing the earlier character format
  // keeps the link out of it.
  ACursor.insertBlock(ACursor.blockFormat(), before);
}

QTextCharFormat TypingFormat(const QTextCursor& ACursor) {
  const QTextCharFormat current = ACursor.charFormat();
  if (ACursor.hasSelection() || !current.isAnchor()) return current;
  QTextDocument& doc = *ACursor.document();
  const int pos = ACursor.position();
  // The caret is inside only if both neighbours carry the same target. With a link over 5 to 9,
  // position 7 is inside, while at 9 the next character is not linked and typing is plain.
  const bool inside = !ACursor.atBlockStart() && !ACursor.atBlockEnd() &&
                      TargetAtChar(doc, pos - 1) == current.anchorHref() &&
                      TargetAtChar(doc, pos) == current.anchorHref();
  return inside ? current : PlainFormat(current);
}

QString SelectionAsLine(const QTextCursor& ACursor) {
  // selectedText() marks paragraph and line breaks with Unicode separators instead of newlines.
  // They are dropped without a space in their place, so "ab" and "cd" on two lines become "abcd".
  QString text = ACursor.selectedText();
  text.remove(QChar::ParagraphSeparator);
  text.remove(QChar::LineSeparator);
  text.remove(u'\r');
  text.remove(u'\n');
  return text;
}

void ApplyHyperlinkChoice(QTextCursor& ACursor, const THyperlinkChoice& AChoice) {
  ACursor.beginEditBlock();
  if (AChoice.Target.isEmpty()) {
    if (AChoice.Editing) RemoveLinks(ACursor);
  } else {
    // Retagging keeps the formats of the existing pieces, such as one bold word in a link. A new
    // text link is inserted even when its text is unchanged, because it still needs the colour and
    // underline of LinkFormat.
    const bool retag = AChoice.Picture || (AChoice.Editing && AChoice.Text == AChoice.SelectedText);
    if (retag) {
      SetLinkTargets(ACursor, AChoice.Target);
    } else {
      // A blank text falls back to the target. Otherwise " Home " is kept with its spaces when
      // editing, but becomes "Home" in a new link.
      const QString text = AChoice.Text.trimmed().isEmpty() ? AChoice.Target
                           : AChoice.Editing                ? AChoice.Text
                                                            : AChoice.Text.trimmed();
      // The insertion replaces the selection and leaves only a caret. The new text is selected
      // again so that the tooltip reaches it: "Home" inserted at 5 is selected from 5 to 9.
      const int start = ACursor.selectionStart();
      InsertLink(ACursor, text, AChoice.Target);
      const int end = ACursor.position();
      ACursor.setPosition(start);
      ACursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    // Must run before the selection is cleared, since without one there are no pieces to change.
    // An empty tooltip removes the one the link had.
    SetLinkToolTip(ACursor, AChoice.ToolTip);
    if (!retag) ACursor.clearSelection();
  }
  ACursor.endEditBlock();
}

QString LinkToolTipAt(const QTextCursor& ACursor) {
  if (!ACursor.hasSelection()) return ACursor.charFormat().toolTip();
  QString found;
  ForEachPiece(ACursor, [&](QTextCursor&, const QTextCharFormat& AFormat) {
    if (found.isEmpty()) found = AFormat.toolTip();
  });
  return found;
}

}  // namespace qlx
