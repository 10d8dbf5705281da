#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QTextFormat>

#include <vector>

class QTextCursor;
class QTextDocument;
class QTextList;

namespace qlx {

class PageByteReader;

// Reads a page (layout in PageFormat.h) into a document in two steps: Parse
// checks the whole page and keeps its structure without touching any
// document; Build then creates the document from what Parse kept, so a page
// that is refused never reaches the document half-built.
class PageReader {
 public:
  // Checks the trailer, CRC and header of `bytes`; on success `body` is the
  // page without its trailer. Shared with the plain-text reader.
  static bool OpenPage(QByteArrayView bytes, QByteArrayView* body, QString* error);

  bool Parse(QByteArrayView bytes);
  void Build(QTextDocument& document) const;

  const QString& Error() const { return error_; }
  qsizetype TextSize() const { return text_.size(); }

 private:
  struct Run {
    quint32 format;
    qsizetype start;
    quint32 length;
  };
  struct Block {
    quint32 blockFormat;
    quint32 charFormat;
    quint32 list;  // 0 = none, k = list k-1
    qsizetype firstRun;
    quint32 runCount;
  };
  enum class Kind : quint8 { Block, Frame, Table };
  struct Item {
    Kind kind;
    quint32 index;
  };
  struct Frame {
    quint32 format;
    quint32 content;
  };
  struct Cell {
    quint32 row, column, rowSpan, columnSpan, format, content;
  };
  struct Table {
    quint32 format, rows, columns;
    std::vector<Cell> cells;
  };

  bool Fail(const QString& message);
  bool ParseSections(QByteArrayView body);
  bool ParseDocument(QByteArrayView payload);
  bool ParseFormats(QByteArrayView payload);
  bool ParseTree(QByteArrayView payload);
  bool ParseResources(QByteArrayView payload);
  bool ParseContent(PageByteReader& in, int depth, const quint32* cellFormat, quint32* content);
  bool ParseBlock(PageByteReader& in, bool cellFirst, const quint32* cellFormat);
  bool ParseTable(PageByteReader& in, int depth);
  bool TakeChar(char16_t expected);
  bool FormatOf(quint32 id, bool (*fits)(const QTextFormat&), const char* what);

  QTextFrameFormat RootFrameFormat(const QTextDocument& document) const;
  void BuildContent(QTextCursor& cursor, quint32 content, bool inCell,
                    std::vector<QTextList*>& lists) const;
  void BuildBlock(QTextCursor& cursor, const Block& block, std::vector<QTextList*>& lists) const;

  QString error_;
  QString text_;
  qsizetype textPos_ = 0;
  double indentWidth_ = 40;
  QString title_;
  QList<QTextFormat> formats_;
  quint32 rootFormat_ = 0;
  std::vector<quint32> listFormats_;
  std::vector<std::vector<Item>> contents_;
  std::vector<Block> blocks_;
  std::vector<Run> runs_;
  std::vector<Frame> frames_;
  std::vector<Table> tables_;
  std::vector<std::pair<QString, QByteArray>> resources_;
  quint64 coveredCells_ = 0;
};

}  // namespace qlx
