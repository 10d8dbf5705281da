/*
 * Checks the setting and the file, then plays through one sound effect that is created on first
 * use and kept. Its source is set again only when the path changes, so repeated alerts reuse the
 * loaded sound.
 */
#include "reminders/widget/TReminderSound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

TReminderSound::TReminderSound(QObject* AParent) : QObject(AParent) {}

bool TReminderSound::Play(bool AEnabled, const QString& AFile) {
  if (!AEnabled) return false;
  const QFileInfo file(AFile);
  if (!file.isFile() || !file.isReadable()) return false;
  if (QMediaDevices::audioOutputs().isEmpty()) {
    QApplication::beep();
    return true;
  }
  if (!FEffect) FEffect = new QSoundEffect(this);
  const QUrl source = QUrl::fromLocalFile(file.absoluteFilePath());
  if (FEffect->source() != source) FEffect->setSource(source);
  FEffect->play();
  return true;
}
