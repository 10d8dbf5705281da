#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <functional>
#include <vector>

#include "store/StoreRecords.h"

// The title and icon of the item a reminder belongs to.
struct TRemindItemLabel {
  QString Title;
  QIcon Icon;
};

// Where the rows of the list come from: their count, and a block of them.
struct TRemindRowSource {
  std::function<int()> Count;
  std::function<std::vector<TRemindRecord>(int AOffset, int ALimit)> Block;
};

// The rows of "Reminder Entries". Rows are read in blocks as they are shown,
// and item titles looked up only for shown rows, so a file with 100 000
// reminders opens at once.
class TRemindEntriesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { kItem, kFirstRemind, kNextRemind, kPattern, kMemo, kColumnCount };
  static constexpr int kGuidRole = Qt::UserRole;

  TRemindEntriesModel(TRemindRowSource ASource, std::function<TRemindItemLabel(const QUuid&)> ALabelOf,
                      QObject* AParent = nullptr);

  // Reads the rows again (after a change of the table).
  void Reload();
  // Column captions (translated by the window); English until set.
  void SetColumnCaptions(const QStringList& ACaptions) { FCaptions = ACaptions; }
  const TRemindRecord& Row(int ARow) const;
  QString Title(int ARow) const { return Label(ARow).Title; }

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

  // "First line" of a memo: everything from the first line break on is cut.
  static QString FirstLine(const QString& AMemo);

 private:
  const TRemindItemLabel& Label(int ARow) const;
  QString DateTimeText(const QDateTime& AValue) const;

  static constexpr int kBlockRows = 256;

  TRemindRowSource FSource;
  std::function<TRemindItemLabel(const QUuid&)> FLabelOf;
  int FCount = 0;
  mutable QHash<int, std::vector<TRemindRecord>> FBlocks;
  mutable QHash<QUuid, TRemindItemLabel> FLabels;
  QLocale FLocale;
  QStringList FCaptions = {QStringLiteral("Item"), QStringLiteral("First Remind"), QStringLiteral("Next Remind"),
                           QStringLiteral("Recurrence pattern"), QStringLiteral("Memo")};
};
