#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

// Acts on the next modal window that comes up while a test waits in it (a
// question, a dialog's exec): AAct gets the window once. The timer goes with
// the object, so a window that never came is not handled in a later test.
class TModalAnswer {
 public:
  explicit TModalAnswer(std::function<void(QWidget*)> AAct) : FAct(std::move(AAct)) {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      FTimer.stop();
      FCame = true;
      FAct(modal);
    });
    FTimer.start();
  }
  bool Came() const { return FCame; }

  // Answers a message box with AButton and keeps its headline and text.
  static std::unique_ptr<TModalAnswer> Question(QMessageBox::StandardButton AButton, QString& AAsked) {
    AAsked.clear();
    return std::make_unique<TModalAnswer>([AButton, &AAsked](QWidget* AModal) {
      auto* box = qobject_cast<QMessageBox*>(AModal);
      if (!box) return;
      AAsked = box->windowTitle() + u'|' + box->text() + u'|' + box->informativeText();
      box->button(AButton)->click();
    });
  }

 private:
  std::function<void(QWidget*)> FAct;
  QTimer FTimer;
  bool FCame = false;
};
