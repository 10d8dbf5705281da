#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <QTextFrame>

#include <optional>
#include <vector>

#include "editor/PageByteWriter.h"

class QTextBlock;
class QTextDocument;
class QTextList;
class QTextTable;

namespace qlx {

// Writes one document as a page (layout in PageFormat.h). One writer per
// page: construct it and call Write() once.
class PageWriter {
 public:
  explicit PageWriter(const QTextDocument& document);

  QByteArray Write();

  // The QDataStream bytes of a format as the page stores them.
  static QByteArray FormatBytes(const QTextFormat& format);
  // A whole page from its section payloads: header, sections and trailer.
  static QByteArray Assemble(QStringView text, const QByteArray& document,
                             const QByteArray& formats, const QByteArray& tree,
                             const QByteArray& resources);
  // The trailer that closes `body`.
  static QByteArray Trailer(QByteArrayView body);

 private:
  struct Run {
    quint32 format;
    quint32 length;
  };

  quint32 FormatId(QTextFormat format);
  quint32 CharFormatId(int documentIndex, const QTextFormat& format);
  quint32 BlockFormatId(int documentIndex, const QTextFormat& format);
  quint32 ListNumber(QTextList* list);

  void WriteContent(QTextFrame::iterator it, std::optional<quint32> cellFormat);
  void WriteBlock(const QTextBlock& block, std::optional<quint32> charFormat);
  void WriteFrame(QTextFrame* frame);
  void WriteTable(QTextTable* table);
  void AppendRunText(const QString& text);

  QByteArray DocumentSection() const;
  QByteArray FormatsSection() const;
  QByteArray ResourcesSection() const;

  const QTextDocument& document_;
  QString text_;
  PageByteWriter tree_;
  QList<QByteArray> formatBytes_;
  QList<QTextFormat> formats_;
  QHash<QByteArray, quint32> formatIds_;
  QHash<int, quint32> charFormatIds_;
  QHash<int, quint32> blockFormatIds_;
  QHash<const QTextList*, quint32> listNumbers_;
  std::vector<quint32> listFormats_;
  std::vector<Run> runs_;
};

}  // namespace qlx
