// The search reads every page of a notes file as plain text. This compares
// the page's own plain-text reader with reading the page into a document and
// asking the document for its plain text, over 1 000 varied pages: random
// edited documents with formats, lists, tables, frames and images, and every
// tenth page a longer article.
#include "editor/PageFormat.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <vector>

#include "PageSamples.h"

namespace {

constexpr int kPages = 1000;

// Builds a page of 40 paragraphs, each a bold lead-in followed by the same plain sentence three
// times. The number only goes into the lead-in, so articles differ little from one another.
QByteArray Article(int number) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (int p = 0; p < 40; ++p) {
    // A new QTextDocument already holds one empty block. Inserting a block before paragraph 0 as
    // well would leave an empty line at the top of the page.
    if (p > 0) cursor.insertBlock();
    cursor.insertText(QStringLiteral("Paragraph %1 of article %2: ").arg(p).arg(number), bold);
    cursor.insertText(QStringLiteral("the quick brown fox jumps over the lazy dog, "
                                     "pack my box with five dozen liquor jugs. ")
                          .repeated(3),
                      QTextCharFormat());
  }
  return qlx::WritePage(document);
}

// Built on the first call and then shared by the three benchmarks, so they work on the same pages.
// Indexes 0, 10, ... 990 give 100 articles; the other 900 pages are random documents.
const std::vector<QByteArray>& Pages() {
  static const std::vector<QByteArray> pages = [] {
    std::vector<QByteArray> result;
    for (int i = 0; i < kPages; ++i) {
      if (i % 10 == 0) {
        result.push_back(Article(i));
      } else {
        QTextDocument document;
        qlx::pagesamples::BuildRandomDocument(document, quint32(i));
        result.push_back(qlx::WritePage(document));
      }
    }
    return result;
  }();
  return pages;
}

// Call this after the timing loop, when iterations() has its final count. The bytes are those of
// the stored pages, also for the benchmark that writes pages, so the rates of all three share one
// basis.
void SetCounters(benchmark::State& state) {
  qint64 bytes = 0;
  for (const QByteArray& page : Pages()) bytes += page.size();
  state.SetItemsProcessed(state.iterations() * kPages);
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_PagePlainText(benchmark::State& state) {
  const auto& pages = Pages();
  for (auto _ : state) {
    // The sum gives the loop a result that DoNotOptimize can hold on to, so the compiler cannot
    // drop the reading as unused work.
    qsizetype characters = 0;
    for (const QByteArray& page : pages) characters += qlx::PagePlainText(page).size();
    benchmark::DoNotOptimize(characters);
  }
  SetCounters(state);
}
BENCHMARK(BM_PagePlainText)->Unit(benchmark::kMillisecond);

// Each page gets a fresh document, so making and destroying it counts in the time, as it would for
// a search taking this way.
void BM_ReadPageThenToPlainText(benchmark::State& state) {
  const auto& pages = Pages();
  for (auto _ : state) {
    qsizetype characters = 0;
    for (const QByteArray& page : pages) {
      QTextDocument document;
      qlx::ReadPage(page, document, nullptr);
      characters += document.toPlainText().size();
    }
    benchmark::DoNotOptimize(characters);
  }
  SetCounters(state);
}
BENCHMARK(BM_ReadPageThenToPlainText)->Unit(benchmark::kMillisecond);

void BM_WritePage(benchmark::State& state) {
  // The pages are read into documents before the loop, so only writing is timed. The documents sit
  // behind pointers because a QTextDocument can be neither copied nor moved when the vector grows.
  std::vector<std::unique_ptr<QTextDocument>> documents;
  for (const QByteArray& page : Pages()) {
    documents.push_back(std::make_unique<QTextDocument>());
    qlx::ReadPage(page, *documents.back(), nullptr);
  }
  for (auto _ : state) {
    qsizetype bytes = 0;
    for (const auto& document : documents) bytes += qlx::WritePage(*document).size();
    benchmark::DoNotOptimize(bytes);
  }
  SetCounters(state);
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while the application object is constructed, so this has to come
  // first. A platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Pages();  // built before timing
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
