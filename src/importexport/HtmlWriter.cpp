/*
 * Turns a text document into one HTML page and the list of picture files that go with it. A
 * builder walks the root frame and appends to a single output string: tables and nested frames
 * recurse into the same walk, while paragraphs and list items write their style, their checkpoint
 * anchor and then their fragments. Lists that are still open are kept on a stack, local to each
 * walk, so that deeper lists nest inside the item before them. The body is built before the
 * pictures are asked for, since writing the image tags is what looks the pictures up.
 */
#include "importexport/HtmlWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "editor/PageCheckpoints.h"

namespace qlx {

namespace {

// Text as HTML text or attribute value. Control characters other than tab
// and newline are not allowed in HTML and are dropped.
QString Escaped(QStringView AText) {
  QString out;
  out.reserve(AText.size());
  for (const QChar c : AText) {
    const char16_t u = c.unicode();
    switch (u) {
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '&': out += QLatin1String("&amp;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      default:
        // This break leaves the switch without appending, which is how a character is dropped; a
        // carriage return goes this way too.
        if ((u < 0x20 && u != '\t' && u != '\n') || (u >= 0x7F && u <= 0x9F)) break;
        out += c;
    }
  }
  return out;
}

// HexRgb has no alpha part, so a half-transparent red is written as #ff0000.
QString ColorCss(const QBrush& ABrush) { return ABrush.color().name(QColor::HexRgb); }

// The tag and attributes that open a list of this style.
QString ListOpenTag(const QTextListFormat& AFormat) {
  QString typeAttribute;
  switch (AFormat.style()) {
    case QTextListFormat::ListDecimal: break;
    case QTextListFormat::ListLowerAlpha: typeAttribute = QStringLiteral(" type=\"a\""); break;
    case QTextListFormat::ListUpperAlpha: typeAttribute = QStringLiteral(" type=\"A\""); break;
    case QTextListFormat::ListLowerRoman: typeAttribute = QStringLiteral(" type=\"i\""); break;
    case QTextListFormat::ListUpperRoman: typeAttribute = QStringLiteral(" type=\"I\""); break;
    case QTextListFormat::ListCircle: return QStringLiteral("<ul style=\"list-style-type:circle\">");
    case QTextListFormat::ListSquare: return QStringLiteral("<ul style=\"list-style-type:square\">");
    default: return QStringLiteral("<ul>");
  }
  return QStringLiteral("<ol%1>").arg(typeAttribute);
}

// Asks ListOpenTag, so the closing tag chosen in CloseLists agrees with the tag that was opened.
bool IsOrdered(const QTextListFormat& AFormat) { return ListOpenTag(AFormat).startsWith(QLatin1String("<ol")); }

// The writer of one page.
class THtmlBuilder {
 public:
  // Keeps references to the document and the resolver, so both must outlive the builder.
  THtmlBuilder(const QTextDocument& ADocument, const QString& APictureFolder, const TLinkResolver& AResolver)
      : FDocument(ADocument), FPictures(ADocument, APictureFolder), FResolver(AResolver) {}

  QString Body() {
    WriteItems(FDocument.rootFrame()->begin());
    return FOut;
  }
  const std::vector<TPictureFile>& Pictures() const { return FPictures.Files(); }

 private:
  // The lists open around the current paragraph, innermost last; each
  // has an <li> open.
  struct TOpenList {
    QTextList* List;
    int Level;
  };

  void WriteItems(QTextFrame::iterator AIt) {
    std::vector<TOpenList> lists;
    for (; !AIt.atEnd(); ++AIt) {
      if (QTextFrame* frame = AIt.currentFrame()) {
        // A table or frame ends the lists around it; a list that goes on after it is opened anew.
        CloseLists(lists, 0);
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
          WriteTable(*table);
        } else {
          FOut += QLatin1String("<div>\n");
          WriteItems(frame->begin());
          FOut += QLatin1String("</div>\n");
        }
        continue;
      }
      const QTextBlock block = AIt.currentBlock();
      if (QTextList* list = block.textList()) {
        EnterList(lists, list);
        // The item stays open here; EnterList or CloseLists ends it later, so a deeper list that
        // follows lands inside it.
        FOut += QStringLiteral("<li%1>").arg(BlockStyle(block.blockFormat()));
        WriteBlockContent(block);
      } else {
        CloseLists(lists, 0);
        WriteParagraph(block);
      }
    }
    CloseLists(lists, 0);
  }

  // Opens AList's next item: closes the items of deeper or other lists at
  // its level, and opens the list itself when it is not open yet.
  void EnterList(std::vector<TOpenList>& ALists, QTextList* AList) {
    const int level = AList->format().indent();
    // Take list A at level 1 and list B at level 2. Going from A to B closes nothing and opens B
    // inside A's item. Going back to A closes B, then ends A's item. Another list at level 1
    // closes A as well and opens its own.
    while (!ALists.empty() && (ALists.back().Level > level || (ALists.back().Level == level && ALists.back().List != AList)))
      CloseLists(ALists, ALists.size() - 1);
    if (!ALists.empty() && ALists.back().List == AList) {
      FOut += QLatin1String("</li>\n");
      return;
    }
    FOut += ListOpenTag(AList->format()) + QLatin1Char('\n');
    ALists.push_back({AList, level});
  }

  // Each list on the stack has one item open, so one item end and one list end are written for
  // each removed entry. AKeep is the number of outer lists left open.
  void CloseLists(std::vector<TOpenList>& ALists, size_t AKeep) {
    while (ALists.size() > AKeep) {
      FOut += IsOrdered(ALists.back().List->format()) ? QLatin1String("</li>\n</ol>\n") : QLatin1String("</li>\n</ul>\n");
      ALists.pop_back();
    }
  }

  void WriteParagraph(const QTextBlock& ABlock) {
    const int heading = ABlock.blockFormat().headingLevel();
    const QString tag = heading >= 1 && heading <= 6 ? QStringLiteral("h%1").arg(heading) : QStringLiteral("p");
    QString style = BlockStyle(ABlock.blockFormat());
    // An empty paragraph would collapse: it holds a line break, which the
    // style marks as standing for nothing when the page is read back.
    const bool empty = ABlock.length() == 1;
    // A length of 1 is the block separator alone. BlockStyle ends with the closing quote, so
    // inserting one place before the end puts the declaration inside the attribute.
    if (empty) style.insert(style.size() - 1, QLatin1String(";-qt-paragraph-type:empty"));
    FOut += QStringLiteral("<%1%2>").arg(tag, style);
    WriteBlockContent(ABlock);
    FOut += QStringLiteral("%1</%2>\n").arg(empty ? QStringLiteral("<br>") : QString(), tag);
  }

  // The style attribute of a paragraph. Its white space is kept as typed.
  QString BlockStyle(const QTextBlockFormat& AFormat) const {
    QStringList style{QStringLiteral("white-space:pre-wrap")};
    const Qt::Alignment alignment = AFormat.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter) style << QStringLiteral("text-align:center");
    else if (alignment & Qt::AlignJustify) style << QStringLiteral("text-align:justify");
    else if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) style << QStringLiteral("text-align:right");
    // Margin and indent steps are added up: a margin of 10 and two steps of 40 give 90px.
    const qreal left = AFormat.leftMargin() + AFormat.indent() * FDocument.indentWidth();
    if (left > 0) style << QStringLiteral("margin-left:%1px").arg(left);
    if (AFormat.textIndent() != 0) style << QStringLiteral("text-indent:%1px").arg(AFormat.textIndent());
    if (AFormat.background().style() != Qt::NoBrush)
      style << QStringLiteral("background-color:%1").arg(ColorCss(AFormat.background()));
    return QStringLiteral(" style=\"%1\"").arg(style.join(QLatin1Char(';')));
  }

  void WriteBlockContent(const QTextBlock& ABlock) {
    const QString checkpoint = ABlock.blockFormat().stringProperty(kCheckpointProperty);
    if (!checkpoint.isEmpty()) FOut += QStringLiteral("<a id=\"%1\"></a>").arg(Escaped(checkpoint));
    for (auto it = ABlock.begin(); !it.atEnd(); ++it) WriteFragment(it.fragment());
  }

  void WriteFragment(const QTextFragment& AFragment) {
    const QTextCharFormat format = AFragment.charFormat();
    QString content;
    if (format.isImageFormat()) {
      // Neighbouring pictures with the same format share one fragment, with one character for each
      // picture, so a length of 3 gives three tags.
      for (int i = 0; i < AFragment.length(); ++i) content += ImageTag(format.toImageFormat());
    } else {
      // Escaping comes before the line breaks are put in, or the br tags would be escaped as well.
      content = Escaped(AFragment.text()).replace(QChar::LineSeparator, QLatin1String("<br>"));
      content.remove(QChar::ObjectReplacementCharacter);
    }
    // A fragment with nothing to show, such as a picture without a path, gives no empty tags.
    if (content.isEmpty()) return;

    QString open, close;
    // Opening tags are appended and closing tags prepended, so they nest: bold then italic gives
    // b, i, text, end of i, end of b.
    const auto wrap = [&](const QString& ATag, const QString& AAttributes = {}) {
      open += QStringLiteral("<%1%2>").arg(ATag, AAttributes);
      close.prepend(QStringLiteral("</%1>").arg(ATag));
    };
    // An empty answer from the resolver drops the link but keeps its text.
    const QString target = format.isAnchor() && !format.anchorHref().isEmpty() ? FResolver(format.anchorHref()) : QString();
    if (!target.isEmpty()) wrap(QStringLiteral("a"), QStringLiteral(" href=\"%1\"").arg(Escaped(target)));
    if (format.fontWeight() >= QFont::Bold) wrap(QStringLiteral("b"));
    if (format.fontItalic()) wrap(QStringLiteral("i"));
    if (format.fontUnderline()) wrap(QStringLiteral("u"));
    if (format.fontStrikeOut()) wrap(QStringLiteral("s"));
    const QString style = SpanStyle(format);
    if (!style.isEmpty()) wrap(QStringLiteral("span"), QStringLiteral(" style=\"%1\"").arg(style));
    FOut += open + content + close;
  }

  static QString SpanStyle(const QTextCharFormat& AFormat) {
    QStringList style;
    if (AFormat.foreground().style() != Qt::NoBrush) style << QStringLiteral("color:%1").arg(ColorCss(AFormat.foreground()));
    if (AFormat.background().style() != Qt::NoBrush)
      style << QStringLiteral("background-color:%1").arg(ColorCss(AFormat.background()));
    if (AFormat.hasProperty(QTextFormat::FontPointSize))
      style << QStringLiteral("font-size:%1pt").arg(AFormat.fontPointSize());
    if (AFormat.hasProperty(QTextFormat::FontFamilies)) {
      QStringList families;
      // Single quotes are removed because they would end the quoted name early; Escaped then
      // handles a double quote, which would end the style attribute.
      for (const QString& family : AFormat.fontFamilies().toStringList())
        families << QStringLiteral("'%1'").arg(QString(family).remove(QLatin1Char('\'')));
      if (!families.isEmpty()) style << QStringLiteral("font-family:%1").arg(Escaped(families.join(QLatin1Char(','))));
    }
    if (AFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript) style << QStringLiteral("vertical-align:super");
    if (AFormat.verticalAlignment() == QTextCharFormat::AlignSubScript) style << QStringLiteral("vertical-align:sub");
    return style.join(QLatin1Char(';'));
  }

  QString ImageTag(const QTextImageFormat& AFormat) {
    const QString path = FPictures.PathOf(AFormat.name());
    if (path.isEmpty()) return {};
    QString size;
    if (AFormat.width() > 0) size += QStringLiteral(" width=\"%1\"").arg(qRound(AFormat.width()));
    if (AFormat.height() > 0) size += QStringLiteral(" height=\"%1\"").arg(qRound(AFormat.height()));
    return QStringLiteral("<img src=\"%1\" alt=\"\"%2>").arg(Escaped(PictureUrl(path)), size);
  }

  void WriteTable(QTextTable& ATable) {
    const QString checkpoint = ATable.format().stringProperty(kCheckpointProperty);
    const QString id = checkpoint.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(Escaped(checkpoint));
    FOut += QStringLiteral("<table%1 border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse\">\n").arg(id);
    for (int row = 0; row < ATable.rows(); ++row) {
      FOut += QLatin1String("<tr>\n");
      for (int column = 0; column < ATable.columns(); ++column) {
        const QTextTableCell cell = ATable.cellAt(row, column);
        // cellAt returns the merged cell for each position it covers. With a span of two columns
        // from column 0, position 1 gives a cell whose column is 0, so it is skipped and the cell
        // is written just once.
        if (cell.row() != row || cell.column() != column) continue;  // covered by a merged cell
        QString attributes;
        if (cell.rowSpan() > 1) attributes += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
        if (cell.columnSpan() > 1) attributes += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
        if (cell.format().background().style() != Qt::NoBrush)
          attributes += QStringLiteral(" style=\"background-color:%1\"").arg(ColorCss(cell.format().background()));
        FOut += QStringLiteral("<td%1>").arg(attributes);
        // The cell is walked with a list stack of its own, so lists in it close before the cell
        // ends.
        WriteItems(cell.begin());
        FOut += QLatin1String("</td>\n");
      }
      FOut += QLatin1String("</tr>\n");
    }
    FOut += QLatin1String("</table>\n");
  }

  const QTextDocument& FDocument;
  TPictureFiles FPictures;
  const TLinkResolver& FResolver;
  QString FOut;
};

}  // namespace

THtmlPage HtmlWriter::Write(const QTextDocument& ADocument, const QString& ATitle, const QString& APictureFolder,
                            const TLinkResolver& AResolver) {
  THtmlBuilder builder(ADocument, APictureFolder, AResolver);
  const QString body = builder.Body();
  // Both texts go into one arg call, so a %2 in the title is not taken for the place of the body.
  const QString html = QStringLiteral(
                           "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n</head>\n"
                           "<body>\n%2</body>\n</html>\n")
                           .arg(Escaped(ATitle), body);
  // The bytes must be UTF-8 to agree with the charset declared in the head.
  return {html.toUtf8(), builder.Pictures()};
}

}  // namespace qlx
