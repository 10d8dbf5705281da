// Broken and hostile pages: each one is refused with a message, or read
// without harm; none may crash, hang or allocate without bound.
#include "editor/PageFormat.h"

#include <QBrush>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextFormat>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "PageSamples.h"
#include "editor/PageByteWriter.h"
#include "editor/PageWriter.h"

namespace qlx {
namespace {

// Puts a freshly computed trailer behind a body, so a damaged body still carries a matching check
// sum and the reader has to judge the content itself.
QByteArray Sealed(QByteArrayView body) {
  QByteArray page = body.toByteArray();
  page.append(PageWriter::Trailer(body));
  return page;
}

// Undoes Sealed(): the trailer is the last 24 bytes. The page must be at least that long, so pass
// it a page that was really written.
QByteArray Body(const QByteArray& page) { return page.first(page.size() - 24); }

// Finds the sample by exact name and writes it as a page. The name must be one of those in
// RichSamples(); any other gives an empty array.
QByteArray SamplePage(const char* name) {
  for (const auto& sample : pagesamples::RichSamples()) {
    if (std::string(sample.name) != name) continue;
    QTextDocument document;
    sample.build(document);
    return WritePage(document);
  }
  return {};
}

// Reading refuses the page and leaves the document empty. The plain-text
// reader looks at the trailer, the check sum and the text only: it refuses
// the page too when one of those is broken.
void ExpectRefused(const QByteArray& page, bool textBroken = true) {
  QTextDocument document;
  // The document starts with content, so finding it empty afterwards proves that the failed read
  // cleared it.
  document.setPlainText(QStringLiteral("previous content"));
  QString error;
  EXPECT_FALSE(ReadPage(page, document, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(document.isEmpty());
  if (textBroken) {
    // Starts as true, so the false expected below must have been written by the reader.
    bool ok = true;
    EXPECT_EQ(PagePlainText(page, &ok), QString());
    EXPECT_FALSE(ok);
  }
}

// A page with a good check sum but a damaged body: reading may refuse it;
// when it reads, the document agrees with the fast plain text and writes a
// page that reads again.
void ExpectHarmless(const QByteArray& page) {
  QTextDocument document;
  QString error;
  if (!ReadPage(page, document, &error)) {
    EXPECT_FALSE(error.isEmpty());
    return;
  }
  bool ok = false;
  // The document uses a bare line feed between lines and the fast reader gives CR LF, so the
  // document's text is converted before the two are compared.
  EXPECT_EQ(PagePlainText(page, &ok), pagesamples::WithCrLf(document.toPlainText()));
  EXPECT_TRUE(ok);
  QTextDocument again;
  EXPECT_TRUE(ReadPage(WritePage(document), again, &error)) << error.toStdString();
}

TEST(HostilePage, TruncatedAtEveryLengthIsRefused) {
  const QByteArray page = SamplePage("everything");
  // Runs from the empty page up to one byte short of the whole, so the intact page is not among
  // the lengths tried.
  for (qsizetype length = 0; length < page.size(); ++length) {
    SCOPED_TRACE(length);
    ExpectRefused(page.first(length));
    // One bad length is enough to report. Without the break, a broken reader would repeat the
    // failure for thousands of lengths.
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(HostilePage, EveryFlippedBitIsRefused) {
  const QByteArray page = SamplePage("tables");
  // Counts bits over the whole page, trailer included: bit 13 is bit 5 of byte 1, flipped with the
  // mask 32.
  for (qsizetype bit = 0; bit < page.size() * 8; ++bit) {
    SCOPED_TRACE(bit);
    QByteArray damaged = page;
    damaged[bit / 8] = char(damaged[bit / 8] ^ (1 << (bit % 8)));
    ExpectRefused(damaged);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(HostilePage, DamagedBodyWithAMatchingCheckSumIsHarmless) {
  for (const char* name : {"tables", "nested_lists", "frames_and_images"}) {
    const QByteArray body = Body(SamplePage(name));
    // The fixed seed repeats the same damage on each run, so a failing byte number can be tried
    // again.
    QRandomGenerator rng(7);
    for (qsizetype i = 0; i < body.size(); ++i) {
      SCOPED_TRACE(std::string(name) + " byte " + std::to_string(i));
      QByteArray damaged = body;
      // The random value can equal the old byte. The page is then intact, which ExpectHarmless
      // accepts, since it allows a successful read.
      damaged[i] = char(rng.bounded(256));
      ExpectHarmless(Sealed(damaged));
      // Leaves both loops, not just the inner one, because the remaining samples would add little
      // to the first failure.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(HostilePage, RandomBytesAreRefused) {
  QRandomGenerator rng(11);
  for (int i = 0; i < 500; ++i) {
    // The upper bound is exclusive, so lengths run from 0 to 199 and the empty page can occur. The
    // bytes are uninitialised until the next line fills them.
    QByteArray bytes(rng.bounded(200), Qt::Uninitialized);
    for (char& c : bytes) c = char(rng.bounded(256));
    ExpectRefused(bytes);
    // Also behind a good trailer, and behind a good header and trailer.
    ExpectHarmless(Sealed(bytes));
    // The explicit length 8 is needed because the header contains zero bytes: taken as a C string
    // it would end after five.
    ExpectHarmless(Sealed(QByteArray("QNPG\x01\x00\x00\x00", 8) + bytes));
  }
}

TEST(HostilePage, NewerVersionIsRefusedAsNewer) {
  QByteArray page = SamplePage("plain_text");
  // Twelve bytes from the end is the middle of the 24-byte trailer. The body stays as written, and
  // the message has to speak of a newer version rather than of damage.
  page[page.size() - 12] = 2;  // trailer version
  QTextDocument document;
  QString error;
  EXPECT_FALSE(ReadPage(page, document, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("newer"))) << error.toStdString();
}

// Pages put together part by part, each valid but for one crafted fault.
struct Parts {
  QString text = QStringLiteral("hello");
  QByteArray document;
  QList<QByteArray> formats;
  QByteArray tree;  // without the root frame and list table
  // A single zero byte stands for no lists, so a paragraph that names list 1 points at nothing.
  QByteArray listTable = QByteArray(1, 0);
  QByteArray resources = QByteArray(1, 0);
  quint32 rootFormat = 0;
  std::optional<quint32> formatCount;  // to write a count that is not true

  Parts() {
    PageByteWriter doc;
    doc.F64(40);
    doc.Varint(0);
    document = doc.Take();
    QTextFrameFormat root;
    root.setMargin(4);
    QTextTableFormat table;
    // The order fixes the numbers used by the cases: 0 root frame, 1 block, 2 character, 3 table,
    // and 4 for the cell format appended below. A format that a case appends becomes number 5.
    formats = {PageWriter::FormatBytes(root), PageWriter::FormatBytes(QTextBlockFormat()),
               PageWriter::FormatBytes(QTextCharFormat()), PageWriter::FormatBytes(table)};
    QTextCharFormat cell;
    cell.setObjectType(QTextFormat::TableCellObject);
    formats.append(PageWriter::FormatBytes(cell));  // 4
    // One paragraph covering the five units of "hello", then the zero byte that ends the content
    // of the root frame.
    tree = Block(5) + QByteArray(1, 0);
  }

  // A paragraph with one run of `length` units: block format 1, character 2.
  static QByteArray Block(quint32 length, quint32 charFormat = 2) {
    PageByteWriter w;
    w.U8(1);
    w.Varint(1);
    w.Varint(charFormat);
    // The list number, where 0 means none. Block(5) gives the bytes 1 1 2 0 1 2 5, so this is byte
    // 3, which a case below overwrites.
    w.Varint(0);
    // An empty paragraph has no runs at all, rather than one run of length 0.
    w.Varint(length ? 1 : 0);
    if (length) {
      w.Varint(charFormat);
      w.Varint(length);
    }
    return w.Take();
  }

  QByteArray Page() const {
    PageByteWriter fmts;
    // The count can be a lie, but the formats after it are still written truthfully, each behind
    // its own size.
    fmts.Varint(formatCount ? *formatCount : quint32(formats.size()));
    for (const QByteArray& f : formats) {
      fmts.Varint(quint32(f.size()));
      fmts.Bytes(f);
    }
    PageByteWriter head;
    head.Varint(rootFormat);
    // The root format number, the list table and the tree are joined into one section, in this
    // order.
    return PageWriter::Assemble(text, document, fmts.Take(), head.Take() + listTable + tree,
                                resources);
  }
};

// Writes by hand the stream form of a character format with one user property: format type,
// property count 1, key, then whatever writeValue adds. This allows values that a real QTextFormat
// would not produce.
QByteArray FormatWithValue(const std::function<void(QDataStream&)>& writeValue) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Pins the stream layout, so the crafted bytes do not change with the Qt version that runs the
  // test.
  stream.setVersion(QDataStream::Qt_6_0);
  stream << qint32(QTextFormat::CharFormat) << quint32(1) << qint32(QTextFormat::UserProperty);
  writeValue(stream);
  return bytes;
}

// QVariant header: type id and null flag.
void VariantHeader(QDataStream& s, int type) { s << quint32(type) << qint8(0); }

TEST(HostilePage, CraftedFaultsAreRefused) {
  // If the base page were refused for a reason of its own, the cases below would pass without
  // testing their faults.
  ASSERT_TRUE(ReadPage(Parts().Page(), *std::make_unique<QTextDocument>(), nullptr))
      << "the crafted base page must be valid";

  struct Case {
    const char* name;
    std::function<QByteArray()> page;
  };
  // These cases damage the size of the text section, which the plain-text reader uses as well, so
  // both readers must refuse.
  const Case textCases[] = {
      {"text section longer than the page",
       [] {
         QByteArray body = Body(Parts().Page());
         // The size is stored low byte first, so these four bytes read as 0xFFFFFFF0. That value
         // is even, which keeps the odd-length rule out of this case.
         body[12] = char(0xF0), body[13] = char(0xFF), body[14] = char(0xFF), body[15] = char(0xFF);
         return Sealed(body);
       }},
      {"text section of an odd length",
       [] {
         QByteArray body = Body(Parts().Page());
         // A text section holds two bytes per unit, so taking one from its even size makes it odd.
         body[12] = char(body[12] - 1);
         return Sealed(body);
       }},
  };
  for (const Case& c : textCases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.page());
  }

  const Case structureCases[] = {
      {"huge format count",
       [] {
         Parts p;
         // Claims 4294967295 formats where five follow. Reserving room by the count would ask for
         // memory that the page cannot justify.
         p.formatCount = 0xFFFFFFFF;
         return p.Page();
       }},
      {"list value with a huge count",
       [] {
         Parts p;
         p.formats.append(FormatWithValue([](QDataStream& s) {
           VariantHeader(s, QMetaType::QVariantList);
           // Announces 2147483647 elements and then ends.
           s << quint32(0x7FFFFFFF);
         }));
         // The appended format is number 5, so the tree has to name it for the paragraph to use
         // it.
         p.tree = Parts::Block(5, 5) + QByteArray(1, 0);
         return p.Page();
       }},
      {"string list with a huge count",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) {
           VariantHeader(s, QMetaType::QStringList);
           s << quint32(0xFFFFFFF0) << QString("a");
         });
         return p.Page();
       }},
      {"string longer than the format",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) {
           VariantHeader(s, QMetaType::QString);
           s << quint32(0x7FFFFFF0);
         });
         return p.Page();
       }},
      {"gradient with a huge stop count",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) {
           VariantHeader(s, QMetaType::QBrush);
           // The four zeros are the gradient's type, spread, coordinate mode and interpolation
           // mode. The count after them promises 268435456 stops, and none follow.
           s << quint8(Qt::LinearGradientPattern) << QColor(Qt::red) << qint32(0) << qint32(0)
             << qint32(0) << qint32(0) << quint32(0x10000000);
         });
         return p.Page();
       }},
      {"lists nested without end",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) {
           // Each level is a list of one element that holds the next level, at 9 bytes a level.
           // Reading it by plain recursion would go 100000 calls deep.
           for (int i = 0; i < 100000; ++i) {
             VariantHeader(s, QMetaType::QVariantList);
             s << quint32(1);
           }
           // A real number closes the innermost list, so the value is complete and its depth is
           // the fault.
           VariantHeader(s, QMetaType::Int);
           s << qint32(0);
         });
         return p.Page();
       }},
      {"texture brush",
       [] {
         Parts p;
         QTextCharFormat f;
         f.setBackground(QBrush(QImage(4, 4, QImage::Format_RGB32)));
         p.formats[2] = PageWriter::FormatBytes(f);
         return p.Page();
       }},
      {"image value",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) { s << QVariant(QImage(2, 2, QImage::Format_RGB32)); });
         return p.Page();
       }},
      {"user type value",
       [] {
         Parts p;
         p.formats[2] = FormatWithValue([](QDataStream& s) {
           VariantHeader(s, QMetaType::User);
           s << QByteArray("QTextOption::Tab");
         });
         return p.Page();
       }},
      {"format naming a document object",
       [] {
         Parts p;
         QTextCharFormat f;
         // An object index ties a format to a list, frame or table of one particular document, so
         // it has no meaning in a page.
         f.setObjectIndex(3);
         p.formats[2] = PageWriter::FormatBytes(f);
         return p.Page();
       }},
      {"table format as a frame",
       [] {
         Parts p;
         p.rootFormat = 3;
         return p.Page();
       }},
      {"block format as a character format",
       [] {
         Parts p;
         p.tree = Parts::Block(5, 1) + QByteArray(1, 0);
         return p.Page();
       }},
      {"format number past the table",
       [] {
         Parts p;
         p.tree = Parts::Block(5, 77) + QByteArray(1, 0);
         return p.Page();
       }},
      {"run longer than the text",
       [] {
         Parts p;
         p.tree = Parts::Block(6) + QByteArray(1, 0);
         return p.Page();
       }},
      {"text left over",
       [] {
         Parts p;
         p.tree = Parts::Block(4) + QByteArray(1, 0);
         return p.Page();
       }},
      {"paragraph separator inside a run",
       [] {
         Parts p;
         // The separator takes the place of one letter, so the text still has five units and the
         // run length fits.
         p.text = QStringLiteral("he\u2029lo");
         return p.Page();
       }},
      {"wrong separator between paragraphs",
       [] {
         Parts p;
         p.text = QStringLiteral("ab\ufdd0cd");
         // The runs cover "ab" and "cd". The unit between them should be a paragraph separator,
         // but it is the mark that opens a frame.
         p.tree = Parts::Block(2) + Parts::Block(2) + QByteArray(1, 0);
         return p.Page();
       }},
      {"list that does not exist",
       [] {
         Parts p;
         QByteArray block = Parts::Block(5);
         block[3] = 1;
         p.tree = block + QByteArray(1, 0);
         return p.Page();
       }},
      {"content that does not end",
       [] {
         Parts p;
         p.tree = Parts::Block(5);
         return p.Page();
       }},
      {"frame not preceded by a paragraph",
       [] {
         Parts p;
         p.text = QStringLiteral("\ufdd0\ufdd1hello");
         // The frame is the first thing in the root, with no paragraph before it. Its own content
         // and the paragraph after it are well formed.
         p.tree = QByteArray("\x02\x00", 2) + Parts::Block(0) + QByteArray(1, 0) +
                  Parts::Block(5) + QByteArray(1, 0);
         return p.Page();
       }},
      {"frames nested without end",
       [] {
         Parts p;
         constexpr int kDepth = 20000;
         p.text = QString(kDepth, QChar(0xFDD0)) + QString(kDepth, QChar(0xFDD1));
         QByteArray tree;
         for (int i = 0; i < kDepth; ++i) tree += Parts::Block(0) + QByteArray("\x02\x00", 2);
         tree += Parts::Block(0) + QByteArray(1, 0);
         // Closes the 20000 frames again, each with the paragraph that must follow a frame, so
         // marks and content balance and only the depth is at fault.
         for (int i = 0; i < kDepth; ++i) tree += Parts::Block(0) + QByteArray(1, 0);
         p.tree = tree;
         return p.Page();
       }},
      {"table with a huge grid",
       [] {
         Parts p;
         p.text = QStringLiteral("\ufdd0\ufdd1");
         PageByteWriter w;
         w.U8(3);
         w.Varint(3);
         w.Varint(100000);
         w.Varint(100000);
         // One cell claims the whole grid of 10000000000 places, so a few bytes would make the
         // reader fill an enormous table.
         w.Varint(1);
         w.Varint(100000);
         w.Varint(100000);
         w.Varint(4);
         p.tree = Parts::Block(0) + w.Take() + Parts::Block(0, 4) + QByteArray(1, 0) +
                  Parts::Block(0) + QByteArray(1, 0);
         return p.Page();
       }},
      {"table cells that overlap",
       [] {
         Parts p;
         p.text = QStringLiteral("\ufdd0\ufdd0\ufdd1");
         QTextCharFormat wide;
         wide.setObjectType(QTextFormat::TableCellObject);
         wide.setTableCellColumnSpan(2);
         // The format's span of 2 agrees with the cell that uses it, which leaves the overlap as
         // the fault.
         p.formats.append(PageWriter::FormatBytes(wide));  // 5
         PageByteWriter w;
         w.U8(3);
         w.Varint(3);
         w.Varint(1);
         w.Varint(2);
         // Two cells for a grid of one row and two columns: the first takes both columns, so the
         // second has no free place.
         w.Varint(2);
         QByteArray cells = w.Take();
         PageByteWriter first;
         first.Varint(1);
         first.Varint(2);
         first.Varint(5);
         PageByteWriter second;
         second.Varint(1);
         second.Varint(1);
         second.Varint(4);
         p.tree = Parts::Block(0) + cells + first.Data() + Parts::Block(0, 5) + QByteArray(1, 0) +
                  second.Data() + Parts::Block(0, 4) + QByteArray(1, 0) + Parts::Block(0) +
                  QByteArray(1, 0);
         return p.Page();
       }},
      {"cell format whose span disagrees",
       [] {
         Parts p;
         p.text = QStringLiteral("\ufdd0\ufdd1");
         PageByteWriter w;
         w.U8(3);
         w.Varint(3);
         w.Varint(1);
         w.Varint(2);
         w.Varint(1);
         w.Varint(1);
         // The cell record says two columns, which fills the 1 by 2 grid exactly, while format 4
         // says nothing of a span.
         w.Varint(2);
         w.Varint(4);  // no span in the format
         p.tree = Parts::Block(0) + w.Take() + Parts::Block(0, 4) + QByteArray(1, 0) +
                  Parts::Block(0) + QByteArray(1, 0);
         return p.Page();
       }},
      {"image table with a huge size",
       [] {
         Parts p;
         PageByteWriter w;
         w.Varint(1);
         w.Varint(1);
         w.Utf16(u"a");
         // The entry for the image "a" ends with this size, and no image bytes follow.
         w.Varint(0xFFFFFFF0);
         p.resources = w.Take();
         return p.Page();
       }},
      {"unknown data after the sections",
       [] {
         QByteArray body = Body(Parts().Page());
         body.append("more");
         return Sealed(body);
       }},
  };
  for (const Case& c : structureCases) {
    SCOPED_TRACE(c.name);
    // Trailer and text are intact in these pages, so the plain-text reader is left out of the
    // check.
    ExpectRefused(c.page(), false);
  }
}

}  // namespace
}  // namespace qlx
