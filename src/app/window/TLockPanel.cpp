/*
 * Lays out a padlock, a tip, a read-only hint and a masked password box in a fixed-width column,
 * with its texts looked up in the language file. The button and the Enter key both raise
 * UnlockRequested, which carries no data, so the receiver fetches the text with Password().
 */
#include "app/window/TLockPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window/StatusImages.h"
#include "config/LanguageFile.h"

namespace {

constexpr QStringView kLanguageSection = u"Main";
constexpr int kBoxWidth = 260;

// AName is both the language key and, for the button, the object name; it must be Latin-1.
QString Text(const char* AName, const QString& AEnglish) {
  return qlx::LangText(QString::fromLatin1(AName), AEnglish, kLanguageSection);
}

}  // namespace

TLockPanel::TLockPanel(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("pnlPassword"));
  auto* tip = new QLabel(
      Text("lblPasswordTip", QStringLiteral("Tips: Once unlocked, click the lock icon in the status bar to re-lock the item.")),
      this);
  tip->setWordWrap(true);
  auto* hintLabel = new QLabel(Text("lblItemPassHint", QStringLiteral("Password hint:")), this);
  FHint = new QLineEdit(this);
  FHint->setObjectName(QStringLiteral("edtItemPassHint"));
  FHint->setReadOnly(true);
  // Read-only alone does not change the text colour, so grey marks the hint as not editable.
  QPalette grey = FHint->palette();
  grey.setColor(QPalette::Text, Qt::gray);
  FHint->setPalette(grey);
  auto* passwordLabel = new QLabel(Text("lblItemPassword", QStringLiteral("Please enter the password here")), this);
  FPassword = new QLineEdit(this);
  FPassword->setObjectName(QStringLiteral("edtItemPassword"));
  FPassword->setEchoMode(QLineEdit::Password);
  passwordLabel->setBuddy(FPassword);
  auto* unlock = new QPushButton(Text("btnUnlock", QStringLiteral("Unlock")), this);
  unlock->setObjectName(QStringLiteral("btnUnlock"));
  for (QWidget* box : {static_cast<QWidget*>(FHint), static_cast<QWidget*>(FPassword)}) box->setFixedWidth(kBoxWidth);
  connect(unlock, &QPushButton::clicked, this, &TLockPanel::UnlockRequested);
  connect(FPassword, &QLineEdit::returnPressed, this, &TLockPanel::UnlockRequested);

  auto* padlock = new QLabel(this);
  padlock->setPixmap(qlx::StatusImage(qlx::StatusImageNumber::kEncryptedLocked).pixmap(48, 48));

  auto* column = new QVBoxLayout;
  column->addWidget(padlock, 0, Qt::AlignLeft);
  column->addSpacing(8);
  column->addWidget(tip);
  column->addSpacing(12);
  column->addWidget(hintLabel);
  column->addWidget(FHint);
  column->addWidget(passwordLabel);
  column->addWidget(FPassword);
  column->addWidget(unlock, 0, Qt::AlignLeft);
  auto* centred = new QWidget(this);
  centred->setLayout(column);
  // 400 pixels in all, so the tip wraps later than it would at the 260 of the boxes.
  centred->setFixedWidth(kBoxWidth + 140);
  // Centred by stretching the cells around it; an aligned item would lose the
  // height the wrapped tip needs.
  auto* layout = new QGridLayout(this);
  layout->addWidget(centred, 1, 1);
  // Spare height is split 1 to 2, which puts the column above the middle: of 300 spare pixels
  // about 100 go above it and 200 below.
  layout->setRowStretch(0, 1);
  layout->setRowStretch(2, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(2, 1);
}

void TLockPanel::ShowHint(const QString& AHint) { FHint->setText(AHint); }

QString TLockPanel::Password() const { return FPassword->text(); }

void TLockPanel::SelectPassword() {
  // With everything selected, the next typed character replaces the old password.
  FPassword->selectAll();
  FPassword->setFocus();
}

void TLockPanel::ClearPassword() { FPassword->clear(); }
