#pragma once

#include <QDataStream>
#include <QtGlobal>

// Constants of the stored page layout shared by the page writer and the page
// readers. PageFormat.h describes the layout itself.

namespace qlx::page {

constexpr quint32 FourCc(char a, char b, char c, char d) {
  return quint32(quint8(a)) | quint32(quint8(b)) << 8 | quint32(quint8(c)) << 16 |
         quint32(quint8(d)) << 24;
}

inline constexpr quint32 kHeaderMagic = FourCc('Q', 'N', 'P', 'G');
inline constexpr quint32 kTrailerMagic = FourCc('Q', 'N', 'P', 'E');
inline constexpr quint16 kVersion = 1;

inline constexpr quint32 kTextTag = FourCc('T', 'E', 'X', 'T');
inline constexpr quint32 kDocumentTag = FourCc('D', 'O', 'C', 'U');
inline constexpr quint32 kFormatsTag = FourCc('F', 'M', 'T', 'S');
inline constexpr quint32 kTreeTag = FourCc('T', 'R', 'E', 'E');
inline constexpr quint32 kResourcesTag = FourCc('R', 'S', 'R', 'C');

inline constexpr qsizetype kHeaderSize = 8;
inline constexpr qsizetype kSectionHeaderSize = 8;
inline constexpr qsizetype kTrailerSize = 24;
inline constexpr qsizetype kTrailerPadding = 8;

// Structure records of the TREE section.
inline constexpr quint8 kOpEnd = 0;
inline constexpr quint8 kOpBlock = 1;
inline constexpr quint8 kOpFrame = 2;
inline constexpr quint8 kOpTable = 3;

// Formats are QTextFormat values written by QDataStream at this fixed stream
// version, so a newer Qt writes and reads the same bytes.
inline constexpr int kStreamVersion = QDataStream::Qt_6_0;

// Frames and tables nested deeper than this are refused: nothing a user
// builds comes close, and it bounds the recursion of the readers.
inline constexpr int kMaxNesting = 64;
// Table grid positions covered by merged cells (positions that do not start a
// cell of their own) per page. Building a table creates every grid position
// before merging, so this bounds the work a small hostile page can cause.
inline constexpr quint64 kMaxCoveredCells = 1u << 16;
// Nesting of lists and maps inside one format property value.
inline constexpr int kMaxValueNesting = 8;

// Characters of the document's text that carry structure.
inline constexpr char16_t kParagraphSeparator = 0x2029;
inline constexpr char16_t kLineSeparator = 0x2028;
inline constexpr char16_t kFrameStart = 0xFDD0;
inline constexpr char16_t kFrameEnd = 0xFDD1;
inline constexpr char16_t kNbsp = 0x00A0;

}  // namespace qlx::page
