/*
 * Lets the user compose a tree style and redraws a sample label after each change. SetStyle and
 * SetSaveAs load the controls, and Style and SaveAs read them back; the controls themselves hold
 * the only state.
 */
#include "app/window/TTreeStyleDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/window/ColorConvert.h"
#include "app/window/TColorBox.h"

TTreeStyleDialog::TTreeStyleDialog(const qlx::TTreeStyle& AStyle, QWidget* AParent)
    : QDialog(AParent),
      FBold(new QCheckBox(tr("Bold"), this)),
      FStrike(new QCheckBox(tr("Strikethrough"), this)),
      FBGColor(new TColorBox(this)),
      FTextColor(new TColorBox(this)),
      FSample(new QLabel(tr("The quick brown fox jumps over the lazy dog"), this)),
      FSaveAs(new QCheckBox(tr("Save as:"), this)),
      FName(new QLineEdit(this)) {
  setWindowTitle(tr("Tree Style"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // A label does not paint its background by default, so without this the chosen background colour
  // would not show.
  FSample->setAutoFillBackground(true);
  FSample->setMinimumHeight(32);
  auto* form = new QFormLayout(this);
  form->addRow(FBold);
  form->addRow(FStrike);
  form->addRow(tr("Background color:"), FBGColor);
  form->addRow(tr("Text color:"), FTextColor);
  form->addRow(FSample);
  auto* saveRow = new QHBoxLayout;
  saveRow->addWidget(FSaveAs);
  saveRow->addWidget(FName, 1);
  form->addRow(saveRow);
  form->addRow(buttons);

  // The first values go in before the signals are connected, so SetStyle draws the sample itself.
  SetStyle(AStyle);
  SetSaveAs(false, QString());
  for (QCheckBox* box : {FBold, FStrike}) connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  for (TColorBox* box : {FBGColor, FTextColor})
    connect(box, &TColorBox::ColorChanged, this, [this] { UpdateSample(); });
  connect(FSaveAs, &QCheckBox::toggled, FName, &QLineEdit::setEnabled);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Leaves the name field alone; a name comes in through SetSaveAs.
void TTreeStyleDialog::SetStyle(const qlx::TTreeStyle& AStyle) {
  FBold->setChecked(AStyle.Bold);
  FStrike->setChecked(AStyle.Strikethrough);
  FBGColor->SetColor(AStyle.BGColor);
  FTextColor->SetColor(AStyle.TextColor);
  UpdateSample();
}

void TTreeStyleDialog::SetSaveAs(bool ASave, const QString& AName) {
  FSaveAs->setChecked(ASave);
  FName->setText(AName);
  // Set explicitly because toggled is emitted only on a change: clearing a box that is already
  // clear would leave the name field enabled.
  FName->setEnabled(ASave);
}

qlx::TTreeStyle TTreeStyleDialog::Style() const {
  // The name is returned whether or not "Save as:" is ticked, so callers must ask SaveAs before
  // they use it.
  return {FName->text(), FBold->isChecked(), FStrike->isChecked(), FBGColor->Color(), FTextColor->Color()};
}

bool TTreeStyleDialog::SaveAs() const { return FSaveAs->isChecked(); }

// Transparent when there is no background colour; window text colour when
// there is no text colour.
void TTreeStyleDialog::UpdateSample() {
  // Starts from the label's own font, so family and size stay and only weight and strike-out
  // follow the boxes.
  QFont font = FSample->font();
  font.setBold(FBold->isChecked());
  font.setStrikeOut(FStrike->isChecked());
  FSample->setFont(font);
  QPalette palette = FSample->palette();
  const QPalette standard = palette;
  palette.setColor(QPalette::Window, ColorFromValue(FBGColor->Color(), Qt::transparent));
  palette.setColor(QPalette::WindowText, ColorFromValue(FTextColor->Color(), standard.color(QPalette::WindowText)));
  FSample->setPalette(palette);
}
