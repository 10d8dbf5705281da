#pragma once

#include <QString>
#include <QStringList>

namespace qlx {

// Desktop links to an item: desktop entry files (".desktop") that start
// this program on the item.

// The user's desktop folder, made when it is missing.
QString DesktopFolder();

// One Exec line from a program and its arguments: each argument that needs
// it in double quotes with " ` $ \ escaped, every "%" doubled, and the
// whole line escaped as a desktop entry string value.
QString DesktopExecLine(const QString& AProgram, const QStringList& AArguments);

// Writes a launcher named ATitle (a file name made from it, in AFolder)
// that runs AProgram with AArguments, marked executable so that desktops
// trust it. Returns the file written, or an empty text with *AError.
QString WriteDesktopLauncher(const QString& AFolder, const QString& ATitle, const QString& AProgram,
                             const QStringList& AArguments, const QString& AIcon, QString* AError);

}  // namespace qlx
