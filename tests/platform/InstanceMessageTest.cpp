/*
 * The payload of an instance message has a fixed layout of 1544 bytes: eight that carry nothing,
 * then path, GUID and bookmark as zero-terminated UTF-16 in little-endian order, 512 bytes each.
 * The tests check the bytes, the way back through Decode, and the refusal of texts or payloads
 * that do not fit. The message code is not part of the payload; Decode is given it separately.
 */
#include "platform/TInstanceMessage.h"

#include <QtEndian>

using qlx::TInstanceMessage;

namespace {

// Reads a given number of UTF-16 units without looking for a terminator, so the encoding is
// checked independently of Decode.
QString FieldAt(const QByteArray& APayload, int AOffset, int AChars) {
  QString text;
  for (int i = 0; i < AChars; ++i)
    text.append(QChar(qFromLittleEndian<quint16>(APayload.constData() + AOffset + 2 * i)));
  return text;
}

TEST(InstanceMessageTest, LayoutOfThePayload) {
  TInstanceMessage m;
  m.Code = TInstanceMessage::mcShow;
  m.FileName = QStringLiteral("/home/jö/Notes 1.qlx");
  m.GuidText = QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
  // The emoji takes two UTF-16 units, so this text has 8 units or 16 bytes, and 496 zero bytes
  // must follow it.
  m.Bookmark = QStringLiteral("Intro \U0001F600");
  const auto payload = m.EncodePayload();
  ASSERT_TRUE(payload);
  ASSERT_EQ(payload->size(), 1544);
  EXPECT_EQ(payload->left(8), QByteArray(8, '\0'));
  struct Field { int Offset; QString Text; };
  for (const Field& f : {Field{8, m.FileName}, Field{520, m.GuidText}, Field{1032, m.Bookmark}}) {
    SCOPED_TRACE(f.Offset);
    EXPECT_EQ(FieldAt(*payload, f.Offset, int(f.Text.size())), f.Text);
    // zero from the terminator to the end of the field
    EXPECT_EQ(payload->mid(f.Offset + 2 * f.Text.size(), 512 - 2 * f.Text.size()),
              QByteArray(512 - 2 * f.Text.size(), '\0'));
  }

  const auto back = TInstanceMessage::Decode(52, *payload);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Code, 52);
  EXPECT_EQ(back->FileName, m.FileName);
  EXPECT_EQ(back->GuidText, m.GuidText);
  EXPECT_EQ(back->Bookmark, m.Bookmark);
}

TEST(InstanceMessageTest, FieldsLongerThan255CharactersAreRefused) {
  // 255 units and the terminator fill the 512 bytes exactly; one more would leave no room for the
  // terminator.
  const QString max(255, u'p');
  const QString over(256, u'p');
  TInstanceMessage m;
  m.FileName = max;
  m.Bookmark = max;
  m.GuidText = max;
  const auto payload = m.EncodePayload();
  ASSERT_TRUE(payload);
  EXPECT_EQ(TInstanceMessage::Decode(51, *payload)->FileName, max);
  // Lengthens one field at a time while the others stay at the limit, so each has to be checked by
  // itself.
  for (QString TInstanceMessage::*field :
       {&TInstanceMessage::FileName, &TInstanceMessage::GuidText, &TInstanceMessage::Bookmark}) {
    TInstanceMessage longer = m;
    longer.*field = over;
    EXPECT_FALSE(longer.EncodePayload());
  }
}

TEST(InstanceMessageTest, MalformedPayloadsAreRejected) {
  TInstanceMessage m;
  m.FileName = QStringLiteral("/n/a.qlx");
  const QByteArray good = *m.EncodePayload();

  auto unterminated = [&](int AOffset) {
    QByteArray p = good;
    // The replacement has the same length, so the missing terminator is the only reason to refuse
    // the payload.
    p.replace(AOffset, 512, QByteArray(512, 'A'));
    return p;
  };
  struct Case { const char* Name; QByteArray Payload; };
  const std::vector<Case> cases = {
      {"empty", QByteArray()},
      {"one byte short", good.left(1543)},
      {"one byte more", good + '\0'},
      {"path without terminator", unterminated(8)},
      {"GUID without terminator", unterminated(520)},
      {"bookmark without terminator", unterminated(1032)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_FALSE(TInstanceMessage::Decode(51, c.Payload));
  }

  // The first eight bytes are not looked at.
  QByteArray noisy = good;
  noisy.replace(0, 8, QByteArray(8, '\xff'));
  const auto decoded = TInstanceMessage::Decode(51, noisy);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->FileName, m.FileName);
}

}  // namespace
