#include "app/window/TDateTimeTitleDialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/window/DateTimeTitle.h"

TDateTimeTitleDialog::TDateTimeTitleDialog(const QStringList& ADateFormats, const QStringList& APatterns,
                                           int AFormatIndex, int APatternIndex, const QString& ATitle,
                                           QWidget* AParent)
    : QDialog(AParent),
      FDateFormats(ADateFormats),
      FTitle(ATitle),
      FMoment(QDateTime::currentDateTime()),
      FFormats(new QListWidget(this)),
      FCalendar(new QCalendarWidget(this)),
      FPattern(new QComboBox(this)),
      FPreview(new QLabel(this)) {
  setWindowTitle(tr("Date and Time"));
  auto* now = new QPushButton(tr("Now"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FPattern->setEditable(true);
  FPattern->addItems(APatterns);
  FPattern->setCurrentIndex(APatternIndex >= 0 && APatternIndex < APatterns.size() ? APatternIndex : 0);

  auto* grid = new QGridLayout(this);
  grid->addWidget(FFormats, 0, 0, 2, 1);
  grid->addWidget(FCalendar, 0, 1);
  grid->addWidget(now, 1, 1, Qt::AlignRight);
  grid->addWidget(FPattern, 2, 0, 1, 2);
  grid->addWidget(FPreview, 3, 0, 1, 2);
  grid->addWidget(buttons, 4, 0, 1, 2);

  FillFormats();
  SelectFormat(AFormatIndex >= 0 && AFormatIndex < FDateFormats.size() ? AFormatIndex : 0);
  UpdatePreview();

  connect(FFormats, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
  connect(FFormats, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(FPattern, &QComboBox::currentTextChanged, this, [this] { UpdatePreview(); });
  connect(FCalendar, &QCalendarWidget::clicked, this,
          [this](QDate day) { SetMoment(QDateTime(day, QTime::currentTime())); });
  connect(FCalendar, &QCalendarWidget::activated, this, &QDialog::accept);
  connect(now, &QPushButton::clicked, this, [this] { SetMoment(QDateTime::currentDateTime()); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TDateTimeTitleDialog::SetMoment(const QDateTime& AMoment) {
  FMoment = AMoment;
  FCalendar->setSelectedDate(AMoment.date());
  FillFormats();
  UpdatePreview();
}

void TDateTimeTitleDialog::SetPattern(const QString& APattern) { FPattern->setCurrentText(APattern); }

void TDateTimeTitleDialog::SelectFormat(int AIndex) { FFormats->setCurrentRow(AIndex); }

void TDateTimeTitleDialog::FillFormats() {
  const int row = FFormats->currentRow();
  FFormats->clear();
  for (const QString& format : FDateFormats) FFormats->addItem(FormatDatePattern(format, FMoment));
  FFormats->setCurrentRow(row);
}

void TDateTimeTitleDialog::UpdatePreview() { FPreview->setText(Result()); }

QString TDateTimeTitleDialog::Result() const {
  const QListWidgetItem* entry = FFormats->currentItem();
  return ApplyTitlePattern(FPattern->currentText(), entry ? entry->text() : QString(), FTitle);
}

int TDateTimeTitleDialog::FormatIndex() const { return std::max(0, FFormats->currentRow()); }

QStringList TDateTimeTitleDialog::Patterns() const {
  QStringList patterns;
  for (int i = 0; i < FPattern->count(); ++i) patterns << FPattern->itemText(i);
  const QString current = FPattern->currentText();
  if (!current.isEmpty() && !patterns.contains(current)) patterns.prepend(current);
  return patterns.mid(0, kMaxPatterns);
}

int TDateTimeTitleDialog::PatternIndex() const { return std::max(0, int(Patterns().indexOf(FPattern->currentText()))); }
