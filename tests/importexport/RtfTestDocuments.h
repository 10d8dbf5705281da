/*
 * Builds a sample document in code and turns any document into text, so that two documents can be
 * compared as strings. BuildRichDocument fills an empty document from top to bottom with one
 * cursor, using ImageBytes for its pictures. DescribeForRtf walks the blocks and their fragments
 * and prints the properties to compare; a property it doesn't print goes unchecked in such
 * comparisons. A new feature in the sample therefore needs a matching part in the description.
 */
#pragma once

// Documents and a comparable description of them for the RTF tests, the
// benchmark and the fuzzing seeds.
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "editor/PageCheckpoints.h"

namespace qlx::rtftest {

// Image file bytes of one colour in the given format ("PNG", "JPEG").
inline QByteArray ImageBytes(int AWidth, int AHeight, QRgb AColor, const char* AFormat) {
  QImage image(AWidth, AHeight, QImage::Format_RGB32);
  image.fill(AColor);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer writes straight into bytes, which stays valid after the buffer is gone.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, AFormat);
  return bytes;
}

// A document with everything the RTF writer carries: character formats,
// colours, highlight, alignment, indents, lists on two levels, a table with
// column widths, pictures, text in several scripts, links and a bookmark.
inline void BuildRichDocument(QTextDocument& ADocument) {
  QTextCursor cursor(&ADocument);
  QTextBlockFormat heading;
  heading.setAlignment(Qt::AlignHCenter);
  heading.setBottomMargin(8);
  heading.setProperty(kCheckpointProperty, QStringLiteral("top"));
  // A new document already has one block. Formatting it, rather than inserting another, avoids an
  // empty paragraph before the heading.
  cursor.setBlockFormat(heading);
  QTextCharFormat big;
  big.setFontPointSize(18);
  big.setFontWeight(QFont::Bold);
  big.setFontFamilies({QStringLiteral("DejaVu Serif")});
  cursor.insertText(QStringLiteral("Quarterly notes"), big);

  QTextBlockFormat indented;
  indented.setLeftMargin(24);
  indented.setRightMargin(12);
  // A negative indent makes a hanging first line: it starts at 24 - 12 = 12, the other lines at
  // 24.
  indented.setTextIndent(-12);
  indented.setTopMargin(4);
  indented.setAlignment(Qt::AlignJustify);
  cursor.insertBlock(indented, QTextCharFormat());
  // The format is passed explicitly because insertText without one goes on with the format at the
  // cursor.
  cursor.insertText(QStringLiteral("plain "), QTextCharFormat());
  QTextCharFormat italic;
  italic.setFontItalic(true);
  italic.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  cursor.insertText(QStringLiteral("italic underlined"), italic);
  QTextCharFormat struck;
  struck.setFontStrikeOut(true);
  struck.setForeground(QColor(200, 20, 30));
  struck.setBackground(QColor(255, 255, 0));
  // Braces and backslashes are RTF syntax, so this text comes back intact only if they are
  // escaped.
  cursor.insertText(QStringLiteral(" red on yellow {braces} \\back\\slash\t"), struck);
  QTextCharFormat raised;
  raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  cursor.insertText(QStringLiteral("2"), raised);
  QTextCharFormat wavy;
  wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  // RTF counts font sizes in half points, so 9.5 is stored exactly, as 19.
  wavy.setFontPointSize(9.5);
  cursor.insertText(QStringLiteral(" wavy small"), wavy);

  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  cursor.insertBlock(right, QTextCharFormat());
  cursor.insertText(QStringLiteral("Привет, мир · 漢字かな · emoji 😀 · café € ½"),
                    QTextCharFormat());
  // A line separator breaks the line within the paragraph, so no new block starts here.
  cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("second line"),
                    QTextCharFormat());

  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  QTextCharFormat web;
  web.setAnchor(true);
  web.setAnchorHref(QStringLiteral("https://example.org/a?b=c&d=\u00e9"));
  cursor.insertText(QStringLiteral("a web link"), web);
  cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
  // The copy keeps the anchor flag; only the target changes, to the mark "top" set on the heading.
  QTextCharFormat inner = web;
  inner.setAnchorHref(QStringLiteral("#top"));
  inner.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("back to the top"), inner);

  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  QTextListFormat decimal;
  decimal.setStyle(QTextListFormat::ListDecimal);
  QTextList* numbered = cursor.createList(decimal);
  cursor.insertText(QStringLiteral("first"));
  // Without a format the new block copies the current one, list membership included; createList
  // below then moves it to a list of its own.
  cursor.insertBlock();
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListCircle);
  bullets.setIndent(2);
  cursor.createList(bullets);
  cursor.insertText(QStringLiteral("first a"));
  cursor.insertBlock();
  // The new block has inherited the circle list. Adding it to the first list continues that
  // numbering, so "second" has index 1 there, after "first" with index 0.
  numbered->add(cursor.block());
  cursor.insertText(QStringLiteral("second"));
  // An empty block format takes the paragraph out of the list, so the roman list starts on its
  // own.
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  QTextListFormat roman;
  roman.setStyle(QTextListFormat::ListUpperRoman);
  cursor.createList(roman);
  cursor.insertText(QStringLiteral("roman one"));

  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.insertText(QStringLiteral("A table:"));
  QTextTableFormat tableFormat;
  tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                         QTextLength(QTextLength::FixedLength, 60),
                                         QTextLength(QTextLength::FixedLength, 140)});
  QTextTable* table = cursor.insertTable(2, 3, tableFormat);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Name"), big);
  table->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("Notes"));
  // A separate cursor fills this cell with two paragraphs, which the description prints as two
  // lines with the same cell prefix. Cells (0,1) and (1,0) stay empty on purpose of coverage.
  QTextCursor cell = table->cellAt(1, 1).firstCursorPosition();
  cell.insertText(QStringLiteral("two"));
  cell.insertBlock();
  cell.insertText(QStringLiteral("paragraphs"));
  table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("Ελληνικά"));
  // Steps out of the table, so that what follows lands in the block after it and not in a cell.
  cursor.setPosition(table->lastPosition() + 1);

  cursor.insertText(QStringLiteral("Pictures: "));
  ADocument.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red.png")),
                        ImageBytes(6, 4, qRgb(255, 0, 0), "PNG"));
  ADocument.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("blue.jpg")),
                        ImageBytes(8, 8, qRgb(0, 0, 255), "JPEG"));
  QTextImageFormat red;
  // The name must equal the URL the resource was added under. This picture is shown at five times
  // its 6x4 pixels; the blue one sets no size.
  red.setName(QStringLiteral("red.png"));
  red.setWidth(30);
  red.setHeight(20);
  cursor.insertImage(red);
  cursor.insertText(QStringLiteral(" "));
  cursor.insertImage(QStringLiteral("blue.jpg"));
  QTextBlockFormat last;
  last.setProperty(kCheckpointProperty, QStringLiteral("end mark"));
  cursor.insertBlock(last, QTextCharFormat());
  cursor.insertText(QStringLiteral("The end."));
}

// Everything RTF keeps of a document, one line per paragraph, in a form
// where two documents that differ only in how Qt stores them (fragments
// split or joined, resource names) describe the same.
inline QString DescribeForRtf(const QTextDocument& ADocument) {
  QString description;
  QTextTable* lastTable = nullptr;
  for (QTextBlock block = ADocument.begin(); block.isValid(); block = block.next()) {
    QTextCursor at(block);
    QTextTable* table = at.currentTable();
    // Prints the table line once, on entering a table. A block outside tables resets lastTable to
    // null.
    if (table && table != lastTable) {
      description += QStringLiteral("table %1x%2 widths").arg(table->rows()).arg(table->columns());
      for (const QTextLength& width : table->format().columnWidthConstraints())
        description += QStringLiteral(" %1").arg(qRound(width.rawValue()));
      description += u'\n';
    }
    lastTable = table;
    if (table) {
      // Any position in a merged cell gives the cell's top left row and column, so a header merged
      // over three columns prints as [0,0 span 1x3].
      const QTextTableCell cell = table->cellAt(block.position());
      description += QStringLiteral("[%1,%2 span %3x%4] ")
                         .arg(cell.row())
                         .arg(cell.column())
                         .arg(cell.rowSpan())
                         .arg(cell.columnSpan());
    }
    const QTextBlockFormat format = block.blockFormat();
    // The mask drops the vertical bits. An unset alignment reads as left, so it equals an explicit
    // left.
    description += QStringLiteral("align %1").arg(int(format.alignment() & Qt::AlignHorizontal_Mask));
    if (const QTextList* list = block.textList()) {
      description += QStringLiteral(" list %1/%2 #%3")
                         .arg(int(list->format().style()))
                         .arg(list->format().indent())
                         .arg(list->itemNumber(block));
    } else {
      // Margin and indent are printed only outside lists; for list items the list's own indent
      // level stands in for them.
      description += QStringLiteral(" left %1 first %2").arg(format.leftMargin()).arg(format.textIndent());
    }
    description += QStringLiteral(" right %1 top %2 bottom %3 mark '%4' |")
                       .arg(format.rightMargin())
                       .arg(format.topMargin())
                       .arg(format.bottomMargin())
                       .arg(format.property(kCheckpointProperty).toString());
    QString lastRun;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat chars = fragment.charFormat();
      QString run;
      if (chars.isImageFormat()) {
        const QTextImageFormat image = chars.toImageFormat();
        // The resource may be a decoded image or the encoded file bytes. Both end up as a QImage,
        // so the form of storage makes no difference.
        const QVariant resource = ADocument.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QImage picture = resource.metaType().id() == QMetaType::QImage
                                   ? resource.value<QImage>()
                                   : QImage::fromData(resource.toByteArray());
        // The test pictures have one colour, so one pixel is enough. A picture that can't be
        // decoded has no pixels and prints as 0x0 with colour 0.
        const QRgb pixel = picture.isNull() ? 0 : picture.pixel(0, 0);
        // An unset size falls back to the picture's own, so blue.jpg is shown 8x8. Dividing by 16
        // absorbs small JPEG losses: 255 and 254 both give 15. Equal neighbouring pictures can
        // share a fragment with one character each, hence the repeat by length.
        run = QStringLiteral("{image %1x%2 shown %3x%4 red %5 blue %6}")
                  .arg(picture.width())
                  .arg(picture.height())
                  .arg(qRound(image.width() > 0 ? image.width() : picture.width()))
                  .arg(qRound(image.height() > 0 ? image.height() : picture.height()))
                  .arg(qRed(pixel) / 16)
                  .arg(qBlue(pixel) / 16)
                  .repeated(fragment.length());
      } else {
        // RTF knows bold only as on or off, so weights are reduced to that. Colours are printed
        // only when set, as an unset brush would look like black. The link must be filled in last:
        // a later arg call would take an escape such as %22 in it for a place marker.
        run = QStringLiteral("{%1 b%2 i%3 u%4 s%5 pt%6 v%7 fg%8 bg%9 link'%10'}")
                  .arg(chars.fontFamilies().toStringList().join(u','))
                  .arg(chars.fontWeight() >= QFont::DemiBold)
                  .arg(chars.fontItalic())
                  .arg(int(chars.underlineStyle()))
                  .arg(chars.fontStrikeOut())
                  .arg(chars.fontPointSize())
                  .arg(int(chars.verticalAlignment()))
                  .arg(chars.hasProperty(QTextFormat::ForegroundBrush) ? chars.foreground().color().name() : QString())
                  .arg(chars.hasProperty(QTextFormat::BackgroundBrush) ? chars.background().color().name() : QString())
                  .arg(chars.isAnchor() ? chars.anchorHref() : QString());
      }
      // The format is printed only when it changes, so text split into several fragments of equal
      // format reads the same as one fragment.
      if (run != lastRun) description += run;
      lastRun = run;
      if (!chars.isImageFormat()) description += fragment.text();
    }
    description += u'\n';
  }
  return description;
}

}  // namespace qlx::rtftest
