/*
 * Converts documents to page bytes and back through PageWriter and PageReader, and handles plain
 * text without building a document. ReadPage parses the whole page before it builds, then compares
 * the character count as a last test. PagePlainText decodes the text section alone, while
 * PageFromPlainText assembles the sections itself, so its format numbers, tree and text must stay
 * in step with what the writer produces.
 */
#include "editor/PageFormat.h"

#include <QTextDocument>
#include <QTextFormat>
#include <QtEndian>

#include "editor/PageByteReader.h"
#include "editor/PageLayout.h"
#include "editor/PageReader.h"
#include "editor/PageWriter.h"

namespace qlx {

QByteArray WritePage(const QTextDocument& document) {
  return PageWriter(document).Write();
}

bool ReadPage(QByteArrayView bytes, QTextDocument& into, QString* error) {
  PageReader reader;
  if (!reader.Parse(bytes)) {
    // Build has not run yet, so this is what removes the old content of the target.
    into.clear();
    if (error) *error = reader.Error();
    return false;
  }
  reader.Build(into);
  // The built document holds exactly the page's characters and its final
  // paragraph end; anything else means it refused part of the page.
  if (into.characterCount() != reader.TextSize() + 1) {
    into.clear();
    if (error) *error = QStringLiteral("The page could not be rebuilt as a document.");
    return false;
  }
  return true;
}

QString PagePlainText(QByteArrayView bytes, bool* ok) {
  // Starts as false so that every early return reports failure; only the end of the function sets
  // it to true.
  if (ok) *ok = false;
  QByteArrayView body;
  if (!PageReader::OpenPage(bytes, &body, nullptr)) return {};
  PageByteReader in(body.sliced(page::kHeaderSize));
  quint32 tag, length;
  QByteArrayView text;
  // An odd byte length would leave half a code unit, so it is refused.
  if (!in.U32(&tag) || tag != page::kTextTag || !in.U32(&length) || length % 2 != 0 ||
      !in.Bytes(length, &text))
    return {};

  // Two passes over the code units: count the breaks that become two
  // characters, then write the result in place.
  const uchar* units = reinterpret_cast<const uchar*>(text.data());
  const qsizetype count = text.size() / 2;
  qsizetype breaks = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t c = qFromLittleEndian<quint16>(units + 2 * i);
    // These characters must match the CR LF cases of the switch below, or the second pass would
    // write past the result or leave part of it unset. For "a", U+2029, "b": count 3, breaks 1,
    // four units written.
    breaks += c == page::kParagraphSeparator || c == page::kLineSeparator ||
              c == page::kFrameStart || c == page::kFrameEnd || c == u'\n';
  }
  QString result(count + breaks, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(result.data());
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t c = qFromLittleEndian<quint16>(units + 2 * i);
    switch (c) {
      case page::kParagraphSeparator:
      case page::kLineSeparator:
      case page::kFrameStart:
      case page::kFrameEnd:
      case u'\n':
        *out++ = u'\r';
        *out++ = u'\n';
        break;
      case page::kNbsp:
        *out++ = u' ';
        break;
      default:
        *out++ = c;
    }
  }
  if (ok) *ok = true;
  return result;
}

QByteArray PageFromPlainText(const QString& text) {
  // The formats of a new document: its root frame (margins of the default
  // document margin, 4) and empty block and character formats.
  QTextFrameFormat root;
  root.setMargin(4);
  PageByteWriter formats;
  // The order of the three formats fixes their numbers, which the constants after the loop repeat.
  formats.Varint(3);
  for (const QTextFormat& format :
       {QTextFormat(root), QTextFormat(QTextBlockFormat()), QTextFormat(QTextCharFormat())}) {
    const QByteArray bytes = PageWriter::FormatBytes(format);
    formats.Varint(quint32(bytes.size()));
    formats.Bytes(bytes);
  }
  constexpr quint32 kRoot = 0, kBlock = 1, kChar = 2;

  PageByteWriter tree;
  tree.Varint(kRoot);
  tree.Varint(0);  // no lists
  QString pageText;
  pageText.reserve(text.size());
  bool firstBlock = true;
  // Adds one paragraph to the text and the tree together. "ab\r\ncd" gives the ranges 0-2 and 4-6,
  // the page text "ab", U+2029, "cd", and one run of length 2 per block. An empty paragraph has no
  // run.
  auto addBlock = [&](qsizetype start, qsizetype end) {
    if (!firstBlock) pageText.append(QChar(page::kParagraphSeparator));
    firstBlock = false;
    pageText.append(QStringView(text).mid(start, end - start));
    tree.U8(page::kOpBlock);
    tree.Varint(kBlock);
    tree.Varint(kChar);
    tree.Varint(0);
    tree.Varint(end > start ? 1 : 0);
    if (end > start) {
      tree.Varint(kChar);
      tree.Varint(quint32(end - start));
    }
  };
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c == u'\r' || c == u'\n' || c == page::kParagraphSeparator || c == page::kFrameStart ||
        c == page::kFrameEnd) {
      addBlock(start, i);
      // Takes CR LF as one break; otherwise the LF would add an empty paragraph.
      if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
      start = i + 1;
    }
  }
  // Runs for empty text too, since the content needs at least one block. Text ending in a break
  // gets a final empty paragraph.
  addBlock(start, text.size());
  tree.U8(page::kOpEnd);

  PageByteWriter document;
  document.F64(40);  // the default indent width
  document.Varint(0);  // no title
  PageByteWriter resources;
  resources.Varint(0);
  return PageWriter::Assemble(pageText, document.Take(), formats.Take(), tree.Take(),
                              resources.Take());
}

}  // namespace qlx
