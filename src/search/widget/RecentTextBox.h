#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace qlx {
class IniFile;
struct TListKey;
}  // namespace qlx

// An editable drop-down of recent texts (the search boxes): the texts,
// most recent first, then the entry "Clear List" once there is any.
namespace qlx {

QString ClearListEntry();
// Gives the box these texts; the text being edited stays.
void SetRecentTexts(QComboBox& ABox, const QStringList& ATexts);
// The recent texts stored under AKey: empty ones dropped, at most
// kMaxRecentFindTexts.
QStringList ReadRecentTexts(const IniFile& ASettings, const TListKey& AKey);
// The texts without "Clear List".
QStringList RecentTextsOf(const QComboBox& ABox);
// Puts AText at the top of the box's texts (moved there when listed already).
void RecordRecentText(QComboBox& ABox, const QString& AText);
// After an entry was chosen: "Clear List" asks AQuestion and empties the
// list on Yes; either way the box is left empty with nothing chosen. False
// when another entry was chosen.
bool HandleClearListChoice(QComboBox& ABox, int AIndex, const QString& AQuestion);

}  // namespace qlx
