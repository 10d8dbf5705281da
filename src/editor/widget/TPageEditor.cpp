#include "editor/widget/TPageEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <algorithm>
#include <vector>

#include "editor/PageCheckpoints.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageMimeData.h"

namespace {

// The paragraphs the cursor's selection touches (the caret's paragraph when
// nothing is selected), in document order.
std::vector<QTextBlock> SelectedBlocks(const QTextCursor& cursor) {
  const QTextDocument* document = cursor.document();
  const QTextBlock last = document->findBlock(cursor.selectionEnd());
  std::vector<QTextBlock> blocks;
  for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
       block = block.next()) {
    blocks.push_back(block);
    if (block == last) break;
  }
  return blocks;
}

// Takes a list item out of its list. It keeps the indent it had before it
// became an item: a list's first level sits one indent step in.
void RemoveFromList(const QTextBlock& block) {
  QTextBlockFormat format = block.blockFormat();
  format.setIndent(std::max(0, format.indent() + block.textList()->format().indent() - 1));
  format.clearProperty(QTextFormat::ObjectIndex);
  QTextCursor(block).setBlockFormat(format);
}

// The list at `indent` that the items just before `block` belong to: walking
// back over items of deeper levels, the first item at that level.
QTextList* ListContinuedAt(QTextBlock block, int indent) {
  for (block = block.previous(); block.isValid(); block = block.previous()) {
    QTextList* list = block.textList();
    if (!list || list->format().indent() < indent) return nullptr;
    if (list->format().indent() == indent) return list;
  }
  return nullptr;
}

// Moves the selected `items` of `list` by `delta` levels: into the list of
// that level they continue, else the whole list when every item is selected,
// else into a new list of that level. Below the first level they leave lists.
void MoveListItems(QTextList* list, const std::vector<QTextBlock>& items, int delta) {
  QTextListFormat format = list->format();
  format.setIndent(format.indent() + delta);
  if (format.indent() < 1) {
    for (const QTextBlock& item : items) RemoveFromList(item);
    return;
  }
  QTextList* level = ListContinuedAt(items.front(), format.indent());
  if (!level && qsizetype(items.size()) == list->count()) {
    list->setFormat(format);
    return;
  }
  auto rest = items.begin();
  if (!level) level = QTextCursor(*rest++).createList(format);
  for (; rest != items.end(); ++rest) level->add(*rest);
}

qreal DefaultIndentWidth() {
  static const qreal width = QTextDocument().indentWidth();
  return width;
}

void MakeEmpty(QTextDocument& document) {
  document.clear();
  document.setIndentWidth(DefaultIndentWidth());
}

}  // namespace

TPageEditor::TPageEditor(QWidget* parent) : QTextEdit(parent) {
  setViewportMargins(kMarginLeft, kMarginTop, kMarginRight, 0);
  // The border around the viewport is the widget's own area: fill it like
  // the viewport, with the page background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);

  ConnectDocument();
  connect(this, &QTextEdit::cursorPositionChanged, this, &TPageEditor::CaretMoved);
  connect(this, &QTextEdit::selectionChanged, this, &TPageEditor::CaretMoved);
  connect(this, &QTextEdit::cursorPositionChanged, this, &TPageEditor::EmitCaretFormat);
  connect(this, &QTextEdit::selectionChanged, this, &TPageEditor::EmitCaretFormat);
  connect(this, &QTextEdit::currentCharFormatChanged, this, &TPageEditor::EmitCaretFormat);

  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TPageEditor::ApplyPendingScroll);
  const auto dropPendingScroll = [this] { FPendingScroll = -1; };
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, dropPendingScroll);
  connect(this, &QTextEdit::cursorPositionChanged, this, dropPendingScroll);
}

void TPageEditor::ConnectDocument() {
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (FReplacing) return;
    emit PageModified();
    // Paragraph formats (alignment, lists) change without moving the caret.
    EmitCaretFormat();
  });
}

// The new content is built in a document of its own and then shown: filling
// the shown document would lay it out again after every insertion, which
// made showing a big page many times slower than reading it.
template <typename Replace>
void TPageEditor::ReplaceDocument(Replace replace) {
  {
    const QScopedValueRollback replacing(FReplacing, true);
    auto* fresh = new QTextDocument(this);
    fresh->setDefaultFont(document()->defaultFont());
    fresh->setDocumentMargin(document()->documentMargin());
    fresh->setDefaultTextOption(document()->defaultTextOption());
    replace(*fresh);
    // The editor's first document belongs to the editor and goes with
    // setDocument; the later ones are ours to delete.
    QTextDocument* old = document();
    const bool ours = old->parent() == this;
    setDocument(fresh);
    if (ours) delete old;
    ConnectDocument();
  }
  document()->clearUndoRedoStacks();
  document()->setModified(false);
  setTextCursor(QTextCursor(document()));
  FPendingScroll = -1;
  // The page's own frame margins count into the width of a ruler wrap.
  UpdateLineWrap();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
  EmitCaretFormat();
}

bool TPageEditor::LoadPage(QByteArrayView bytes, QString* error) {
  if (bytes.isEmpty()) {
    ClearPage();
    return true;
  }
  bool loaded = false;
  ReplaceDocument([&](QTextDocument& document) {
    loaded = qlx::ReadPage(bytes, document, error);
    if (!loaded) MakeEmpty(document);
  });
  return loaded;
}

QByteArray TPageEditor::SavePage() const { return qlx::WritePage(*document()); }

void TPageEditor::ClearPage() { ReplaceDocument(MakeEmpty); }

qlx::TEditorSelection TPageEditor::SaveSelection() const {
  const QTextCursor cursor = textCursor();
  qlx::TEditorSelection selection;
  selection.Anchor = cursor.anchor();
  selection.Position = cursor.position();
  selection.VerticalScroll = FPendingScroll >= 0 ? FPendingScroll : verticalScrollBar()->value();
  return selection;
}

void TPageEditor::RestoreSelection(const qlx::TEditorSelection& sel) {
  const int end = document()->characterCount() - 1;
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(sel.Anchor, 0, end));
  cursor.setPosition(std::clamp(sel.Position, 0, end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  FPendingScroll = std::max(0, sel.VerticalScroll);
  ApplyPendingScroll();
}

// A long page is laid out bit by bit after it is loaded, and the scroll
// range grows with it: the saved position is taken up once the range reaches
// it, unless the user moves first.
void TPageEditor::ApplyPendingScroll() {
  if (FPendingScroll < 0) return;
  QScrollBar* bar = verticalScrollBar();
  const int pending = FPendingScroll;
  bar->setValue(std::min(pending, bar->maximum()));
  FPendingScroll = pending > bar->maximum() ? pending : -1;
}

void TPageEditor::SetDefaultPageFont(const QString& family, int pointSize) {
  // The editor hands its own font to the document as the default font.
  QFont pageFont = font();
  pageFont.setFamilies({family});
  if (pointSize > 0) pageFont.setPointSize(pointSize);
  setFont(pageFont);
}

void TPageEditor::SetPageBackground(QColor color) {
  QPalette colors = palette();
  colors.setColor(QPalette::Base,
                  color.isValid() ? color : QApplication::palette(this).color(QPalette::Base));
  setPalette(colors);
}

void TPageEditor::ApplyWrapMode(qlx::TQLXWordWrap mode, int rulerTextWidthPx, bool relayout) {
  FWrapMode = mode;
  FRulerTextWidth = std::max(1, rulerTextWidthPx);
  UpdateLineWrap();
  if (relayout) document()->markContentsDirty(0, document()->characterCount());
}

void TPageEditor::UpdateLineWrap() {
  switch (FWrapMode) {
    case qlx::TQLXWordWrap::wwWindow:
      setLineWrapMode(WidgetWidth);
      break;
    case qlx::TQLXWordWrap::wwRuler: {
      // The editor wraps the whole page at the width; the text column is
      // what the root frame leaves inside it.
      const QTextFrameFormat frame = document()->rootFrame()->frameFormat();
      const qreal around =
          frame.leftMargin() + frame.rightMargin() + 2 * (frame.border() + frame.padding());
      setLineWrapColumnOrWidth(FRulerTextWidth + qRound(around));
      setLineWrapMode(FixedPixelWidth);
      break;
    }
    case qlx::TQLXWordWrap::wwNo:
      setLineWrapMode(NoWrap);
      break;
  }
}

int TPageEditor::CaretLine() const { return textCursor().blockNumber() + 1; }

int TPageEditor::CaretColumn() const { return textCursor().positionInBlock() + 1; }

bool TPageEditor::CanUndo() const { return document()->isUndoAvailable(); }

bool TPageEditor::CanRedo() const { return document()->isRedoAvailable(); }

bool TPageEditor::HasSelection() const { return textCursor().hasSelection(); }

bool TPageEditor::CanDelete() const { return !isReadOnly() && HasSelection(); }

// An invalid value removes the property from every run of the selection (a
// merge can only add properties), keeping the runs' other properties.
void TPageEditor::SetCharProperty(int property, const QVariant& value) {
  if (value.isValid()) {
    QTextCharFormat format;
    format.setProperty(property, value);
    mergeCurrentCharFormat(format);
    return;
  }
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) {
    QTextCharFormat format = currentCharFormat();
    format.clearProperty(property);
    setCurrentCharFormat(format);
    return;
  }
  struct Run {
    int from, to;
    QTextCharFormat format;
  };
  std::vector<Run> runs;
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  for (const QTextBlock& block : SelectedBlocks(cursor)) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int from = std::max(fragment.position(), start);
      const int to = std::min(fragment.position() + fragment.length(), end);
      if (from >= to || !fragment.charFormat().hasProperty(property)) continue;
      QTextCharFormat format = fragment.charFormat();
      format.clearProperty(property);
      runs.push_back({from, to, format});
    }
  }
  cursor.beginEditBlock();
  for (const Run& run : runs) {
    QTextCursor part(document());
    part.setPosition(run.from);
    part.setPosition(run.to, QTextCursor::KeepAnchor);
    part.setCharFormat(run.format);
  }
  cursor.endEditBlock();
}

void TPageEditor::SetBold(bool on) {
  QTextCharFormat format;
  format.setFontWeight(on ? QFont::Bold : QFont::Normal);
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetItalic(bool on) {
  QTextCharFormat format;
  format.setFontItalic(on);
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetUnderline(bool on) {
  QTextCharFormat format;
  format.setFontUnderline(on);
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetStrikeOut(bool on) {
  QTextCharFormat format;
  format.setFontStrikeOut(on);
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetFontFamily(const QString& family) {
  if (family.isEmpty()) return;
  QTextCharFormat format;
  format.setFontFamilies({family});
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetFontPointSize(qreal size) {
  if (size <= 0) return;
  QTextCharFormat format;
  format.setFontPointSize(size);
  mergeCurrentCharFormat(format);
}

void TPageEditor::SetTextColor(QColor c) {
  SetCharProperty(QTextFormat::ForegroundBrush, c.isValid() ? QVariant(QBrush(c)) : QVariant());
}

void TPageEditor::SetTextBackground(QColor c) {
  SetCharProperty(QTextFormat::BackgroundBrush, c.isValid() ? QVariant(QBrush(c)) : QVariant());
}

void TPageEditor::SetParagraphAlignment(Qt::Alignment a) { setAlignment(a); }

void TPageEditor::ToggleList(QTextListFormat::Style style) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  if (QTextList* list = cursor.currentList(); list && list->format().style() == style) {
    for (const QTextBlock& block : SelectedBlocks(cursor))
      if (block.textList()) RemoveFromList(block);
  } else if (list) {
    QTextListFormat format = list->format();
    format.setStyle(style);
    list->setFormat(format);
  } else {
    // The paragraphs' indent moves into the list, whose first level sits
    // one step further in.
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(document()->findBlock(cursor.selectionStart()).blockFormat().indent() + 1);
    QTextBlockFormat unindented;
    unindented.setIndent(0);
    cursor.mergeBlockFormat(unindented);
    cursor.createList(format);
  }
  cursor.endEditBlock();
}

void TPageEditor::ChangeIndent(int delta) {
  QTextCursor cursor = textCursor();
  // The selected items of each list, in document order.
  std::vector<std::pair<QTextList*, std::vector<QTextBlock>>> listItems;
  cursor.beginEditBlock();
  for (const QTextBlock& block : SelectedBlocks(cursor)) {
    if (QTextList* list = block.textList()) {
      auto entry = std::find_if(listItems.begin(), listItems.end(),
                                [list](const auto& e) { return e.first == list; });
      if (entry == listItems.end()) entry = listItems.insert(listItems.end(), {list, {}});
      entry->second.push_back(block);
    } else {
      QTextBlockFormat format = block.blockFormat();
      format.setIndent(std::max(0, format.indent() + delta));
      QTextCursor(block).setBlockFormat(format);
    }
  }
  for (const auto& [list, items] : listItems) MoveListItems(list, items, delta);
  cursor.endEditBlock();
}

void TPageEditor::DeleteSelection() {
  if (isReadOnly()) return;
  QTextCursor cursor = textCursor();
  cursor.removeSelectedText();
  setTextCursor(cursor);
}

bool TPageEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(QLatin1String(kPageMimeType)) || source->hasUrls() ||
         QTextEdit::canInsertFromMimeData(source);
}

QMimeData* TPageEditor::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return QTextEdit::createMimeDataFromSelection();
  return new TPageMimeData(cursor.selection(), document());
}

void TPageEditor::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly()) return;
  const QString pageType = QLatin1String(kPageMimeType);
  if (source->hasFormat(pageType) && InsertPage(source->data(pageType))) return;
  for (const TMimeReader& reader : FMimeReaders) {
    QTextCursor cursor = textCursor();
    if (!reader(*source, cursor)) continue;
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QTextEdit::insertFromMimeData(source);
}

// Inserts a page copied from one of our editors, with its images, at the
// caret as one undoable step. False when the bytes are not a page.
bool TPageEditor::InsertPage(const QByteArray& page) {
  QTextDocument pasted;
  if (!qlx::ReadPage(page, pasted, nullptr)) return false;
  InsertDocument(pasted);
  return true;
}

void TPageEditor::InsertDocument(const QTextDocument& inserted) {
  CopyImageResources(inserted, *document(), ImageNames(inserted));
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertFragment(QTextDocumentFragment(&inserted));
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

TCaretFormat TPageEditor::CaretFormat() const {
  const QFont pageFont = document()->defaultFont();
  const auto resolved = [&](const QTextCharFormat& format) { return format.font().resolve(pageFont); };
  const QTextCursor cursor = textCursor();
  TCaretFormat shown;

  const auto take = [&shown](const QFont& font) {
    shown.Family = font.family();
    shown.PointSize = font.pointSizeF();
    shown.Bold = font.bold();
    shown.Italic = font.italic();
    shown.Underline = font.underline();
    shown.StrikeOut = font.strikeOut();
  };
  take(resolved(cursor.charFormat()));
  if (cursor.hasSelection()) {
    bool first = true;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    for (const QTextBlock& block : SelectedBlocks(cursor)) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() >= end || fragment.position() + fragment.length() <= start) continue;
        const QFont font = resolved(fragment.charFormat());
        if (first) {
          take(font);
          first = false;
          continue;
        }
        if (font.family() != shown.Family) shown.Family.clear();
        if (font.pointSizeF() != shown.PointSize) shown.PointSize = 0;
        shown.Bold = shown.Bold && font.bold();
        shown.Italic = shown.Italic && font.italic();
        shown.Underline = shown.Underline && font.underline();
        shown.StrikeOut = shown.StrikeOut && font.strikeOut();
      }
    }
  }

  const QTextBlock block = cursor.block();
  const Qt::Alignment horizontal = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  if (horizontal & Qt::AlignJustify) shown.Alignment = Qt::AlignJustify;
  else if (horizontal & Qt::AlignHCenter) shown.Alignment = Qt::AlignHCenter;
  else if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) shown.Alignment = Qt::AlignRight;
  if (const QTextList* list = block.textList()) shown.ListStyle = list->format().style();
  return shown;
}

void TPageEditor::EmitCaretFormat() { emit CaretFormatChanged(CaretFormat()); }

int RulerTextWidthPixels(double pageWidthInches, double marginLeftMm, double marginRightMm,
                         double dpi) {
  constexpr double kMmPerInch = 25.4;
  const double textMm = pageWidthInches * kMmPerInch - marginLeftMm - marginRightMm;
  return qRound(textMm / kMmPerInch * dpi) - (TPageEditor::kMarginLeft + TPageEditor::kMarginRight);
}

// Enter starts a paragraph with the format of the one it splits; a
// bookmark stays with the paragraph it was set on.
void TPageEditor::keyPressEvent(QKeyEvent* event) {
  const bool newParagraph = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                            !(event->modifiers() & Qt::ShiftModifier);
  QTextEdit::keyPressEvent(event);
  if (newParagraph && !isReadOnly()) qlx::DropCopiedCheckpoint(textCursor());
}
