/*
 * Turns the bytes of a stored page into a QTextDocument in two passes. Parsing checks the trailer,
 * splits the page into five sections and fills flat tables of formats, runs, blocks, contents,
 * frames and tables that refer to each other by index. Building walks those tables from contents
 * entry 0 and drives one cursor, relying on the checks already made, so it must follow a Parse
 * that returned true. The tree is parsed after the text and the formats because it looks up format
 * ids and consumes the text through the shared position textPos_. Parsing only appends to these
 * tables, so each page needs a fresh reader.
 */
#include "editor/PageReader.h"

#include <QDataStream>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <zlib.h>

#include <cmath>

#include "editor/PageByteReader.h"
#include "editor/PageFormatCheck.h"
#include "editor/PageLayout.h"

namespace qlx {
namespace {

QString Damaged(const QString& detail) {
  return QStringLiteral("The page is damaged (%1).").arg(detail);
}

// The format tests are wrapped as free functions so that FormatOf can take one as a plain function
// pointer.
bool IsBlockFormat(const QTextFormat& f) { return f.isBlockFormat(); }
bool IsCharFormat(const QTextFormat& f) { return f.isCharFormat(); }
bool IsListFormat(const QTextFormat& f) { return f.isListFormat(); }
bool IsTableFormat(const QTextFormat& f) { return f.isTableFormat(); }
// A frame format that makes a plain frame: the document turns a frame format
// of the table object type into a table.
bool IsFrameFormat(const QTextFormat& f) { return f.isFrameFormat() && !f.isTableFormat(); }
bool IsCellFormat(const QTextFormat& f) {
  return f.isCharFormat() && f.objectType() == QTextFormat::TableCellObject;
}

// A cell format holds a span only when it exceeds 1, and then as an int.
bool HasSpan(const QTextFormat& format, int property, quint32 span) {
  // A span of 1 must be absent rather than stored as 1, as the writer clears it; this leaves one
  // stored form for each span.
  if (span == 1) return !format.hasProperty(property);
  return format.property(property).metaType().id() == QMetaType::Int &&
         format.intProperty(property) == int(span);
}

}  // namespace

bool PageReader::OpenPage(QByteArrayView bytes, QByteArrayView* body, QString* error) {
  auto fail = [error](const QString& message) {
    if (error) *error = message;
    return false;
  };
  // The header and trailer need 8 + 24 = 32 bytes. With that many present, the fixed reads below
  // cannot run short, so their results are not tested.
  if (bytes.size() < page::kHeaderSize + page::kTrailerSize)
    return fail(Damaged(QStringLiteral("it is too short")));
  PageByteReader trailer(bytes.last(page::kTrailerSize));
  quint32 magic, length, crc, padding[2];
  quint16 version, reserved;
  trailer.U32(&crc);
  trailer.U32(&length);
  trailer.U32(&magic);
  trailer.U16(&version);
  trailer.U16(&reserved);
  trailer.U32(&padding[0]);
  trailer.U32(&padding[1]);
  if (magic != page::kTrailerMagic) return fail(Damaged(QStringLiteral("its trailer is missing")));
  if (padding[0] != 0 || padding[1] != 0) return fail(Damaged(QStringLiteral("its trailer is not valid")));
  // This comes before the length, check sum and header tests, so a page of a later version is
  // reported as newer and not as damaged. Version 2 with a zero reserved field takes this path;
  // version 0 falls through to the next test.
  if (version > page::kVersion && reserved == 0)
    return fail(QStringLiteral("The page was written by a newer version of the program."));
  if (version != page::kVersion || reserved != 0)
    return fail(Damaged(QStringLiteral("its trailer is not valid")));
  const QByteArrayView content = bytes.first(bytes.size() - page::kTrailerSize);
  // The stored length leaves out the trailer: a page of 100 bytes must say 76. Comparing in 64
  // bits keeps a larger size from wrapping to a match.
  if (length != quint64(content.size()))
    return fail(Damaged(QStringLiteral("its length does not match")));
  // The check sum covers the header and the sections but not the trailer, which is why the
  // trailer's fields are tested one by one above.
  if (crc != quint32(crc32_z(0, reinterpret_cast<const Bytef*>(content.data()),
                             size_t(content.size()))))
    return fail(Damaged(QStringLiteral("its check sum does not match")));
  PageByteReader header(content);
  quint32 headerMagic;
  quint16 headerVersion, flags;
  header.U32(&headerMagic);
  header.U16(&headerVersion);
  header.U16(&flags);
  if (headerMagic != page::kHeaderMagic || headerVersion != version || flags != 0)
    return fail(Damaged(QStringLiteral("its header is not valid")));
  *body = content;
  return true;
}

// Keeps the first message only. The innermost check fails first and knows the most, so callers may
// call Fail again on the way out without hiding its detail.
bool PageReader::Fail(const QString& message) {
  if (error_.isEmpty()) error_ = Damaged(message);
  return false;
}

bool PageReader::Parse(QByteArrayView bytes) {
  QByteArrayView body;
  if (!OpenPage(bytes, &body, &error_)) return false;
  return ParseSections(body.sliced(page::kHeaderSize));
}

// Sections come in one fixed order, each as tag, byte length and payload, and all five must be
// there even when empty. The payloads are views into the caller's bytes.
bool PageReader::ParseSections(QByteArrayView body) {
  PageByteReader in(body);
  const quint32 tags[] = {page::kTextTag, page::kDocumentTag, page::kFormatsTag,
                          page::kTreeTag, page::kResourcesTag};
  QByteArrayView payloads[5];
  for (int i = 0; i < 5; ++i) {
    quint32 tag, length;
    if (!in.U32(&tag) || !in.U32(&length) || !in.Bytes(length, &payloads[i]))
      return Fail(QStringLiteral("a section is cut short"));
    if (tag != tags[i]) return Fail(QStringLiteral("a section is missing"));
  }
  if (!in.AtEnd()) return Fail(QStringLiteral("unknown data after the sections"));

  // The text is stored as two-byte UTF-16 units, so an odd byte count such as 5 would leave half a
  // character.
  if (payloads[0].size() % 2 != 0) return Fail(QStringLiteral("the text is cut short"));
  PageByteReader text(payloads[0]);
  text.Utf16(payloads[0].size() / 2, &text_);
  return ParseDocument(payloads[1]) && ParseFormats(payloads[2]) && ParseTree(payloads[3]) &&
         ParseResources(payloads[4]);
}

// The title's size counts UTF-16 units, not bytes. An infinite or NaN indent is refused here, so
// Build can hand the value straight to the document.
bool PageReader::ParseDocument(QByteArrayView payload) {
  PageByteReader in(payload);
  quint32 titleSize;
  if (!in.F64(&indentWidth_) || !std::isfinite(indentWidth_) || !in.Varint(&titleSize) ||
      !in.Utf16(titleSize, &title_) || !in.AtEnd())
    return Fail(QStringLiteral("the document properties are not valid"));
  return true;
}

bool PageReader::ParseFormats(QByteArrayView payload) {
  PageByteReader in(payload);
  quint32 count;
  // Every format takes at least the byte of its own size, so 10 remaining bytes cannot hold 11
  // formats. The bound has to come before the reserve below, which would otherwise trust the
  // count.
  if (!in.Varint(&count) || count > quint64(in.Remaining()))
    return Fail(QStringLiteral("the format table is not valid"));
  formats_.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    quint32 size;
    QByteArrayView bytes;
    if (!in.Varint(&size) || !in.Bytes(size, &bytes))
      return Fail(QStringLiteral("the format table is cut short"));
    if (!PageFormatCheck::IsStorableFormat(bytes))
      return Fail(QStringLiteral("a format is not valid"));
    // The array borrows the page's bytes without copying them, so it must not outlive them; it is
    // gone at the end of each round.
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QDataStream stream(raw);
    stream.setVersion(page::kStreamVersion);
    QTextFormat format;
    stream >> format;
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
      return Fail(QStringLiteral("a format cannot be read"));
    // This is the coarse type: table formats count as frame formats, image and table cell formats
    // as character formats. FormatOf makes the finer distinction where a format is used.
    const int type = format.type();
    if (type != QTextFormat::BlockFormat && type != QTextFormat::CharFormat &&
        type != QTextFormat::ListFormat && type != QTextFormat::FrameFormat)
      return Fail(QStringLiteral("a format is of an unknown type"));
    // An object index refers to a list or frame of one particular document. The writer strips it,
    // and the objects made by Build get indexes of their own.
    if (format.hasProperty(QTextFormat::ObjectIndex))
      return Fail(QStringLiteral("a format names a document object"));
    if (!PageFormatCheck::DecodeTabs(format))
      return Fail(QStringLiteral("the tab stops of a format are not valid"));
    formats_.append(format);
  }
  if (!in.AtEnd()) return Fail(QStringLiteral("unknown data after the formats"));
  return true;
}

// The range test must come first, since the predicate reads the table entry. Every id kept in the
// tree passes through here, which lets Build index formats_ and convert the entries without
// further checks.
bool PageReader::FormatOf(quint32 id, bool (*fits)(const QTextFormat&), const char* what) {
  if (id >= quint32(formats_.size()) || !fits(formats_.at(id)))
    return Fail(QStringLiteral("a %1 format is not valid").arg(QLatin1String(what)));
  return true;
}

// Consumes one structural character and moves on only when it matches. Run text is consumed by
// ParseBlock, so each character of the text is accounted for exactly once and in order.
bool PageReader::TakeChar(char16_t expected) {
  if (textPos_ >= text_.size() || text_.at(textPos_).unicode() != expected)
    return Fail(QStringLiteral("the text does not match the structure"));
  ++textPos_;
  return true;
}

bool PageReader::ParseTree(QByteArrayView payload) {
  PageByteReader in(payload);
  quint32 listCount;
  if (!in.Varint(&rootFormat_) || !FormatOf(rootFormat_, IsFrameFormat, "frame"))
    return Fail(QStringLiteral("the root frame is not valid"));
  // Each list takes at least one byte, so the remaining bytes bound the resize below.
  if (!in.Varint(&listCount) || listCount > quint64(in.Remaining()))
    return Fail(QStringLiteral("the list table is not valid"));
  listFormats_.resize(listCount);
  for (quint32& format : listFormats_)
    if (!in.Varint(&format) || !FormatOf(format, IsListFormat, "list"))
      return Fail(QStringLiteral("the list table is not valid"));
  quint32 root;
  // contents_ is still empty here, so the root content gets index 0, which is where Build starts.
  if (!ParseContent(in, 0, nullptr, &root)) return false;
  if (!in.AtEnd()) return Fail(QStringLiteral("unknown data after the structure"));
  // Text left over means that the structure describes less than the page holds; accepting it would
  // drop that text silently.
  if (textPos_ != text_.size()) return Fail(QStringLiteral("the text does not match the structure"));
  return true;
}

// Reads records up to the end record and enforces the shape Build depends on: content starts and
// ends with a block, and every frame or table has a block on both sides. Block, frame, block is
// accepted; a leading frame or two frames in a row are not.
bool PageReader::ParseContent(PageByteReader& in, int depth, const quint32* cellFormat,
                              quint32* content) {
  // The root is depth 0 and each frame or table cell adds one, so depth 64 still passes and 65 is
  // refused.
  if (depth > page::kMaxNesting) return Fail(QStringLiteral("frames are nested too deeply"));
  // The entry is kept by index and looked up anew each time, because nested calls append to
  // contents_ and may move its elements; a reference would dangle.
  const quint32 index = quint32(contents_.size());
  contents_.emplace_back();
  bool lastWasBlock = false;
  for (bool first = true;; first = false) {
    quint8 op;
    if (!in.U8(&op)) return Fail(QStringLiteral("the structure is cut short"));
    if (op == page::kOpEnd) {
      if (!lastWasBlock) return Fail(QStringLiteral("a frame does not end with a paragraph"));
      break;
    }
    if (op == page::kOpBlock) {
      // A separator stands only between two neighbouring blocks. After a frame or table, its end
      // character already divides the text.
      if (lastWasBlock && !TakeChar(page::kParagraphSeparator)) return false;
      if (!ParseBlock(in, first, cellFormat)) return false;
      contents_[index].push_back({Kind::Block, quint32(blocks_.size() - 1)});
      lastWasBlock = true;
      continue;
    }
    if (!lastWasBlock) return Fail(QStringLiteral("a frame does not follow a paragraph"));
    lastWasBlock = false;
    if (op == page::kOpFrame) {
      Frame frame;
      // The order of these calls is the order of the data: format id, start character, nested
      // content, end character.
      if (!in.Varint(&frame.format) || !FormatOf(frame.format, IsFrameFormat, "frame") ||
          !TakeChar(page::kFrameStart) || !ParseContent(in, depth + 1, nullptr, &frame.content) ||
          !TakeChar(page::kFrameEnd))
        return Fail(QStringLiteral("a frame is not valid"));
      // The frame is added after its content, so frames nested in it have lower indexes and the
      // last entry is this one. ParseTable adds its table last for the same reason.
      frames_.push_back(frame);
      contents_[index].push_back({Kind::Frame, quint32(frames_.size() - 1)});
    } else if (op == page::kOpTable) {
      if (!ParseTable(in, depth)) return false;
      contents_[index].push_back({Kind::Table, quint32(tables_.size() - 1)});
    } else {
      return Fail(QStringLiteral("the structure holds an unknown record"));
    }
  }
  *content = index;
  return true;
}

bool PageReader::ParseBlock(PageByteReader& in, bool cellFirst, const quint32* cellFormat) {
  Block block;
  if (!in.Varint(&block.blockFormat) || !in.Varint(&block.charFormat) || !in.Varint(&block.list) ||
      !in.Varint(&block.runCount))
    return Fail(QStringLiteral("the structure is cut short"));
  if (!FormatOf(block.blockFormat, IsBlockFormat, "paragraph") ||
      !FormatOf(block.charFormat, IsCharFormat, "character"))
    return false;
  // A cell and its first block share one character format in the document. Build sets it through
  // the cell alone, so a differing block format would be lost.
  if (cellFirst && cellFormat && block.charFormat != *cellFormat)
    return Fail(QStringLiteral("a table cell is not valid"));
  // List references start at 1, with 0 for none, so a value equal to the table's size is still
  // valid.
  if (block.list > listFormats_.size()) return Fail(QStringLiteral("a list is missing"));
  // A run takes at least two bytes, one each for format and length: 6 remaining bytes allow at
  // most 3 runs.
  if (block.runCount > quint64(in.Remaining() / 2))
    return Fail(QStringLiteral("the structure is cut short"));
  block.firstRun = qsizetype(runs_.size());
  quint32 previousFormat = 0;
  for (quint32 i = 0; i < block.runCount; ++i) {
    Run run;
    if (!in.Varint(&run.format) || !in.Varint(&run.length))
      return Fail(QStringLiteral("the structure is cut short"));
    if (!FormatOf(run.format, IsCharFormat, "character")) return false;
    // The writer joins neighbouring fragments of one format, so two such runs never come from it.
    if (i > 0 && run.format == previousFormat)
      return Fail(QStringLiteral("two runs of one format follow each other"));
    // textPos_ never passes the end of the text, so the difference is not negative. The scan below
    // relies on this bound.
    if (run.length == 0 || run.length > quint64(text_.size() - textPos_))
      return Fail(QStringLiteral("the text does not match the structure"));
    run.start = textPos_;
    const QChar* chars = text_.constData() + textPos_;
    // Inserting any of these characters would split the block or stand for structure, and the
    // document would no longer match the parsed records.
    for (quint32 k = 0; k < run.length; ++k) {
      const char16_t c = chars[k].unicode();
      if (c == page::kParagraphSeparator || c == page::kFrameStart || c == page::kFrameEnd ||
          c == u'\r' || c == u'\n')
        return Fail(QStringLiteral("the text does not match the structure"));
    }
    textPos_ += run.length;
    previousFormat = run.format;
    runs_.push_back(run);
  }
  blocks_.push_back(block);
  return true;
}

bool PageReader::ParseTable(PageByteReader& in, int depth) {
  Table table;
  quint32 cellCount;
  if (!in.Varint(&table.format) || !in.Varint(&table.rows) || !in.Varint(&table.columns) ||
      !in.Varint(&cellCount))
    return Fail(QStringLiteral("the structure is cut short"));
  if (!FormatOf(table.format, IsTableFormat, "table")) return false;
  // The product is taken in 64 bits; in 32 bits, 65536 rows by 65536 columns would wrap to 0.
  const quint64 grid = quint64(table.rows) * table.columns;
  // Every cell takes bytes of the structure, which bounds the cell count by
  // the page's size; grid positions covered by merged cells are bounded per
  // page.
  if (table.rows == 0 || table.columns == 0 || cellCount == 0 || cellCount > grid ||
      cellCount > quint64(in.Remaining()))
    return Fail(QStringLiteral("a table is not valid"));
  // A 3 by 3 table with one cell merged over 2 by 2 has 6 cells and adds 9 - 6 = 3. The sum runs
  // over all tables of the page, and the limit is applied before the grid is allocated below.
  coveredCells_ += grid - cellCount;
  if (coveredCells_ > page::kMaxCoveredCells)
    return Fail(QStringLiteral("tables have too many merged cells"));
  if (!TakeChar(page::kFrameStart)) return false;

  std::vector<bool> taken(grid, false);
  // Cell positions are not stored: each cell takes the next free grid position, row by row. In a 2
  // by 3 table whose first cell spans both rows, the fourth cell skips position 3 and lands on 4,
  // which is row 1, column 1.
  quint64 next = 0;
  table.cells.reserve(cellCount);
  for (quint32 i = 0; i < cellCount; ++i) {
    Cell cell;
    if (!in.Varint(&cell.rowSpan) || !in.Varint(&cell.columnSpan) || !in.Varint(&cell.format))
      return Fail(QStringLiteral("the structure is cut short"));
    while (next < grid && taken[next]) ++next;
    if (next == grid) return Fail(QStringLiteral("a table has more cells than room"));
    cell.row = quint32(next / table.columns);
    cell.column = quint32(next % table.columns);
    // Subtracting from the table's size instead of adding the span to the position keeps a huge
    // span from overflowing.
    if (cell.rowSpan == 0 || cell.columnSpan == 0 || cell.rowSpan > table.rows - cell.row ||
        cell.columnSpan > table.columns - cell.column)
      return Fail(QStringLiteral("a table cell does not fit its table"));
    for (quint32 r = cell.row; r < cell.row + cell.rowSpan; ++r) {
      for (quint32 c = cell.column; c < cell.column + cell.columnSpan; ++c) {
        const quint64 slot = quint64(r) * table.columns + c;
        // A wide cell can run into one reaching down from above. In a 2 by 3 table with column 1
        // merged over both rows, a cell at row 1, column 0 with column span 2 hits position 4,
        // already taken.
        if (taken[slot]) return Fail(QStringLiteral("table cells overlap"));
        taken[slot] = true;
      }
    }
    if (!FormatOf(cell.format, IsCellFormat, "table cell")) return false;
    const QTextFormat& format = formats_.at(cell.format);
    if (!HasSpan(format, QTextFormat::TableCellRowSpan, cell.rowSpan) ||
        !HasSpan(format, QTextFormat::TableCellColumnSpan, cell.columnSpan))
      return Fail(QStringLiteral("a table cell format does not match its spans"));
    // The start character taken before the loop belongs to the first cell. A table of two cells
    // thus has two start characters and a single end character.
    if (i > 0 && !TakeChar(page::kFrameStart)) return false;
    if (!ParseContent(in, depth + 1, &cell.format, &cell.content)) return false;
    table.cells.push_back(cell);
  }
  while (next < grid && taken[next]) ++next;
  // Together with the overlap test, this proves that the cells tile the grid exactly, so each
  // position belongs to one cell.
  if (next != grid) return Fail(QStringLiteral("a table's cells do not fill it"));
  if (!TakeChar(page::kFrameEnd)) return false;
  tables_.push_back(std::move(table));
  return true;
}

bool PageReader::ParseResources(QByteArrayView payload) {
  PageByteReader in(payload);
  quint32 count;
  if (!in.Varint(&count) || count > quint64(in.Remaining()))
    return Fail(QStringLiteral("the image table is not valid"));
  QSet<QString> names;
  for (quint32 i = 0; i < count; ++i) {
    quint32 nameSize, size;
    QString name;
    QByteArrayView bytes;
    if (!in.Varint(&nameSize) || !in.Utf16(nameSize, &name) || !in.Varint(&size) ||
        !in.Bytes(size, &bytes))
      return Fail(QStringLiteral("the image table is cut short"));
    // Names are the keys of the document's resources, so a second image of the same name would
    // replace the first.
    if (name.isEmpty() || names.contains(name))
      return Fail(QStringLiteral("the image table is not valid"));
    names.insert(name);
    // The bytes are copied because the view points into the caller's page, which may be gone by
    // the time Build runs.
    resources_.emplace_back(name, bytes.toByteArray());
  }
  if (!in.AtEnd()) return Fail(QStringLiteral("unknown data after the images"));
  return true;
}

// Qt compares formats property by property in the order the properties were
// set. The document makes its root frame format with the frame format
// constructor and setMargin(documentMargin); building the stored format the
// same way keeps an untouched root frame equal to that default (the HTML
// export, for one, writes a root frame that differs from it as a table).
QTextFrameFormat PageReader::RootFrameFormat(const QTextDocument& document) const {
  const QTextFormat& stored = formats_.at(rootFormat_);
  QTextFrameFormat format;
  format.setMargin(document.documentMargin());
  // A separate copy of the defaults is walked, so clearing properties of the format does not
  // disturb the loop. Properties shared with the stored format keep their place and get its value;
  // the others are appended.
  const QMap<int, QVariant> defaults = format.properties();
  for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
    if (!stored.hasProperty(it.key())) format.clearProperty(it.key());
  const QMap<int, QVariant> properties = stored.properties();
  for (auto it = properties.cbegin(); it != properties.cend(); ++it)
    format.setProperty(it.key(), it.value());
  return format;
}

void PageReader::Build(QTextDocument& document) const {
  const bool undo = document.isUndoRedoEnabled();
  // With undo off, neither the clearing nor the building can be undone step by step. The caller's
  // setting is restored at the end.
  document.setUndoRedoEnabled(false);
  // Clearing drops the title and the resources too, so both are set after it; the images are then
  // in place before any text that names them.
  document.clear();
  document.setIndentWidth(indentWidth_);
  document.setMetaInformation(QTextDocument::DocumentTitle, title_);
  for (const auto& [name, bytes] : resources_)
    document.addResource(QTextDocument::ImageResource, QUrl(name), bytes);

  // One edit block for the whole page: the document then settles its tables
  // and notifies its layout once instead of after every insertion.
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  document.rootFrame()->setFrameFormat(RootFrameFormat(document));
  // One slot per stored list, empty until the first block of that list is built. The slots are
  // shared by the whole recursion, so blocks in different contents can join one list.
  std::vector<QTextList*> lists(listFormats_.size(), nullptr);
  BuildContent(cursor, 0, false, lists);
  cursor.endEditBlock();

  document.setUndoRedoEnabled(undo);
  document.setModified(false);
}

// The cursor stands in the content's first block, which the document already
// has (the document's, a new frame's or a cell's first block). A block after
// a frame also exists already: the frame was inserted at the end of the block
// before it. Every other block is inserted.
void PageReader::BuildContent(QTextCursor& cursor, quint32 content, bool inCell,
                              std::vector<QTextList*>& lists) const {
  // Set while the last item built was a frame or table, and cleared by the block that must follow
  // it.
  const QTextFrame* previousFrame = nullptr;
  bool first = true;
  for (const Item& item : contents_[content]) {
    switch (item.kind) {
      case Kind::Block: {
        const Block& block = blocks_[item.index];
        const QTextBlockFormat blockFormat = formats_.at(block.blockFormat).toBlockFormat();
        const QTextCharFormat charFormat = formats_.at(block.charFormat).toCharFormat();
        if (first || previousFrame) {
          // The cursor was left somewhere inside the frame or its nested content. One past the
          // frame's last position is the start of the block behind it.
          if (previousFrame) cursor.setPosition(previousFrame->lastPosition() + 1);
          cursor.setBlockFormat(blockFormat);
          // A cell's first block shares its character format with the cell,
          // which is set already.
          if (!(first && inCell)) cursor.setBlockCharFormat(charFormat);
          previousFrame = nullptr;
        } else {
          cursor.insertBlock(blockFormat, charFormat);
        }
        BuildBlock(cursor, block, lists);
        break;
      }
      case Kind::Frame: {
        const Frame& frame = frames_[item.index];
        // Inserting a frame moves the cursor into the frame's first block, which is where the
        // nested call expects it.
        QTextFrame* made = cursor.insertFrame(formats_.at(frame.format).toFrameFormat());
        BuildContent(cursor, frame.content, false, lists);
        previousFrame = made;
        break;
      }
      case Kind::Table: {
        const Table& table = tables_[item.index];
        QTextTable* made = cursor.insertTable(int(table.rows), int(table.columns),
                                              formats_.at(table.format).toTableFormat());
        // Merge while every cell is still empty: merging then moves no text.
        for (const Cell& cell : table.cells)
          if (cell.rowSpan > 1 || cell.columnSpan > 1)
            made->mergeCells(int(cell.row), int(cell.column), int(cell.rowSpan),
                             int(cell.columnSpan));
        // The cell's format goes in before its content, because the first block takes its
        // character format from it. Cells are found by grid position, so filling earlier ones does
        // not matter.
        for (const Cell& cell : table.cells) {
          QTextTableCell madeCell = made->cellAt(int(cell.row), int(cell.column));
          madeCell.setFormat(formats_.at(cell.format).toCharFormat());
          cursor.setPosition(madeCell.firstPosition());
          BuildContent(cursor, cell.content, true, lists);
        }
        previousFrame = made;
        break;
      }
    }
    first = false;
  }
}

void PageReader::BuildBlock(QTextCursor& cursor, const Block& block,
                            std::vector<QTextList*>& lists) const {
  if (block.list != 0) {
    // A reference to the slot, so that the list created for the first block is remembered for
    // later ones. References start at 1: reference 3 uses slot 2.
    QTextList*& list = lists[block.list - 1];
    if (list)
      list->add(cursor.block());
    else
      list = cursor.createList(formats_.at(listFormats_[block.list - 1]).toListFormat());
  }
  for (quint32 i = 0; i < block.runCount; ++i) {
    const Run& run = runs_[size_t(block.firstRun) + i];
    // Each insertion leaves the cursor behind the new text, so after the last run it stands at the
    // block's end, where the next block, frame or table is inserted.
    cursor.insertText(text_.mid(run.start, run.length), formats_.at(run.format).toCharFormat());
  }
}

}  // namespace qlx
