/*
 * Turns a text document into RTF bytes. The body is written first: a walk over frames, tables,
 * paragraphs and fragments appends to out_, and fonts, colors and lists get their numbers the
 * first time they are used. The header with the matching tables is built afterwards, when those
 * collections are complete, and put in front of the body. Paragraph ends are held back in
 * paragraphOpen_ until it is known what follows, because a table cell ends its last paragraph with
 * \cell instead of \par.
 */
#include "importexport/RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <map>
#include <vector>

#include "editor/PageCheckpoints.h"
#include "importexport/RtfCodePages.h"
#include "importexport/RtfLists.h"

namespace qlx {

namespace {

// The width a table spreads over when its columns give no fixed width: the
// text width of a letter page with one-inch margins.
constexpr int kTableTwips = 9360;

// The largest measure written; larger ones (no page is that big) are cut to
// it, so that sums of them stay far from the integer limit.
constexpr double kMaxTwips = 1'000'000;

constexpr char kHex[] = "0123456789abcdef";

// Clamping comes before rounding, so a huge layout value cannot leave the integer range.
int Twips(double APixels) {
  return int(std::lround(std::clamp(APixels * kRtfTwipsPerPixel, -kMaxTwips, kMaxTwips)));
}

// A picture as RTF carries it: PNG or JPEG bytes and the pixel size.
struct TPictureData {
  QByteArray Bytes;
  bool Jpeg = false;
  QSize Size;
};

// A null image, such as one that could not be decoded, gives empty Bytes, which WritePicture takes
// as nothing to write.
TPictureData PngPicture(const QImage& AImage) {
  TPictureData data;
  if (AImage.isNull()) return data;
  QBuffer out(&data.Bytes);
  out.open(QIODevice::WriteOnly);
  AImage.save(&out, "PNG");
  data.Size = AImage.size();
  return data;
}

// PNG and JPEG files are written as they are, every other image as PNG.
TPictureData PictureData(const QVariant& AResource) {
  switch (AResource.metaType().id()) {
    case QMetaType::QByteArray: {
      const QByteArray bytes = AResource.toByteArray();
      QBuffer buffer;
      buffer.setData(bytes);
      buffer.open(QIODevice::ReadOnly);
      QImageReader reader(&buffer);
      const bool jpeg = bytes.startsWith("\xFF\xD8\xFF");
      if (jpeg || bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        // Matching first bytes are not enough: the reader must also find a size in the file, since
        // WritePicture needs one. Otherwise the data goes through decoding below.
        const QSize size = reader.size();
        if (size.isValid()) return {bytes, jpeg, size};
      }
      return PngPicture(reader.read());
    }
    case QMetaType::QImage: return PngPicture(AResource.value<QImage>());
    case QMetaType::QPixmap: return PngPicture(AResource.value<QPixmap>().toImage());
    default: return {};
  }
}

// Styles above DiagCrossPattern are gradients and textures, which have no single color for the
// color table. Hatched patterns pass and are written as their plain color.
bool IsSolidBrush(const QBrush& ABrush) {
  return ABrush.style() != Qt::NoBrush && ABrush.style() <= Qt::DiagCrossPattern;
}

// Serves one document and one call of Write, since the collected tables and out_ are not reset. It
// keeps references to the document and the resolver, so both must outlive it.
class RtfDocumentWriter {
 public:
  RtfDocumentWriter(const QTextDocument& ADocument, const TLinkResolver& AResolveLink)
      : document_(ADocument), resolveLink_(AResolveLink) {
    // The default font takes index 0, the one \deff0 in the header names, so text without a family
    // of its own falls back to it.
    fonts_ << ADocument.defaultFont().family();
  }

  QByteArray Write();

 private:
  void WriteFrame(const QTextFrame* AFrame, bool AInTable);
  void WriteFrameContent(QTextFrame::iterator AIt, bool AInTable);
  void WriteTable(const QTextTable* ATable);
  void WriteCell(const QTextTableCell& ACell);
  void WriteMergeFlags(const QTextTableCell& ACell, int ARow, int AColumn);
  void WriteParagraph(const QTextBlock& ABlock, bool AInTable);
  void WriteParagraphProps(const QTextBlock& ABlock);
  void WriteRuns(const QTextBlock& ABlock);
  void WriteFragment(const QTextFragment& AFragment);
  void WriteCharProps(const QTextCharFormat& AFormat);
  void WritePicture(const QTextImageFormat& AFormat);
  void WriteLinkTarget(const QString& ATarget);
  void WriteText(QStringView AText);
  QString LinkTarget(const QTextCharFormat& AFormat) const;
  int FontIndex(const QString& AFamily);
  int ColorIndex(const QColor& AColor);
  int ListIndex(const QTextList* AList);
  QByteArray Header();

  const QTextDocument& document_;
  const TLinkResolver& resolveLink_;
  QByteArray out_;
  // True while the last paragraph in out_ still lacks its \par; whoever writes next either adds it
  // or clears the flag.
  bool paragraphOpen_ = false;
  // The position in this list is the N of \fN, so entries must not be reordered or removed.
  QStringList fonts_;
  // Colors without alpha; the N of \cfN is the position plus 1, as entry 0 of the table is left
  // empty.
  std::vector<QRgb> colors_;
  // Lists are told apart by address; the N of \lsN is the position plus 1.
  std::vector<const QTextList*> lists_;
};

// WriteFrame must run before Header, which lists just the fonts, colors and lists the body has
// asked for. The brace added at the end closes the group that Header opens.
QByteArray RtfDocumentWriter::Write() {
  WriteFrame(document_.rootFrame(), false);
  if (paragraphOpen_) out_ += "\\par\n";
  QByteArray result = Header();
  result += out_;
  result += "}\n";
  return result;
}

void RtfDocumentWriter::WriteFrame(const QTextFrame* AFrame, bool AInTable) {
  WriteFrameContent(AFrame->begin(), AInTable);
}

// Frames other than tables are written as their paragraphs; a table inside
// a table cell as its cells' paragraphs, since the cell holds paragraphs only.
void RtfDocumentWriter::WriteFrameContent(QTextFrame::iterator AIt, bool AInTable) {
  for (; !AIt.atEnd(); ++AIt) {
    // The iterator stands on either a child frame or a block; currentFrame is null for a block.
    if (const QTextFrame* child = AIt.currentFrame()) {
      const auto* table = qobject_cast<const QTextTable*>(child);
      if (table && !AInTable) WriteTable(table);
      else WriteFrame(child, AInTable);
    } else {
      WriteParagraph(AIt.currentBlock(), AInTable);
    }
  }
}

void RtfDocumentWriter::WriteTable(const QTextTable* ATable) {
  // The paragraph before the table has to end here, or it would run into the first row.
  if (paragraphOpen_) out_ += "\\par\n";
  paragraphOpen_ = false;
  const int columns = ATable->columns();
  const QList<QTextLength> constraints = ATable->format().columnWidthConstraints();
  // Widths that stay 0 mark open columns, which share what the fixed ones leave of kTableTwips,
  // with 720 as the minimum. With three columns of which one is set to 50 percent, that one gets
  // 4680 and the others (9360 - 4680) / 2 = 2340 each.
  std::vector<int> widths(columns, 0);
  int fixed = 0, open = 0;
  for (int c = 0; c < columns; ++c) {
    const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
    if (length.type() == QTextLength::FixedLength) widths[c] = Twips(length.rawValue());
    if (length.type() == QTextLength::PercentageLength)
      widths[c] = int(std::lround(kTableTwips * length.rawValue() / 100));
    if (widths[c] > 0) fixed += widths[c];
    else ++open;
  }
  for (int& width : widths)
    if (width <= 0) width = std::max(720, (kTableTwips - fixed) / std::max(open, 1));
  const bool borders = ATable->format().border() > 0;
  const bool autoFit = open == columns;  // no column has a width of its own
  for (int r = 0; r < ATable->rows(); ++r) {
    out_ += "\\trowd\\trgaph108\\trleft0";
    if (autoFit) out_ += "\\trautofit1";
    // \cellx takes the right edge of a cell, not its width, so widths are summed: 4680, 2340 and
    // 2340 give edges 4680, 7020 and 9360. The sum is 64 bits wide because many columns of up to
    // kMaxTwips could pass the int range.
    qint64 edge = 0;
    for (int c = 0; c < columns; ++c) {
      // Merge flags and borders must precede \cellx, which completes the definition of the cell.
      WriteMergeFlags(ATable->cellAt(r, c), r, c);
      if (borders)
        out_ += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
      edge += widths[c];
      out_ += "\\cellx" + QByteArray::number(edge);
    }
    out_ += '\n';
    // The row needs as many \cell marks as it has \cellx definitions, so positions covered by a
    // merged cell get an empty cell below.
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = ATable->cellAt(r, c);
      // A merged cell's content is written once, at its first row and column.
      if (cell.row() == r && cell.column() == c) {
        WriteCell(cell);
      } else {
        out_ += "\\pard\\intbl\\cell\n";
      }
    }
    out_ += "\\row\n";
  }
}

// Where the cell at ARow, AColumn lies in a merged cell: its first column
// or a later one, its first row or a later one.
void RtfDocumentWriter::WriteMergeFlags(const QTextTableCell& ACell, int ARow, int AColumn) {
  // A cell spanning columns 1 and 2 gets \clmgf at column 1 and \clmrg at column 2. Both
  // directions are independent: the lower right position of a 2 by 2 cell gets \clmrg and \clvmrg.
  if (ACell.columnSpan() > 1) out_ += ACell.column() == AColumn ? "\\clmgf" : "\\clmrg";
  if (ACell.rowSpan() > 1) out_ += ACell.row() == ARow ? "\\clvmgf" : "\\clvmrg";
}

void RtfDocumentWriter::WriteCell(const QTextTableCell& ACell) {
  WriteFrameContent(ACell.begin(), true);
  out_ += "\\cell\n";
  // \cell has ended the last paragraph of the cell, so the held back \par is dropped; writing it
  // would add an empty paragraph to the next cell.
  paragraphOpen_ = false;
}

void RtfDocumentWriter::WriteParagraph(const QTextBlock& ABlock, bool AInTable) {
  if (paragraphOpen_) out_ += "\\par\n";
  // \pard resets what the previous paragraph set, so properties left at their defaults need not be
  // written.
  out_ += "\\pard";
  if (AInTable) out_ += "\\intbl";
  WriteParagraphProps(ABlock);
  // The space ends the last control word; without it, text starting with a digit would extend a
  // number such as the one in \sa120.
  out_ += ' ';
  const QString bookmark = ABlock.blockFormat().property(kCheckpointProperty).toString();
  if (!bookmark.isEmpty()) {
    // Start and end are written together, so the bookmark is an empty range at the start of the
    // paragraph.
    for (const char* edge : {"{\\*\\bkmkstart ", "{\\*\\bkmkend "}) {
      out_ += edge;
      WriteText(bookmark);
      out_ += '}';
    }
  }
  // \listtext carries the visible label for readers that ignore the list tables; the others use
  // \ls and skip it. Styles with number format 23 show the bullet character, the rest the text Qt
  // computes for the item.
  if (const QTextList* list = ABlock.textList()) {
    const QTextListFormat::Style style = list->format().style();
    out_ += "{\\listtext ";
    WriteText(RtfNumberFormat(style) == 23 ? QString(QChar(RtfBulletCharacter(style))) : list->itemText(ABlock));
    out_ += "\\tab}";
  }
  WriteRuns(ABlock);
  paragraphOpen_ = true;
}

void RtfDocumentWriter::WriteParagraphProps(const QTextBlock& ABlock) {
  const QTextBlockFormat format = ABlock.blockFormat();
  switch (format.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: out_ += "\\qc"; break;
    case Qt::AlignRight: out_ += "\\qr"; break;
    case Qt::AlignJustify: out_ += "\\qj"; break;
    // Left alignment is what \pard already gives.
    default: break;
  }
  auto twips = [&](const char* AWord, double APixels) {
    const int value = Twips(APixels);
    if (value != 0) out_ += AWord + QByteArray::number(value);
  };
  // A list item takes its indents from the list level and not from its own margins: a list indent
  // of 3 becomes level 2 with \li1080\fi-360. These numbers must match the ones Header writes for
  // the level. Calling ListIndex here is also what enters the list in the header tables.
  if (const QTextList* list = ABlock.textList()) {
    const int level = std::clamp(list->format().indent() - 1, 0, kRtfListLevels - 1);
    out_ += "\\ls" + QByteArray::number(ListIndex(list)) + "\\ilvl" + QByteArray::number(level) +
            "\\li" + QByteArray::number(360 * (level + 1)) + "\\fi-360";
  } else {
    twips("\\li", format.leftMargin() + format.indent() * document_.indentWidth());
    twips("\\fi", format.textIndent());
  }
  twips("\\ri", format.rightMargin());
  twips("\\sb", format.topMargin());
  twips("\\sa", format.bottomMargin());
}

// An empty result means plain text. That includes the case where the resolver returns an empty
// string, so a resolver can drop a link and keep its text.
QString RtfDocumentWriter::LinkTarget(const QTextCharFormat& AFormat) const {
  if (!AFormat.isAnchor() || AFormat.anchorHref().isEmpty()) return {};
  return resolveLink_ ? resolveLink_(AFormat.anchorHref()) : AFormat.anchorHref();
}

// Runs of fragments that link to one target are one hyperlink field.
void RtfDocumentWriter::WriteRuns(const QTextBlock& ABlock) {
  std::vector<QTextFragment> fragments;
  for (auto it = ABlock.begin(); !it.atEnd(); ++it)
    if (it.fragment().isValid()) fragments.push_back(it.fragment());
  // Neighbors without a link share the empty target and form a run too, written without a field.
  // The inner loop moves i to the end of the run, so the outer one has no step of its own. The
  // fragment that ends a run is resolved again as the start of the next, so the resolver must give
  // the same answer each time.
  for (size_t i = 0; i < fragments.size();) {
    const QString target = LinkTarget(fragments[i].charFormat());
    size_t end = i + 1;
    while (end < fragments.size() && LinkTarget(fragments[end].charFormat()) == target) ++end;
    if (!target.isEmpty()) {
      out_ += "{\\field{\\*\\fldinst ";
      WriteLinkTarget(target);
      out_ += "}{\\fldrslt ";
    }
    for (; i < end; ++i) WriteFragment(fragments[i]);
    if (!target.isEmpty()) out_ += "}}";
  }
}

void RtfDocumentWriter::WriteLinkTarget(const QString& ATarget) {
  QString target = ATarget;
  // The target stands between quotes in the field instruction, so a quote inside it would end it
  // early.
  target.replace(u'"', QStringLiteral("%22"));
  out_ += "HYPERLINK ";
  // The doubled backslash is an escaped one, so the field instruction itself contains \l and \o. A
  // target of #notes gives the place "notes" after \l and the full "#notes" after \o.
  if (target.startsWith(u'#')) {
    out_ += "\\\\l \"";
    WriteText(QStringView(target).sliced(1));
  } else {
    out_ += '"';
    WriteText(target);
  }
  out_ += "\" \\\\o \"";
  WriteText(target);
  out_ += '"';
}

void RtfDocumentWriter::WriteFragment(const QTextFragment& AFragment) {
  const QTextCharFormat format = AFragment.charFormat();
  if (format.isImageFormat()) {
    // Qt joins equal neighboring images into one fragment with one object character per image, so
    // the length is the number of pictures.
    for (qsizetype i = 0; i < AFragment.length(); ++i) WritePicture(format.toImageFormat());
    return;
  }
  // The brace is written first and taken back if WriteCharProps adds nothing, which leaves
  // unformatted text without a group. Otherwise the closing brace ends the formatting, so no
  // property has to be switched off.
  const qsizetype start = out_.size();
  out_ += '{';
  WriteCharProps(format);
  const bool plain = out_.size() == start + 1;
  if (plain) out_.chop(1);
  else out_ += ' ';
  WriteText(AFragment.text());
  if (!plain) out_ += '}';
}

void RtfDocumentWriter::WriteCharProps(const QTextCharFormat& AFormat) {
  // The first family of the list wins; the single family property is read for formats that have no
  // list.
  const QStringList families = AFormat.fontFamilies().toStringList();
  const QString family =
      families.isEmpty() ? AFormat.property(QTextFormat::FontFamily).toString() : families.front();
  if (!family.isEmpty()) out_ += "\\f" + QByteArray::number(FontIndex(family));
  // \fs counts half points, so 10.5 points become \fs21.
  if (AFormat.hasProperty(QTextFormat::FontPointSize) && AFormat.fontPointSize() > 0)
    out_ += "\\fs" + QByteArray::number(std::lround(AFormat.fontPointSize() * 2));
  if (AFormat.fontWeight() >= QFont::DemiBold) out_ += "\\b";
  if (AFormat.fontItalic()) out_ += "\\i";
  if (AFormat.fontStrikeOut()) out_ += "\\strike";
  switch (AFormat.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
      if (AFormat.fontUnderline()) out_ += "\\ul";
      break;
    case QTextCharFormat::DotLine: out_ += "\\uld"; break;
    case QTextCharFormat::DashUnderline: out_ += "\\uldash"; break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: out_ += "\\ulwave"; break;
    // Underline styles without a case above, such as DashDotLine, come out as a plain underline.
    default: out_ += "\\ul"; break;
  }
  if (AFormat.verticalAlignment() == QTextCharFormat::AlignSuperScript) out_ += "\\super";
  if (AFormat.verticalAlignment() == QTextCharFormat::AlignSubScript) out_ += "\\sub";
  // A color is written just when the format sets one, so other text keeps the reader's automatic
  // color.
  if (AFormat.hasProperty(QTextFormat::ForegroundBrush) && IsSolidBrush(AFormat.foreground()))
    out_ += "\\cf" + QByteArray::number(ColorIndex(AFormat.foreground().color()));
  if (AFormat.hasProperty(QTextFormat::BackgroundBrush) && IsSolidBrush(AFormat.background()))
    out_ += "\\highlight" + QByteArray::number(ColorIndex(AFormat.background().color()));
}

void RtfDocumentWriter::WritePicture(const QTextImageFormat& AFormat) {
  const TPictureData picture =
      PictureData(document_.resource(QTextDocument::ImageResource, QUrl(AFormat.name())));
  // A missing or undecodable image leaves no trace in the output.
  if (picture.Bytes.isEmpty()) return;
  // Width and height fall back to the pixel size separately, so setting one of them does not scale
  // the other to match. \picw and \pich below keep the real pixel size, while the goal values give
  // the shown size in twips.
  const double width = AFormat.width() > 0 ? AFormat.width() : picture.Size.width();
  const double height = AFormat.height() > 0 ? AFormat.height() : picture.Size.height();
  out_ += picture.Jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
  out_ += "\\picw" + QByteArray::number(picture.Size.width()) + "\\pich" +
          QByteArray::number(picture.Size.height()) + "\\picwgoal" +
          QByteArray::number(Twips(width)) + "\\pichgoal" + QByteArray::number(Twips(height)) + '\n';
  // Reserves two hex digits per byte and one line break per 64 bytes. For 130 bytes that is 260 +
  // 3, with breaks written after bytes 64 and 128.
  const qsizetype lines = picture.Bytes.size() / 64 + 1;
  out_.reserve(out_.size() + picture.Bytes.size() * 2 + lines);
  for (qsizetype i = 0; i < picture.Bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(picture.Bytes[i]);
    out_ += kHex[byte >> 4];
    out_ += kHex[byte & 15];
    if (i % 64 == 63) out_ += '\n';
  }
  out_ += "}";
}

// Text with RTF's special characters escaped; characters beyond ASCII as
// \uN followed by their Windows-1252 byte (or "?") for readers without
// Unicode.
void RtfDocumentWriter::WriteText(QStringView AText) {
  // The loop goes over UTF-16 units, so a character beyond U+FFFF is written as its two
  // surrogates, each with a fallback of its own.
  for (const QChar c : AText) {
    const char16_t unit = c.unicode();
    switch (unit) {
      case u'\\': out_ += "\\\\"; continue;
      case u'{': out_ += "\\{"; continue;
      case u'}': out_ += "\\}"; continue;
      case u'\t': out_ += "\\tab "; continue;
      case 0x2028: out_ += "\\line "; continue;
      case 0x00A0: out_ += "\\~"; continue;
      case 0x00AD: out_ += "\\-"; continue;
      case 0x2011: out_ += "\\_"; continue;
      case 0xFFFC: continue;  // an object without content of its own
      default: break;
    }
    // Other control characters have no place in RTF text and are dropped.
    if (unit < 0x20) continue;
    if (unit < 0x80) {
      out_ += char(unit);
      continue;
    }
    out_ += "\\u" + QByteArray::number(int(unit > 0x7FFF ? int(unit) - 0x10000 : int(unit)));
    // The fallback is a hex escape even for "?": unrtf loses the character
    // after a literal one.
    const unsigned char fallback = RtfWindows1252Byte(c).value_or('?');
      out_ += "\\'";
    out_ += kHex[fallback >> 4];
    out_ += kHex[fallback & 15];
  }
}

int RtfDocumentWriter::FontIndex(const QString& AFamily) {
  qsizetype index = fonts_.indexOf(AFamily);
  if (index < 0) {
    index = fonts_.size();
    fonts_ << AFamily;
  }
  return int(index);
}

int RtfDocumentWriter::ColorIndex(const QColor& AColor) {
  // Masking off alpha makes colors that differ just in transparency share one entry.
  const QRgb rgb = AColor.rgb() & 0xFFFFFF;
  const auto found = std::find(colors_.begin(), colors_.end(), rgb);
  if (found != colors_.end()) return int(found - colors_.begin()) + 1;
  colors_.push_back(rgb);
  // The size after the insertion is already the position plus 1, the same numbering as for a color
  // found above.
  return int(colors_.size());
}

int RtfDocumentWriter::ListIndex(const QTextList* AList) {
  const auto found = std::find(lists_.begin(), lists_.end(), AList);
  if (found != lists_.end()) return int(found - lists_.begin()) + 1;
  lists_.push_back(AList);
  return int(lists_.size());
}

QByteArray RtfDocumentWriter::Header() {
  QByteArray body;
  // WriteText appends to out_, so the body is parked in a local while the header is built there.
  // The swap at the end puts it back and returns the header.
  std::swap(body, out_);
  out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (qsizetype i = 0; i < fonts_.size(); ++i) {
    out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
    // A semicolon ends a font table entry, so it cannot stay in the name.
    WriteText(QString(fonts_.at(i)).remove(u';'));
    out_ += ";}";
  }
  // The semicolon right after \colortbl makes the empty entry 0, the automatic color, which is why
  // ColorIndex counts from 1.
  out_ += "}\n{\\colortbl;";
  for (const QRgb rgb : colors_)
    out_ += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
            "\\blue" + QByteArray::number(qBlue(rgb)) + ';';
  out_ += "}\n";
  if (!lists_.empty()) {
    out_ += "{\\*\\listtable";
    for (size_t i = 0; i < lists_.size(); ++i) {
      const QTextListFormat::Style style = lists_[i]->format().style();
      const QByteArray format = QByteArray::number(RtfNumberFormat(style));
      out_ += "\n{\\list\\listtemplateid" + QByteArray::number(i + 1);
      // A Qt list has one style, so all levels of an entry get the same format; its paragraphs
      // pick one of them with \ilvl.
      for (int level = 0; level < kRtfListLevels; ++level) {
        out_ += "{\\listlevel\\levelnfc" + format + "\\levelnfcn" + format +
                "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext";
        if (RtfNumberFormat(style) == 23) {
          // The leading hex escape is the length of the label, here the bullet alone.
          out_ += "\\'01";
          WriteText(QString(QChar(RtfBulletCharacter(style))));
          out_ += ";}{\\levelnumbers;}";
        } else {
          // The length is 2: a placeholder holding the level number, then a dot; \levelnumbers
          // says the placeholder stands at position 1. The level is written as one digit, so
          // kRtfListLevels must not exceed 10.
          out_ += "\\'02\\'0" + QByteArray::number(level) + ".;}{\\levelnumbers\\'01;}";
        }
        out_ += "\\fi-360\\li" + QByteArray::number(360 * (level + 1)) + '}';
      }
      out_ += "\\listid" + QByteArray::number(i + 1) + '}';
    }
    out_ += "}\n{\\*\\listoverridetable";
    // Paragraphs refer to an override, not to the list itself. Override N points to list N, so the
    // number from ListIndex serves for both.
    for (size_t i = 0; i < lists_.size(); ++i)
      out_ += "{\\listoverride\\listid" + QByteArray::number(i + 1) + "\\listoverridecount0\\ls" +
              QByteArray::number(i + 1) + '}';
    out_ += "}\n";
  }
  out_ += "\\viewkind4\n";
  std::swap(body, out_);
  return body;
}

}  // namespace

// A new writer for each call keeps the tables of one document out of the next; its references end
// with this statement.
QByteArray RtfWriter::Write(const QTextDocument& ADocument, const TLinkResolver& AResolveLink) {
  return RtfDocumentWriter(ADocument, AResolveLink).Write();
}

}  // namespace qlx
