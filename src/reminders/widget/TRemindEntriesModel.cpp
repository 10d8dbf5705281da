/*
 * Serves the reminder list as a table that loads lazily. Reload takes the row count and empties
 * both caches; after that, data asks Row for a record and Label for a title, and each fetches from
 * its callback only on a miss. The model is empty until the first Reload, which is also needed
 * after every change of the table.
 */
#include "reminders/widget/TRemindEntriesModel.h"

#include <QRegularExpression>

#include "reminders/RemindPattern.h"

TRemindEntriesModel::TRemindEntriesModel(TRemindRowSource ASource,
                                         std::function<TRemindItemLabel(const QUuid&)> ALabelOf, QObject* AParent)
    : QAbstractTableModel(AParent), FSource(std::move(ASource)), FLabelOf(std::move(ALabelOf)) {}

void TRemindEntriesModel::Reload() {
  beginResetModel();
  FCount = FSource.Count();
  FBlocks.clear();
  FLabels.clear();  // titles may have changed since the last look
  endResetModel();
}

// Row 300 lies in block 1, read from offset 256, at index 44. A row past the end of its block, or
// a negative one (its index turns huge as size_t), gives the empty record instead of reading out
// of bounds. The reference lasts only until the next Reload.
const TRemindRecord& TRemindEntriesModel::Row(int ARow) const {
  static const TRemindRecord kNone;
  const int block = ARow / kBlockRows;
  auto found = FBlocks.constFind(block);
  if (found == FBlocks.constEnd()) found = FBlocks.insert(block, FSource.Block(block * kBlockRows, kBlockRows));
  const size_t index = static_cast<size_t>(ARow % kBlockRows);
  return index < found->size() ? (*found)[index] : kNone;
}

int TRemindEntriesModel::rowCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : FCount; }

int TRemindEntriesModel::columnCount(const QModelIndex& AParent) const { return AParent.isValid() ? 0 : kColumnCount; }

// Labels are cached by Guid, not by row, so rows with the same Guid share one lookup.
const TRemindItemLabel& TRemindEntriesModel::Label(int ARow) const {
  const QUuid& guid = Row(ARow).Guid;
  auto found = FLabels.constFind(guid);
  if (found == FLabels.constEnd()) found = FLabels.insert(guid, FLabelOf(guid));
  return *found;
}

QString TRemindEntriesModel::DateTimeText(const QDateTime& AValue) const {
  return FLocale.toString(AValue.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         FLocale.toString(AValue.time(), QLocale::ShortFormat);
}

QString TRemindEntriesModel::FirstLine(const QString& AMemo) {
  const qsizetype end = AMemo.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? AMemo : AMemo.left(end);
}

QVariant TRemindEntriesModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!AIndex.isValid() || AIndex.row() >= rowCount()) return {};
  const TRemindRecord& row = Row(AIndex.row());
  // Answered for every column, so any cell of a row leads to its reminder.
  if (ARole == kGuidRole) return row.Guid;
  if (ARole == Qt::DecorationRole && AIndex.column() == kItem) return Label(AIndex.row()).Icon;
  if (ARole != Qt::DisplayRole) return {};
  switch (AIndex.column()) {
    case kItem:
      return Label(AIndex.row()).Title;
    case kFirstRemind:
      return DateTimeText(row.StartDateTime);
    case kNextRemind:
      // An invalid next time marks a reminder that will not alert again.
      return row.RemindDateTime.isValid() ? DateTimeText(row.RemindDateTime) : QStringLiteral("<Expired>");
    case kPattern:
      return qlx::PatternDescription(row.Pattern, row.Value1);
    case kMemo:
      return FirstLine(row.Memo);
    default:
      return {};
  }
}

QVariant TRemindEntriesModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
  if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
  return ASection >= 0 && ASection < FCaptions.size() ? FCaptions[ASection] : QVariant();
}
