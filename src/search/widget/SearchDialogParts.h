#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace qlx {
class TLangSection;
}

// Pieces the search dialogs share.
namespace SearchDialogParts {

// "OK" (the default button) and "Cancel", translated from the language
// file's shared texts and wired to accept and reject the dialog.
QDialogButtonBox* OkCancelButtons(QDialog& ADialog, const qlx::TLangSection& ATexts);

// A question in the program's message form: the window caption is the
// program's name, ATitle the headline and AText the text under it; Yes and
// No, No the default. True on Yes.
bool AskYesNo(QWidget* AParent, const QString& ATitle, const QString& AText);

}  // namespace SearchDialogParts
