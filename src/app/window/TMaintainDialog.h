#pragma once

#include <QDateTime>
#include <QDialog>
#include <optional>

class QCheckBox;

// What the user chose in the Maintain dialog, done in this order.
struct TMaintainChoice {
  bool EmptyRecycle = false;
  bool Compact = false;
  bool Repair = false;
  bool Backup = false;
};

// "Maintain": empty the recycle bin, compact, repair and back up the open
// notes file, one by one or together.
class TMaintainDialog : public QDialog {
  Q_OBJECT

 public:
  TMaintainDialog(int ARecycledItems, const std::optional<QDateTime>& ALastBackup, QWidget* AParent);

  TMaintainChoice Choice() const;

  QCheckBox* EmptyRecycleBox() const { return FEmptyRecycle; }
  QCheckBox* CompactBox() const { return FCompact; }
  QCheckBox* RepairBox() const { return FRepair; }
  QCheckBox* BackupBox() const { return FBackup; }

 private:
  QCheckBox* FEmptyRecycle = nullptr;
  QCheckBox* FCompact = nullptr;
  QCheckBox* FRepair = nullptr;
  QCheckBox* FBackup = nullptr;
};
