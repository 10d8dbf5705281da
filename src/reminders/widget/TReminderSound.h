#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays the reminder sound without holding up the window. A missing or
// unreadable file plays nothing; where no audio output exists the system
// beep stands in for the file.
class TReminderSound : public QObject {
  Q_OBJECT

 public:
  explicit TReminderSound(QObject* AParent = nullptr);
  // True when something was started (the file or the beep).
  bool Play(bool AEnabled, const QString& AFile);

 private:
  QSoundEffect* FEffect = nullptr;
};
