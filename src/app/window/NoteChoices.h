#pragma once

#include <QString>
#include <vector>

class QComboBox;

// A top-level item of the templates note offered as a note's default template.
struct TTemplateChoice {
  QString Title;
  int IconNumber = -1;
  int ItemID = 0;
};

// The lists of the note dialogs: "No Icon" (-1), then " - n" for icons 0 to
// AIconCount - 1; "(None)" (0), then the templates (their item IDs).
void FillNoteIconBox(QComboBox& ABox, int AIconCount);
void FillTemplateBox(QComboBox& ABox, const std::vector<TTemplateChoice>& ATemplates);
