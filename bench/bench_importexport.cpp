// Importing RTF pages (TreePad and KeyNote files hold one per item) must stay
// near the cost of storing them: reading a typical 5 KB RTF page into a
// document, against writing that document as a stored page, and the RTF
// export of the same page.
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <benchmark/benchmark.h>

#include "editor/PageFormat.h"
#include "importexport/RtfReader.h"
#include "importexport/RtfWriter.h"

namespace {

// A page of formatted notes: a heading, paragraphs with bold, italic and
// coloured runs, a link, a bulleted list and a small table; about 5 KB as RTF.
void BuildNotesPage(QTextDocument& ADocument) {
  QTextCursor cursor(&ADocument);
  QTextCharFormat heading;
  heading.setFontPointSize(16);
  heading.setFontWeight(QFont::Bold);
  cursor.insertText(QStringLiteral("Project meeting, week 12"), heading);
  QTextCharFormat bold, italic, red, link;
  bold.setFontWeight(QFont::Bold);
  italic.setFontItalic(true);
  red.setForeground(QColor(190, 0, 0));
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://example.org/minutes"));
  for (int p = 0; p < 6; ++p) {
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral("Item %1: ").arg(p + 1), bold);
    cursor.insertText(QStringLiteral("the budget review moved to Thursday, and the supplier sent "
                                     "new prices for the spring order; "),
                      QTextCharFormat());
    cursor.insertText(QStringLiteral("check the totals"), italic);
    cursor.insertText(QStringLiteral(" before the call, "), QTextCharFormat());
    cursor.insertText(QStringLiteral("deadline Friday"), red);
    cursor.insertText(QStringLiteral(". Notes: "), QTextCharFormat());
    cursor.insertText(QStringLiteral("minutes"), link);
    cursor.insertText(QStringLiteral(" \u2014 gr\u00fc\u00dfe an alle."), QTextCharFormat());
  }
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  cursor.createList(QTextListFormat::ListDisc);
  for (int i = 0; i < 6; ++i) {
    if (i > 0) cursor.insertBlock();
    cursor.insertText(QStringLiteral("follow-up task number %1 for the team").arg(i + 1));
  }
  cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  QTextTable* table = cursor.insertTable(4, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("cell %1.%2").arg(r).arg(c));
}

const QByteArray& NotesPageRtf() {
  static const QByteArray rtf = [] {
    QTextDocument document;
    BuildNotesPage(document);
    return qlx::RtfWriter::Write(document);
  }();
  return rtf;
}

void BM_RtfReadPage(benchmark::State& state) {
  const QByteArray& rtf = NotesPageRtf();
  for (auto _ : state) {
    QTextDocument document;
    qlx::RtfReader().Read(rtf, document, nullptr);
    benchmark::DoNotOptimize(document.characterCount());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * rtf.size());
  state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(BM_RtfReadPage)->Unit(benchmark::kMicrosecond);

// What an import does per item: read the RTF, store the page.
void BM_RtfReadPageThenStore(benchmark::State& state) {
  const QByteArray& rtf = NotesPageRtf();
  for (auto _ : state) {
    QTextDocument document;
    qlx::RtfReader().Read(rtf, document, nullptr);
    benchmark::DoNotOptimize(qlx::WritePage(document).size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfReadPageThenStore)->Unit(benchmark::kMicrosecond);

// The storing alone, for comparison.
void BM_RtfPageStoreOnly(benchmark::State& state) {
  QTextDocument document;
  qlx::RtfReader().Read(NotesPageRtf(), document, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(qlx::WritePage(document).size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfPageStoreOnly)->Unit(benchmark::kMicrosecond);

void BM_RtfWritePage(benchmark::State& state) {
  QTextDocument document;
  BuildNotesPage(document);
  for (auto _ : state) benchmark::DoNotOptimize(qlx::RtfWriter::Write(document).size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RtfWritePage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
