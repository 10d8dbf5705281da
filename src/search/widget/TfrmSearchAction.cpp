/*
 * Shows the search actions as radio buttons and returns the number of the one picked. The action
 * number doubles as the button's id in FChoices, which links the current action, the checked
 * button and the result without any table between them. Choose is the whole round trip: it builds
 * the dialog, runs it and reads Chosen only after OK.
 */
#include "search/widget/TfrmSearchAction.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/WindowTexts.h"
#include "config/LanguageFile.h"
#include "search/SearchActions.h"
#include "search/widget/SearchDialogParts.h"

namespace {

constexpr QStringView kSection = u"Main";

}  // namespace

TfrmSearchAction::TfrmSearchAction(int ACurrent, QWidget* AParent) : QDialog(AParent), FChoices(new QButtonGroup(this)) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), kSection.toString());
  setWindowTitle(qlx::kProgramName);

  auto* icon = new QLabel(this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);
  auto* title = new QLabel(texts.Text(u"strDefActionTitle", QStringLiteral("Set the default action of the search button")), this);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont headline = title->font();
  headline.setBold(true);
  // A system font of 10 points gives a headline of 12.
  headline.setPointSizeF(headline.pointSizeF() * 1.2);
  title->setFont(headline);
  auto* text = new QLabel(texts.Text(u"strDefActionText", QStringLiteral("You can change the default action of the search button")), this);
  text->setObjectName(QStringLiteral("lblText"));

  auto* body = new QVBoxLayout;
  body->addWidget(title);
  body->addWidget(text);
  body->addSpacing(4);
  for (int action = 0; action < kSearchActionCount; ++action) {
    auto* choice = new QRadioButton(SearchActionCaption(action), this);
    choice->setObjectName(QStringLiteral("rb") + SearchActionKey(action));
    FChoices->addButton(choice, action);
    body->addWidget(choice);
  }
  // Some button is checked from the start, so Chosen does not meet the -1 that checkedId gives for
  // no choice.
  FChoices->button(IsSearchAction(ACurrent) ? ACurrent : 0)->setChecked(true);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addLayout(body, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(6);
  layout->addWidget(SearchDialogParts::OkCancelButtons(*this, texts));
  // Ties the dialog to the size its contents need; the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<int> TfrmSearchAction::Choose(int ACurrent, QWidget* AParent) {
  TfrmSearchAction dialog(ACurrent, AParent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

int TfrmSearchAction::Chosen() const { return FChoices->checkedId(); }

QRadioButton* TfrmSearchAction::Choice(int AAction) const {
  // Null for a number that has no button.
  return qobject_cast<QRadioButton*>(FChoices->button(AAction));
}
