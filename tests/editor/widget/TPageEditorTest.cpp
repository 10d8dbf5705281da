/*
 * Drives the page editor widget through its public calls and checks what a user or a stored page
 * would see. Small documents are built in memory, turned into page bytes and loaded, then edited
 * or shown in another way. The outcome is read back as saved bytes, through the editor's document,
 * or as a count of change signals. Comparing saved bytes is the strictest check, since it covers
 * the text, formats and document settings that the page stores. Tests share no editor, but those
 * that copy or paste use the one application clipboard, so each fills it first.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <functional>

#include "PageSamples.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"

namespace {

using qlx::TQLXWordWrap;

// The document lives only during the call. The tests get nothing but its bytes, so whatever they
// find in an editor later has come through the page format.
QByteArray PageOf(const std::function<void(QTextDocument&)>& build) {
  QTextDocument document;
  build(document);
  return qlx::WritePage(document);
}

// "Alpha", a 3 x 3 table with cell texts "r<row>c<column>", "Omega".
QByteArray TablePage() {
  return PageOf([](QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Alpha"));
    // Inserting the table moves the cursor into its first cell, so the cursor has to be moved out
    // again before more text follows.
    QTextTable* table = cursor.insertTable(3, 3);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        table->cellAt(row, column)
            .firstCursorPosition()
            .insertText(QStringLiteral("r%1c%2").arg(row).arg(column));
    // The end of the document is the paragraph after the table. Without this step "Omega" would
    // land in a cell.
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Omega"));
  });
}

QByteArray PlainPage(const QString& text) { return qlx::PageFromPlainText(text); }

// Counts the PageModified signals of an editor.
struct ModifiedCounter {
  // The connection keeps this object's address, so a copy of the counter would not go on counting.
  // Counting starts here: a counter made before a load covers that load too, one made after it
  // does not.
  explicit ModifiedCounter(TPageEditor& editor) {
    QObject::connect(&editor, &TPageEditor::PageModified, [this] { ++count; });
  }
  int count = 0;
};

// The text carried by the event is what gets inserted, so one key code does for any character.
// Events are sent, not posted, so the change and its signals are done when this returns.
void Type(TPageEditor& editor, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(&editor, &press);
  }
}

// The first move sets both ends, the second only the position. An `anchor` greater than `position`
// selects backwards, and equal values give a plain caret.
void Select(TPageEditor& editor, int anchor, int position) {
  QTextCursor cursor(editor.document());
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
}

// Lays the whole page out and gives the width of the first line of the
// block holding `position`: the width of the text column.
qreal LineWidthAt(TPageEditor& editor, int position) {
  // Called for its side effect. Qt lays a document out lazily, and asking for the full size
  // finishes the layout, so that the block has a first line to measure.
  editor.document()->documentLayout()->documentSize();
  return editor.document()->findBlock(position).layout()->lineAt(0).width();
}

class RichPage : public ::testing::TestWithParam<qlx::pagesamples::Sample> {};

// Loading, showing and saving never touch what the page stores.
TEST_P(RichPage, LoadsAndSavesTheSameBytesWhateverTheView) {
  const QByteArray page = PageOf(GetParam().build);
  TPageEditor editor;
  ModifiedCounter modified(editor);
  QString error;
  ASSERT_TRUE(editor.LoadPage(page, &error)) << error.toStdString();
  // Saving once before the view is touched separates a fault in loading or saving from one in the
  // view calls below.
  EXPECT_EQ(editor.SavePage(), page);

  editor.SetDefaultPageFont(QStringLiteral("DejaVu Serif"), 19);
  EXPECT_EQ(editor.document()->defaultFont().families(), QStringList{"DejaVu Serif"});
  EXPECT_EQ(editor.document()->defaultFont().pointSize(), 19);
  editor.SetPageBackground(QColor(20, 30, 40));
  editor.ApplyWrapMode(TQLXWordWrap::wwRuler, 300, true);
  editor.ApplyWrapMode(TQLXWordWrap::wwNo, 300, true);
  // Anchor 3 and position 1 select backwards. Samples too short for this are fine, because
  // positions outside the page are clamped.
  editor.RestoreSelection({3, 1, 0, {}});
  EXPECT_EQ(editor.SavePage(), page);
  // The counter was made before the load, so this covers loading as well as the view changes.
  EXPECT_EQ(modified.count, 0);
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.document()->isModified());
}

// The sample names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, RichPage, ::testing::ValuesIn(qlx::pagesamples::RichSamples()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageEditor, OnlyUserChangesSignalPageModified) {
  TPageEditor editor;
  ModifiedCounter modified(editor);
  ASSERT_TRUE(editor.LoadPage(TablePage()));
  editor.ApplyWrapMode(TQLXWordWrap::wwRuler, 200, true);
  editor.ApplyWrapMode(TQLXWordWrap::wwWindow, 0, true);
  editor.RestoreSelection({2, 4, 0, {}});
  EXPECT_EQ(modified.count, 0);

  Type(editor, QStringLiteral("xy"));
  // One signal for each typed character.
  EXPECT_EQ(modified.count, 2);
  EXPECT_TRUE(editor.CanUndo());
  EXPECT_TRUE(editor.document()->isModified());
  editor.undo();
  // An undo is a change by the user too: 2 typed characters and 1 undo make 3. The count must then
  // stay at 3 through the load and the clear below.
  EXPECT_EQ(modified.count, 3);
  EXPECT_TRUE(editor.CanRedo());

  // A new page starts without history, modified state or signal.
  ASSERT_TRUE(editor.LoadPage(PlainPage(QStringLiteral("other"))));
  editor.ClearPage();
  EXPECT_EQ(modified.count, 3);
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_FALSE(editor.CanRedo());
  EXPECT_FALSE(editor.document()->isModified());
}

// Nothing of the page shown before survives a clear: not its frame, indent
// width or title, nor the format the caret would type with.
TEST(PageEditor, ClearPageGivesAFreshEmptyPage) {
  // An editor that never held a page gives the bytes a cleared one is measured against.
  const QByteArray emptyPage = TPageEditor().SavePage();
  TPageEditor editor;
  // The margin, indent width and title belong to the frame and the document and are covered by
  // comparing bytes. The bold format also reaches the caret, which only typing can show.
  ASSERT_TRUE(editor.LoadPage(PageOf([](QTextDocument& document) {
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(30);
    document.rootFrame()->setFrameFormat(frame);
    document.setIndentWidth(12);
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("title"));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor(&document).insertText(QStringLiteral("bold"), bold);
  })));
  editor.moveCursor(QTextCursor::End);
  // A precondition: the caret at the end takes the format of the character before it. If it were
  // not bold here, the check after typing would prove nothing.
  ASSERT_EQ(editor.currentCharFormat().fontWeight(), QFont::Bold);

  editor.ClearPage();
  // Compared before typing, since the typed text changes the page.
  EXPECT_EQ(editor.SavePage(), emptyPage);
  Type(editor, QStringLiteral("new"));
  EXPECT_NE(editor.document()->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);

  // An empty page is the same as a clear.
  ASSERT_TRUE(editor.LoadPage(QByteArrayView()));
  // The typed "new" was on the page until this load, so equal bytes show that the empty input
  // replaced it and was not just ignored.
  EXPECT_EQ(editor.SavePage(), emptyPage);
}

TEST(PageEditor, BrokenPagesFailAndLeaveTheEditorEmpty) {
  const QByteArray good = TablePage();
  QByteArray flipped = good;
  // Exclusive or with a value other than zero changes the byte whatever it was, and the length
  // stays the same. Only the content can give this page away.
  flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5A);
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"not a page", QByteArray("plain words, not a page")},
      {"truncated", good.left(good.size() - 30)},
      {"one byte changed", flipped},
  };
  // The indent width is set as well as text, so that a setting left over from this page would show
  // in the saved bytes even when the text is gone.
  const QByteArray shownBefore = PageOf([](QTextDocument& document) {
    document.setIndentWidth(12);
    QTextCursor(&document).insertText(QStringLiteral("shown before"));
  });
  const QByteArray emptyPage = TPageEditor().SavePage();
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TPageEditor editor;
    ASSERT_TRUE(editor.LoadPage(shownBefore));
    // Made after the good page is loaded, so it counts only what the failed load signals.
    ModifiedCounter modified(editor);
    QString error;
    EXPECT_FALSE(editor.LoadPage(bytes, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(editor.toPlainText(), QString());
    // A failed load does not keep the page shown before: the editor ends up like a new one, not
    // half filled.
    EXPECT_EQ(editor.SavePage(), emptyPage);
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(modified.count, 0);
  }
}

TEST(PageEditor, SelectionsComeBackOnTheReloadedPage) {
  const QByteArray page = TablePage();
  TPageEditor editor;
  ASSERT_TRUE(editor.LoadPage(page));
  // The table is the only frame inside the root frame. With no child frame, value(0) gives null
  // and the assertion below stops the test.
  auto* table = qobject_cast<QTextTable*>(editor.document()->rootFrame()->childFrames().value(0));
  ASSERT_NE(table, nullptr);
  const int cell00 = table->cellAt(0, 0).firstPosition();
  // A selection from a cell into another ends on a cell boundary.
  Select(editor, cell00, table->cellAt(1, 1).firstPosition() + 1);
  // Read back rather than worked out, because the position asked for, one character into the cell,
  // is not the one the cursor settles on.
  const int cell11 = editor.textCursor().position();
  // The character count includes the separator that closes the last paragraph, so the last caret
  // position is one less.
  const int end = editor.document()->characterCount() - 1;

  struct Case {
    const char* name;
    int anchor, position;  // as saved
    int wantAnchor, wantPosition;
    bool cellRange;
  };
  // "Alpha" takes positions 0 to 5, so going from 5 back to 1 stays in one paragraph. In the last
  // case end + 40 becomes end and -3 becomes 0. That selection spans the whole table, yet it is no
  // cell range because both ends lie outside it.
  const std::vector<Case> cases = {
      {"caret", 3, 3, 3, 3, false},
      {"backwards in a paragraph", 5, 1, 5, 1, false},
      {"table cell range", cell00, cell11, cell00, cell11, true},
      {"beyond the end", end + 40, -3, end, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh page. The load replaces the contents, so `table` must not be
    // used from here on. The positions stay right because the same page is loaded.
    ASSERT_TRUE(editor.LoadPage(page));
    editor.RestoreSelection({c.anchor, c.position, 0, {}});
    const QTextCursor cursor = editor.textCursor();
    EXPECT_EQ(cursor.anchor(), c.wantAnchor);
    EXPECT_EQ(cursor.position(), c.wantPosition);
    EXPECT_EQ(cursor.hasComplexSelection(), c.cellRange);
    if (c.cellRange) {
      int row = -1, rows = -1, column = -1, columns = -1;
      cursor.selectedTableCells(&row, &rows, &column, &columns);
      // First row 0 and 2 rows, first column 0 and 2 columns: the block from cell 0,0 to cell 1,1.
      EXPECT_EQ((std::vector<int>{row, rows, column, columns}), (std::vector<int>{0, 2, 0, 2}));
    }
    // Saving gives the clamped ends, not the values that were passed in.
    const qlx::TEditorSelection saved = editor.SaveSelection();
    EXPECT_EQ(saved.Anchor, c.wantAnchor);
    EXPECT_EQ(saved.Position, c.wantPosition);
  }
}

// A long page is laid out in steps after loading; the saved scroll position
// is reached once the layout gets there.
TEST(PageEditor, RestoringASelectionScrollsBackOnALongPage) {
  QStringList lines;
  for (int i = 0; i < 20000; ++i) lines << QStringLiteral("paragraph %1").arg(i);
  const QByteArray page = PlainPage(lines.join(u'\n'));

  TPageEditor editor;
  editor.resize(300, 200);
  editor.show();
  ASSERT_TRUE(editor.LoadPage(page));
  QScrollBar* bar = editor.verticalScrollBar();
  // The layout must be finished before going to the end, or `bottom` would be measured on a page
  // only partly laid out.
  editor.document()->documentLayout()->documentSize();
  editor.moveCursor(QTextCursor::End);
  const int bottom = bar->value();
  editor.moveCursor(QTextCursor::Start);
  // Three quarters down is neither end of the range, so a scroll bar that merely stopped at its
  // top or bottom cannot pass.
  bar->setValue(bottom * 3 / 4);
  const qlx::TEditorSelection saved = editor.SaveSelection();
  // Makes sure the position is far enough down for the test to mean something on a page laid out
  // in steps.
  ASSERT_GT(saved.VerticalScroll, 100000);

  // Drops the old scroll position, so that reaching it again can only come from the restore.
  editor.ClearPage();
  ASSERT_TRUE(editor.LoadPage(page));
  editor.RestoreSelection(saved);
  EXPECT_EQ(editor.SaveSelection(), saved);  // also before the layout gets there
  QDeadlineTimer layoutDone(20000);
  // The layout goes on inside the event loop, so events have to be processed while waiting. After
  // 20 seconds the loop gives up and the check below fails instead of the test hanging.
  while (bar->value() != saved.VerticalScroll && !layoutDone.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(bar->value(), saved.VerticalScroll);
}

TEST(PageEditor, RulerTextWidthIsThePrintableWidthLessTheEditorBorder) {
  // The paper width is in inches, the two page margins are in millimetres.
  struct Case {
    double inches, left, right, dpi;
    int pixels;
  };
  // 8.5 in less 2 x 20 mm is 175.9 mm: 664.8 pixels at 96 dpi.
  const std::vector<Case> cases = {
      {8.5, 20, 20, 96, 665 - 25},
      {8.5, 20, 20, 120, 831 - 25},
      {8.5, 25.4, 25.4, 100, 650 - 25},
      {8.27, 0, 0, 72, 595 - 25},
  };
  // The width is rounded to the nearest pixel: 664.8 goes up to 665, while 8.27 in at 72 dpi is
  // 595.4 and goes down to 595. With two margins of 25.4 mm, 8.5 in leaves 6.5 in, or 650 pixels
  // at 100 dpi. The border of 25 then comes off each.
  for (const Case& c : cases)
    EXPECT_EQ(RulerTextWidthPixels(c.inches, c.left, c.right, c.dpi), c.pixels)
        << c.inches << " " << c.left << " " << c.right << " " << c.dpi;
}

TEST(PageEditor, WrapModesSetTheTextColumn) {
  const QString words = QStringLiteral("word ").repeated(300);
  // Two margins tell the text column from the column plus its margins: the ruler width has to come
  // out as 250 with either.
  for (const int frameMargin : {4, 30}) {
    SCOPED_TRACE(frameMargin);
    TPageEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(editor.LoadPage(PageOf([&](QTextDocument& document) {
      QTextFrameFormat frame = document.rootFrame()->frameFormat();
      frame.setMargin(frameMargin);
      document.rootFrame()->setFrameFormat(frame);
      QTextCursor(&document).insertText(words);
    })));
    // A function and not a value, because the viewport changes with each resize. With a margin of
    // 30 the column is 60 pixels narrower than the viewport.
    const auto viewportColumn = [&] { return editor.viewport()->width() - 2 * frameMargin; };

    EXPECT_EQ(editor.WrapMode(), TQLXWordWrap::wwWindow);
    EXPECT_EQ(LineWidthAt(editor, 0), viewportColumn());

    editor.ApplyWrapMode(TQLXWordWrap::wwRuler, 250, true);
    EXPECT_EQ(editor.WrapMode(), TQLXWordWrap::wwRuler);
    EXPECT_EQ(LineWidthAt(editor, 0), 250);

    editor.ApplyWrapMode(TQLXWordWrap::wwNo, 250, true);
    EXPECT_EQ(editor.WrapMode(), TQLXWordWrap::wwNo);
    editor.document()->documentLayout()->documentSize();
    // The 1500 characters form one paragraph, so without wrapping they make exactly one line.
    EXPECT_EQ(editor.document()->begin().layout()->lineCount(), 1);

    // At the window the column follows the editor's width; at the ruler it
    // does not.
    editor.ApplyWrapMode(TQLXWordWrap::wwWindow, 250, true);
    editor.resize(600, 300);
    EXPECT_EQ(LineWidthAt(editor, 0), viewportColumn());
    // The last argument is false here and true above, so the ruler column is checked with both.
    editor.ApplyWrapMode(TQLXWordWrap::wwRuler, 250, false);
    editor.resize(500, 300);
    EXPECT_EQ(LineWidthAt(editor, 0), 250);
  }
}

TEST(PageEditor, CaretLineAndColumnCountParagraphsAndCharacters) {
  TPageEditor editor;
  ASSERT_TRUE(editor.LoadPage(PlainPage(QStringLiteral("ab\ncde\n\nf"))));
  int moves = 0;
  QObject::connect(&editor, &TPageEditor::CaretMoved, [&] { ++moves; });
  struct Case {
    int position, line, column;
  };
  const std::vector<Case> cases = {{0, 1, 1}, {2, 1, 3}, {3, 2, 1},
                                   {6, 2, 4}, {7, 3, 1}, {9, 4, 2}};
  for (const Case& c : cases) {
    Select(editor, c.position, c.position);
    EXPECT_EQ(editor.CaretLine(), c.line) << c.position;
    EXPECT_EQ(editor.CaretColumn(), c.column) << c.position;
  }
  // The caret already stands at 0 after the load, so the first case need not signal. The other
  // five each move it.
  EXPECT_GE(moves, int(cases.size()) - 1);
}

TEST(PageEditor, BorderIsPaintedInThePageBackground) {
  TPageEditor editor;
  editor.resize(200, 120);
  editor.show();
  // The frame width depends on the style, so the margins are measured from its inner edge.
  const int frame = editor.frameWidth();
  const QRect viewport = editor.viewport()->geometry();
  EXPECT_EQ(viewport.left(), frame + TPageEditor::kMarginLeft);
  EXPECT_EQ(viewport.top(), frame + TPageEditor::kMarginTop);
  // QRect::right() is the last column inside the rectangle, not the one after it, hence the 1.
  EXPECT_EQ(editor.width() - 1 - viewport.right(), frame + TPageEditor::kMarginRight);

  const QColor page(10, 200, 30);
  editor.SetPageBackground(page);
  const QImage image = editor.grab().toImage();
  const int middle = editor.height() / 2;
  // Samples are taken in the middle of each margin strip, clear of the frame and the viewport.
  // Image pixels are addressed by widget coordinates, which needs a device pixel ratio of 1.
  EXPECT_EQ(image.pixelColor(frame + TPageEditor::kMarginLeft / 2, middle), page);
  EXPECT_EQ(image.pixelColor(editor.width() - 1 - frame - TPageEditor::kMarginRight / 2, middle),
            page);
  EXPECT_EQ(image.pixelColor(editor.width() / 2, frame + TPageEditor::kMarginTop / 2), page);
  EXPECT_EQ(image.pixelColor(viewport.center()), page);

  // An invalid colour takes the page's own background away and brings back the application's.
  editor.SetPageBackground(QColor());
  EXPECT_EQ(editor.palette().color(QPalette::Base),
            QApplication::palette(&editor).color(QPalette::Base));
}

TEST(PageEditor, CopyAndPasteKeepOurFormatsAndImages) {
  const QString imageName = QStringLiteral("dot.png");
  TPageEditor source;
  ASSERT_TRUE(source.LoadPage(PageOf([&](QTextDocument& document) {
    // The text refers to the image only by name. The bytes are a resource of the document, so a
    // copy has to carry them separately.
    document.addResource(QTextDocument::ImageResource, QUrl(imageName),
                         qlx::pagesamples::PngBytes(4, 4, 0xFF0000));
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold"), bold);
    cursor.insertImage(imageName);
  })));
  source.selectAll();
  source.copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  // The page format keeps what this editor stores, while the HTML and the plain text are there for
  // programs that cannot read it.
  EXPECT_TRUE(copied->hasFormat(QLatin1String(TPageEditor::kPageMimeType)));
  EXPECT_TRUE(copied->hasHtml());
  EXPECT_EQ(copied->text(), source.textCursor().selection().toPlainText());

  TPageEditor target;
  ModifiedCounter modified(target);
  target.paste();
  EXPECT_GT(modified.count, 0);
  // The image has a format of its own, so the bold text is a fragment by itself and the first one
  // holds exactly "bold".
  const QTextFragment first = target.document()->begin().begin().fragment();
  EXPECT_EQ(first.text(), QStringLiteral("bold"));
  EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(target.document()->resource(QTextDocument::ImageResource, QUrl(imageName)).isValid());
  // The image goes along when the pasted page is stored.
  QTextDocument stored;
  ASSERT_TRUE(qlx::ReadPage(target.SavePage(), stored, nullptr));
  // `stored` has no resources but those read from the page, so the image must be in the saved
  // bytes.
  EXPECT_TRUE(stored.resource(QTextDocument::ImageResource, QUrl(imageName)).isValid());
}

TEST(PageEditor, PastesHtmlAndTextFromOtherPrograms) {
  TPageEditor editor;
  auto* html = new QMimeData;
  html->setHtml(QStringLiteral("<p>plain <i>slanted</i></p>"));
  // The clipboard takes ownership of the data, so the test does not delete it.
  QApplication::clipboard()->setMimeData(html);
  editor.paste();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("plain slanted"));
  QTextCursor cursor(editor.document());
  // A cursor reports the format of the character before it. "plain " takes 6 characters, so
  // position 8 looks at the "l" of "slanted".
  cursor.setPosition(8);
  EXPECT_TRUE(cursor.charFormat().fontItalic());

  editor.ClearPage();
  QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
  editor.paste();
  // The line break in plain text starts a new paragraph, not a new line inside the same one.
  EXPECT_EQ(editor.document()->blockCount(), 2);
}

// Each command changes the selected word only, as one undoable step.
TEST(PageEditor, FormattingCommandsChangeTheSelectionInOneStep) {
  // `apply` runs a command and `applied` tells whether a character has its effect. It must be
  // false for the plain text of the page, or the check outside the selection would fail.
  struct Case {
    const char* name;
    std::function<void(TPageEditor&)> apply;
    std::function<bool(const QTextCharFormat&)> applied;
  };
  const QColor red(200, 0, 0);
  const std::vector<Case> cases = {
      {"bold", [](auto& e) { e.SetBold(true); },
       [](auto& f) { return f.fontWeight() == QFont::Bold; }},
      {"italic", [](auto& e) { e.SetItalic(true); }, [](auto& f) { return f.fontItalic(); }},
      {"underline", [](auto& e) { e.SetUnderline(true); },
       [](auto& f) { return f.fontUnderline(); }},
      {"strike out", [](auto& e) { e.SetStrikeOut(true); },
       [](auto& f) { return f.fontStrikeOut(); }},
      {"family", [](auto& e) { e.SetFontFamily(QStringLiteral("DejaVu Serif")); },
       [](auto& f) { return f.fontFamilies().toStringList() == QStringList{"DejaVu Serif"}; }},
      {"size", [](auto& e) { e.SetFontPointSize(21); },
       [](auto& f) { return f.fontPointSize() == 21; }},
      {"colour", [&](auto& e) { e.SetTextColor(red); },
       [&](auto& f) { return f.foreground().color() == red; }},
      {"background", [&](auto& e) { e.SetTextBackground(red); },
       [&](auto& f) { return f.background().color() == red; }},
  };
  const QByteArray page = PlainPage(QStringLiteral("one two three"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPageEditor editor;
    ASSERT_TRUE(editor.LoadPage(page));
    ModifiedCounter modified(editor);
    // Positions 4 to 7 are the word "two".
    Select(editor, 4, 7);
    c.apply(editor);
    // Only that there is a signal matters here, not how many a command gives.
    EXPECT_GT(modified.count, 0);
    QTextCursor probe(editor.document());
    // Position 5 looks at the "t" of "two", position 2 below at the "n" of "one", which is outside
    // the selection.
    probe.setPosition(5);
    EXPECT_TRUE(c.applied(probe.charFormat()));
    probe.setPosition(2);
    EXPECT_FALSE(c.applied(probe.charFormat()));
    editor.undo();
    // One undo must bring back the exact bytes. A command that made two steps would leave half its
    // change behind.
    EXPECT_EQ(editor.SavePage(), page);
  }
}

TEST(PageEditor, NoColourRemovesTheColourAndKeepsTheRest) {
  TPageEditor editor;
  // Two runs share their colours but differ in weight and slant, so a command that gave the whole
  // selection one format would lose the bold or the italic.
  ASSERT_TRUE(editor.LoadPage(PageOf([](QTextDocument& document) {
    QTextCharFormat boldRed;
    boldRed.setFontWeight(QFont::Bold);
    boldRed.setForeground(QColor(200, 0, 0));
    boldRed.setBackground(QColor(0, 0, 200));
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("ab"), boldRed);
    QTextCharFormat italicRed = boldRed;
    italicRed.setFontWeight(QFont::Normal);
    italicRed.setFontItalic(true);
    cursor.insertText(QStringLiteral("cd"), italicRed);
  })));
  editor.selectAll();
  editor.SetTextColor(QColor());
  editor.SetTextBackground(QColor());
  QTextCursor probe(editor.document());
  probe.setPosition(1);
  // Asks for the property and not the colour, because a brush that is set but looks like the
  // default would still be stored with the text.
  EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::BackgroundBrush));
  EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
  probe.setPosition(3);
  EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_TRUE(probe.charFormat().fontItalic());
  // Two undos for two commands: the first brings the background back, the second the text colour.
  editor.undo();
  editor.undo();
  probe.setPosition(3);
  EXPECT_EQ(probe.charFormat().foreground().color(), QColor(200, 0, 0));
}

TEST(PageEditor, ListsToggleAndChangeStyle) {
  TPageEditor editor;
  ASSERT_TRUE(editor.LoadPage(PlainPage(QStringLiteral("one\ntwo\nthree"))));
  QTextBlockFormat indented;
  indented.setIndent(1);
  editor.textCursor().mergeBlockFormat(indented);  // the first paragraph sits one step in
  editor.selectAll();

  editor.ToggleList(QTextListFormat::ListDisc);
  QTextList* list = editor.document()->begin().textList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
  // The new list sits one step deeper than the first selected paragraph: 1 + 1 = 2.
  EXPECT_EQ(list->format().indent(), 2);

  editor.ToggleList(QTextListFormat::ListDecimal);
  // Choosing another style changes the list in place, so the paragraphs still belong to the same
  // object.
  EXPECT_EQ(editor.document()->lastBlock().textList(), list);
  EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);

  // Choosing the style the list already has removes it. Its indent less one step, 2 - 1 = 1, goes
  // to all three paragraphs. A list without paragraphs is deleted, so `list` is not used after
  // this.
  editor.ToggleList(QTextListFormat::ListDecimal);
  for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
    EXPECT_EQ(block.textList(), nullptr);
    EXPECT_EQ(block.blockFormat().indent(), 1);  // back where the paragraphs were
  }
}

TEST(PageEditor, IndentNestsListItemsAndMovesParagraphs) {
  TPageEditor editor;
  ASSERT_TRUE(editor.LoadPage(PlainPage(QStringLiteral("one\ntwo\nthree\nafter"))));
  QTextDocument* document = editor.document();
  // The selection ends right at the start of "three", and that is enough to include the paragraph.
  // "after" stays out of the list.
  Select(editor, 0, document->findBlockByNumber(2).position());
  editor.ToggleList(QTextListFormat::ListDecimal);
  QTextList* top = document->begin().textList();
  ASSERT_NE(top, nullptr);
  const auto block = [&](int n) { return document->findBlockByNumber(n); };
  const auto caretIn = [&](int n) { Select(editor, block(n).position(), block(n).position()); };

  caretIn(1);
  const QByteArray beforeIndent = editor.SavePage();
  editor.ChangeIndent(+1);
  QTextList* nested = block(1).textList();
  ASSERT_NE(nested, top);
  EXPECT_EQ(nested->format().indent(), 2);
  EXPECT_EQ(block(0).textList(), top);
  EXPECT_EQ(block(2).textList(), top);
  editor.undo();
  EXPECT_EQ(editor.SavePage(), beforeIndent);
  // The undo took the nested list away and may have moved the caret, so both are set up again
  // before going on.
  caretIn(1);
  editor.ChangeIndent(+1);
  nested = block(1).textList();

  caretIn(2);
  editor.ChangeIndent(+1);  // continues the nested list before it
  EXPECT_EQ(block(2).textList(), nested);
  // Items count from 0, so this is the second one of the nested list.
  EXPECT_EQ(nested->itemNumber(block(2)), 1);

  Select(editor, block(1).position(), block(2).position());
  editor.ChangeIndent(-1);  // back into the top list, numbered in order
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(block(n).textList(), top) << n;
    EXPECT_EQ(top->itemNumber(block(n)), n) << n;
  }

  // Takes in all four paragraphs, and the selection stays in place for the commands that follow.
  Select(editor, 0, block(3).position() + 2);
  editor.ChangeIndent(-1);  // out of the first level: no list any more
  editor.ChangeIndent(+1);
  editor.ChangeIndent(+1);
  // The first step leaves the four paragraphs at 0, where "after" already was. The next three go
  // to 1, 2 and back to 1.
  editor.ChangeIndent(-1);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(block(n).textList(), nullptr) << n;
    EXPECT_EQ(block(n).blockFormat().indent(), 1) << n;
  }
  editor.ChangeIndent(-1);
  // The first step goes from 1 to 0, and this one must stop there rather than go below zero.
  editor.ChangeIndent(-1);
  EXPECT_EQ(block(3).blockFormat().indent(), 0);
}

TEST(PageEditor, DeleteNeedsAnEditableEditorWithASelection) {
  TPageEditor editor;
  ASSERT_TRUE(editor.LoadPage(PlainPage(QStringLiteral("keep drop"))));
  EXPECT_FALSE(editor.HasSelection());
  EXPECT_FALSE(editor.CanDelete());
  // Positions 4 to 9 are the space and "drop", so deleting them leaves "keep" without a trailing
  // space.
  Select(editor, 4, 9);
  EXPECT_TRUE(editor.HasSelection());
  EXPECT_TRUE(editor.CanDelete());

  editor.setReadOnly(true);
  EXPECT_FALSE(editor.CanDelete());
  // The command itself refuses on a read-only editor, so callers that skip CanDelete do no harm to
  // the text.
  editor.DeleteSelection();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("keep drop"));

  editor.setReadOnly(false);
  // The selection outlived the read-only spell, so this deletes without selecting again.
  editor.DeleteSelection();
  EXPECT_EQ(editor.toPlainText(), QStringLiteral("keep"));
  EXPECT_TRUE(editor.CanUndo());
}

}  // namespace
