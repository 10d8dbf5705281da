#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "search/TItemData.h"

// How the words of the "Go to Anything" box match a title.
struct TGoToMatch {
  bool FromStart = false;      // every word must begin the title
  bool CaseSensitive = false;  // otherwise A-Z fold, other letters compare as they are
};

// The box's words: split at blanks, a part in double quotes is one word
// without its quotes; empty words are dropped, so a box of blanks has none.
QStringList GoToWords(const QString& AText);

// A condition on the stored (escaped) column AField that every title matching
// AWords passes: "F LIKE '%w%' and ...". It may let through more rows than
// match (the engine's LIKE ignores case and escaped text can hold a word across
// an escape), so rows are checked again with GoToTitleMatches. Empty for no words.
QString GoToCondition(const QString& AField, const QStringList& AWords, const TGoToMatch& AMatch);

// Whether the plain title matches every word; "%" and "_" are ordinary characters.
bool GoToTitleMatches(const QString& ATitle, const QStringList& AWords, const TGoToMatch& AMatch);

// The title cut into pieces with the occurrences of AWord marked: from the start
// the first word's length of characters, otherwise every occurrence left to
// right without overlap. An empty word or no occurrence gives one unmarked piece.
QList<TTitlePiece> CutTitle(const QString& ATitle, const QString& AWord, const TGoToMatch& AMatch);
