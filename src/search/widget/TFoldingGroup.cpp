/*
 * Shows or hides a column of check boxes under a caption that can be clicked. The summary in the
 * caption and its hint is put together once, at the moment of folding, so boxes must be added and
 * ticked before SetFolded(true) to appear in it.
 */
#include "search/widget/TFoldingGroup.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A doubled "&&" stands for a real ampersand and is set aside first, or the removal would take it
// too: "R&&D &files" becomes "R&D files".
QString WithoutAccessKeys(QString ACaption) {
  ACaption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  ACaption.remove(u'&');
  ACaption.replace(u'\x01', u'&');
  return ACaption;
}

}  // namespace

TFoldingGroup::TFoldingGroup(const QString& ACaption, QWidget* AParent)
    : QWidget(AParent), FCaption(ACaption), FLabel(new QLabel(ACaption)), FBoxes(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FLabel->setTextFormat(Qt::PlainText);
  FLabel->setWordWrap(true);
  FLabel->setCursor(Qt::PointingHandCursor);
  QFont bold = FLabel->font();
  bold.setBold(true);
  FLabel->setFont(bold);
  // A QLabel has no clicked signal, so its mouse release is caught in eventFilter.
  FLabel->installEventFilter(this);
  FBoxLayout = new QVBoxLayout(FBoxes);
  FBoxLayout->setContentsMargins(8, 0, 0, 0);
  FBoxLayout->setSpacing(2);
  layout->addWidget(FLabel);
  layout->addWidget(FBoxes);
}

// The layout makes FBoxes the parent of the box, so hiding FBoxes hides it too.
void TFoldingGroup::AddBox(QCheckBox* ABox) { FBoxLayout->addWidget(ABox); }

void TFoldingGroup::SetFolded(bool AFolded) {
  FFolded = AFolded;
  FBoxes->setVisible(!AFolded);
  if (!AFolded) {
    FLabel->setText(FCaption);
    FLabel->setToolTip(QString());
    return;
  }
  QString caption = FCaption + u':';
  QStringList hint;
  for (int i = 0; i < FBoxLayout->count(); ++i) {
    auto* box = qobject_cast<QCheckBox*>(FBoxLayout->itemAt(i)->widget());
    if (!box) continue;
    const QString name = WithoutAccessKeys(box->text());
    if (box->isChecked()) caption += QStringLiteral(" [") + name + u']';
    hint << (box->isChecked() ? QStringLiteral(" [*] ") : QStringLiteral(" [ ] ")) + name;
  }
  FLabel->setText(caption);
  FLabel->setToolTip(hint.join(u'\r'));
}

bool TFoldingGroup::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FLabel && AEvent->type() == QEvent::MouseButtonRelease) {
    SetFolded(!FFolded);
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}
