#pragma once

#include <QIcon>
#include <QStringView>

namespace qlx {

// The picture of a main-window command or submenu by its object name (for
// example "ActionFileOpen", "FormatBold", "miImport"); a null icon for the
// commands that show only their caption.
QIcon CommandImage(QStringView name);

}  // namespace qlx
