#pragma once

#include <QString>
#include <QTextListFormat>

namespace qlx {

// RTF measures in twips; the document measures in pixels of 96 per inch.
inline constexpr double kRtfTwipsPerPixel = 15.0;
// The levels of one RTF list (\ilvl 0 to 8).
inline constexpr int kRtfListLevels = 9;

// The list style of a \levelnfc number format; bullets take their shape
// from the marker character that follows the length in the level text.
QTextListFormat::Style RtfListStyle(int ANumberFormat, const QString& ALevelText);

// The \levelnfc number format of a list style (23 for every bullet).
int RtfNumberFormat(QTextListFormat::Style AStyle);

// The marker character written for a bulleted list style.
char16_t RtfBulletCharacter(QTextListFormat::Style AStyle);

}  // namespace qlx
