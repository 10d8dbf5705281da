#pragma once

#include <QString>
#include <QStringView>

#include "search/SearchTypes.h"

// The texts of result lines.
namespace SearchLines {

// At most TSearchResultData::kMaxText characters of AText.
QString Cut(const QString& AText);

// The text before a hit that starts at AStart (0-based) in APage: four
// passes leftwards (non-letters, letters, non-letters, letters), at most 20
// characters in all, never across CR or LF.
QString ContextBefore(QStringView APage, int AStart);
// The same rightwards from the first character after a hit ending before
// AEnd (0-based, exclusive).
QString ContextAfter(QStringView APage, int AEnd);

// What an item line shows for an item: its title, or for a search over
// several files "file.qlx->title".
QString ItemLineTitle(const QString& ATitle, const QString& AFileName, bool AWithFileName);

// An item line; with a title hit (AHitLength > 0) the title is split around
// it.
TSearchResultData ItemLine(const QString& AShownTitle, int AHitStart, int AHitLength);
// A hit line in page text.
TSearchResultData PageHitLine(QStringView APage, int AHitStart, int AHitLength);
// A hit line in an attachment's name or comment.
TSearchResultData AttachHitLine(const QString& AText, int AHitStart, int AHitLength);

// Appends " [n]" to an item line's After text, cut again.
void AppendHitCount(TSearchResultData& AItemLine, int AHitLines);

}  // namespace SearchLines
