// The store on a big notes file: 100 000 items in 10 notes with 4 KiB pages,
// built through Tdm. Measures loading every note's tree, copying a subtree of
// 10 000 items to another note, and deleting that copy.
#include "store/Tdm.h"

#include "BenchBigFile.h"
#include "BenchPages.h"
#include "BenchTiming.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using bench::kItemsPerNote;
using bench::kNotes;

// dir is declared before store, so the store is destroyed first and the folder with its file is
// removed after it.
struct BigFile {
  QTemporaryDir dir;
  Tdm store;
  QList<int> notes;
  double buildSeconds = 0;

  BigFile() {
    buildSeconds = bench::Timed([this] { Build(); });
    std::printf("built %d items in %d notes in %.1f s\n", kNotes * kItemsPerNote, kNotes, buildSeconds);
  }

  void Build() {
    // Page numbers run on across the notes: with 10 000 items per note, note 3 and item 5 give
    // 30005.
    notes = bench::BuildBigFile(store, dir.filePath(QStringLiteral("big.qlx")),
                                [](int n, int k) { return bench::CompressiblePage(n * bench::kItemsPerNote + k); });
  }
};

BigFile& File() {
  static BigFile file;
  return file;
}

// What building a tree reads: every item's place, title and looks.
void LoadTrees(benchmark::State& state) {
  BigFile& f = File();
  for (auto _ : state) {
    // Not a row count but a sum of IDs and parent IDs, which makes the loop really read both
    // fields.
    qint64 rows = 0;
    state.SetIterationTime(bench::Fastest([] {}, [&] {
      for (int noteID : f.notes) {
        TVelQuery q;
        q.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
        q.SQL() << QStringLiteral("select ID, ParentID, ItemOrder, Caption, ImageIndex, SelectedIndex, TextColor, "
                                  "TextBGColor, TextFontStyle, Guid, Lock, MDate, Encrypt from Table%1 "
                                  "order by ParentID, ItemOrder").arg(noteID);
        // The field numbers follow the select list: 0 is ID, 1 ParentID, 3 Caption, 9 Guid. Change
        // them together with the query.
        for (q.Open(); !q.Eof(); q.Next()) {
          rows += q.Fields(0).AsInteger() + q.Fields(1).AsInteger();
          benchmark::DoNotOptimize(q.Fields(3).AsString());
          benchmark::DoNotOptimize(q.Fields(9).AsGuid());
        }
      }
    }));
    benchmark::DoNotOptimize(rows);
  }
}

// Each round deletes the copy it made, so the target note does not grow from one round to the
// next.
void CopyAndDeleteSubtree(benchmark::State& state) {
  BigFile& f = File();
  const int source = f.notes[0], target = f.notes[1];
  for (auto _ : state) {
    double copySeconds = 1e300, deleteSeconds = 1e300;
    for (int i = 0; i < bench::kRepeats; ++i) {
      int copy = 0;
      copySeconds = std::min(copySeconds, bench::Timed([&] { copy = f.store.CopyItems(false, source, target, 1, 0); }));
      deleteSeconds = std::min(deleteSeconds, bench::Timed([&] { f.store.DeleteItem(target, copy); }));
    }
    // The two minima are kept apart and may come from different rounds: copies of 1.0 and 1.2 s
    // with deletes of 0.5 and 0.4 s report 1.4 s.
    state.SetIterationTime(copySeconds + deleteSeconds);
    state.counters["copy_s"] = copySeconds;
    state.counters["delete_s"] = deleteSeconds;
  }
}

}  // namespace

// The body does its own repeats, so one iteration is enough. UseManualTime reports what
// SetIterationTime was given instead of the time of the whole body.
BENCHMARK(LoadTrees)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CopyAndDeleteSubtree)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
