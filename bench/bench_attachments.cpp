// Adding and extracting 200 MB attachments: time against compressing the
// same bytes with zlib alone, and the peak memory the process grows by.
// Prints one line per case; exits non-zero when a case breaks its budget
// (peak growth under 64 MiB, at most twice the zlib time).
#include "attachments/TAttachments.h"
#include "store/Schema.h"
#include "store/Tdm.h"
#include "BenchTiming.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// BENCH_MB sets another size for a quick run.
const qint64 kFileSize = qint64(qEnvironmentVariableIntValue("BENCH_MB") ? qEnvironmentVariableIntValue("BENCH_MB") : 200)
                         << 20;
constexpr qint64 kMiB = qint64(1) << 20;

// The resident set's peak since the last reset, and the current size (KiB).
qint64 StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs `work` and returns the growth of the peak resident set in MiB.
template <typename F>
double PeakGrowthMiB(F&& work, double& seconds) {
  ResetPeak();
  const qint64 before = StatusKiB("VmRSS:");
  seconds = bench::Timed(work);
  return double(StatusKiB("VmHWM:") - before) / 1024.0;
}

void WriteSource(const QString& path, bool compressible) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QRandomGenerator random(42);
  QByteArray block(int(kMiB), '\0');
  for (qint64 done = 0; done < kFileSize; done += kMiB) {
    random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
    if (compressible)
      for (char& c : block) c = "the quick brown fox jumps over the lazy dog\n"[uchar(c) % 44];
    file.write(block);
  }
}

// zlib alone at the default level, reading the file in the same pieces.
double ZlibSeconds(const QString& path) {
  return bench::Timed([&] {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    z_stream zs{};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    QByteArray in(16534, '\0'), out(int(deflateBound(&zs, 16534)), '\0');
    for (bool last = false; !last;) {
      const qint64 got = file.read(in.data(), in.size());
      last = got < in.size();
      zs.next_in = reinterpret_cast<Bytef*>(in.data());
      zs.avail_in = uInt(got);
      do {
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = uInt(out.size());
        deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
  });
}

bool RunCase(const char* name, bool compressible, bool enciphered) {
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("source.bin"));
  WriteSource(source, compressible);
  const double zlib = ZlibSeconds(source);

  Tdm store;
  store.CreateFile(dir.filePath(QStringLiteral("bench.qlx")), QString());
  const int note = store.GenerateNoteID();
  store.AddNoteRecord(TNoteRecord(note, QStringLiteral("Bench"), 200, 16));
  {
    TVelTable table;
    table.SetDatabaseName(QStringLiteral("db"));
    table.SetTableName(Schema::ItemTableName(note));
    Tdm::CreateItemTable(table);
  }
  const int item = store.AddItem(note, 0, 0, QStringLiteral("item"), 0, 1, 0x1FFFFFFF, 0x1FFFFFFF, 0);
  if (enciphered) {
    store.SetNotePass("bench password", QString());
    store.SetSessionItemPassword("bench password");
    store.ExecSQL(QStringLiteral("update Table%1 set Encrypt = true where ID = %2").arg(note).arg(item));
  }
  TAttachments attachments(store);
  int attachID = 0;
  double addSeconds = 0, extractSeconds = 0;
  const double addPeak = PeakGrowthMiB(
      [&] { attachID = attachments.Add(note, item, akEmbedded, {source}, false).front().AID; }, addSeconds);
  double renameSeconds = 0;
  const double renamePeak = PeakGrowthMiB([&] { attachments.Rename(attachID, QStringLiteral("renamed.bin")); },
                                          renameSeconds);
  const QString out = dir.filePath(QStringLiteral("out.bin"));
  const double extractPeak = PeakGrowthMiB([&] { attachments.Save(attachID, out); }, extractSeconds);
  const bool same = QFileInfo(out).size() == kFileSize;
  const qint64 packed = store.GetAttachRecord(attachID).PS;
  store.CloseFile();

  const bool ok = same && addPeak < 64 && extractPeak < 64 && renamePeak < 64 && addSeconds <= 2 * zlib &&
                  extractSeconds <= 2 * zlib;
  std::printf("%lld MB %-22s zlib %5.2f s | add %5.2f s (%.2fx) peak +%5.1f MiB | extract %5.2f s (%.2fx) peak +%5.1f MiB | "
              "rename %.2f s peak +%.1f MiB | packed %lld MiB %s\n",
              kFileSize >> 20, name, zlib, addSeconds, addSeconds / zlib, addPeak, extractSeconds, extractSeconds / zlib, extractPeak,
              renameSeconds, renamePeak, packed / kMiB, ok ? "ok" : "OVER BUDGET");
  return ok;
}

}  // namespace

int main() {
  bool ok = RunCase("incompressible", false, false);
  ok = RunCase("compressible", true, false) && ok;
  ok = RunCase("compressible, enciphered", true, true) && ok;
  return ok ? 0 : 1;
}
