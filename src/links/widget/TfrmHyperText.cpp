/*
 * Lets the user enter or change a link's text, target and tooltip, and hands the result back as
 * one choice. Show stores the starting state in FShown and fills the boxes; the target buttons may
 * then overwrite them through Pick, and Choice combines FShown with what the boxes hold. Removing
 * a link is reported as an accepted dialog with an empty target, which OK itself cannot produce
 * because it is disabled for a blank one.
 */
#include "links/widget/TfrmHyperText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stands in the text box for a selected picture; Choice never returns it as the text in that case.
const QString kSelectionInDocument = QStringLiteral("<<Selection in Document>>");

}  // namespace

TfrmHyperText::TfrmHyperText(const TLinkPickers& APickers, QWidget* AParent)
    : QDialog(AParent), FText(new QLineEdit(this)), FTarget(new QLineEdit(this)), FToolTip(new QLineEdit(this)) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(tr("T&ext:"), FText);
  auto* targetButtons = new QHBoxLayout;
  struct TButton {
    const char* Caption;
    const char* Hint;
    const TLinkPicker* Picker;
  };
  for (const TButton& button : {TButton{"File...", "Link to a file", &APickers.File},
                                TButton{"Folder...", "Link to a folder", &APickers.Folder},
                                TButton{"Item...", "Link to an item", &APickers.Item},
                                TButton{"Bookmark...", "Link to an bookmark", &APickers.Bookmark},
                                TButton{"Attachment...", "Link to an attachment", &APickers.Attachment}}) {
    auto* tool = new QToolButton(this);
    tool->setText(tr(button.Caption));
    tool->setToolTip(tr(button.Hint));
    // A picker that was not supplied leaves its button disabled, so Pick is not called with an
    // empty function.
    tool->setEnabled(bool(*button.Picker));
    // The lambda keeps its own copy, because APickers is a reference that may be gone by the time
    // of the click.
    const TLinkPicker picker = *button.Picker;
    connect(tool, &QToolButton::clicked, this, [this, picker] { Pick(picker); });
    targetButtons->addWidget(tool);
  }
  targetButtons->addStretch(1);
  auto* targetLabel = new QLabel(tr("&Target:"), this);
  // A row given a ready label gets no buddy from the form, so the Alt shortcut is tied to the box
  // here.
  targetLabel->setBuddy(FTarget);
  form->addRow(targetLabel, FTarget);
  form->addRow(QString(), targetButtons);
  form->addRow(tr("Custom Toolti&p (Optional):"), FToolTip);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FOk = buttons->button(QDialogButtonBox::Ok);
  FRemove = buttons->addButton(tr("Remove Hyperlink"), QDialogButtonBox::ResetRole);
  FRemove->hide();
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FRemove, &QPushButton::clicked, this, [this] {
    // Clearing the box also disables OK, but accept() is called directly and does not depend on
    // the button.
    FTarget->clear();
    accept();
  });
  connect(FTarget, &QLineEdit::textChanged, this, [this] { FOk->setEnabled(!FTarget->text().trimmed().isEmpty()); });
  FOk->setEnabled(false);
  setMinimumWidth(560);
}

void TfrmHyperText::Show(const QString& ASelectedText, const QString& ATarget, const QString& AToolTip,
                         bool APicture) {
  // Starts from a fresh choice so that nothing of an earlier Show remains.
  FShown = qlx::THyperlinkChoice();
  FShown.Editing = !ATarget.isEmpty();
  FShown.Picture = APicture;
  FShown.SelectedText = ASelectedText;
  setWindowTitle(FShown.Editing ? tr("Edit Hyperlink") : tr("Insert Hyperlink"));
  FText->setText(APicture ? kSelectionInDocument : ASelectedText);
  FText->setEnabled(!APicture);
  // For a new link the selected text is offered as the target too: selecting "notes.txt" fills
  // both boxes and enables OK. A picture offers no target, so OK waits for one.
  FTarget->setText(FShown.Editing ? ATarget : APicture ? QString() : ASelectedText);
  FToolTip->setText(AToolTip);
  FRemove->setVisible(FShown.Editing);
  FOk->setEnabled(!FTarget->text().trimmed().isEmpty());
}

qlx::THyperlinkChoice TfrmHyperText::Choice() const {
  qlx::THyperlinkChoice choice = FShown;
  // For a picture the box holds the placeholder, so the original selected text is returned.
  choice.Text = FShown.Picture ? FShown.SelectedText : FText->text();
  choice.Target = FTarget->text().trimmed();
  choice.ToolTip = FToolTip->text();
  return choice;
}

void TfrmHyperText::Pick(const TLinkPicker& APicker) {
  const std::optional<TLinkPick> pick = APicker(FShown.Picture ? QString() : FText->text());
  // A cancelled picker leaves both boxes as they were.
  if (!pick) return;
  FTarget->setText(pick->Target);
  if (!FShown.Picture) FText->setText(pick->Text);
}
