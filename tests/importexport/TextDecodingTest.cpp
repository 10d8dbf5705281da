/*
 * Byte strings go through qlx::DecodeText in one table-driven test: a byte order mark settles the
 * encoding, unmarked bytes are read as UTF-8 if they are valid, and otherwise as Windows-1252.
 */
#include <gtest/gtest.h>

#include "importexport/TextDecoding.h"

namespace {

struct TDecodingCase {
  const char* Name;
  QByteArray Bytes;
  QString Expected;
};

TEST(TextDecodingTest, MarkThenUtf8ThenWindows1252) {
  const QString euroText = QStringLiteral("caf\u00E9 \u20AC5");
  // A row holding a zero byte must give its length, as the UTF-16BE one does with 6, or the array
  // would end at that byte.
  const TDecodingCase cases[] = {
      {"utf8 with mark", QByteArray("\xEF\xBB\xBF") + euroText.toUtf8(), euroText},
      {"utf8 without mark", euroText.toUtf8(), euroText},
      {"utf16le with mark",
       QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(euroText.utf16()), euroText.size() * 2),
       euroText},
      {"utf16be with mark", QByteArray("\xFE\xFF\x00\x41\x20\xAC", 6), QStringLiteral("A\u20AC")},
      {"windows-1252", QByteArray("caf\xE9 \x80" "5"), euroText},
      {"undefined 1252 bytes keep latin-1", QByteArray("a\x81\x8D\x8F\x90\x9D", 6),
       QStringLiteral("a\u0081\u008D\u008F\u0090\u009D")},
      {"utf8 cut inside a character is 1252", QByteArray("ab\xE2\x82"), QStringLiteral("ab\u00E2\u201A")},
      {"empty", QByteArray(), QString()},
  };
  for (const TDecodingCase& c : cases) EXPECT_EQ(qlx::DecodeText(c.Bytes), c.Expected) << c.Name;
}

}  // namespace
