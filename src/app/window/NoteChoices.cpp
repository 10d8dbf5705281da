/*
 * Fills the combo boxes of the note dialogs, a "nothing chosen" entry first. Each entry carries
 * its value as item data, which differs from its row: icon 0 is in row 1. The boxes are not
 * cleared first.
 */
#include "app/window/NoteChoices.h"

#include <QComboBox>

#include "config/LanguageFile.h"
#include "tree/ItemIcons.h"

namespace {

QIcon NoteIcon(int AIconNumber) { return AIconNumber >= 0 ? qlx::ItemIcon(AIconNumber) : QIcon(); }

}  // namespace

void FillNoteIconBox(QComboBox& ABox, int AIconCount) {
  ABox.addItem(qlx::LangText(u"strNoIcon", QStringLiteral("No Icon"), u"NewNote"), -1);
  for (int icon = 0; icon < AIconCount; ++icon) ABox.addItem(NoteIcon(icon), QStringLiteral(" - %1").arg(icon + 1), icon);
}

void FillTemplateBox(QComboBox& ABox, const std::vector<TTemplateChoice>& ATemplates) {
  ABox.addItem(qlx::LangText(u"strNone", QStringLiteral("(None)"), u"NewNote"), 0);
  for (const TTemplateChoice& choice : ATemplates) ABox.addItem(NoteIcon(choice.IconNumber), choice.Title, choice.ItemID);
}
