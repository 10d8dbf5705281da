/*
 * Turns the XML of a Word document's main part into a tree of paragraphs, runs and tables, in one
 * forward pass over a stream reader. ReadContainer handles block content and calls ReadTable,
 * which calls it again for the content of a cell; ReadParagraph and ReadRun fill in text, formats,
 * links and pictures. A reading method is entered on a start tag and must leave the stream on the
 * matching end tag, or its caller loses count of the nesting. Open fields and a waiting bookmark
 * are kept in the parser, because both can reach past one paragraph.
 */
#include "importexport/DocxBodyParser.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

#include "importexport/DocxReader.h"
#include "importexport/DocxXml.h"
#include "importexport/ZipPackage.h"

namespace qlx {

using docxxml::Attribute;

namespace {

constexpr int kMaxColumnSpan = 1000;

// The target of a HYPERLINK field instruction: its URL, or "#" and the
// bookmark of a \l switch; empty for any other field.
QString FieldHyperlink(const QString& AInstruction) {
  // Group 1 holds a quoted word without its quotes, group 2 a bare one. Group 1 is null, not just
  // empty, when the word was bare, which is how the loop tells the two apart.
  static const QRegularExpression token(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
  QString url, anchor;
  bool first = true, anchorNext = false, skipNext = false;
  for (auto it = token.globalMatch(AInstruction); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString word = match.captured(1).isNull() ? match.captured(2) : match.captured(1);
    if (first) {
      if (word.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0) return {};
      first = false;
    } else if (anchorNext) {
      anchor = word;
      anchorNext = false;
    } else if (skipNext) {
      skipNext = false;
    } else if (match.captured(1).isNull() && word.startsWith(QLatin1Char('\\'))) {
      anchorNext = word == QLatin1String("\\l");
      // The word after one of these switches is dropped, so that a quoted tip after \o is not
      // taken for the URL.
      skipNext = word == QLatin1String("\\o") || word == QLatin1String("\\t") || word == QLatin1String("\\m");
    } else if (url.isEmpty()) {
      url = word;
    }
  }
  // HYPERLINK "a.htm" \l "top" gives a.htm#top, and HYPERLINK \l "top" alone gives #top.
  return anchor.isEmpty() ? url : url + QLatin1Char('#') + anchor;
}

// Wrappers whose children are read as if they stood directly in the parent. Inserted and moved-in
// text is therefore kept, while an element that is not listed, such as del, is skipped by the
// callers together with its content.
bool IsTransparentInBody(QStringView AName) {
  return AName == QLatin1String("sdt") || AName == QLatin1String("sdtContent") || AName == QLatin1String("customXml") ||
         AName == QLatin1String("ins") || AName == QLatin1String("smartTag") || AName == QLatin1String("moveTo");
}


// Reads word/document.xml into the tree.
class TDocxBodyParser {
 public:
  TDocxBodyParser(const TDocxStyles& AStyles, const TRelationships& ARelationships, const TDocxReadOptions& AOptions)
      : FStyles(AStyles), FRelationships(ARelationships), FOptions(AOptions) {}

  bool Parse(const QByteArray& AXml, std::vector<TDocxItem>& AItems, QString* AError) {
    FReader.addData(AXml);
    bool hasBody = false;
    while (!FReader.atEnd()) {
      FReader.readNext();
      if (FReader.isStartElement() && FReader.name() == QLatin1String("body")) {
        hasBody = true;
        ReadContainer(AItems, nullptr, 0);
        break;
      }
    }
    // Checked before hasBody, since an error inside the body leaves hasBody true. The parser's own
    // limit message is a CustomError and goes out as it is; an XML error gets its line number
    // added.
    if (FReader.hasError()) {
      if (AError)
        *AError = FReader.error() == QXmlStreamReader::CustomError
                      ? FReader.errorString()
                      : QStringLiteral("%1 (line %2)").arg(FReader.errorString()).arg(FReader.lineNumber());
      return false;
    }
    if (!hasBody && AError) *AError = QStringLiteral("word/document.xml has no body");
    return hasBody;
  }

 private:
  // The block content of the body or of a table cell (ACell): paragraphs,
  // tables, and the elements that only wrap them.
  void ReadContainer(std::vector<TDocxItem>& AItems, TDocxCell* ACell, int ADepth) {
    // Counts the open transparent wrappers. The other branches consume their element up to its end
    // tag, so an end tag seen here closes a wrapper or, at zero, the container itself. For sdt and
    // sdtContent around a paragraph the count goes 1, 2, 1, 0, and the next end tag returns.
    int wrappers = 0;
    while (!FReader.atEnd()) {
      FReader.readNext();
      if (FReader.isEndElement()) {
        if (wrappers-- == 0) return;
        continue;
      }
      if (!FReader.isStartElement()) continue;
      const QStringView name = FReader.name();
      if (name == QLatin1String("p")) {
        AItems.emplace_back();
        ReadParagraph(AItems.back().Paragraph);
      } else if (name == QLatin1String("tbl")) {
        // The body is depth 0 and a cell of an outermost table depth 1, so with a limit of 32 the
        // 33rd nested table is refused. The raised error makes atEnd() true and stops the loops of
        // all the callers, which limits the recursion.
        if (ADepth >= FOptions.MaxTableNesting) {
          FReader.raiseError(QStringLiteral("tables are nested more than %1 deep").arg(FOptions.MaxTableNesting));
          return;
        }
        AItems.emplace_back();
        AItems.back().Table = std::make_unique<TDocxTable>();
        ReadTable(*AItems.back().Table, ADepth + 1);
      } else if (name == QLatin1String("bookmarkStart")) {
        // Held back until the next paragraph is read, which may be one inside a table cell.
        NoteBookmark(FPendingBookmark);
      } else if (name == QLatin1String("tcPr") && ACell) {
        ReadCellProperties(*ACell);
      } else if (IsTransparentInBody(name)) {
        ++wrappers;
      } else {
        FReader.skipCurrentElement();
      }
    }
  }

  // A bookmark's name into ATarget unless it holds one already; Word's own
  // caret bookmark is not one of the user's.
  void NoteBookmark(QString& ATarget) {
    const QString name = Attribute(FReader, QLatin1String("name"));
    if (ATarget.isEmpty() && name != QLatin1String("_GoBack")) ATarget = name;
    FReader.skipCurrentElement();
  }

  void ReadParagraph(TDocxParagraph& AParagraph) {
    // Takes the waiting bookmark and clears it, so that only one paragraph gets it. Being set
    // already, it also wins over bookmarks inside the paragraph.
    AParagraph.Bookmark = std::exchange(FPendingBookmark, QString());
    std::vector<QString> links;  // one per open wrapper: the link target inside it
    while (!FReader.atEnd()) {
      FReader.readNext();
      if (FReader.isEndElement()) {
        if (links.empty()) return;
        links.pop_back();
        continue;
      }
      if (!FReader.isStartElement()) continue;
      const QStringView name = FReader.name();
      const QString outer = links.empty() ? QString() : links.back();
      if (name == QLatin1String("pPr")) {
        ReadParagraphProperties(FReader, AParagraph.Properties);
      } else if (name == QLatin1String("r")) {
        // The link of an enclosing element goes before that of an open field.
        ReadRun(AParagraph, outer.isEmpty() ? FieldLink() : outer);
      } else if (name == QLatin1String("hyperlink")) {
        links.push_back(HyperlinkTarget());
      } else if (name == QLatin1String("fldSimple")) {
        const QString target = FieldHyperlink(Attribute(FReader, QLatin1String("instr")));
        // A field that is no hyperlink, such as a page number, passes on the link around it.
        // Something must be pushed in either case, because the end tag pops one entry.
        links.push_back(target.isEmpty() ? outer : target);
      } else if (name == QLatin1String("bookmarkStart")) {
        NoteBookmark(AParagraph.Bookmark);
      } else if (IsTransparentInBody(name)) {
        // Pushes the unchanged link only to keep the stack in step with the end tags.
        links.push_back(outer);
      } else {
        FReader.skipCurrentElement();
      }
    }
  }

  // The relationship target a.htm with the anchor top gives a.htm#top. An anchor without a
  // relationship gives #top, since an unknown id yields an empty target.
  QString HyperlinkTarget() const {
    QString target = FRelationships.value(Attribute(FReader, QLatin1String("id"))).Target;
    const QString anchor = Attribute(FReader, QLatin1String("anchor"));
    if (!anchor.isEmpty()) target += QLatin1Char('#') + anchor;
    return target;
  }

  // The link of the innermost field whose result is being read.
  QString FieldLink() const {
    // Goes from the innermost field outwards and passes over those without a link, so a page
    // number nested in a hyperlink field's result keeps the link.
    for (auto it = FFields.rbegin(); it != FFields.rend(); ++it)
      if (it->Separated && !it->Link.isEmpty()) return it->Link;
    return {};
  }
  // One field still before its separator is enough, at whatever level: the result of a field
  // nested in another's instruction is not page text either.
  bool InFieldInstruction() const {
    return std::any_of(FFields.begin(), FFields.end(), [](const TField& AField) { return !AField.Separated; });
  }

  void ReadRun(TDocxParagraph& AParagraph, const QString& ALink) {
    // Needs the paragraph's style id, so pPr must have been read before the first run;
    // WordprocessingML puts it first in the paragraph.
    const QTextCharFormat paragraphFormat = FStyles.RunFormat(AParagraph.Properties.StyleId);
    QTextCharFormat format = paragraphFormat;
    QString text;
    const auto flush = [&] {
      if (text.isEmpty()) return;
      AParagraph.Runs.push_back({std::exchange(text, QString()), RunFormat(format, ALink), {}, {}});
    };
    while (FReader.readNextStartElement()) {
      const QStringView name = FReader.name();
      // Worked out anew for each child, since an rPr or fldChar earlier in the same run can change
      // it.
      const bool hidden = format.boolProperty(kDocxHiddenProperty) || InFieldInstruction();
      if (name == QLatin1String("rPr")) {
        QString characterStyle;
        QTextCharFormat direct;
        ReadRunProperties(FReader, direct, &characterStyle);
        // Builds the format up from the general to the particular, as a later merge wins:
        // paragraph style, character style, then the run's own properties. A run with bold
        // switched off thus stays plain in a bold style.
        format = paragraphFormat;
        format.merge(FStyles.RunFormat(characterStyle));
        format.merge(direct);
      } else if (name == QLatin1String("t")) {
        const QString part = FReader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!hidden) text += part;
      } else if (name == QLatin1String("instrText")) {
        const QString part = FReader.readElementText(QXmlStreamReader::IncludeChildElements);
        // An instruction may be split over several runs, so the pieces are joined until the
        // separator comes.
        if (!FFields.empty()) FFields.back().Instruction += part;
      } else if (name == QLatin1String("fldChar")) {
        ReadFieldCharacter();
      } else if (name == QLatin1String("drawing") || name == QLatin1String("pict") || name == QLatin1String("object")) {
        // Text before the picture must become a run of its own first, or it would end up behind
        // the picture.
        flush();
        ReadPicture(AParagraph, RunFormat(format, ALink), hidden);
      } else {
        // Must come before the skip: SpecialCharacter reads attributes of the start tag, which are
        // gone once the reader moves on.
        if (!hidden) text += SpecialCharacter(name);
        FReader.skipCurrentElement();
      }
    }
    flush();
  }

  static QTextCharFormat RunFormat(QTextCharFormat AFormat, const QString& ALink) {
    // The hidden mark has done its work when the text was collected, and is kept out of the page's
    // formats.
    AFormat.clearProperty(kDocxHiddenProperty);
    if (!ALink.isEmpty()) {
      AFormat.setAnchor(true);
      AFormat.setAnchorHref(ALink);
    }
    return AFormat;
  }

  // The text of a run element standing for one character.
  QString SpecialCharacter(QStringView AName) const {
    if (AName == QLatin1String("tab")) return QStringLiteral("\t");
    if (AName == QLatin1String("cr")) return QString(QChar::LineSeparator);
    if (AName == QLatin1String("br")) {
      const QString type = Attribute(FReader, QLatin1String("type"));
      // A break of another type, such as a page or column break, adds nothing to the text.
      return type.isEmpty() || type == QLatin1String("textWrapping") ? QString(QChar::LineSeparator) : QString();
    }
    if (AName == QLatin1String("noBreakHyphen")) return QString(QChar(0x2011));
    if (AName == QLatin1String("softHyphen")) return QString(QChar(0x00AD));
    return {};
  }

  // Moves a field through its life: begin opens it, separate ends its instruction, end closes it.
  // The stack is not tied to a run or paragraph, so a field may span several. A separate or end
  // without an open field is ignored.
  void ReadFieldCharacter() {
    const QString type = Attribute(FReader, QLatin1String("fldCharType"));
    if (type == QLatin1String("begin")) {
      FFields.emplace_back();
    } else if (type == QLatin1String("separate") && !FFields.empty()) {
      FFields.back().Separated = true;
      // Only now is the instruction complete, so the link is worked out here, once, for all the
      // runs of the result.
      FFields.back().Link = FieldHyperlink(FFields.back().Instruction);
    } else if (type == QLatin1String("end") && !FFields.empty()) {
      FFields.pop_back();
    }
    FReader.skipCurrentElement();
  }

  // A DrawingML (<a:blip r:embed>) or VML (<v:imagedata r:id>) picture.
  void ReadPicture(TDocxParagraph& AParagraph, const QTextCharFormat& AFormat, bool AHidden) {
    QString relationship;
    QSizeF size;
    // Reads to the picture's own end tag, the one met at depth 0, even for a hidden picture, so
    // that ReadRun can go on behind it.
    for (int depth = 0; !FReader.atEnd();) {
      FReader.readNext();
      if (FReader.isEndElement() && depth-- == 0) break;
      if (!FReader.isStartElement()) continue;
      ++depth;
      const QStringView name = FReader.name();
      // The first extent with a real size counts; a cx of 952500 becomes 100 pixels. Without an
      // extent the size stays empty.
      if (name == QLatin1String("extent") && size.isEmpty())
        size = QSizeF(Attribute(FReader, QLatin1String("cx")).toDouble() / 9525.0,
                      Attribute(FReader, QLatin1String("cy")).toDouble() / 9525.0);
      else if (name == QLatin1String("blip") && relationship.isEmpty())
        relationship = Attribute(FReader, QLatin1String("embed"));
      else if (name == QLatin1String("imagedata") && relationship.isEmpty())
        relationship = Attribute(FReader, QLatin1String("id"));
    }
    const TRelationship target = FRelationships.value(relationship);
    if (AHidden || target.External || target.Target.isEmpty()) return;  // outside pictures are never fetched
    const QString entry = TZipPackage::ResolvedName(kDocxMainPart, target.Target);
    if (!entry.isEmpty()) AParagraph.Runs.push_back({{}, AFormat, entry, size});
  }

  void ReadTable(TDocxTable& ATable, int ADepth) {
    while (FReader.readNextStartElement()) {
      if (FReader.name() != QLatin1String("tr")) {
        FReader.skipCurrentElement();
        continue;
      }
      // The references to the row and the cell stay valid while the cell is read, because a nested
      // table fills a TDocxTable of its own and neither vector here grows meanwhile.
      std::vector<TDocxCell>& row = ATable.Rows.emplace_back();
      while (FReader.readNextStartElement()) {
        if (FReader.name() != QLatin1String("tc")) {
          FReader.skipCurrentElement();
          continue;
        }
        TDocxCell& cell = row.emplace_back();
        ReadContainer(cell.Items, &cell, ADepth);
      }
    }
  }

  void ReadCellProperties(TDocxCell& ACell) {
    while (FReader.readNextStartElement()) {
      const QStringView name = FReader.name();
      const QString value = Attribute(FReader, QLatin1String("val"));
      // A missing or unreadable span becomes 1 and one of 5000 becomes 1000, so each cell advances
      // the column count by at least one.
      if (name == QLatin1String("gridSpan")) ACell.ColumnSpan = qBound(1, value.toInt(), kMaxColumnSpan);
      // A vMerge without a value means that the merge goes on, hence Continue for whatever is not
      // restart.
      if (name == QLatin1String("vMerge"))
        ACell.Merge = value == QLatin1String("restart") ? TVerticalMerge::Restart : TVerticalMerge::Continue;
      if (name == QLatin1String("shd")) {
        // The value auto or a missing fill makes an invalid colour, and the cell then keeps no
        // background.
        const QColor fill(QLatin1Char('#') + Attribute(FReader, QLatin1String("fill")));
        if (fill.isValid()) ACell.Background = fill;
      }
      FReader.skipCurrentElement();
    }
  }

  // A field (<w:fldChar>) open around the runs being read.
  struct TField {
    QString Instruction;
    bool Separated = false;  // its result, not its instruction, is being read
    // Set when the separator is met; stays empty for a field that is no hyperlink.
    QString Link;
  };

  const TDocxStyles& FStyles;
  const TRelationships& FRelationships;
  const TDocxReadOptions& FOptions;
  QXmlStreamReader FReader;
  QString FPendingBookmark;  // met between paragraphs: belongs to the next
  // The innermost open field is last.
  std::vector<TField> FFields;
};


}  // namespace

// Damaged XML only ends the loop, and the relationships read up to there are returned. When an id
// occurs twice, the later entry replaces the earlier.
TRelationships ReadRelationships(const QByteArray& AXml) {
  TRelationships relationships;
  QXmlStreamReader reader(AXml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement() || reader.name() != QLatin1String("Relationship")) continue;
    relationships.insert(Attribute(reader, QLatin1String("Id")),
                         {Attribute(reader, QLatin1String("Target")),
                          Attribute(reader, QLatin1String("TargetMode")) == QLatin1String("External")});
  }
  return relationships;
}

bool ParseDocxBody(const QByteArray& AXml, const TDocxStyles& AStyles, const TRelationships& ARelationships,
                   const TDocxReadOptions& AOptions, std::vector<TDocxItem>& AItems, QString* AError) {
  return TDocxBodyParser(AStyles, ARelationships, AOptions).Parse(AXml, AItems, AError);
}

}  // namespace qlx
