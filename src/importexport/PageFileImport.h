#pragma once

#include <QString>

class QTextDocument;

namespace qlx {

// Largest file read as text, HTML or Markdown, and largest Word document or
// picture.
inline constexpr qint64 kMaxImportTextBytes = 64LL << 20;
inline constexpr qint64 kMaxImportBinaryBytes = 256LL << 20;

// Loads a file into a page by its lower-cased extension: .htm/.html as HTML,
// .docx as Word, .md/.markdown as Markdown, a picture type Qt reads as that
// picture, anything else as text (encoding by byte-order mark, else UTF-8,
// else Windows-1252). A binary file, such as an older Office document, is
// refused rather than read as text. False with a message in AError when the
// file cannot be loaded.
bool ReadPageFile(const QString& APath, QTextDocument& ADocument, QString* AError);

// The caption of an item imported from APath: the file name without folder
// and extension.
QString ImportTitleOf(const QString& APath);

}  // namespace qlx
