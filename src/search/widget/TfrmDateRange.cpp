/*
 * Asks for the modified-date range of a search with one radio button for each range and two
 * pickers for the days of drSpecify. A button's id in FChoices is its TDateRange value, which lets
 * Choice, ChoiceToggled and FindDate go from one to the other directly. Ask builds the dialog,
 * places it, runs it and reads FindDate after OK.
 */
#include "search/widget/TfrmDateRange.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "config/LanguageFile.h"
#include "search/SearchDateCaption.h"
#include "search/widget/BelowPlacement.h"
#include "search/widget/SearchDialogParts.h"

namespace {

constexpr TDateRange kRanges[] = {drToday, drYesterday, drThisWeek, drThisMonth, drSpecify};

QDateEdit* NewPicker(const QDate& ADay, QWidget* AParent) {
  auto* picker = new QDateEdit(ADay, AParent);
  picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
  picker->setCalendarPopup(true);
  return picker;
}

// Both dates must be valid, so the pickers take either both stored days or today for both, never a
// mixture.
bool HoldsDates(const TFindDate& ADate) {
  return ADate.ModifiedRange == drSpecify && ADate.ModifiedDateFrom.isValid() && ADate.ModifiedDateTo.isValid();
}

}  // namespace

TfrmDateRange::TfrmDateRange(const TFindDate& ACurrent, QWidget* AParent)
    : QDialog(AParent), FChoices(new QButtonGroup(this)) {
  const qlx::TLangSection texts(qlx::ProgramLanguage(), kDateRangeSection.toString());
  setWindowTitle(texts.Caption(QStringLiteral("When was it modified?")));
  const QDate today = QDate::currentDate();
  FFrom = NewPicker(HoldsDates(ACurrent) ? ACurrent.ModifiedDateFrom.date() : today, this);
  FFrom->setObjectName(QStringLiteral("dtFrom"));
  FTo = NewPicker(HoldsDates(ACurrent) ? ACurrent.ModifiedDateTo.date() : today, this);
  FTo->setObjectName(QStringLiteral("dtTo"));

  auto* layout = new QVBoxLayout(this);
  for (TDateRange range : kRanges) {
    auto* choice = new QRadioButton(DateRangeName(range), this);
    choice->setObjectName(DateRangeKey(range));
    // QButtonGroup uses -1 for "no button", so the range values used as ids must not be negative;
    // FindDate relies on this.
    FChoices->addButton(choice, range);
    layout->addWidget(choice);
    // These choices are complete with one double click, while drSpecify still needs its dates.
    if (range != drSpecify) choice->installEventFilter(this);
  }
  auto* dates = new QHBoxLayout;
  dates->setContentsMargins(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 8, 0, 0, 0);
  auto* to = new QLabel(texts.Text(u"lblTo", QStringLiteral("To")), this);
  to->setObjectName(QStringLiteral("lblTo"));
  dates->addWidget(FFrom, 1);
  dates->addWidget(to);
  dates->addWidget(FTo, 1);
  layout->addLayout(dates);
  layout->addSpacing(6);
  layout->addWidget(SearchDialogParts::OkCancelButtons(*this, texts));

  connect(FChoices, &QButtonGroup::buttonToggled, this, &TfrmDateRange::ChoiceToggled);
  if (QRadioButton* current = Choice(ACurrent.ModifiedRange)) {
    current->setChecked(true);
    current->setFocus();
  }
  // Called once directly, because no button is toggled when ACurrent's range has none here, and
  // the pickers would then stay enabled.
  ChoiceToggled();
}

std::optional<TFindDate> TfrmDateRange::Ask(const TFindDate& ACurrent, QWidget* AAnchor) {
  TfrmDateRange dialog(ACurrent, AAnchor ? AAnchor->window() : nullptr);
  if (AAnchor) dialog.PlaceBelow(*AAnchor);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.FindDate();
}

TFindDate TfrmDateRange::FindDate() const {
  TFindDate date;
  const int chosen = FChoices->checkedId();
  date.ModifiedRange = chosen < 0 ? drThisWeek : TDateRange(chosen);
  // The pickers may be set in either order: from 10 May to 3 May becomes 3 May 00:00:00 to 10 May
  // 23:59:59. The days are filled in for the other ranges too, so ModifiedRange tells whether they
  // were specified.
  const QDate first = std::min(FFrom->date(), FTo->date());
  const QDate last = std::max(FFrom->date(), FTo->date());
  date.ModifiedDateFrom = first.startOfDay();
  date.ModifiedDateTo = QDateTime(last, QTime(23, 59, 59));
  return date;
}

void TfrmDateRange::PlaceBelow(const QWidget& AAnchor) {
  // The dialog hasn't been shown yet, so it is brought to its layout's size before that size is
  // used for the position.
  adjustSize();
  const QRect anchor(AAnchor.mapToGlobal(QPoint(0, 0)), AAnchor.size());
  const QScreen* screen = AAnchor.screen();
  // The leading :: picks the free function; without it the name would mean this method.
  move(::PlaceBelow(anchor, frameGeometry().size(), screen->availableGeometry()));
}

QRadioButton* TfrmDateRange::Choice(TDateRange ARange) const {
  return qobject_cast<QRadioButton*>(FChoices->button(ARange));
}

bool TfrmDateRange::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() == QEvent::MouseButtonDblClick) {
    if (auto* choice = qobject_cast<QRadioButton*>(AWatched)) {
      // Checked before accept, so that FindDate returns the choice that was double-clicked.
      choice->setChecked(true);
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

// A switch toggles two buttons and so calls this twice. Each call sets every font and both pickers
// from the current state, so the order of the two signals doesn't matter.
void TfrmDateRange::ChoiceToggled() {
  for (QAbstractButton* choice : FChoices->buttons()) {
    QFont font = choice->font();
    font.setBold(choice->isChecked());
    choice->setFont(font);
  }
  const bool specify = FChoices->checkedId() == drSpecify;
  FFrom->setEnabled(specify);
  FTo->setEnabled(specify);
}
