/*
 * Edits a document in two ways: giving text fragments a changed character format, and deleting
 * image characters. Both walk the blocks and note what to change before touching it, and both
 * leave the decision to a callback.
 */
#include "importexport/CharFormatRewrite.h"

#include <QTextCursor>
#include <QTextDocument>

#include <utility>
#include <vector>

namespace qlx {

void RewriteCharFormats(QTextDocument& ADocument,
                        const std::function<bool(const QTextBlock& ABlock, QTextCharFormat& AFormat)>& AChange) {
  for (QTextBlock block = ADocument.begin(); block != ADocument.end(); block = block.next()) {
    std::vector<std::pair<QTextFragment, QTextCharFormat>> changed;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat format = it.fragment().charFormat();
      if (AChange(block, format)) changed.emplace_back(it.fragment(), format);
    }
    for (const auto& [fragment, format] : changed) {
      QTextCursor cursor(&ADocument);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      // Replaces the format instead of merging it, so a property that AChange cleared is gone from
      // the text too.
      cursor.setCharFormat(format);
    }
  }
}

void RemoveImages(QTextDocument& ADocument, const std::function<bool(const QString& AImageName)>& AIsMissing) {
  std::vector<int> positions;
  for (QTextBlock block = ADocument.begin(); block != ADocument.end(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat() || !AIsMissing(fragment.charFormat().toImageFormat().name())) continue;
      // Neighbouring images with equal formats share one fragment, one character each: a fragment
      // at 10 of length 3 yields 10, 11 and 12.
      for (int i = 0; i < fragment.length(); ++i) positions.push_back(fragment.position() + i);
    }
  QTextCursor cursor(&ADocument);
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {  // the last first: positions stay valid
    cursor.setPosition(*it);
    cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
}

}  // namespace qlx
