// The clipboard object stream: exact bytes, round trips and hostile input.
#include <gtest/gtest.h>

#include <QtEndian>

#include "ClipBrdSamples.h"
#include "clipboard/ClipBrdCodec.h"
#include "clipboard/EClipBrdError.h"
#include "clipboard/ObjectStreamReader.h"
#include "clipboard/ObjectStreamWriter.h"
#include "support/QtPrinters.h"

using namespace qlx;

namespace {

// The spaces go before decoding, so expected bytes can be written in the same spaced form that
// toHex(' ') prints when a comparison fails.
QByteArray Hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

// A length byte and the ASCII characters.
QByteArray Short(const char* text) { return char(std::strlen(text)) + QByteArray(text); }

// The values are picked so that each integer width occurs: 5 takes one byte, 300 two, 70000 four
// and 5000000000 eight. Cmt, Target and ModDate stay unset, which lets the layout test show that
// the encoder leaves them out.
TQLXClipBrdRecord SmallRecord() {
  TQLXClipBrdRecord record;
  record.IsRoot = true;
  record.NodeID = 5;
  record.ParentID = 0;
  record.ItemOrder = 300;
  record.Caption = QStringLiteral("A\u00e9");
  record.ImageIndex = -1;
  record.SelectedIndex = 70000;
  record.TextColor = 0x1FFFFFFF;
  record.TextBGColor = 0x1FFFFFFF;
  record.TextFontStyle = 0;
  TQLXClipBrdAttachment attach;
  attach.Name = QStringLiteral("a.txt");
  attach.Size = 5000000000;
  attach.CreateDate = QDateTime(QDate(2000, 1, 1), QTime(12, 0));
  attach.Flag = 0;
  attach.Data = "xy";
  record.Attachments.push_back(attach);
  record.Data = "PG";
  return record;
}

TEST(ClipBrdCodec, ItemsPayloadHasTheFixedByteLayout) {
  // After the signature come the class name and the single byte of an empty object name.
  QByteArray expected = "TPF0" + Short("TQLXClipBrdData") + Hex("00");
  // 0e opens the collection and 01 opens an item in it; a 00 where the next 01 would stand ends
  // the collection.
  expected += Short("Records") + Hex("0e 01");
  expected += Short("IsRoot") + Hex("09");
  expected += Short("NodeID") + Hex("02 05");
  // A zero integer is still written, unlike an attachment's empty text or zero date.
  expected += Short("ParentID") + Hex("02 00");
  expected += Short("ItemOrder") + Hex("03 2c 01");
  expected += Short("Caption") + Hex("14 03 00 00 00 41 c3 a9");  // UTF-8: shorter than UTF-16
  expected += Short("ImageIndex") + Hex("02 ff");
  expected += Short("SelectedIndex") + Hex("04 70 11 01 00");
  expected += Short("TextColor") + Hex("04 ff ff ff 1f");
  expected += Short("TextBGColor") + Hex("04 ff ff ff 1f");
  expected += Short("TextFontStyle") + Hex("02 00");
  expected += Short("Attachments") + Hex("0e 01");
  expected += Short("Name") + Hex("06 05") + "a.txt";  // empty Cmt and Target, zero ModDate left out
  expected += Short("Size") + Hex("13 00 f2 05 2a 01 00 00 00");
  expected += Short("CreateDate") + Hex("11 00 00 00 00 d0 d5 e1 40");  // 36526.5 days
  expected += Short("Flag") + Hex("02 00");
  expected += Short("Data") + Hex("0a 02 00 00 00") + "xy";
  expected += Hex("00 00");  // end of the attachment, end of the collection
  // The record's own Data comes after its attachments and has the same name as theirs, so only the
  // end bytes before it tell which of the two is meant.
  expected += Short("Data") + Hex("0a 02 00 00 00") + "PG";
  expected += Hex("00 00");  // end of the record, end of the collection
  expected += Hex("00 00");  // end of the properties, no child objects

  TQLXClipBrdData data;
  data.Records.push_back(SmallRecord());
  const QByteArray bytes = EncodeClipBrdData(data);
  EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

  TQLXClipBrdData read;
  QString error;
  // Decodes the hand-written bytes, not the encoder's output, so reading is checked on its own.
  ASSERT_TRUE(DecodeClipBrdData(expected, read, &error)) << error.toStdString();
  EXPECT_TRUE(read == data);
}

TEST(ClipBrdCodec, LinkPayloadHasTheFixedByteLayout) {
  TQLXClipBrdLink link{QStringLiteral("QLX://{6f9619ff-8b86-d011-b42d-00c04fc964ff}"), QStringLiteral("Tab\\Item")};
  const QByteArray expected = "TPF0" + Short("TQLXClipBrdLink") + Hex("00") + Short("Link") + Hex("06 2c") +
                              "QLX://{6f9619ff-8b86-d011-b42d-00c04fc964ff}" + Short("Text") + Hex("06 08") +
                              "Tab\\Item" + Hex("00 00");
  EXPECT_EQ(EncodeClipBrdLink(link).toHex(' '), expected.toHex(' '));
  TQLXClipBrdLink read;
  ASSERT_TRUE(DecodeClipBrdLink(expected, read));
  EXPECT_TRUE(read == link);
}

// The value bytes after a property name, for one text or integer.
QByteArray TextValue(const QString& text) {
  TObjectStreamWriter writer("T");
  writer.Text("P", text);
  // Cuts off what surrounds the value: 4 signature bytes, 2 for the class name "T" with its
  // length, 1 for the empty object name and 2 for the property name "P" in front, and the 2 end
  // bytes behind.
  return writer.Finish().mid(4 + 2 + 1 + 2).chopped(2);
}

QByteArray IntegerValue(qint64 value) {
  TObjectStreamWriter writer("T");
  writer.Integer("P", value);
  return writer.Finish().mid(4 + 2 + 1 + 2).chopped(2);
}

TEST(ClipBrdCodec, TextsAndIntegersTakeTheirShortestEncoding) {
  const QString ascii255(255, u'a');
  const QString ascii256(256, u'a');
  // 255 is the most a one-byte length can hold; one more character moves the text to type 0c with
  // a four-byte length.
  EXPECT_EQ(TextValue(ascii255), Hex("06 ff") + ascii255.toLatin1());
  EXPECT_EQ(TextValue(ascii256), Hex("0c 00 01 00 00") + ascii256.toLatin1());
  EXPECT_EQ(TextValue(QStringLiteral("\u00e9\u00e9a")), Hex("14 05 00 00 00 c3 a9 c3 a9 61"));
  // Three UTF-8 bytes per character against two in UTF-16.
  EXPECT_EQ(TextValue(QStringLiteral("\u65e5\u672c")), Hex("12 02 00 00 00 e5 65 2c 67"));
  // An unpaired surrogate has no UTF-8 form; UTF-16 keeps it.
  const QString unpaired = QStringLiteral("abc") + QChar(0xD800);
  EXPECT_EQ(TextValue(unpaired), Hex("12 04 00 00 00 61 00 62 00 63 00 00 d8"));

  // The values sit at the limits of the widths: 127 is the last in one byte, 128 the first that
  // needs two, and 2147483648 the first that needs eight.
  const struct {
    qint64 Value;
    const char* Bytes;
  } integers[] = {
      {0, "02 00"},           {127, "02 7f"},          {-128, "02 80"},
      {128, "03 80 00"},      {-32768, "03 00 80"},    {32768, "04 00 80 00 00"},
      {-2147483648LL, "04 00 00 00 80"},               {2147483648LL, "13 00 00 00 80 00 00 00 00"},
  };
  for (const auto& c : integers) EXPECT_EQ(IntegerValue(c.Value).toHex(' '), QByteArray(c.Bytes)) << c.Value;
}

TEST(ClipBrdCodec, DatesCountDaysFromTheEndOf1899) {
  EXPECT_EQ(TObjectStreamWriter::DaysFromDateTime(QDateTime(QDate(2026, 12, 15), QTime(18, 0))), 46371.75);
  // Below zero the whole part counts days back but the fraction still counts forward from
  // midnight: -1.25 is one day before 1899-12-30, at 06:00, not 30 hours before it.
  EXPECT_EQ(TObjectStreamWriter::DaysFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  EXPECT_EQ(TObjectStreamWriter::DateTimeFromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
  const QDateTime withMsecs(QDate(2031, 2, 3), QTime(4, 5, 6, 789));
  EXPECT_EQ(TObjectStreamWriter::DateTimeFromDays(TObjectStreamWriter::DaysFromDateTime(withMsecs)), withMsecs);
  // Rounding to the millisecond may reach the next midnight, which lies away
  // from day zero on both sides of it.
  EXPECT_EQ(TObjectStreamWriter::DateTimeFromDays(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  // The time of day on day -1 rounds to a full day, and the result is day -2; adding 24 hours to
  // 1899-12-29 would give 1899-12-30 instead.
  EXPECT_EQ(TObjectStreamWriter::DateTimeFromDays(-1.9999999999), QDateTime(QDate(1899, 12, 28), QTime(0, 0)));
  EXPECT_EQ(TObjectStreamWriter::DateTimeFromDays(-0.9999999999), QDateTime(QDate(1899, 12, 29), QTime(0, 0)));
}

// Dates are read as the date they round to, so that what is read is written
// back the same (a fuzzer found a tiny non-zero date that read as day zero
// and was then written as no date at all).
TEST(ClipBrdCodec, DatesReadAsTheyWouldBeWrittenAgain) {
  TQLXClipBrdData data;
  data.Records.push_back(SmallRecord());
  const QByteArray encoded = EncodeClipBrdData(data);
  const QByteArray marker = Short("CreateDate") + char(TObjectStreamWriter::vaDate);
  // A missing marker gives -1 from indexOf, which leaves `at` one below the marker's size, and the
  // assertion below stops the test.
  const qsizetype at = encoded.indexOf(marker) + marker.size();
  ASSERT_GT(at, marker.size());
  const auto withDate = [&](double days) {
    // Works on a copy and overwrites the eight bytes of the double in place, so `encoded` stays
    // whole for the next case and no length changes.
    QByteArray bytes = encoded;
    qToLittleEndian(days, bytes.data() + at);
    return bytes;
  };
  struct Case {
    double Days;
    bool Accepted;
    QDateTime Expected;
  };
  // The first three lie within half a millisecond of zero, so they round to day zero and read as
  // no date. The fourth rounds up to 10000-01-01, one past 9999-12-31, the last day accepted.
  const Case cases[] = {
      {5e-324, true, QDateTime()},
      {-1e-9, true, QDateTime()},
      {1.0 / 86400000 / 4, true, QDateTime()},
      {2958465.9999999999, false, QDateTime()},
      {2958465.5, true, QDateTime(QDate(9999, 12, 31), QTime(12, 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Days);
    TQLXClipBrdData read;
    QString error;
    ASSERT_EQ(DecodeClipBrdData(withDate(c.Days), read, &error), c.Accepted) << error.toStdString();
    if (!c.Accepted) continue;
    EXPECT_EQ(read.Records.front().Attachments.front().CreateDate, c.Expected);
    TQLXClipBrdData again;
    ASSERT_TRUE(DecodeClipBrdData(EncodeClipBrdData(read), again, &error)) << error.toStdString();
    EXPECT_TRUE(again == read);
  }
}

TEST(ClipBrdCodec, EveryFieldSurvivesARoundTrip) {
  TQLXClipBrdData data = SampleClipBrdData();
  data.Records.front().Caption += QStringLiteral(" \u65e5\u672c \U0001F600");
  data.Records.front().Data = QByteArray(70000, '\x01');
  data.Records.push_back(TQLXClipBrdRecord());
  data.Records.back().NodeID = -7;

  TQLXClipBrdData read;
  QString error;
  ASSERT_TRUE(DecodeClipBrdData(EncodeClipBrdData(data), read, &error)) << error.toStdString();
  EXPECT_TRUE(read == data);

  // Decodes into the same `read`, which still holds the records from above, so an empty payload
  // must also clear the output.
  ASSERT_TRUE(DecodeClipBrdData(EncodeClipBrdData(TQLXClipBrdData()), read, &error)) << error.toStdString();
  EXPECT_TRUE(read.Records.empty());
}

// --- Hostile payloads ----------------------------------------------------------

// A record's bytes with one property's value replaced.
QByteArray WithReplaced(const QByteArray& stream, const QByteArray& from, const QByteArray& to) {
  // A pattern that is not in the stream would leave it valid and the case pointless, so that
  // counts as a failure. `replace` changes every occurrence, so `from` has to be long enough to
  // match just the intended place.
  EXPECT_TRUE(stream.contains(from));
  QByteArray copy = stream;
  return copy.replace(from, to);
}

QByteArray SmallPayload() {
  TQLXClipBrdData data;
  data.Records.push_back(SmallRecord());
  return EncodeClipBrdData(data);
}

TEST(ClipBrdCodec, EveryCutOfAPayloadIsRefused) {
  const QByteArray whole = SmallPayload();
  // Starts at the empty prefix and stops one byte short of the whole, which is itself valid.
  for (qsizetype length = 0; length < whole.size(); ++length) {
    TQLXClipBrdData read;
    QString error;
    EXPECT_FALSE(DecodeClipBrdData(whole.first(length), read, &error)) << length;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(read.Records.empty());
  }
}

TEST(ClipBrdCodec, HostilePayloadsAreRefusedWithAReason) {
  const QByteArray good = SmallPayload();
  QByteArray nested = good;
  {  // a collection in an attachment, nested a hundred thousand deep
    QByteArray deep;
    // Each level adds 14 bytes, and no end bytes are needed because the decoder refuses at the
    // first inner Attachments, a name that an attachment does not have.
    for (int i = 0; i < 100000; ++i) deep += Short("Attachments") + Hex("0e 01");
    nested = WithReplaced(good, Short("Flag"), deep + Short("Flag"));
  }
  // Reason is a part of the expected message, so a row fails if some other check refuses the
  // payload. The 64-bit row holds 2^32, whose low half is zero and would pass as 0 if cut to 32
  // bits. The wide count 3fffffff doubles to 7ffffffe bytes, which still fits a signed 32-bit
  // number, while ffffffff doubled does not fit in 32 bits. In the repeated row ParentID is also
  // gone, but the second NodeID is met first.
  const struct {
    const char* Case;
    QByteArray Bytes;
    const char* Reason;
  } cases[] = {
      {"empty", QByteArray(), "ends too early"},
      {"not an object stream", "TPF1" + good.mid(4), "not an object stream"},
      {"link class", WithReplaced(good, "TQLXClipBrdData", "TQLXClipBrdLink"), "not a TQLXClipBrdData"},
      {"longer class name", WithReplaced(good, Short("TQLXClipBrdData"), Short("TQLXClipBrdDataX")), "not a"},
      {"binary length past the end", WithReplaced(good, Hex("0a 02 00 00 00") + "PG", Hex("0a ff ff ff 7f") + "PG"),
       "past the end"},
      {"negative binary length", WithReplaced(good, Hex("0a 02 00 00 00") + "PG", Hex("0a fe ff ff ff") + "PG"),
       "past the end"},
      {"text length past the end", WithReplaced(good, Hex("14 03 00 00 00"), Hex("14 00 00 00 40")), "past the end"},
      {"wide text count past the end", WithReplaced(good, Hex("14 03 00 00 00 41 c3 a9"), Hex("12 ff ff ff 3f 41 00")),
       "past the end"},
      {"wide text count overflowing", WithReplaced(good, Hex("14 03 00 00 00 41 c3 a9"), Hex("12 ff ff ff ff 41 00")),
       "past the end"},
      {"unknown type byte", WithReplaced(good, Short("NodeID") + Hex("02 05"), Short("NodeID") + Hex("63 05")),
       "integer has the type 99"},
      {"text where an integer goes", WithReplaced(good, Short("NodeID") + Hex("02 05"), Short("NodeID") + Hex("06 01 35")),
       "integer has the type 6"},
      {"64-bit value in a 32-bit property",
       WithReplaced(good, Short("NodeID") + Hex("02 05"), Short("NodeID") + Hex("13 00 00 00 00 01 00 00 00")),
       "32-bit integer"},
      {"unknown property", WithReplaced(good, Short("NodeID"), Short("NodeId")), "Unknown property"},
      {"repeated property", WithReplaced(good, Short("ParentID") + Hex("02 00"), Short("NodeID") + Hex("02 00")),
       "repeated"},
      {"missing page", WithReplaced(good, Short("Data") + Hex("0a 02 00 00 00") + "PG", QByteArray()), "missing"},
      {"unknown attachment kind", WithReplaced(good, Short("Flag") + Hex("02 00"), Short("Flag") + Hex("02 09")),
       "attachment kind"},
      {"date not a number", WithReplaced(good, Hex("11 00 00 00 00 d0 d5 e1 40"), Hex("11 00 00 00 00 00 00 f8 7f")),
       "out of range"},
      {"item marker", WithReplaced(good, Short("Records") + Hex("0e 01"), Short("Records") + Hex("0e 02")),
       "item starts with 2"},
      {"child object", good.chopped(1) + Hex("01"), "child objects"},
      {"trailing bytes", good + Hex("00"), "follows the end"},
      {"deep nesting", nested, "Unknown property Attachments"},
  };
  for (const auto& c : cases) {
    TQLXClipBrdData read;
    QString error;
    EXPECT_FALSE(DecodeClipBrdData(c.Bytes, read, &error)) << c.Case;
    EXPECT_TRUE(error.contains(QLatin1String(c.Reason))) << c.Case << ": " << error.toStdString();
    EXPECT_TRUE(read.Records.empty()) << c.Case;
  }
}

TEST(ClipBrdCodec, ReaderBoundsTheNestingOfCollections) {
  // One type byte for each allowed level and one more. The reader is driven directly because the
  // decoder turns down a nested Attachments by its name before the depth limit could matter.
  QByteArray bytes(TObjectStreamReader::kMaxDepth + 1, char(TObjectStreamWriter::vaCollection));
  TObjectStreamReader reader(bytes);
  for (int depth = 1; depth <= TObjectStreamReader::kMaxDepth; ++depth) reader.EnterCollection(reader.ReadType());
  EXPECT_THROW(reader.EnterCollection(reader.ReadType()), EClipBrdError);
}

TEST(ClipBrdCodec, LinkPayloadRefusesTheItemsClass) {
  TQLXClipBrdLink link;
  QString error;
  // The bytes are a valid items payload, so only the class name can be the cause of the refusal.
  EXPECT_FALSE(DecodeClipBrdLink(SmallPayload(), link, &error));
  EXPECT_TRUE(error.contains(QLatin1String("not a TQLXClipBrdLink"))) << error.toStdString();
}

}  // namespace
