#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include "reminders/RemindPattern.h"

namespace qlx {

// What the "Reminder Setting" dialog edits.
struct TRemindItem {
  QString Subject;  // the item's title, shown read-only
  QString Memo;
  QDateTime StartDateTime;
  QDate EndDate;  // null: no end
  int Pattern = static_cast<int>(TRemindPattern::Once);
  int Value1 = 1;
  int Value2 = 0;
  int Value3 = 0;
};

// What one alert carries to the alert window.
struct TRemindInfo {
  QString Memo;
  QUuid Guid;
  QDateTime DateTime;        // when the alert was raised
  QDateTime RemindDateTime;  // the due time that raised it
  int Pattern = 0;
  int Value1 = 0;
};

}  // namespace qlx
