// Writes the seed corpus of the clipboard reader fuzzer: real payloads.
#include <QDir>
#include <QFile>

#include "ClipBrdSamples.h"
#include "clipboard/ClipBrdCodec.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; 1 means that the folder could not be made or a seed could not
  // be written.
  if (argc != 2) return 2;
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(dir.path())) return 1;
  const TQLXClipBrdData sample = SampleClipBrdData();
  TQLXClipBrdData single;
  // Only the last record, so that one seed is a payload with a single record; back() needs a
  // sample that is not empty.
  single.Records = {sample.Records.back()};
  const QByteArray seeds[] = {
      qlx::EncodeClipBrdData(sample),
      qlx::EncodeClipBrdData(single),
      qlx::EncodeClipBrdData(TQLXClipBrdData()),
      qlx::EncodeClipBrdLink({QStringLiteral("QLX://{6f9619ff-8b86-d011-b42d-00c04fc964ff}"), QStringLiteral("T\\I")}),
  };
  int index = 0;
  for (const QByteArray& seed : seeds) {
    // WriteOnly truncates, so a rerun replaces seed0 to seed3.
    QFile file(dir.filePath(QStringLiteral("seed%1").arg(index++)));
    if (!file.open(QIODevice::WriteOnly) || file.write(seed) != seed.size()) return 1;
  }
  return 0;
}
