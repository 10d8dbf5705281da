/*
 * Builds documents for the page tests and turns a document into text, so that two documents can be
 * compared. Named builders cover one area of rich text each, and a seeded builder makes random
 * documents whose steps repeat for the same seed. The description walks from the root frame
 * through tables, cells and paragraphs. It leaves out object numbers and joins neighbouring runs
 * of equal format, since those can differ between documents that look the same.
 */
#include "PageSamples.h"

#include <QBuffer>
#include <QDebug>
#include <QTextBlock>
#include <QImage>
#include <QLinearGradient>
#include <QPen>
#include <QPointer>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace qlx::pagesamples {
namespace {

QTextCharFormat Bold() {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  return format;
}

void AddImage(QTextDocument& document, const QString& name, int size, unsigned rgb) {
  // The resource is stored as encoded PNG bytes, not as a decoded image. FramesAndImages adds one
  // of the other kind, so both occur.
  document.addResource(QTextDocument::ImageResource, QUrl(name), PngBytes(size, size, rgb));
}

void CharacterFormats(QTextDocument& document) {
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("plain "));
  // Giving a format sets it for this text alone. A call without one takes the format in force at
  // the cursor.
  cursor.insertText(QStringLiteral("bold "), Bold());
  QTextCharFormat italic;
  italic.setFontItalic(true);
  italic.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  italic.setUnderlineColor(QColor(200, 0, 0));
  cursor.insertText(QStringLiteral("wavy italic "), italic);
  QTextCharFormat font;
  font.setFontFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
  font.setFontPointSize(17.5);
  font.setFontStrikeOut(true);
  font.setFontCapitalization(QFont::SmallCaps);
  // Letter spacing is a percentage unless another type is set, so this is 120 percent of the
  // normal spacing.
  font.setFontLetterSpacing(120);
  font.setForeground(QColor(10, 120, 30));
  // A patterned brush, so that the brush style has to be kept along with the colour.
  font.setBackground(QBrush(QColor(250, 250, 100), Qt::Dense4Pattern));
  cursor.insertText(QStringLiteral("serif struck "), font);
  QTextCharFormat raised;
  raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  raised.setToolTip(QStringLiteral("a tip"));
  raised.setTextOutline(QPen(Qt::blue, 0.5, Qt::DashLine));
  cursor.insertText(QStringLiteral("2"), raised);
  QLinearGradient gradient(0, 0, 10, 0);
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, Qt::black);
  QTextCharFormat shaded;
  shaded.setBackground(gradient);
  shaded.setProperty(QTextFormat::UserProperty + 1, QStringLiteral("user text"));
  // One property that nests a number, a fraction, a string and a map inside a list, to take values
  // through more than one level.
  shaded.setProperty(QTextFormat::UserProperty + 2,
                     QVariantList{1, 2.5, QStringLiteral("x"), QVariantMap{{"k", true}}});
  cursor.insertText(QStringLiteral(" shaded"), shaded);
}

void ParagraphFormats(QTextDocument& document) {
  QTextCursor cursor(&document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setHeadingLevel(1);
  centred.setTopMargin(12);
  cursor.setBlockFormat(centred);
  cursor.insertText(QStringLiteral("Heading"), Bold());
  QTextBlockFormat indented;
  indented.setIndent(2);
  // A negative text indent makes the first line hang out to the left of the rest.
  indented.setTextIndent(-8);
  indented.setLeftMargin(5.5);
  indented.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
  indented.setNonBreakableLines(true);
  indented.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  // The delimiter matters for the second tab alone, which aligns text on the full stop.
  indented.setTabPositions({QTextOption::Tab(40, QTextOption::RightTab),
                            QTextOption::Tab(90, QTextOption::DelimiterTab, u'.')});
  indented.setBackground(QColor(240, 240, 255));
  cursor.insertBlock(indented);
  cursor.insertText(QStringLiteral("indented\twith tabs"));
  QTextBlockFormat right;
  // AlignAbsolute keeps the text on the right although the paragraph runs from right to left,
  // where plain AlignRight would be mirrored.
  right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  right.setLayoutDirection(Qt::RightToLeft);
  QTextCharFormat blockChar;
  blockChar.setFontPointSize(20);
  cursor.insertBlock(right, blockChar);  // an empty paragraph keeps its character format
  // A default block format drops the right alignment, which insertBlock() without arguments would
  // carry over.
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText(QStringLiteral("last"));
  // Title and indent width belong to the document, not to a paragraph. Describer prints both in
  // its first line.
  document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Paragraphs"));
  document.setIndentWidth(30);
}

void NestedLists(QTextDocument& document) {
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("before"));
  cursor.insertBlock();
  // The paragraph at the cursor becomes the first item, and paragraphs inserted from there stay in
  // the list, because the block format carries the membership.
  QTextList* outer = cursor.createList(QTextListFormat::ListDecimal);
  cursor.insertText(QStringLiteral("one"));
  cursor.insertBlock();
  QTextListFormat innerFormat;
  innerFormat.setStyle(QTextListFormat::ListLowerAlpha);
  innerFormat.setIndent(2);
  innerFormat.setNumberPrefix(QStringLiteral("("));
  innerFormat.setNumberSuffix(QStringLiteral(")"));
  // Moves the current paragraph from the outer list into a new one. Qt lists do not contain each
  // other: the nesting shows in the indent alone.
  QTextList* inner = cursor.createList(innerFormat);
  cursor.insertText(QStringLiteral("one a"));
  cursor.insertBlock();
  inner->add(cursor.block());
  cursor.insertText(QStringLiteral("one b"));
  cursor.insertBlock();
  // The new paragraph was still an item of the inner list; adding it to the outer one moves it
  // over.
  outer->add(cursor.block());
  cursor.insertText(QStringLiteral("two"));
  // Works on a copy of the current block format, so the paragraph keeps its place in the list when
  // the marker is set.
  QTextBlockFormat checked = cursor.blockFormat();
  checked.setMarker(QTextBlockFormat::MarkerType::Checked);
  cursor.setBlockFormat(checked);
  // A plain block format has no list in it, so this paragraph stands outside both lists.
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText(QStringLiteral("between"));
  cursor.insertBlock();
  outer->add(cursor.block());  // the outer list goes on after a plain paragraph
  cursor.insertText(QStringLiteral("three"));
}

void Tables(QTextDocument& document) {
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("a table:"));
  QTextTableFormat format;
  format.setBorder(1.5);
  format.setCellPadding(3);
  format.setCellSpacing(0);
  format.setHeaderRowCount(1);
  format.setBorderCollapse(true);
  // One constraint per column, with each kind of length used once: percentage, fixed and variable.
  format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 40),
                                    QTextLength(QTextLength::FixedLength, 80),
                                    QTextLength(QTextLength::VariableLength, 0)});
  QTextTable* table = cursor.insertTable(4, 3, format);
  table->mergeCells(0, 0, 1, 3);  // header across the table
  // Covers rows 1 and 2 in columns 0 and 1. Column 2 stays unmerged in both rows, and the nested
  // table goes into cell (1, 2).
  table->mergeCells(1, 0, 2, 2);  // a 2x2 block
  QTextTableCellFormat cellFormat;
  cellFormat.setBackground(QColor(220, 230, 255));
  cellFormat.setLeftPadding(6);
  cellFormat.setTopBorder(2);
  cellFormat.setTopBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
  cellFormat.setBottomBorderBrush(QColor(Qt::red));
  table->cellAt(0, 0).setFormat(cellFormat);
  // Cell positions are asked for after the merges. A merged cell is reached through its top left
  // place, here (0, 0) for the header that spans three columns.
  cursor = table->cellAt(0, 0).firstCursorPosition();
  cursor.insertText(QStringLiteral("Header"), Bold());
  cursor = table->cellAt(1, 0).firstCursorPosition();
  cursor.insertText(QStringLiteral("merged\u00a0cell"));
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("second paragraph"));
  cursor = table->cellAt(1, 2).firstCursorPosition();
  QTextTable* inner = cursor.insertTable(2, 2);
  inner->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("deep"));
  // Merges the upper row after the text went into the lower one, so "deep" stays in its own cell.
  inner->mergeCells(0, 0, 1, 2);
  cursor = table->cellAt(3, 1).firstCursorPosition();
  cursor.insertText(QStringLiteral("last row"));
  // Qt keeps a paragraph behind a table, so the end of the document lies outside the table.
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("after the table"));
}

void FramesAndImages(QTextDocument& document) {
  AddImage(document, QStringLiteral("picture.png"), 4, 0xff0000);
  // Added as a QImage, so writing the page has to encode it first, unlike the PNG bytes above.
  document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("decoded.png")),
                       QImage(3, 2, QImage::Format_RGB32));
  QTextCursor cursor(&document);
  // The root frame exists from the start, so its format is read, changed and set back, which keeps
  // the properties not touched here.
  QTextFrameFormat rootFormat = document.rootFrame()->frameFormat();
  rootFormat.setBackground(QColor(255, 255, 240));
  rootFormat.setMargin(10);
  document.rootFrame()->setFrameFormat(rootFormat);
  cursor.insertText(QStringLiteral("image: "));
  QTextImageFormat image;
  image.setName(QStringLiteral("picture.png"));
  image.setWidth(40);
  image.setHeight(30);
  cursor.insertImage(image);
  cursor.insertImage(image);  // two images in a row share a format
  cursor.insertText(QStringLiteral(" and "));
  cursor.insertImage(QStringLiteral("decoded.png"));
  cursor.insertImage(QStringLiteral("missing.png"));  // a name with no resource
  QTextFrameFormat frameFormat;
  frameFormat.setBorder(2);
  frameFormat.setPadding(4);
  frameFormat.setWidth(QTextLength(QTextLength::PercentageLength, 50));
  frameFormat.setPosition(QTextFrameFormat::FloatRight);
  // The cursor lands inside the new frame, so the inserts that follow go into it until the cursor
  // is moved out.
  QTextFrame* frame = cursor.insertFrame(frameFormat);
  cursor.insertText(QStringLiteral("in a frame"));
  QTextFrame* innerFrame = cursor.insertFrame(QTextFrameFormat());
  cursor.insertText(QStringLiteral("in a frame in a frame"));
  // The last position is still inside the frame. One further is past its end mark, in the frame
  // around it.
  cursor.setPosition(innerFrame->lastPosition() + 1);
  cursor.insertText(QStringLiteral("back in the frame"));
  cursor.setPosition(frame->lastPosition() + 1);
  cursor.insertText(QStringLiteral("after the frame"));
  QTextTableFormat tableFormat;
  tableFormat.setBackground(QColor(240, 240, 240));
  // A picture named by a table format and not by an image in the text, so looking through the text
  // alone would not find it.
  tableFormat.setProperty(QTextFormat::BackgroundImageUrl, QStringLiteral("tile.png"));
  AddImage(document, QStringLiteral("tile.png"), 2, 0x00ff00);
  QTextTable* table = cursor.insertTable(1, 2, tableFormat);
  // The first cell is left empty on purpose of contrast: one cell with an image beside one with an
  // empty paragraph.
  cursor = table->cellAt(0, 1).firstCursorPosition();
  cursor.insertImage(image);
}

void LinksAndAnchors(QTextDocument& document) {
  QTextCursor cursor(&document);
  QTextCharFormat anchor;
  anchor.setAnchor(true);
  anchor.setAnchorNames({QStringLiteral("top"), QStringLiteral("start")});
  cursor.insertText(QStringLiteral("Top"), anchor);
  // Without a format argument the text goes on in the format before it, so this piece carries the
  // anchor's properties too.
  cursor.insertText(QStringLiteral(" see "));
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://example.org/a?b=c&d=e"));
  link.setForeground(QColor(Qt::blue));
  link.setFontUnderline(true);
  cursor.insertText(QStringLiteral("the site"), link);
  cursor.insertText(QStringLiteral(" or "));
  // Changes the address alone. The colour and underline of the first link stay, so the two links
  // differ in one property.
  link.setAnchorHref(QStringLiteral("qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  cursor.insertText(QStringLiteral("an item"), link);
}

void Unicode(QTextDocument& document) {
  QTextCursor cursor(&document);
  // The last two characters lie beyond the basic plane and take two UTF-16 units each, so lengths
  // in units and in characters differ here.
  cursor.insertText(QString::fromUtf8("Grüße, 日本語, עברית, ") + QString::fromUcs4(U"\U0001F600\U0001D11E"));
  cursor.insertText(QString::fromUcs4(U"\U00020BB7"), Bold());  // a bold supplementary character
  cursor.insertBlock();
  // toPlainText() turns the no-break space into a space and the line separator into a line feed,
  // so those two do not come through plain text unchanged.
  cursor.insertText(QStringLiteral("no\u00a0break, line\u2028break, zero\u200bwidth, tab\there"));
  cursor.insertBlock();
  // U+FFFC is also the character that stands for an image in the text. Here it is ordinary text
  // with no image format.
  cursor.insertText(QStringLiteral("replacement \ufffc in text, soft\u00adhyphen"));
  cursor.insertBlock();
  cursor.insertBlock();  // an empty paragraph
  // The NUL must not end the text, and the unpaired surrogate cannot be written as valid UTF-8, so
  // the text has to be kept in UTF-16 units.
  cursor.insertText(QString(QChar(0)) + QStringLiteral("nul and lone surrogate ") + QChar(0xD800));
}

void Edited(QTextDocument& document) {
  // Editing leaves fragments of one format next to each other.
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("abcdef"));
  cursor.setPosition(3);
  cursor.insertText(QStringLiteral("XYZ"));
  // Selects the XYZ just typed and removes it. The text is "abcdef" again, but it has been split
  // and rejoined at position 3.
  cursor.setPosition(3);
  cursor.setPosition(6, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  cursor.setPosition(1);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(Bold());
  QTextCharFormat notBold;
  notBold.setFontWeight(QFont::Normal);
  // The middle letter of the bold "bcd" is made normal and then bold again, so three neighbouring
  // pieces end with the same weight.
  cursor.setPosition(2);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  cursor.mergeCharFormat(notBold);
  cursor.mergeCharFormat(Bold());
  cursor.movePosition(QTextCursor::End);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("typed"));
  cursor.movePosition(QTextCursor::StartOfBlock);
  // At the start of a paragraph the previous character is the separator, so the result is the
  // single paragraph "abcdeftyped".
  cursor.deletePreviousChar();  // joins the paragraphs again
}

void Everything(QTextDocument& document) {
  for (auto build : {CharacterFormats, NestedLists, Tables, FramesAndImages, LinksAndAnchors, Unicode}) {
    QTextDocument part;
    build(part);
    // A new cursor starts at position 0, so it is moved to the end before each part is added.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertFragment(QTextDocumentFragment(&part));
  }
  // Resources belong to the document they were added to, and each part is destroyed at the end of
  // its turn, so the joined document gets these pictures itself.
  AddImage(document, QStringLiteral("picture.png"), 4, 0xff0000);
  AddImage(document, QStringLiteral("tile.png"), 2, 0x00ff00);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so references to it stay
// valid. The names are lookup keys for the tests and must stay unique.
const std::vector<Sample>& RichSamples() {
  static const std::vector<Sample> samples = {
      {"empty", [](QTextDocument&) {}},
      {"plain_text",
       [](QTextDocument& d) { d.setPlainText(QStringLiteral("first\n\nthird line\nlast")); }},
      {"character_formats", CharacterFormats},
      {"paragraph_formats", ParagraphFormats},
      {"nested_lists", NestedLists},
      {"tables", Tables},
      {"frames_and_images", FramesAndImages},
      {"links_and_anchors", LinksAndAnchors},
      {"unicode", Unicode},
      {"edited", Edited},
      {"everything", Everything},
  };
  return samples;
}

QByteArray PngBytes(int width, int height, unsigned rgb) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file name from which it could be taken.
  image.save(&buffer, "PNG");
  return bytes;
}

QString WithCrLf(const QString& text) {
  QString result = text;
  // Expects bare line feeds, as toPlainText() gives them: "a\nb" becomes "a\r\nb", but an existing
  // CR LF would get a second CR.
  result.replace(u'\n', QStringLiteral("\r\n"));
  return result;
}

namespace {

QString Describe(const QTextFormat& format) {
  // A QMap is sorted by key, so equal formats give the same text in whatever order their
  // properties were set.
  QMap<int, QVariant> properties = format.properties();
  // The object index is a number handed out by one document, so it may differ between two equal
  // documents.
  properties.remove(QTextFormat::ObjectIndex);
  // Spans are left out of the format because Content() prints them from the cell itself.
  properties.remove(QTextFormat::TableCellRowSpan);
  properties.remove(QTextFormat::TableCellColumnSpan);
  QString text;
  QDebug debug(&text);
  debug.nospace() << format.type() << " ";
  for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
    // Keys are printed in hexadecimal, as Qt's own list of properties gives them: UserProperty + 1
    // appears as 100001.
    debug << Qt::hex << it.key() << Qt::dec << "=";
    if (it.key() == QTextFormat::TabPositions) {
      // Tab stops are printed field by field, so that a change in position, type or delimiter
      // shows in the text.
      for (const QTextOption::Tab& tab : format.toBlockFormat().tabPositions())
        debug << "tab(" << tab.position << "," << tab.type << "," << tab.delimiter << ")";
    } else {
      debug << it.value();
    }
    debug << "; ";
  }
  return text;
}

// Gathers the description in out_ while it walks down the document. Both out_ and the list numbers
// carry on from what came before, so an object is good for one Run().
class Describer {
 public:
  explicit Describer(const QTextDocument& document) : document_(document) {}

  QString Run() {
    out_ += QStringLiteral("indent %1 title '%2'\nroot %3\n")
                .arg(document_.indentWidth())
                .arg(document_.metaInformation(QTextDocument::DocumentTitle))
                .arg(Describe(document_.rootFrame()->frameFormat()));
    Content(document_.rootFrame()->begin(), 1);
    return out_;
  }

 private:
  void Line(int depth, const QString& text) { out_ += QString(depth * 2, u' ') + text + u'\n'; }

  // Goes through one frame or cell in order and calls itself for what is nested. A table is also a
  // QTextFrame, so the cast to QTextTable has to come first or tables would be described as plain
  // frames.
  void Content(QTextFrame::iterator it, int depth) {
    for (; !it.atEnd(); ++it) {
      if (QTextTable* table = qobject_cast<QTextTable*>(it.currentFrame())) {
        Line(depth, QStringLiteral("table %1x%2 %3").arg(table->rows()).arg(table->columns()).arg(Describe(table->format())));
        for (int r = 0; r < table->rows(); ++r) {
          for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns a merged cell for each place it covers, so it is printed at its top
            // left place alone. A header over three columns appears at (0, 0) and is skipped at
            // (0, 1) and (0, 2).
            if (cell.row() != r || cell.column() != c) continue;
            Line(depth + 1, QStringLiteral("cell %1,%2 span %3x%4 %5").arg(r).arg(c).arg(cell.rowSpan())
                                .arg(cell.columnSpan()).arg(Describe(cell.format())));
            Content(cell.begin(), depth + 2);
          }
        }
      } else if (QTextFrame* frame = it.currentFrame()) {
        Line(depth, QStringLiteral("frame %1").arg(Describe(frame->frameFormat())));
        Content(frame->begin(), depth + 1);
      } else {
        Block(it.currentBlock(), depth);
      }
    }
  }

  void Block(const QTextBlock& block, int depth) {
    QString list;
    if (QTextList* textList = block.textList()) {
      // Lists are numbered in the order they are first met, so the numbers agree between two
      // documents. In the nested sample the outer list is 0, the inner is 1, and "three" shows 0
      // again.
      if (!lists_.contains(textList)) lists_.append(textList);
      list = QStringLiteral(" list %1 %2").arg(lists_.indexOf(textList)).arg(Describe(textList->format()));
    }
    Line(depth, QStringLiteral("block %1 char %2%3").arg(Describe(block.blockFormat()))
                    .arg(Describe(block.charFormat())).arg(list));
    QString runText, runFormat;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QString format = Describe(it.fragment().charFormat());
      // A run is printed when the format changes, not at each fragment. Three bold fragments "b",
      // "c" and "d" give one line 'bcd', the same as a single fragment would.
      if (format != runFormat && !runText.isEmpty()) {
        Line(depth + 1, QStringLiteral("'%1' %2").arg(runText, runFormat));
        runText.clear();
      }
      runFormat = format;
      runText += it.fragment().text();
    }
    // The last run has no change of format after it, so it is printed here. An empty paragraph has
    // no text and gets no run line.
    if (!runText.isEmpty()) Line(depth + 1, QStringLiteral("'%1' %2").arg(runText, runFormat));
  }

  const QTextDocument& document_;
  QString out_;
  QList<QTextList*> lists_;
};

}  // namespace

// A new Describer for each call starts with empty text and counts lists from 0.
QString DescribeDocument(const QTextDocument& document) { return Describer(document).Run(); }

namespace {

// Edits a document at random through one cursor. All choices come from rng_, so the number and
// order of draws decide the result: one more draw anywhere changes what follows for each seed.
class RandomDocument {
 public:
  RandomDocument(QTextDocument& document, quint32 seed)
      : document_(document), rng_(seed), cursor_(&document) {}

  void Build() {
    for (int i = 0; i < 3; ++i) {
      // Makes r0 and r1 as PNG bytes and r2 as a decoded image. Step() also asks for r3, which
      // gives an image name with no resource.
      const QString name = QStringLiteral("r%1.png").arg(i);
      if (i == 2)
        document_.addResource(QTextDocument::ImageResource, QUrl(name), QImage(2, 2, QImage::Format_ARGB32));
      else
        AddImage(document_, name, 2 + i, 0x102030u * (i + 1));
    }
    const int steps = Between(1, 60);
    for (int i = 0; i < steps; ++i) Step(0);
  }

 private:
  // The upper bound of bounded() is exclusive, so one is added and both ends can occur: Between(1,
  // 3) gives 1, 2 or 3.
  int Between(int low, int high) { return int(rng_.bounded(low, high + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  QString Text() {
    static const QString pieces[] = {
        QStringLiteral("word "), QStringLiteral("Text"), QStringLiteral(", "),
        QString::fromUtf8("ümlaut "), QString::fromUtf8("日本 "), QString::fromUcs4(U"\U0001F600"),
        QStringLiteral("\u00a0"), QStringLiteral("\u2028"), QStringLiteral("\t"),
        QStringLiteral("\ufffc"), QStringLiteral("\u200b"), QStringLiteral("x"),
    };
    QString text;
    const int count = Between(1, 8);
    // At least one piece is taken, so the text is not empty. The pieces include characters that
    // readers may treat specially, such as U+2028 and U+FFFC.
    for (int i = 0; i < count; ++i) text += pieces[Between(0, int(std::size(pieces)) - 1)];
    return text;
  }

  QColor Colour() { return QColor::fromRgb(rng_.generate() & 0xffffff); }

  QTextCharFormat CharFormat() {
    QTextCharFormat format;
    if (Chance(30)) format.setFontWeight(Chance(50) ? QFont::Bold : QFont::Light);
    if (Chance(20)) format.setFontItalic(true);
    if (Chance(15)) format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(Between(0, 7)));
    if (Chance(10)) format.setFontStrikeOut(true);
    // Halves of 6 to 30 give sizes from 3 to 15 points in steps of 0.5, so fractions occur as
    // well.
    if (Chance(20)) format.setFontPointSize(Between(6, 30) / 2.0);
    if (Chance(10)) format.setFontFamilies({Chance(50) ? QStringLiteral("Serif") : QStringLiteral("Monospace")});
    if (Chance(20)) format.setForeground(Colour());
    // Styles 1 to 14 are the solid and patterned ones. Gradients and textures have higher numbers
    // and need more than a colour.
    if (Chance(10)) format.setBackground(QBrush(Colour(), Qt::BrushStyle(Between(1, 14))));
    if (Chance(10)) {
      format.setAnchor(true);
      format.setAnchorHref(QStringLiteral("https://example.org/%1").arg(Between(0, 9)));
    }
    if (Chance(5)) format.setAnchorNames({QStringLiteral("a%1").arg(Between(0, 9))});
    if (Chance(5)) format.setVerticalAlignment(QTextCharFormat::VerticalAlignment(Between(0, 6)));
    if (Chance(5)) format.setProperty(QTextFormat::UserProperty + Between(0, 3), Between(0, 3));
    return format;
  }

  QTextBlockFormat BlockFormat() {
    QTextBlockFormat format;
    if (Chance(20)) format.setAlignment(Chance(50) ? Qt::AlignHCenter : Qt::AlignJustify);
    if (Chance(15)) format.setIndent(Between(0, 3));
    if (Chance(15)) format.setTopMargin(Between(0, 20));
    if (Chance(10)) format.setLeftMargin(Between(0, 20));
    if (Chance(10)) format.setHeadingLevel(Between(1, 6));
    if (Chance(10)) format.setLineHeight(Between(100, 200), QTextBlockFormat::ProportionalHeight);
    if (Chance(5)) format.setBackground(Colour());
    if (Chance(5)) format.setTabPositions({QTextOption::Tab(Between(10, 200), QTextOption::LeftTab)});
    return format;
  }

  void MoveToRandomPosition() {
    // The character count includes the final paragraph separator, so the last valid position is
    // one less than the count.
    cursor_.setPosition(Between(0, document_.characterCount() - 1));
  }

  // One draw from 0 to 99 picks the action, and the limits set the weights: 35 in 100 for text, 15
  // for a new paragraph, 6 for lists. At depth 3 the table and frame branches are closed, and
  // draws from 61 to 70 fall through to the random move, which bounds the recursion.
  void Step(int depth) {
    const int action = Between(0, 99);
    if (action < 35) {
      cursor_.insertText(Text(), CharFormat());
    } else if (action < 50) {
      cursor_.insertBlock(BlockFormat(), CharFormat());
    } else if (action < 56) {
      if (lists_.isEmpty() || Chance(40)) {
        QTextListFormat format;
        // Qt numbers the list styles downwards from -1 for a disc to -8 for upper case Roman,
        // hence the minus sign.
        format.setStyle(QTextListFormat::Style(-Between(1, 8)));
        format.setIndent(Between(1, 3));
        lists_.append(cursor_.createList(format));
      } else {
        // A list that lost all its paragraphs is gone.
        const QPointer<QTextList> list = lists_.at(Between(0, int(lists_.size()) - 1));
        if (list) list->add(cursor_.block());
      }
    } else if (action < 61) {
      QTextImageFormat image;
      image.setName(QStringLiteral("r%1.png").arg(Between(0, 3)));
      if (Chance(50)) image.setWidth(Between(5, 50));
      cursor_.insertImage(image);
    } else if (action < 67 && depth < 3) {
      InsertTable(depth);
    } else if (action < 71 && depth < 3) {
      QTextFrameFormat format;
      if (Chance(50)) format.setBorder(Between(0, 3));
      if (Chance(30)) format.setPadding(Between(0, 8));
      // Later steps may delete what they are inside of.
      const QPointer<QTextFrame> frame = cursor_.insertFrame(format);
      const int steps = Between(0, 4);
      // The frame is tested before each step, because a step may remove it and the pointer then
      // becomes null.
      for (int i = 0; i < steps && frame; ++i) Step(depth + 1);
      // Steps past the frame's end mark, so later steps go on outside. If the frame is gone, the
      // cursor stays where the last step left it.
      if (frame) cursor_.setPosition(frame->lastPosition() + 1);
    } else if (action < 80) {
      MoveToRandomPosition();
    } else if (action < 87) {
      const int a = Between(0, document_.characterCount() - 1);
      const int b = Between(0, document_.characterCount() - 1);
      cursor_.setPosition(a);
      // The second position may lie before the first; the selection works in both directions.
      cursor_.setPosition(b, QTextCursor::KeepAnchor);
      cursor_.mergeCharFormat(CharFormat());
      // Without this the next insertion would replace the selected text.
      cursor_.clearSelection();
    } else if (action < 93) {
      const int a = Between(0, document_.characterCount() - 1);
      cursor_.setPosition(a);
      // Takes in up to six positions but stops at the last valid one. The range may cross
      // paragraph ends and so join paragraphs.
      cursor_.setPosition(qMin(a + Between(1, 6), document_.characterCount() - 1),
                          QTextCursor::KeepAnchor);
      cursor_.removeSelectedText();
    } else if (action < 97) {
      cursor_.mergeBlockFormat(BlockFormat());
      if (Chance(50)) cursor_.mergeBlockCharFormat(CharFormat());
    } else {
      // Comes back to the end of the document, out of whatever table or frame the cursor was in.
      cursor_.movePosition(QTextCursor::End);
    }
  }

  void InsertTable(int depth) {
    const int rows = Between(1, 4), columns = Between(1, 4);
    QTextTableFormat format;
    if (Chance(50)) format.setBorder(Between(0, 2));
    if (Chance(30)) format.setCellPadding(Between(0, 5));
    if (Chance(30)) format.setHeaderRowCount(1);
    // Later steps may delete the table they are inside of.
    const QPointer<QTextTable> table = cursor_.insertTable(rows, columns, format);
    // Up to two merges come before any content, so they act on empty cells.
    for (int i = Between(0, 2); i > 0; --i)
      table->mergeCells(Between(0, rows - 1), Between(0, columns - 1), Between(1, 3), Between(1, 3));
    // Fills a random number of cells, the same one possibly more than once, and stops as soon as a
    // nested step has deleted the table.
    for (int i = Between(0, rows * columns); i > 0 && table; --i) {
      const QTextTableCell cell =
          table->cellAt(Between(0, table->rows() - 1), Between(0, table->columns() - 1));
      if (!cell.isValid()) continue;
      if (Chance(20)) {
        QTextTableCellFormat cellFormat;
        cellFormat.setBackground(Colour());
        cellFormat.setPadding(Between(0, 4));
        table->cellAt(cell.row(), cell.column()).setFormat(cellFormat);
      }
      // Starts at the end of the cell, so a second visit adds after what the first one left.
      cursor_ = cell.lastCursorPosition();
      const int steps = Between(0, 3);
      for (int k = 0; k < steps; ++k) Step(depth + 1);
    }
    // Leaves the table in the same way as the frame branch of Step() leaves a frame.
    if (table) cursor_.setPosition(table->lastPosition() + 1);
  }

  QTextDocument& document_;
  QRandomGenerator rng_;
  QTextCursor cursor_;
  // Weak pointers, because the document deletes a list that has lost its last paragraph. Such
  // entries stay here as null and have to be tested before use.
  QList<QPointer<QTextList>> lists_;
};

}  // namespace

// The same seed on an equally prepared document repeats the same edits, so a failing seed is
// enough to build the document again.
void BuildRandomDocument(QTextDocument& document, quint32 seed) {
  RandomDocument(document, seed).Build();
}

}  // namespace qlx::pagesamples
