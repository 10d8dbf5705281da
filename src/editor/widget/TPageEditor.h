#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QTextEdit>
#include <QTextListFormat>
#include <functional>
#include <vector>

#include "config/TQLXSetting.h"
#include "editor/EditorSelection.h"

// What the format controls show: the format at the caret (that of the text
// typed next), or, with a selection, what the whole selection shares. A
// character property is on only when every selected character has it; the
// family and size are empty (0) when the selection mixes them. Paragraph
// properties are those of the caret's paragraph.
struct TCaretFormat {
  QString Family;
  qreal PointSize = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  Qt::Alignment Alignment = Qt::AlignLeft;  // one of Left, HCenter, Right, Justify
  QTextListFormat::Style ListStyle = QTextListFormat::ListStyleUndefined;  // not in a list

  bool operator==(const TCaretFormat&) const = default;
};

// The page editor: a rich-text editor of one page.
//
// The editor keeps a blank border of kMarginLeft, kMarginTop and kMarginRight
// pixels around the page, drawn in the page background. The border is part
// of the widget, not of the document, so it never changes a stored page; the
// page's own frame margins come inside it. Wrapping is a property of the view
// too: the document's paragraph formats are never rewritten for it.
//
// Copying puts the selection on the clipboard as a page
// (kPageMimeType), as HTML and as plain text; pasting takes a page first,
// then HTML, then plain text.
class TPageEditor : public QTextEdit {
  Q_OBJECT

 public:
  static constexpr int kMarginLeft = 15, kMarginRight = 10, kMarginTop = 5;  // pixels
  static constexpr const char* kPageMimeType = "application/x-quillnest-page";

  explicit TPageEditor(QWidget* parent = nullptr);

  // Replaces the document with the page (empty bytes: an empty page). Never
  // emits PageModified, clears undo history and the modified state and puts
  // the caret at the start. False and *error on a broken page (the editor is
  // left empty).
  bool LoadPage(QByteArrayView bytes, QString* error = nullptr);
  QByteArray SavePage() const;
  // An empty document, without PageModified.
  void ClearPage();
  // Inserts `document` (text, formats and images) at the caret, replacing a
  // selection, as one undoable step.
  void InsertDocument(const QTextDocument& document);

  // The selection and the scroll position, and back; positions outside the
  // document are moved to its end. A scroll position beyond the part of a
  // long page laid out so far is taken up as the layout reaches it.
  // Restoring emits no PageModified.
  qlx::TEditorSelection SaveSelection() const;
  void RestoreSelection(const qlx::TEditorSelection& sel);

  // The font of text that names no font of its own (not stored with pages).
  // A point size of 0 or less keeps the current size.
  void SetDefaultPageFont(const QString& family, int pointSize);
  // The page background; an invalid colour gives the palette's base colour.
  void SetPageBackground(QColor color);

  // Wrap at the window, at rulerTextWidthPx (the text column, inside the
  // page's own frame margins; see RulerTextWidthPixels) or not at all. With
  // `relayout` the whole page is laid out again at once even when its width
  // did not change (after a change of fonts, for one); without it the editor
  // lays out what it shows as it goes.
  void ApplyWrapMode(qlx::TQLXWordWrap mode, int rulerTextWidthPx, bool relayout);
  qlx::TQLXWordWrap WrapMode() const { return FWrapMode; }

  // The caret's paragraph, 1-based, counted through the whole document (each
  // table cell paragraph counts), and its column: 1 + the characters before
  // it in that paragraph.
  int CaretLine() const;
  int CaretColumn() const;

  bool CanUndo() const;
  bool CanRedo() const;
  bool HasSelection() const;
  bool CanDelete() const;  // an editable editor with a selection

  // Formatting of the selection, or of the text typed next when nothing is
  // selected. Each call is one undoable step. An invalid colour removes the
  // colour, so the text shows the default again.
  void SetBold(bool on);
  void SetItalic(bool on);
  void SetUnderline(bool on);
  void SetStrikeOut(bool on);
  void SetFontFamily(const QString& family);
  void SetFontPointSize(qreal size);
  void SetTextColor(QColor c);
  void SetTextBackground(QColor c);
  // Paragraph formatting of the paragraphs the selection touches.
  void SetParagraphAlignment(Qt::Alignment a);
  // Makes the paragraphs a list of `style`; when the caret's paragraph is
  // already in such a list, takes the paragraphs out of their lists; when it
  // is in a list of another style, gives that list the style.
  void ToggleList(QTextListFormat::Style style);
  // Moves the paragraphs one level in (+1) or out (-1). List items move to a
  // nested list level (a whole list when all its items are selected); going
  // out of the first list level ends their list.
  void ChangeIndent(int delta);
  void DeleteSelection();

  TCaretFormat CaretFormat() const;

  // Readers of clipboard formats that other parts of the program add, asked
  // in order after the editor's own page format and before HTML and plain
  // text. A reader returns true when it inserted the data at the cursor.
  using TMimeReader = std::function<bool(const QMimeData& source, QTextCursor& cursor)>;
  void AddMimeReader(TMimeReader reader) { FMimeReaders.push_back(std::move(reader)); }

 signals:
  void PageModified();  // every change of the document except loading and clearing
  void CaretMoved();    // caret or selection moved
  // The caret moved, the selection changed or the text was formatted: the
  // format controls should show this.
  void CaretFormatChanged(const TCaretFormat& format);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Runs `replace` (which replaces the whole document) without PageModified,
  // then resets undo, the modified state, the caret and the scroll position.
  template <typename Replace>
  void ReplaceDocument(Replace replace);
  void ConnectDocument();
  void UpdateLineWrap();
  void ApplyPendingScroll();
  void SetCharProperty(int property, const QVariant& value);
  bool InsertPage(const QByteArray& page);
  void EmitCaretFormat();

  qlx::TQLXWordWrap FWrapMode = qlx::TQLXWordWrap::wwWindow;
  int FRulerTextWidth = 0;
  bool FReplacing = false;
  int FPendingScroll = -1;  // a restored scroll position not reached yet
  std::vector<TMimeReader> FMimeReaders;
};

// Width in pixels of the text when the page wraps at the ruler: the page
// width less its left and right margins (millimetres) converted at `dpi`
// (rounded), less the editor's left and right border.
int RulerTextWidthPixels(double pageWidthInches, double marginLeftMm, double marginRightMm,
                         double dpi);
