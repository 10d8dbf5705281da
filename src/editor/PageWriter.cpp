#include "editor/PageWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <zlib.h>

#include <cmath>

#include "editor/PageFormatCheck.h"
#include "editor/PageImages.h"
#include "editor/PageLayout.h"

namespace qlx {

PageWriter::PageWriter(const QTextDocument& document) : document_(document) {}

QByteArray PageWriter::FormatBytes(const QTextFormat& format) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(page::kStreamVersion);
  stream << format;
  return bytes;
}

QByteArray PageWriter::Trailer(QByteArrayView body) {
  PageByteWriter trailer;
  trailer.U32(quint32(crc32_z(0, reinterpret_cast<const Bytef*>(body.data()), size_t(body.size()))));
  trailer.U32(quint32(body.size()));
  trailer.U32(page::kTrailerMagic);
  trailer.U16(page::kVersion);
  trailer.U16(0);
  trailer.U32(0);
  trailer.U32(0);
  return trailer.Take();
}

QByteArray PageWriter::Assemble(QStringView text, const QByteArray& document,
                                const QByteArray& formats, const QByteArray& tree,
                                const QByteArray& resources) {
  PageByteWriter page;
  page.U32(page::kHeaderMagic);
  page.U16(page::kVersion);
  page.U16(0);
  page.U32(page::kTextTag);
  page.U32(quint32(text.size() * 2));
  page.Utf16(text);
  const std::pair<quint32, const QByteArray*> sections[] = {
      {page::kDocumentTag, &document},
      {page::kFormatsTag, &formats},
      {page::kTreeTag, &tree},
      {page::kResourcesTag, &resources},
  };
  for (const auto& [tag, payload] : sections) {
    page.U32(tag);
    page.U32(quint32(payload->size()));
    page.Bytes(*payload);
  }
  QByteArray bytes = page.Take();
  bytes.append(Trailer(bytes));
  return bytes;
}

QByteArray PageWriter::Write() {
  QTextFrame* root = document_.rootFrame();
  PageByteWriter head;
  head.Varint(FormatId(root->frameFormat()));
  WriteContent(root->begin(), std::nullopt);

  head.Varint(quint32(listFormats_.size()));
  for (quint32 format : listFormats_) head.Varint(format);
  QByteArray tree = head.Take();
  tree.append(tree_.Data());
  return Assemble(text_, DocumentSection(), FormatsSection(), tree, ResourcesSection());
}

quint32 PageWriter::FormatId(QTextFormat format) {
  // Object indexes number the document's frames and lists; the structure
  // records say which object a block or cell belongs to instead.
  format.clearProperty(QTextFormat::ObjectIndex);
  PageFormatCheck::EncodeTabs(format);
  const QMap<int, QVariant> properties = format.properties();
  for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
    if (!PageFormatCheck::IsStorableValue(it.value())) {
      qWarning("Page: format property 0x%x of type %s cannot be stored and is left out",
               it.key(), it.value().typeName());
      format.clearProperty(it.key());
    }
  }
  QByteArray bytes = FormatBytes(format);
  const auto found = formatIds_.constFind(bytes);
  if (found != formatIds_.cend()) return found.value();
  const quint32 id = quint32(formatBytes_.size());
  formatIds_.insert(bytes, id);
  formatBytes_.append(std::move(bytes));
  formats_.append(format);
  return id;
}

quint32 PageWriter::CharFormatId(int documentIndex, const QTextFormat& format) {
  const auto found = charFormatIds_.constFind(documentIndex);
  if (found != charFormatIds_.cend()) return found.value();
  const quint32 id = FormatId(format);
  charFormatIds_.insert(documentIndex, id);
  return id;
}

quint32 PageWriter::BlockFormatId(int documentIndex, const QTextFormat& format) {
  const auto found = blockFormatIds_.constFind(documentIndex);
  if (found != blockFormatIds_.cend()) return found.value();
  const quint32 id = FormatId(format);
  blockFormatIds_.insert(documentIndex, id);
  return id;
}

quint32 PageWriter::ListNumber(QTextList* list) {
  const auto found = listNumbers_.constFind(list);
  if (found != listNumbers_.cend()) return found.value();
  const quint32 number = quint32(listFormats_.size());
  listFormats_.push_back(FormatId(list->format()));
  listNumbers_.insert(list, number);
  return number;
}

// One frame's or one table cell's content, from `it` to the iterator's end.
// A document always has a block first and last and a block after every
// frame, so the pieces are written as they come; the separators between
// them go into the text.
void PageWriter::WriteContent(QTextFrame::iterator it, std::optional<quint32> cellFormat) {
  bool previousWasBlock = false;
  bool isFirst = true;
  for (; !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      if (QTextTable* table = qobject_cast<QTextTable*>(child))
        WriteTable(table);
      else
        WriteFrame(child);
      previousWasBlock = false;
    } else {
      const QTextBlock block = it.currentBlock();
      if (!block.isValid()) continue;
      if (previousWasBlock) text_.append(QChar(page::kParagraphSeparator));
      WriteBlock(block, isFirst ? cellFormat : std::nullopt);
      previousWasBlock = true;
    }
    isFirst = false;
  }
  tree_.U8(page::kOpEnd);
}

void PageWriter::WriteBlock(const QTextBlock& block, std::optional<quint32> charFormat) {
  const quint32 blockFormat = BlockFormatId(block.blockFormatIndex(), block.blockFormat());
  const quint32 blockCharFormat =
      charFormat ? *charFormat : CharFormatId(block.charFormatIndex(), block.charFormat());
  QTextList* list = block.textList();
  const quint32 listRef = list ? ListNumber(list) + 1 : 0;

  runs_.clear();
  for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid() || fragment.length() == 0) continue;
    const quint32 format = CharFormatId(fragment.charFormatIndex(), fragment.charFormat());
    const QString text = fragment.text();
    AppendRunText(text);
    // Fragments of one format can follow each other after editing; they are
    // one run, as reading the page makes them one fragment.
    if (!runs_.empty() && runs_.back().format == format)
      runs_.back().length += quint32(text.size());
    else
      runs_.push_back({format, quint32(text.size())});
  }

  tree_.U8(page::kOpBlock);
  tree_.Varint(blockFormat);
  tree_.Varint(blockCharFormat);
  tree_.Varint(listRef);
  tree_.Varint(quint32(runs_.size()));
  for (const Run& run : runs_) {
    tree_.Varint(run.format);
    tree_.Varint(run.length);
  }
}

// Characters that would split the block when inserted again cannot occur in
// a fragment of a document built through QTextCursor; should one turn up, it
// is kept as a line separator, which reads back the same and gives the same
// plain text.
void PageWriter::AppendRunText(const QString& text) {
  const qsizetype start = text_.size();
  text_.append(text);
  QChar* chars = text_.data() + start;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = chars[i].unicode();
    if (c == u'\r' || c == u'\n' || c == page::kParagraphSeparator || c == page::kFrameStart ||
        c == page::kFrameEnd)
      chars[i] = QChar(page::kLineSeparator);
  }
}

void PageWriter::WriteFrame(QTextFrame* frame) {
  tree_.U8(page::kOpFrame);
  tree_.Varint(FormatId(frame->frameFormat()));
  text_.append(QChar(page::kFrameStart));
  WriteContent(frame->begin(), std::nullopt);
  text_.append(QChar(page::kFrameEnd));
}

// The table's grid is the truth for the cells: a cell's spans are the grid
// positions it covers, and a grid position no cell covers (a state the
// document can reach when a cell format loses its span) is written as an
// empty cell of its own, so the page always tiles its grid.
void PageWriter::WriteTable(QTextTable* table) {
  const int rows = table->rows();
  const int columns = table->columns();
  struct CellPlace {
    int row, column, rowSpan, columnSpan;
    bool real;
  };
  std::vector<CellPlace> places;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      if (!cell.isValid()) {
        places.push_back({r, c, 1, 1, false});
        continue;
      }
      if ((r > 0 && table->cellAt(r - 1, c) == cell) || (c > 0 && table->cellAt(r, c - 1) == cell))
        continue;
      int rowSpan = 1, columnSpan = 1;
      while (r + rowSpan < rows && table->cellAt(r + rowSpan, c) == cell) ++rowSpan;
      while (c + columnSpan < columns && table->cellAt(r, c + columnSpan) == cell) ++columnSpan;
      places.push_back({r, c, rowSpan, columnSpan, true});
    }
  }

  tree_.U8(page::kOpTable);
  tree_.Varint(FormatId(table->format()));
  tree_.Varint(quint32(rows));
  tree_.Varint(quint32(columns));
  tree_.Varint(quint32(places.size()));
  for (const CellPlace& place : places) {
    QTextCharFormat format;
    if (place.real) format = table->cellAt(place.row, place.column).format();
    format.setObjectType(QTextFormat::TableCellObject);
    if (place.rowSpan > 1)
      format.setTableCellRowSpan(place.rowSpan);
    else
      format.clearProperty(QTextFormat::TableCellRowSpan);
    if (place.columnSpan > 1)
      format.setTableCellColumnSpan(place.columnSpan);
    else
      format.clearProperty(QTextFormat::TableCellColumnSpan);
    const quint32 cellFormat = FormatId(format);

    tree_.Varint(quint32(place.rowSpan));
    tree_.Varint(quint32(place.columnSpan));
    tree_.Varint(cellFormat);
    text_.append(QChar(page::kFrameStart));
    if (place.real) {
      WriteContent(table->cellAt(place.row, place.column).begin(), cellFormat);
    } else {
      tree_.U8(page::kOpBlock);
      tree_.Varint(FormatId(QTextBlockFormat()));
      tree_.Varint(cellFormat);
      tree_.Varint(0);
      tree_.Varint(0);
      tree_.U8(page::kOpEnd);
    }
  }
  text_.append(QChar(page::kFrameEnd));
}

QByteArray PageWriter::DocumentSection() const {
  PageByteWriter section;
  const double indent = document_.indentWidth();
  section.F64(std::isfinite(indent) ? indent : 40.0);
  const QString title = document_.metaInformation(QTextDocument::DocumentTitle);
  section.Varint(quint32(title.size()));
  section.Utf16(title);
  return section.Take();
}

QByteArray PageWriter::FormatsSection() const {
  PageByteWriter section;
  section.Varint(quint32(formatBytes_.size()));
  for (const QByteArray& bytes : formatBytes_) {
    section.Varint(quint32(bytes.size()));
    section.Bytes(bytes);
  }
  return section.Take();
}

// Images named by the stored formats, in format order, each once; names the
// document cannot resolve are left out (the format keeps the name).
QByteArray PageWriter::ResourcesSection() const {
  QStringList names;
  for (const QTextFormat& format : formats_) {
    if (format.isImageFormat()) {
      const QString name = format.toImageFormat().name();
      if (!name.isEmpty() && !names.contains(name)) names.append(name);
    }
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
      const QString name = format.property(QTextFormat::BackgroundImageUrl).toString();
      if (!name.isEmpty() && !names.contains(name)) names.append(name);
    }
  }
  std::vector<std::pair<QString, QByteArray>> images;
  for (const QString& name : names) {
    QByteArray bytes = ImageResourceBytes(document_.resource(QTextDocument::ImageResource, QUrl(name)));
    if (!bytes.isEmpty()) images.emplace_back(name, std::move(bytes));
  }
  PageByteWriter section;
  section.Varint(quint32(images.size()));
  for (const auto& [name, bytes] : images) {
    section.Varint(quint32(name.size()));
    section.Utf16(name);
    section.Varint(quint32(bytes.size()));
    section.Bytes(bytes);
  }
  return section.Take();
}

}  // namespace qlx
