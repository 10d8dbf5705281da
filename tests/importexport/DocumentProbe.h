#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <vector>

#include "editor/PageCheckpoints.h"
#include "editor/PageImages.h"

// Questions the codec tests ask of a document they read or wrote.
namespace qlx::probe {

// The first paragraph whose text contains AText (an invalid block when none).
inline QTextBlock BlockWith(const QTextDocument& ADocument, const QString& AText) {
  for (QTextBlock block = ADocument.begin(); block != ADocument.end(); block = block.next())
    if (block.text().contains(AText)) return block;
  return {};
}

// The format of the first fragment whose text contains AText.
inline QTextCharFormat FormatOf(const QTextDocument& ADocument, const QString& AText) {
  for (QTextBlock block = ADocument.begin(); block != ADocument.end(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().text().contains(AText)) return it.fragment().charFormat();
  return {};
}

inline QString CheckpointOf(const QTextBlock& ABlock) {
  return ABlock.blockFormat().stringProperty(qlx::kCheckpointProperty);
}

inline std::vector<QTextTable*> Tables(const QTextDocument& ADocument) {
  std::vector<QTextTable*> tables;
  std::vector<QTextFrame*> frames{ADocument.rootFrame()};
  while (!frames.empty()) {
    QTextFrame* frame = frames.back();
    frames.pop_back();
    if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    for (QTextFrame* child : frame->childFrames()) frames.push_back(child);
  }
  return tables;
}

inline QString CellText(QTextTable* ATable, int ARow, int AColumn) {
  const QTextTableCell cell = ATable->cellAt(ARow, AColumn);
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

// The picture bytes of every image character, in document order (empty
// bytes for an image whose picture the document does not hold).
inline std::vector<QByteArray> Pictures(const QTextDocument& ADocument) {
  std::vector<QByteArray> pictures;
  for (QTextBlock block = ADocument.begin(); block != ADocument.end(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        for (int i = 0; i < it.fragment().length(); ++i)
          pictures.push_back(qlx::ImageResourceBytes(ADocument.resource(
              QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name()))));
  return pictures;
}

}  // namespace qlx::probe
