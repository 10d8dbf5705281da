#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

namespace qlx {

// Template files: files at the top level of the template folder whose
// lower-cased extension is .txt, .rtf, .htm, .html, .tpl or .rvf.

// Creates the template folder when it is missing; false when it cannot be.
bool EnsureTemplateFolder(const QString& AFolder);

// True for a file name with one of the template extensions.
bool IsTemplateFileName(const QString& AFileName);

// The template files of the folder as full paths, sorted by file name
// (case-insensitively) so that a menu built from them keeps its order.
// Subfolders and other files are left out; a missing folder has none.
QStringList ListTemplateFiles(const QString& AFolder);

// A name the user typed, made safe as a file name inside the template
// folder: trimmed, the characters \ / : * ? " < > | and control characters replaced by
// "_", leading dots replaced by "_" (no ".", "..", "../x" or hidden files),
// cut to a length every file system takes. Empty when nothing is left.
QString SafeTemplateFileName(const QString& AName);

// Where a template of that name is saved: the folder + the safe name +
// ".rtf"; empty when the name leaves nothing to save under.
QString TemplateFilePath(const QString& AFolder, const QString& AName);

// Reads a template file into ADocument by its extension: .tpl and .rvf as
// the editor's own page format, .rtf as RTF, .htm and .html as HTML, and
// anything else as plain text. False with a message in AError when the file
// cannot be read (missing, too large, damaged).
bool ReadTemplateFile(const QString& APath, QTextDocument& ADocument, QString* AError);

}  // namespace qlx
