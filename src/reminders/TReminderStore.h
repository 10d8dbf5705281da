#pragma once

#include <QDateTime>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

#include "reminders/TRemindItem.h"
#include "store/StoreRecords.h"

class Tdm;

namespace qlx {

// The reminder operations on the open file's in-memory reminder table. Every
// write keeps the Flag protocol (0 unchanged, 1 new, 2 deleted, 3 changed) so
// that closing the file writes exactly what changed; none of them switches
// the file itself to writing.
class TReminderStore {
 public:
  static constexpr int kUnchanged = 0;
  static constexpr int kNew = 1;
  static constexpr int kDeleted = 2;
  static constexpr int kChanged = 3;

  explicit TReminderStore(Tdm& ADm) : FDm(ADm) {}

  // The live row of AGuid (a null Guid when it has none or it was cleared).
  std::optional<TRemindRecord> LiveRow(const QUuid& AGuid) const;
  // Every live row, in table order.
  std::vector<TRemindRecord> LiveRows() const;
  // A part of LiveRows(), and how many there are, for lists that read only
  // what they show.
  std::vector<TRemindRecord> LiveRows(int AOffset, int ALimit) const;
  int LiveRowCount() const;
  // What the setting dialog starts from: the live row, else the defaults
  // (start now, only once, every 1, no memo, no end).
  TRemindItem ItemForSetting(const QUuid& AGuid, const QString& ASubject, const QDateTime& ANow) const;
  static TRemindItem ItemOfRow(const TRemindRecord& ARow, const QString& ASubject);

  // OK in "Set reminder": adds the row, or updates the row the GUID already
  // has (also one cleared in this session), starting again at its start.
  void SetReminder(const QUuid& AGuid, const TRemindItem& AItem);
  // "Clear" and "Delete...": the row is flagged deleted.
  void ClearReminder(const QUuid& AGuid);
  // OK in "Edit..." of the reminder list.
  void EditReminder(const QUuid& AGuid, const TRemindItem& AItem);
  // Stores the next alert time computed after an alert; empty expires it.
  void StoreNextTime(const TRemindRecord& ARow, const std::optional<QDateTime>& ANext);
  // Moves the next alert of AGuid to ATime (seconds kept).
  void Snooze(const QUuid& AGuid, const QDateTime& ATime);

 private:
  Tdm& FDm;
};

// The span of the Snooze menu entry AIndex (0 "5 minutes" ... 14 "2 weeks").
struct TSnoozeSpan {
  const char* Caption;
  int Minutes;
};
const std::vector<TSnoozeSpan>& SnoozeSpans();

// One run of the alert check at ANow: every live row whose next time (seconds
// dropped) is not after ANow (seconds dropped) gets its next time stored, and
// is returned for an alert when AItemExists says its item still exists. Rows
// of items that are gone raise nothing but move on all the same, so a
// reminder of a deleted item does not come due every minute.
std::vector<TRemindInfo> RunAlertCheck(TReminderStore& AStore, Tdm& ADm, const QDateTime& ANow,
                                       const std::function<bool(const QUuid&)>& AItemExists);

// The rows of ARows that are due at ANow, in their order.
std::vector<TRemindRecord> DueRows(const std::vector<TRemindRecord>& ARows, const QDateTime& ANow);

}  // namespace qlx
