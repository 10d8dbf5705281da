#pragma once

#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QTextFormat>

#include <memory>
#include <optional>
#include <vector>

#include "importexport/DocxStyles.h"

namespace qlx {

// The main part of a Word document; picture targets are relative to it.
inline constexpr QLatin1String kDocxMainPart("word/document.xml");

// The document read into a tree first: a table's size must be known before
// it is made.
struct TDocxRun {
  QString Text;
  QTextCharFormat Format;
  QString Picture;  // the package entry of a picture run
  QSizeF Size;      // of the picture, in pixels; empty when not given
};

struct TDocxParagraph {
  TDocxParagraphProperties Properties;
  QString Bookmark;
  std::vector<TDocxRun> Runs;
};

struct TDocxTable;

struct TDocxItem {  // a paragraph, or a table when Table is set
  TDocxParagraph Paragraph;
  std::unique_ptr<TDocxTable> Table;
};

enum class TVerticalMerge { None, Restart, Continue };

struct TDocxCell {
  int ColumnSpan = 1;
  TVerticalMerge Merge = TVerticalMerge::None;
  std::optional<QColor> Background;
  std::vector<TDocxItem> Items;
};

struct TDocxTable {
  std::vector<std::vector<TDocxCell>> Rows;
};

// A relationship of word/document.xml: a picture's or link's target.
struct TRelationship {
  QString Target;
  bool External = false;
};
using TRelationships = QHash<QString, TRelationship>;

}  // namespace qlx
