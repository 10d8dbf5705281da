#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextDocument;

// Pages: the editor's own stored form of a rich-text document.
//
// A page holds one QTextDocument: its root frame, nested frames and tables
// (rows, columns, merged cells, cell formats), blocks with their block and
// character formats, text runs with their character formats, lists, links and
// anchors (character format properties) and the images its formats name, with
// the image bytes embedded. Writing a page, reading it and writing it again
// gives the same bytes.
//
// Layout, version 1. Numbers of the layout itself are little-endian; "varint"
// is an unsigned LEB128 number of at most five bytes holding 32 bits.
//
//   header   "QNPG", u16 version = 1, u16 flags = 0                   8 bytes
//   TEXT     the document's characters                               section
//   DOCU     document properties                                     section
//   FMTS     the format table                                        section
//   TREE     the structure: frames, tables, blocks, runs, lists      section
//   RSRC     embedded images                                         section
//   trailer  u32 CRC-32 and u32 length of everything before the
//            trailer, then "QNPE", u16 version = 1, u16 0, 8 zero
//            bytes                                                   24 bytes
//
// Each section is a four-letter tag, a u32 byte length and the payload; the
// five sections come in this order, nothing else comes between them. The
// last 16 bytes of a page are fixed and say nothing about its content: an
// item cipher that leaves the last 1 to 15 bytes of a page in plain form
// leaves only those bytes (not even the check sum) readable.
// A page whose trailer, length or CRC does not match is refused.
//
// TEXT: the document's character sequence in UTF-16LE code units, exactly as
// the document holds it: the text of each block, U+2029 between two blocks
// that follow each other, U+FDD0 where a frame or a table cell begins (a
// table begins with its first cell) and U+FDD1 where a frame or table ends.
// It is the first section so that a reader needing only the text reads the
// header and this section and nothing else (PagePlainText).
//
// DOCU: f64 indent width; varint n and n UTF-16LE units: the document title.
//
// FMTS: varint count, then count times: varint n, n bytes of one QTextFormat
// as QDataStream (version Qt_6_0, its own big-endian order) writes it. Stored
// formats never hold an object index: the structure links frames, tables
// and lists. Property values are limited to the plain value types listed in
// PageFormatCheck.h; others (images inside formats, hashes) are dropped when
// writing. Tab stops are kept as lists of [position, type, delimiter].
// Formats are numbered in order of first use and stored once each.
//
// TREE: varint root frame format; varint list count, then one varint list
// format per list (numbered in order of first use); then the root content.
//   content := BLOCK { BLOCK | (FRAME | TABLE) BLOCK } END
//   BLOCK   := 0x01 varint blockFormat, varint blockCharFormat,
//              varint list (0 = none, k = list k-1), varint runCount,
//              runCount times (varint charFormat, varint length)
//   FRAME   := 0x02 varint frameFormat, content
//   TABLE   := 0x03 varint tableFormat, varint rows, varint columns,
//              varint cellCount, cellCount times
//              (varint rowSpan, varint columnSpan, varint cellFormat, content)
//   END     := 0x00
// Runs take their length in code units from TEXT in order; U+2029 is taken
// between two blocks, U+FDD0 before a frame's content and before each cell's
// content, U+FDD1 after a frame's content and after a table's last cell. Run
// text never holds U+2029, U+FDD0, U+FDD1, CR or LF; adjacent runs of one
// block have different formats. Cells come in row-major order of their
// top-left grid position, each placed at the first position not yet covered;
// the cells cover the grid exactly. A cell format carries its spans only when
// they exceed 1, and the first block of a cell names the cell format as its
// block character format (the document keeps the two in one place).
// Readers refuse frames and tables nested more than 64 deep and more than
// 65 536 grid positions covered by merged cells in one page.
//
// RSRC: varint count, then count times: varint n, n UTF-16LE units of the
// name (as a QTextImageFormat or a background image property names it),
// varint m, m bytes of the image file (a resource that is not an image file
// is left out). Reading adds them back as image resources of the document
// (QByteArray values).
//
// A reader refuses versions it does not know. A later version that adds to
// the layout raises the version number.

namespace qlx {

// The page of `document`. Needs a QGuiApplication when the document holds
// images kept as QPixmap resources.
QByteArray WritePage(const QTextDocument& document);

// Replaces the content, the image resources, the indent width and the title
// of `into` with the page's. The undo history of `into` is cleared. On failure
// returns false, leaves `into` empty and, when `error` is given, sets it to a
// message for the user. Broken and hostile pages fail cleanly: every length
// is checked before anything is allocated for it.
bool ReadPage(QByteArrayView bytes, QTextDocument& into, QString* error);

// The page's text as plain text without building a document: equal to the
// built document's toPlainText() with each "\n" written as "\r\n" (paragraph,
// line and frame breaks become CR LF, no-break spaces become spaces, images
// stay U+FFFC). Returns an empty string and sets *ok to false (when given)
// for a page whose trailer, CRC or text section does not match. It reads the
// text section only: a page whose other sections are broken (with a good
// CRC, which only a faulty writer makes) still gives its text here while
// ReadPage refuses it.
QString PagePlainText(QByteArrayView bytes, bool* ok = nullptr);

// A page holding `text` as plain paragraphs, the same page WritePage writes
// for a document given `text` by QTextDocument::setPlainText: CR LF, CR, LF,
// U+2029, U+FDD0 and U+FDD1 end a paragraph. Needs no QGuiApplication.
QByteArray PageFromPlainText(const QString& text);

}  // namespace qlx
