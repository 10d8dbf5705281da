#pragma once

#include <QDateTime>
#include <QString>

// Texts the main window shows about its state, kept apart from the widgets
// so that they can be checked on their own.
namespace qlx {

inline const QString kProgramName = QStringLiteral("Quillnest");

// The window caption (also the application title and the tray hint) for the
// open notes file, by the WindowTitle setting: 0 the file name, 2 the full
// path, anything else the file name with its folder in brackets.
// `readOnlyText` is the translated "Read Only". An empty file name gives the
// program's name.
QString WindowCaption(const QString& fileName, bool readOnly, int windowTitleSetting,
                      const QString& readOnlyText = QStringLiteral("Read Only"));

// The position panel of the status bar for the focused item: its 1-based
// position among all nodes of the tree in tree order, the number of nodes,
// its children and its descendants.
QString ItemPositionText(int position, int total, int children, int descendants,
                         const QString& totalText = QStringLiteral("Total:"),
                         const QString& subText = QStringLiteral("Sub:"));

// A date and time in the user's short formats, date first.
QString ShortDateTimeText(const QDateTime& value);

}  // namespace qlx
