// Reminders on a file with 100 000 of them: one run of the alert check with
// 1 000 due, and opening "Reminder Entries" until its first rows are painted.
// Both should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "common/DateText.h"
#include "engine/VelTable.h"
#include "reminders/TReminderStore.h"
#include "reminders/widget/TfrmReminderEntries.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

namespace {

// kReminders / kDue is the step between due reminders: 100000 / 1000 = 100, so indexes 0, 100, 200
// and so on are due. Keep kDue a divisor of kReminders, or the count AlertCheck expects no longer
// comes out.
constexpr int kReminders = 100000;
constexpr int kDue = 1000;
constexpr int kTitledItems = 100;  // items that exist; the others show "<Unknown>"
// A fixed time, 30 seconds after the start of the due reminders, so the result does not depend on
// the day of the run.
const QDateTime kNow(QDate(2026, 5, 4), QTime(9, 0, 30));

// The order of the members matters: they are destroyed in reverse, so the reminder store goes
// before the Tdm it was built on, and the folder goes last.
struct TReminderFile {
  QTemporaryDir dir;
  Tdm store;
  std::unique_ptr<qlx::TReminderStore> reminders;

  TReminderFile() {
    store.CreateFile(dir.filePath(QStringLiteral("reminders.qlx")), QString());
    const int note = store.GenerateNoteID();
    store.AddNoteRecord(TNoteRecord(note, QStringLiteral("Note"), 200, 16));
    TVelTable table;
    table.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
    table.SetTableName(Schema::ItemTableName(note));
    Tdm::CreateItemTable(table);
    reminders = std::make_unique<qlx::TReminderStore>(store);
    for (int i = 0; i < kReminders; ++i) {
      QUuid guid = QUuid::createUuid();
      // The item and its reminder share the guid. Of the first 100 indexes only 0 is also due, so
      // 999 of the 1 000 due reminders belong to no item.
      if (i < kTitledItems) store.AddItem(note, 0, i, QStringLiteral("Item %1").arg(i), 0, 1, 0x1FFFFFFF, 0x1FFFFFFF, 0, &guid);
      qlx::TRemindItem item;
      item.Memo = QStringLiteral("memo %1").arg(i);
      // Every hundredth reminder is due now; the rest come next year.
      item.StartDateTime = i % (kReminders / kDue) == 0 ? QDateTime(QDate(2026, 5, 4), QTime(9, 0))
                                                         : QDateTime(QDate(2027, 1, 1), QTime(8, 0));
      item.Pattern = 2;
      reminders->SetReminder(guid, item);
    }
  }
};

TReminderFile& File() {
  static TReminderFile file;
  return file;
}

void AlertCheck(benchmark::State& state) {
  TReminderFile& f = File();
  std::size_t alerts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Puts every reminder back to its start time outside the timing, so each iteration begins with
    // the same reminders due.
    f.store.ExecMemorySQL(QStringLiteral("update MEMORY Remind set RemindDateTime = StartDateTime"));
    state.ResumeTiming();
    alerts = qlx::RunAlertCheck(*f.reminders, f.store, kNow, [](const QUuid&) { return true; }).size();
  }
  // alerts holds the count of the last iteration; any other number than kDue marks the benchmark
  // as failed rather than reporting a meaningless time.
  if (alerts != kDue) state.SkipWithError("the check did not find the due reminders");
}

void OpenEntries(benchmark::State& state) {
  TReminderFile& f = File();
  for (auto _ : state) {
    // The window is made and destroyed within the iteration, so both count in the time.
    TfrmReminderEntries entries(
        *f.reminders,
        [&f](const QUuid& AGuid) {
          int icon = -1;
          return TRemindItemLabel{f.store.GetCaptionByGuid(AGuid, icon), QIcon()};
        },
        true, QString());
    entries.show();
    // repaint() paints at once. update() would only post an event, and no event loop runs here to
    // deliver it.
    entries.View()->viewport()->repaint();
    benchmark::DoNotOptimize(entries.Model()->rowCount());
    if (entries.Model()->rowCount() != kReminders) state.SkipWithError("rows missing");
  }
}

// The part of the check that reads the due rows from the in-memory table.
void ReadDueRows(benchmark::State& state) {
  TReminderFile& f = File();
  for (auto _ : state) benchmark::DoNotOptimize(f.store.GetDueRemindRecords(kNow).size());
}

// Benchmarks run in the order of registration. This one resets nothing itself, so standing first
// it reads the rows as File() left them, before AlertCheck touches them.
BENCHMARK(ReadDueRows)->Unit(benchmark::kMillisecond);
BENCHMARK(AlertCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Builds the file before the benchmarks start, so the first one to run does not have to.
  File();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
