/*
 * Reads Word's styles and numbering definitions and answers what a style id or a numbering
 * reference means in Qt's text formats. ReadStyles and ReadNumbering fill the tables and must run
 * before the lookups, which only read them. ReadParagraphProperties and ReadRunProperties serve
 * both style definitions and the body's own paragraphs and runs, and record only what the XML
 * states, so that formats can be layered by merging. Each lookup by style goes through Chain,
 * which lists the style and its bases with the most general first.
 */
#include "importexport/DocxStyles.h"

#include <QColor>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

#include "importexport/DocxXml.h"

namespace qlx {

using docxxml::Attribute;
using docxxml::IsOn;

namespace {

const QLatin1String kVal("val");

// No value means that the caller sets nothing, so a colour from a style stays in force. FF0000 is
// read as #FF0000; auto and unreadable values give none.
std::optional<QColor> HexColor(const QString& AValue) {
  if (AValue.isEmpty() || AValue.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) return std::nullopt;
  const QColor color(QLatin1Char('#') + AValue);
  return color.isValid() ? std::optional(color) : std::nullopt;
}

std::optional<QColor> HighlightColor(const QString& AName) {
  static const QHash<QString, QColor> colors{
      {"yellow", Qt::yellow},        {"green", Qt::green},           {"cyan", Qt::cyan},
      {"magenta", Qt::magenta},      {"blue", Qt::blue},             {"red", Qt::red},
      {"darkblue", Qt::darkBlue},    {"darkcyan", Qt::darkCyan},     {"darkgreen", Qt::darkGreen},
      {"darkmagenta", Qt::darkMagenta}, {"darkred", Qt::darkRed},    {"darkyellow", Qt::darkYellow},
      {"darkgray", Qt::darkGray},    {"lightgray", Qt::lightGray},   {"black", Qt::black},
      {"white", Qt::white}};
  // The keys are lower case, so darkBlue is looked up as darkblue. A name outside the table, such
  // as none, gives no colour.
  const auto found = colors.constFind(AName.toLower());
  return found == colors.constEnd() ? std::nullopt : std::optional(*found);
}

Qt::Alignment Justification(const QString& AValue) {
  if (AValue == QLatin1String("center")) return Qt::AlignHCenter;
  if (AValue == QLatin1String("right") || AValue == QLatin1String("end")) return Qt::AlignRight;
  if (AValue == QLatin1String("both") || AValue == QLatin1String("distribute")) return Qt::AlignJustify;
  return Qt::AlignLeft;
}

void ReadNumberingReference(QXmlStreamReader& AReader, TDocxParagraphProperties& AProperties) {
  while (AReader.readNextStartElement()) {
    // Keeps the level within 0 to 8, which ListFormat relies on when it picks a bullet by
    // remainder. A missing value reads as 0.
    if (AReader.name() == QLatin1String("ilvl")) AProperties.NumberingLevel = qBound(0, Attribute(AReader, kVal).toInt(), 8);
    // Never stores a negative id, because a negative one marks numbering that was not given. The
    // value 0 is kept as a statement of its own: no numbering here, whatever the style says.
    if (AReader.name() == QLatin1String("numId")) AProperties.NumberingId = qMax(0, Attribute(AReader, kVal).toInt());
    AReader.skipCurrentElement();
  }
}

void ReadIndent(const QXmlStreamReader& AReader, QTextBlockFormat& AFormat) {
  QString left = Attribute(AReader, QLatin1String("left"));
  // The same margin can be written under either name; left is preferred.
  if (left.isEmpty()) left = Attribute(AReader, QLatin1String("start"));
  if (!left.isEmpty()) AFormat.setLeftMargin(qMax(0.0, docxxml::TwipsToPixels(left)));
  const QString firstLine = Attribute(AReader, QLatin1String("firstLine"));
  const QString hanging = Attribute(AReader, QLatin1String("hanging"));
  if (!firstLine.isEmpty()) AFormat.setTextIndent(docxxml::TwipsToPixels(firstLine));
  // Comes after firstLine and so wins when both are present. The sign is turned because a hanging
  // first line starts to the left of the margin.
  if (!hanging.isEmpty()) AFormat.setTextIndent(-docxxml::TwipsToPixels(hanging));
}

}  // namespace

// Starts on the pPr tag and ends on its end tag. Properties that do not occur keep the value that
// AProperties came with.
void ReadParagraphProperties(QXmlStreamReader& AReader, TDocxParagraphProperties& AProperties) {
  while (AReader.readNextStartElement()) {
    const auto name = AReader.name();
    if (name == QLatin1String("numPr")) {
      ReadNumberingReference(AReader, AProperties);
      // The numPr element is already read to its end. Falling through to the skip would swallow
      // the remaining properties of the paragraph.
      continue;
    }
    if (name == QLatin1String("pStyle")) AProperties.StyleId = Attribute(AReader, kVal);
    else if (name == QLatin1String("jc")) AProperties.Format.setAlignment(Justification(Attribute(AReader, kVal)));
    else if (name == QLatin1String("ind")) ReadIndent(AReader, AProperties.Format);
    else if (name == QLatin1String("outlineLvl")) AProperties.OutlineLevel = Attribute(AReader, kVal).toInt();
    AReader.skipCurrentElement();
  }
}

void ReadRunProperties(QXmlStreamReader& AReader, QTextCharFormat& AFormat, QString* ACharacterStyle) {
  while (AReader.readNextStartElement()) {
    const auto name = AReader.name();
    const QString value = Attribute(AReader, kVal);
    if (name == QLatin1String("rStyle")) {
      // Only reported, not resolved: ReadRun merges that style beneath the direct format.
      // ReadStyles has no use for it and passes no target.
      if (ACharacterStyle) *ACharacterStyle = value;
    } else if (name == QLatin1String("b")) {
      // Switching off is stored as a value and not left unset; otherwise merging could not undo
      // the bold of a style. The other switches here work the same way.
      AFormat.setFontWeight(IsOn(AReader) ? QFont::Bold : QFont::Normal);
    } else if (name == QLatin1String("i")) {
      AFormat.setFontItalic(IsOn(AReader));
    } else if (name == QLatin1String("u")) {
      AFormat.setFontUnderline(IsOn(AReader));
    } else if (name == QLatin1String("strike") || name == QLatin1String("dstrike")) {
      AFormat.setFontStrikeOut(IsOn(AReader));
    } else if (name == QLatin1String("caps")) {
      AFormat.setFontCapitalization(IsOn(AReader) ? QFont::AllUppercase : QFont::MixedCase);
    } else if (name == QLatin1String("smallCaps")) {
      AFormat.setFontCapitalization(IsOn(AReader) ? QFont::SmallCaps : QFont::MixedCase);
    } else if (name == QLatin1String("vanish")) {
      AFormat.setProperty(kDocxHiddenProperty, IsOn(AReader));
    } else if (name == QLatin1String("color")) {
      if (const auto color = HexColor(value)) AFormat.setForeground(*color);
    } else if (name == QLatin1String("highlight")) {
      if (const auto color = HighlightColor(value)) AFormat.setBackground(*color);
    } else if (name == QLatin1String("shd")) {
      if (const auto color = HexColor(Attribute(AReader, QLatin1String("fill")))) AFormat.setBackground(*color);
    } else if (name == QLatin1String("sz")) {
      // The value counts half points, so 24 gives 12 pt. Zero and unreadable values are ignored,
      // and anything above 3276 is held at 1638 pt.
      if (value.toInt() > 0) AFormat.setFontPointSize(qMin(value.toInt(), 3276) / 2.0);
    } else if (name == QLatin1String("vertAlign")) {
      if (value == QLatin1String("superscript")) AFormat.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
      if (value == QLatin1String("subscript")) AFormat.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else if (name == QLatin1String("rFonts")) {
      // Takes the first script that names a font, in this order, as the one family for the whole
      // run.
      for (const char* attribute : {"ascii", "hAnsi", "eastAsia", "cs"}) {
        const QString family = Attribute(AReader, QLatin1String(attribute));
        if (family.isEmpty()) continue;
        AFormat.setFontFamilies(QStringList{family});
        break;
      }
    }
    // Comes last because the branches above read attributes, which are available only while the
    // reader is on the start tag.
    AReader.skipCurrentElement();
  }
}

void TDocxStyles::ReadStyles(const QByteArray& AXml) {
  QXmlStreamReader reader(AXml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement() || reader.name() != QLatin1String("style")) continue;
    const QString type = Attribute(reader, QLatin1String("type"));
    const QString id = Attribute(reader, QLatin1String("styleId"));
    TStyle style;
    const QString isDefault = Attribute(reader, QLatin1String("default"));
    style.IsDefault = isDefault == QLatin1String("1") || isDefault == QLatin1String("true");
    while (reader.readNextStartElement()) {
      const auto name = reader.name();
      if (name == QLatin1String("pPr")) {
        ReadParagraphProperties(reader, style.Paragraph);
        // As with rPr below, the callee has consumed the element, so the shared skip must not run.
        continue;
      }
      if (name == QLatin1String("rPr")) {
        ReadRunProperties(reader, style.Run);
        continue;
      }
      if (name == QLatin1String("name")) style.Name = Attribute(reader, kVal);
      if (name == QLatin1String("basedOn")) style.BasedOn = Attribute(reader, kVal);
      reader.skipCurrentElement();
    }
    // Other kinds of style, such as those of tables, are read past but not kept. Of two styles
    // with the same id the first stays.
    if ((type == QLatin1String("paragraph") || type == QLatin1String("character")) && !id.isEmpty() &&
        !FStyles.contains(id))
      FStyles.insert(id, style);
  }
}

// Stores two steps of lookup: a num id leads to an abstract numbering, and that one holds the
// levels by number. Several num ids may share one abstract numbering and still count separately,
// since the builder keeps its lists by num id.
void TDocxStyles::ReadNumbering(const QByteArray& AXml) {
  QXmlStreamReader reader(AXml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    if (reader.name() == QLatin1String("abstractNum")) {
      QHash<int, TLevel>& levels = FAbstractNumberings[Attribute(reader, QLatin1String("abstractNumId"))];
      while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("lvl")) {
          reader.skipCurrentElement();
          continue;
        }
        TLevel& level = levels[Attribute(reader, QLatin1String("ilvl")).toInt()];
        while (reader.readNextStartElement()) {
          if (reader.name() == QLatin1String("numFmt")) level.NumberFormat = Attribute(reader, kVal);
            reader.skipCurrentElement();
        }
      }
    } else if (reader.name() == QLatin1String("num")) {
      const int id = Attribute(reader, QLatin1String("numId")).toInt();
      while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("abstractNumId")) FNumberings.insert(id, Attribute(reader, kVal));
        reader.skipCurrentElement();
      }
    }
  }
}

std::vector<const TDocxStyles::TStyle*> TDocxStyles::Chain(const QString& AStyleId) const {
  std::vector<const TStyle*> chain;
  QString id = AStyleId;
  // Follows at most 16 styles, so styles based on each other cannot loop forever.
  while (!id.isEmpty() && chain.size() < 16) {  // a cycle of bases ends here
    const auto found = FStyles.constFind(id);
    // The default style adds nothing and ends the chain, as does an unknown id. For Heading 2
    // based on Heading 1 based on a default Normal, the chain is Heading 1, Heading 2.
    if (found == FStyles.constEnd() || found->IsDefault) break;
    // Goes in at the front, so that callers merging from start to end let the derived style
    // override its base. The pointers lead into FStyles and hold only as long as it is not
    // changed.
    chain.insert(chain.begin(), &*found);
    id = found->BasedOn;
  }
  return chain;
}

QTextCharFormat TDocxStyles::RunFormat(const QString& AStyleId) const {
  QTextCharFormat format;
  for (const TStyle* style : Chain(AStyleId)) format.merge(style->Run);
  return format;
}

TDocxParagraphProperties TDocxStyles::ParagraphProperties(const QString& AStyleId) const {
  TDocxParagraphProperties properties;
  for (const TStyle* style : Chain(AStyleId)) {
    properties.Format.merge(style->Paragraph.Format);
    // Id and level are taken together, so the level of one style is never paired with the id of
    // another.
    if (style->Paragraph.NumberingId >= 0) {
      properties.NumberingId = style->Paragraph.NumberingId;
      properties.NumberingLevel = style->Paragraph.NumberingLevel;
    }
    if (style->Paragraph.OutlineLevel >= 0) properties.OutlineLevel = style->Paragraph.OutlineLevel;
  }
  return properties;
}

// Returns 1 to 6, or 0 for a style that is no heading. A name such as heading 3 decides before an
// outline level does, and gives 3.
int TDocxStyles::HeadingLevel(const QString& AStyleId) const {
  static const QRegularExpression headingName(QStringLiteral("^heading\\s*([1-6])$"),
                                              QRegularExpression::CaseInsensitiveOption);
  const std::vector<const TStyle*> chain = Chain(AStyleId);
  // Runs from the style itself towards its bases, so the nearest heading name counts. A style
  // named My Title based on heading 2 gives 2.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const QRegularExpressionMatch match = headingName.match((*it)->Name);
    if (match.hasMatch()) return match.captured(1).toInt();
  }
  const int outline = ParagraphProperties(AStyleId).OutlineLevel;
  // Outline levels count from 0, so 0 to 5 become headings 1 to 6. An unset, negative level and
  // those above 5 give 0.
  return outline >= 0 && outline <= 5 ? outline + 1 : 0;
}

std::optional<QTextListFormat> TDocxStyles::ListFormat(int ANumberingId, int ALevel) const {
  const auto numbering = FNumberings.constFind(ANumberingId);
  // An id of 0 ends here, which is how a paragraph switches off the list of its style.
  if (ANumberingId <= 0 || numbering == FNumberings.constEnd()) return std::nullopt;
  // An unknown abstract numbering or level gives a default TLevel instead of failing.
  const TLevel level = FAbstractNumberings.value(*numbering).value(ALevel);
  QTextListFormat format;
  format.setIndent(ALevel + 1);
  const QString kind = level.NumberFormat;
  // Without a list format the builder leaves the paragraph's own margins in place.
  if (kind == QLatin1String("none")) return std::nullopt;
  if (kind == QLatin1String("bullet")) {
    static constexpr QTextListFormat::Style bullets[] = {QTextListFormat::ListDisc, QTextListFormat::ListCircle,
                                                         QTextListFormat::ListSquare};
    // The bullets repeat every three levels: 0, 3 and 6 get a disc, 1, 4 and 7 a circle, 2, 5 and
    // 8 a square.
    format.setStyle(bullets[ALevel % 3]);
    return format;
  }
  // A number format that is not named here is shown with decimal numbers, so the items stay
  // numbered.
  if (kind == QLatin1String("lowerLetter")) format.setStyle(QTextListFormat::ListLowerAlpha);
  else if (kind == QLatin1String("upperLetter")) format.setStyle(QTextListFormat::ListUpperAlpha);
  else if (kind == QLatin1String("lowerRoman")) format.setStyle(QTextListFormat::ListLowerRoman);
  else if (kind == QLatin1String("upperRoman")) format.setStyle(QTextListFormat::ListUpperRoman);
  else format.setStyle(QTextListFormat::ListDecimal);
  return format;
}

}  // namespace qlx
