// The item clipboard on a subtree of 10 000 items with 4 KiB pages: copying
// it into a payload (store reads and encoding) and pasting that payload into
// another note (decoding and store writes). Reports the time of each phase
// and how far each raised the process's peak memory.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>

#include "BenchBigFile.h"
#include "BenchPages.h"
#include "BenchTiming.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/ClipBrdCopy.h"
#include "clipboard/ClipBrdPaste.h"
#include "store/Tdm.h"

namespace {

// A memory figure of the process from /proc/self/status in KiB: "VmHWM"
// the peak resident size (ResetPeak starts a new peak at the current use),
// "VmRSS" the current one.
qint64 StatusKiB(const QByteArray& AKey) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(AKey + ':')) return line.mid(AKey.size() + 1).trimmed().split(' ').front().toLongLong();
  return 0;
}

// Hands freed heap memory back to the system, so that the current use is
// what is live, and starts a new peak there.
void ResetPeak() {
  malloc_trim(0);
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// A file with a source note holding one root with 9 999 items below it,
// ten children to a parent, and an empty destination note.
struct SubtreeFile {
  QTemporaryDir dir;
  Tdm store;
  int source = 0;
  int dest = 0;

  SubtreeFile() {
    store.CreateFile(dir.filePath(QStringLiteral("clip.qlx")), QString());
    store.VelDatabase.StartTransaction();
    source = MakeNote();
    dest = MakeNote();
    for (int k = 1; k <= bench::kItemsPerNote; ++k) {
      const int parent = k == 1 ? 0 : (k - 2) / bench::kFanOut + 1;
      store.AddItem(source, parent, k == 1 ? 0 : (k - 2) % bench::kFanOut, QStringLiteral("Item %1").arg(k), 0, 1,
                    qlx::kNoColor, qlx::kNoColor, 0, nullptr, bench::CompressiblePage(k));
    }
    store.VelDatabase.Commit();
  }

  int MakeNote() {
    const int id = store.GenerateNoteID();
    store.AddNoteRecord(TNoteRecord(id, QStringLiteral("Note %1").arg(id), 0, 16));
    TVelTable items;
    items.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
    items.SetTableName(Schema::ItemTableName(id));
    Tdm::CreateItemTable(items);
    return id;
  }
};

void CopyAndPasteSubtree(benchmark::State& state) {
  SubtreeFile f;
  for (auto _ : state) {
    QByteArray payload;
    double copySeconds = 1e300, pasteSeconds = 1e300;
    qint64 copyPeak = 0, pastePeak = 0;
    for (int i = 0; i < bench::kRepeats; ++i) {
      payload.clear();
      ResetPeak();
      qint64 base = StatusKiB("VmRSS");
      copySeconds = std::min(copySeconds, bench::Timed([&] {
        payload = qlx::EncodeClipBrdData(qlx::BuildClipBrdData(f.store, f.source, {1}));
      }));
      copyPeak = std::max(copyPeak, StatusKiB("VmHWM") - base);

      ResetPeak();
      base = StatusKiB("VmRSS");
      QList<int> roots;
      pasteSeconds = std::min(pasteSeconds, bench::Timed([&] {
        TQLXClipBrdData data;
        if (!qlx::DecodeClipBrdData(payload, data)) std::abort();
        roots = qlx::PasteClipBrdData(f.store, f.dest, 0, data);
      }));
      pastePeak = std::max(pastePeak, StatusKiB("VmHWM") - base);
      if (roots.size() != 1) std::abort();
      f.store.DeleteItem(f.dest, roots.front());
    }
    state.SetIterationTime(copySeconds + pasteSeconds);
    state.counters["copy_s"] = copySeconds;
    state.counters["paste_s"] = pasteSeconds;
    state.counters["payload_MiB"] = double(payload.size()) / (1 << 20);
    state.counters["copy_peak_MiB"] = double(copyPeak) / 1024;
    state.counters["paste_peak_MiB"] = double(pastePeak) / 1024;
  }
}

}  // namespace

BENCHMARK(CopyAndPasteSubtree)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
