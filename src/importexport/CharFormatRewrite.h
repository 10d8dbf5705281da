#pragma once

#include <QTextBlock>
#include <QTextFormat>

#include <functional>

class QTextDocument;

namespace qlx {

// Offers the format of every text fragment of ADocument (with its paragraph)
// to AChange, and gives the fragment the changed format when AChange returns
// true. Changes are applied after each paragraph is walked, since applying
// one can merge fragments.
void RewriteCharFormats(QTextDocument& ADocument,
                        const std::function<bool(const QTextBlock& ABlock, QTextCharFormat& AFormat)>& AChange);

// Removes every image character whose image name AIsMissing accepts.
void RemoveImages(QTextDocument& ADocument, const std::function<bool(const QString& AImageName)>& AIsMissing);

}  // namespace qlx
