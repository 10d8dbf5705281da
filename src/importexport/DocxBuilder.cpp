/*
 * Writes the document tree into a QTextDocument through a text cursor. AddItems hands each item to
 * AddParagraph or AddTable, and AddTable calls it again with a cursor of its own for the content
 * of each placed cell. Styles are resolved here, at the last moment, by laying a paragraph's own
 * properties over those of its style. The lists and pictures made so far are remembered for the
 * whole document, so numbering runs on across tables and a picture is loaded once. Only a table
 * over the size limit makes the build fail, and the page may then be partly filled.
 */
#include "importexport/DocxBuilder.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <map>

#include "editor/PageCheckpoints.h"
#include "editor/PageImages.h"
#include "importexport/DocxReader.h"
#include "importexport/ZipPackage.h"

namespace qlx {

namespace {

// Builds the page from the tree.
class TDocxBuilder {
 public:
  TDocxBuilder(QTextDocument& ADocument, TZipPackage& APackage, const TDocxStyles& AStyles,
               const TDocxReadOptions& AOptions)
      : FDocument(ADocument), FPackage(APackage), FStyles(AStyles), FOptions(AOptions) {}

  bool Build(const std::vector<TDocxItem>& AItems, QString* AError) {
    QTextCursor cursor(&FDocument);
    if (AddItems(cursor, AItems)) return true;
    if (AError) *AError = FError;
    return false;
  }

 private:
  // Adds the items at ACursor, which stands in an empty paragraph that the
  // first item may take.
  bool AddItems(QTextCursor& ACursor, const std::vector<TDocxItem>& AItems) {
    bool fresh = true;
    for (const TDocxItem& item : AItems) {
      if (item.Table) {
        if (!AddTable(ACursor, *item.Table)) return false;
        fresh = true;
      } else {
        AddParagraph(ACursor, item.Paragraph, fresh);
        fresh = false;
      }
    }
    return true;
  }

  void AddParagraph(QTextCursor& ACursor, const TDocxParagraph& AParagraph, bool AFresh) {
    const QString& styleId = AParagraph.Properties.StyleId;
    TDocxParagraphProperties properties = FStyles.ParagraphProperties(styleId);
    properties.Format.merge(AParagraph.Properties.Format);
    // An id of 0 counts as given: it overrides the numbering of the style, and ListFormat then
    // finds no list. The level is taken along with the id, never on its own.
    if (AParagraph.Properties.NumberingId >= 0) {
      properties.NumberingId = AParagraph.Properties.NumberingId;
      properties.NumberingLevel = AParagraph.Properties.NumberingLevel;
    }
    QTextBlockFormat blockFormat = properties.Format;
    const int heading = FStyles.HeadingLevel(styleId);
    if (heading > 0) blockFormat.setHeadingLevel(heading);
    if (!AParagraph.Bookmark.isEmpty()) blockFormat.setProperty(kCheckpointProperty, AParagraph.Bookmark);
    const std::optional<QTextListFormat> listFormat = FStyles.ListFormat(properties.NumberingId, properties.NumberingLevel);
    if (listFormat) {  // the list indents its items
      blockFormat.clearProperty(QTextFormat::BlockLeftMargin);
      blockFormat.clearProperty(QTextFormat::TextIndent);
    }

    if (AFresh) {
      // Its block char format is left alone: in a table cell's first
      // paragraph it holds the cell's format, spans included.
      ACursor.setBlockFormat(blockFormat);
      // Takes the paragraph out of a list it already stands in, so that it is in no list but the
      // one AddToList gives it below.
      if (QTextList* list = ACursor.currentList()) list->remove(ACursor.block());
    } else {
      // The empty character format keeps the look of the previous paragraph's last run from
      // carrying over.
      ACursor.insertBlock(blockFormat, QTextCharFormat());
    }
    if (listFormat) AddToList(ACursor, *listFormat, properties.NumberingId, properties.NumberingLevel);

    QTextCharFormat headingFormat;
    if (heading > 0) {
      headingFormat.setFontWeight(QFont::Bold);
      // Heading 1 gets 3, heading 2 gets 2, and so on down to -2 for heading 6.
      headingFormat.setProperty(QTextFormat::FontSizeAdjustment, qMax(-2, 4 - heading));
    }
    for (const TDocxRun& run : AParagraph.Runs) {
      // The heading's look is only the base, so a run that sets its own weight keeps it.
      QTextCharFormat format = headingFormat;
      format.merge(run.Format);
      // An explicit size stands in place of the heading's relative step, not on top of it.
      if (format.hasProperty(QTextFormat::FontPointSize)) format.clearProperty(QTextFormat::FontSizeAdjustment);
      if (run.Picture.isEmpty()) {
        ACursor.insertText(run.Text, format);
        continue;
      }
      const QString name = PictureName(run.Picture);
      if (name.isEmpty()) continue;  // an unreadable picture is left out
      QTextImageFormat image;
      image.merge(format);
      image.setName(name);
      if (!run.Size.isEmpty()) {
        image.setWidth(run.Size.width());
        image.setHeight(run.Size.height());
      }
      ACursor.insertImage(image);
    }
  }

  // Word numbers the items of a numbering across the whole document, and
  // starts a level again after an item of a higher level.
  void AddToList(QTextCursor& ACursor, const QTextListFormat& AFormat, int ANumberingId, int ALevel) {
    // Forgets the deeper levels of this numbering, which the map's order keeps right behind the
    // current one. With items at levels 0, 1, 0, 1 the second level 0 item drops the level 1 list,
    // so the last item starts a new one at 1.
    for (auto it = FLists.lower_bound({ANumberingId, ALevel + 1});
         it != FLists.end() && it->first.first == ANumberingId;)
      it = FLists.erase(it);
    const auto found = FLists.find({ANumberingId, ALevel});
    // An item joins its list even when other paragraphs or tables came between, so the count goes
    // on. AFormat matters only for the item that creates the list.
    if (found != FLists.end()) found->second->add(ACursor.block());
    else FLists.emplace(std::pair(ANumberingId, ALevel), ACursor.createList(AFormat));
  }

  QString PictureName(const QString& AEntry) {
    if (const auto found = FPictures.find(AEntry); found != FPictures.end()) return found->second;
    QString name;
    const std::optional<QByteArray> bytes = FPackage.Read(AEntry, nullptr);
    if (bytes && !ImageResourceBytes(*bytes).isEmpty()) {
      name = AEntry;
      FDocument.addResource(QTextDocument::ImageResource, QUrl(name), *bytes);
    }
    // A failure is stored too, as an empty name, so that a bad entry used many times is read only
    // once.
    FPictures.emplace(AEntry, name);
    return name;
  }

  // A rectangle of the table grid and the cell that fills it. Cell points into the tree, which
  // must stay unchanged while the table is built.
  struct TPlacedCell {
    int Row, Column, RowSpan, ColumnSpan;
    const TDocxCell* Cell;
  };

  bool AddTable(QTextCursor& ACursor, const TDocxTable& ATable) {
    // Place the cells on the grid; a cell that continues a vertical merge
    // extends the cell above it.
    std::vector<TPlacedCell> placed;
    std::map<int, size_t> mergeStart;  // column -> the placed cell a vertical merge there continues
    int columns = 0;
    for (int row = 0; row < int(ATable.Rows.size()); ++row) {
      int column = 0;
      for (const TDocxCell& cell : ATable.Rows[size_t(row)]) {
        const auto above = mergeStart.find(column);
        // Extends the cell above only if that one ends right at this row. A Restart in row 0 with
        // Continue in rows 1 and 2 grows to a span of 2, then 3. A Continue with nothing directly
        // above is placed as an ordinary cell. The items of an absorbed cell are not added to the
        // page.
        if (cell.Merge == TVerticalMerge::Continue && above != mergeStart.end() &&
            placed[above->second].Row + placed[above->second].RowSpan == row) {
          ++placed[above->second].RowSpan;
        } else {
          mergeStart[column] = placed.size();
          placed.push_back({row, column, 1, cell.ColumnSpan, &cell});
        }
        column += cell.ColumnSpan;
      }
      // Rows may differ in length; the widest one sets the width, and the grid positions a shorter
      // row lacks stay empty.
      columns = qMax(columns, column);
    }
    const int rows = int(ATable.Rows.size());
    if (rows == 0 || columns == 0) return true;
    // Checked before the table is made, and multiplied in 64 bits so that the product cannot
    // overflow: 1000 rows of 201 columns are 201000 cells, over the default limit of 200000.
    if (qint64(rows) * columns > FOptions.MaxTableCells) {
      FError = QStringLiteral("a table of %1 x %2 cells is larger than allowed").arg(rows).arg(columns);
      return false;
    }

    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderCollapse(true);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(4);
    QTextTable* table = ACursor.insertTable(rows, columns, tableFormat);
    // All merging is done while the cells are still empty, so there is no content to be moved.
    for (const TPlacedCell& cell : placed)
      if (cell.RowSpan > 1 || cell.ColumnSpan > 1) table->mergeCells(cell.Row, cell.Column, cell.RowSpan, cell.ColumnSpan);
    for (const TPlacedCell& cell : placed) {
      QTextTableCell tableCell = table->cellAt(cell.Row, cell.Column);
      if (cell.Cell->Background) {
        // Starts from the cell's present format, because setFormat replaces it as a whole.
        QTextCharFormat format = tableCell.format();
        format.setBackground(*cell.Cell->Background);
        tableCell.setFormat(format);
      }
      QTextCursor cellCursor = tableCell.firstCursorPosition();
      if (!AddItems(cellCursor, cell.Cell->Items)) return false;
    }
    // The end of the last cell is the last place inside the table; one block further the caller's
    // cursor is behind it.
    ACursor = table->lastCursorPosition();
    ACursor.movePosition(QTextCursor::NextBlock);
    return true;
  }

  QTextDocument& FDocument;
  TZipPackage& FPackage;
  const TDocxStyles& FStyles;
  const TDocxReadOptions& FOptions;
  std::map<std::pair<int, int>, QTextList*> FLists;  // (numbering, level) -> list
  std::map<QString, QString> FPictures;              // entry -> resource name, empty when unreadable
  // Set by AddTable, perhaps deep inside nested cells, and handed out by Build.
  QString FError;
};


}  // namespace

bool BuildDocxPage(const std::vector<TDocxItem>& AItems, TZipPackage& APackage, const TDocxStyles& AStyles,
                   const TDocxReadOptions& AOptions, QTextDocument& ADocument, QString* AError) {
  return TDocxBuilder(ADocument, APackage, AStyles, AOptions).Build(AItems, AError);
}

}  // namespace qlx
