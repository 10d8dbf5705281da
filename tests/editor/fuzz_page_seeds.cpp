// Writes the seed corpus of the page fuzzer: real pages of the sample and
// random documents and of plain text, one file each, into the given folder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

#include "PageSamples.h"
#include "editor/PageFormat.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_page_seeds FOLDER\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) return 1;

  auto save = [&](const QString& name, const QByteArray& page) {
    QFile file(folder + QStringLiteral("/seed_") + name);
    return file.open(QIODevice::WriteOnly) && file.write(page) == page.size();
  };
  bool ok = true;
  for (const auto& sample : qlx::pagesamples::RichSamples()) {
    QTextDocument document;
    sample.build(document);
    ok &= save(QString::fromLatin1(sample.name), qlx::WritePage(document));
  }
  for (quint32 seed = 1; seed <= 24; ++seed) {
    QTextDocument document;
    qlx::pagesamples::BuildRandomDocument(document, seed);
    ok &= save(QStringLiteral("random_%1").arg(seed), qlx::WritePage(document));
  }
  ok &= save(QStringLiteral("text"), qlx::PageFromPlainText(QStringLiteral("one\ntwo\r\n\nfour")));
  return ok ? 0 : 1;
}
