// Importing a TreePad file of 10 000 nodes with RTF articles, against adding
// the same items and pages through the store directly (pages converted
// beforehand). Prints both times and their ratio; the import should stay
// within twice the direct time.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

#include "BenchTiming.h"
#include "common/ColorValue.h"
#include "common/IconNumbers.h"
#include "editor/PageFormat.h"
#include "importexport/OutlineImporter.h"
#include "importexport/RtfReader.h"
#include "importexport/TreepadReader.h"
#include "store/Tdm.h"

namespace {

constexpr int kNodes = 10'000;

// A page of a few formatted paragraphs, different for each node.
QByteArray RtfArticle(int ANode) {
  QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
  for (int p = 0; p < 8; ++p) {
    rtf += "Node " + QByteArray::number(ANode) + " paragraph " + QByteArray::number(p) +
           " with \\b bold\\b0 , \\i italic\\i0  and \\cf1 red\\cf0  words, caf\\'e9 \\u8364? and some more text "
           "to make a line of typical length in a note.\\par\r\n";
  }
  rtf += "\\pard\\li720 {\\f1 code line}\\par\r\n}";
  return rtf;
}

// Levels of a tree ten children deep to a parent: 0, 1, 2, 2, ...
int LevelOf(int ANode) {
  int level = 0;
  for (int k = ANode; k > 0; k = (k - 1) / 10) ++level;
  return std::max(level - 1, 0);
}

QByteArray TreepadFile() {
  QByteArray file = "<Treepad version 3.1>\r\n";
  for (int k = 0; k < kNodes; ++k) {
    file += "dt=RTF\r\n<node>\r\nNode " + QByteArray::number(k) + "\r\n" + QByteArray::number(LevelOf(k)) + "\r\n";
    file += RtfArticle(k) + "\r\n<end node> 5P9i0s8y19Z\r\n";
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QByteArray treepad = TreepadFile();
  const qlx::TImportNote outline = qlx::TreepadReader::Read(treepad, QStringLiteral("bench.hjt"));

  // The pages as the store keeps them, made before the direct run is timed.
  std::vector<QByteArray> pages;
  QTextDocument document;
  double reading = 0, writing = 0;
  for (const qlx::TImportNode& node : outline.Nodes) {
    QString error;
    reading += bench::Timed([&] { qlx::RtfReader().Read(node.Rtf, document, &error); });
    writing += bench::Timed([&] { pages.push_back(qlx::WritePage(document)); });
  }
  std::printf("RTF reading: %.3f s, page writing: %.3f s\n", reading, writing);

  QTemporaryDir dir;
  Tdm store;
  store.CreateFile(dir.filePath(QStringLiteral("bench.qlx")), QString());
  const double direct = bench::Fastest([] {}, [&] {
    const int note = store.GenerateNoteID();
    store.RunInTransaction([&] {
      store.AddNote(TNoteRecord(note, QStringLiteral("direct"), 0, qlx::kNewNoteIcon));
      for (int k = 0; k < kNodes; ++k)
        store.AddItem(note, 0, k, outline.Nodes[size_t(k)].Caption, 0, 1, qlx::kNoColor, qlx::kNoColor, 0, nullptr,
                      pages[size_t(k)]);
    });
  });
  const double import = bench::Fastest([] {}, [&] {
    qlx::TImportFile file;
    file.Notes.push_back(qlx::TreepadReader::Read(treepad, QStringLiteral("bench.hjt")));
    qlx::TOutlineImporter(store, 0).Import(file);
  });
  std::printf("TreePad file: %d nodes, %.1f MB\n", kNodes, treepad.size() / 1e6);
  std::printf("direct store writes: %.3f s\nimport (read, convert, write): %.3f s\nratio: %.2f\n", direct, import,
              import / direct);
  return 0;
}
