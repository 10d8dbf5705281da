// Writes the seed corpus of the RTF fuzzer into the given folder: the
// writer's output for the page samples and random documents, the RTF
// fixtures of the tests (files written by other programs) and the inputs the
// fuzzer once failed on.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

#include "PageSamples.h"
#include "RtfTestDocuments.h"
#include "importexport/RtfWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_rtf_seeds FOLDER\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) return 1;

  auto save = [&](const QString& name, const QByteArray& rtf) {
    QFile file(folder + QStringLiteral("/seed_") + name);
    return file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size();
  };
  bool ok = true;
  for (const auto& sample : qlx::pagesamples::RichSamples()) {
    QTextDocument document;
    sample.build(document);
    ok &= save(QString::fromLatin1(sample.name), qlx::RtfWriter::Write(document));
  }
  for (quint32 seed = 1; seed <= 12; ++seed) {
    QTextDocument document;
    qlx::pagesamples::BuildRandomDocument(document, seed);
    ok &= save(QStringLiteral("random_%1").arg(seed), qlx::RtfWriter::Write(document));
  }
  QTextDocument rich;
  qlx::rtftest::BuildRichDocument(rich);
  ok &= save(QStringLiteral("rich"), qlx::RtfWriter::Write(rich));
  for (const char* subfolder : {"", "/fuzz-found"}) {
    const QDir fixtures(QStringLiteral(QLX_IMPORTEXPORT_DATA) + QLatin1StringView(subfolder));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
      QFile file(fixtures.filePath(name));
      ok &= file.open(QIODevice::ReadOnly) && save(name, file.readAll());
    }
  }
  return ok ? 0 : 1;
}
