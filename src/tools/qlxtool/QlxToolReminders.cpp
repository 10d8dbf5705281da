// qlxtool reminders: the reminders of a notes file, or those due at a time.
#include "QlxTool.h"

#include "common/DateText.h"
#include "common/SqlText.h"
#include "reminders/RemindPattern.h"
#include "reminders/TReminderStore.h"
#include "store/Tdm.h"

namespace {

[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

QString ItemTitle(Tdm& store, const QUuid& guid) {
  int icon = -1;
  const QString caption = store.GetCaptionByGuid(guid, icon);
  return icon < 0 ? caption : qlx::UnescapeText(caption);
}

}  // namespace

// Lists without changing anything: --due only shows what the alert check
// would raise at that time (now when no time is given).
void QlxTool::Reminders(const QStringList& a) {
  QStringList args = a;
  const qsizetype due = args.indexOf(QStringLiteral("--due"));
  QDateTime now;
  if (due >= 0) {
    now = QDateTime::currentDateTime();
    if (due + 1 < args.size()) {
      now = qlx::SqlTextToDateTime(args[due + 1]);
      if (!now.isValid()) Fail(Usage, QStringLiteral("--due takes a time as yyyy-MM-dd HH:mm"));
      args.removeAt(due + 1);
    }
    args.removeAt(due);
  }
  if (args.size() != 1) Fail(Usage, QStringLiteral("usage: reminders FILE [--due [TIME]]"));
  Tdm store;
  OpenNotes(store, args[0]);
  std::vector<TRemindRecord> rows = store.GetRemindRecords();
  if (now.isValid()) rows = qlx::DueRows(rows, now);
  for (const TRemindRecord& row : rows) {
    const QString next = row.RemindDateTime.isValid() ? qlx::DateTimeToSqlText(row.RemindDateTime)
                                                      : QStringLiteral("<Expired>");
    FOut << row.Guid.toString(QUuid::WithBraces).toUpper() << '\t' << next << '\t'
         << qlx::DateTimeToSqlText(row.StartDateTime) << '\t' << qlx::PatternDescription(row.Pattern, row.Value1)
         << '\t' << ItemTitle(store, row.Guid) << '\t' << row.Memo.section(QLatin1Char('\n'), 0, 0).remove(u'\r')
         << "\n";
  }
  store.CloseFile();
}
