#pragma once

#include <QString>

namespace qlx {

// Folder settings may hold macros that stand for folders of this run:
//   <AppDrive>  the root of the volume that holds the program, without a
//               trailing separator ("" when that is the file-system root);
//   <AppDir>    the program's folder, with a trailing separator;
//   <FileDir>   the folder of the open notes file, with a trailing separator
//               (only while a notes file is open).
// A separator right after <AppDir> or <FileDir> ("/" or "\") is part of the
// macro, so "<AppDir>Notes" and "<AppDir>/Notes" mean the same folder.
struct TFolderMacros {
  QString AppDrive;
  QString AppDir;
  QString FileDir;  // empty while no notes file is open
};

// Replaces the macros, names matched without regard to case, in the order
// <AppDrive>, <AppDir>, <FileDir>. <FileDir> stays as it is while no notes
// file is open.
QString ExpandFolderMacros(const QString& text, const TFolderMacros& macros);

// The reverse: a path inside one of the macro folders is written with the
// macro of the deepest such folder, so ExpandFolderMacros gives the path back.
// Other paths are returned unchanged.
QString CollapseFolderMacros(const QString& path, const TFolderMacros& macros);

// The text with a single trailing "/" (cleaned of "." and ".." parts and
// doubled separators); empty text stays empty.
QString WithTrailingSeparator(const QString& folder);

}  // namespace qlx
