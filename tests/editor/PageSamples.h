#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <ostream>
#include <vector>

class QTextDocument;

// Documents for the page tests, the page benchmark and the fuzzing seeds.
namespace qlx::pagesamples {

struct Sample {
  const char* name;
  std::function<void(QTextDocument&)> build;
};

// For test failure messages.
inline void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Documents with every kind of content the editor holds, one kind or a mix
// per document: character and paragraph formats, nested lists, tables with
// merged cells and nested tables, frames, images, links, anchors, Unicode.
const std::vector<Sample>& RichSamples();

// A document made by a seeded series of random editing steps: typing with
// random formats, paragraphs, lists, images, tables (merged, nested), frames,
// format changes over random ranges and deletions.
void BuildRandomDocument(QTextDocument& document, quint32 seed);

// A description of everything a page keeps of `document`, in a form where
// two documents that differ only in how Qt happens to store them (fragments
// split or joined, properties set in another order, object numbers, spans of
// one) describe the same.
QString DescribeDocument(const QTextDocument& document);

// A small PNG file of one colour.
QByteArray PngBytes(int width, int height, unsigned rgb);

// `text` with every "\n" written as "\r\n".
QString WithCrLf(const QString& text);

}  // namespace qlx::pagesamples
