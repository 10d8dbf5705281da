#include "common/SqlText.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace qlx {
namespace {

struct TEscapeCase {
  const char16_t* Plain;
  const char16_t* Stored;
};

// Plain text and its stored form. Backslash sequences in the plain text must
// survive: "\s" and "\b" typed by the user are not escapes.
const TEscapeCase kEscapeCases[] = {
    {u"", u""},
    {u"plain text", u"plain text"},
    {u"it's", u"it\\ss"},
    {u"C:\\notes", u"C:\\bnotes"},
    {u"'\\'", u"\\s\\b\\s"},
    {u"\\s", u"\\bs"},
    {u"\\b", u"\\bb"},
    {u"\\\\", u"\\b\\b"},
    {u"\\'", u"\\b\\s"},
    {u"'s", u"\\ss"},
    {u"\\\\s'b", u"\\b\\bs\\sb"},
    {u"trailing\\", u"trailing\\b"},
    {u"''", u"\\s\\s"},
};

TEST(SqlTextTest, EscapesAndReadsBack) {
  for (const TEscapeCase& c : kEscapeCases) {
    const QString plain = QString::fromUtf16(c.Plain);
    const QString stored = QString::fromUtf16(c.Stored);
    EXPECT_EQ(EscapeText(plain), stored) << plain.toStdString();
    EXPECT_FALSE(EscapeText(plain).contains(u'\'')) << plain.toStdString();
    EXPECT_EQ(UnescapeText(stored), plain) << stored.toStdString();
  }
}

// Stored values that EscapeText never writes (hand-edited or foreign files)
// read as replacing every "\s" first and then every "\b" would.
TEST(SqlTextTest, ReadsValuesNotWrittenByEscape) {
  const TEscapeCase kCases[] = {
      {u"\\", u"\\"},            // lone backslash at the end
      {u"a\\xb", u"a\\xb"},      // backslash before another letter
      {u"\\'", u"\\\\s"},        // backslash, then an escaped apostrophe
      {u"\\\\", u"\\\\b"},       // backslash, then an escaped backslash
      {u"'", u"'"},              // raw apostrophe
      {u"\\S", u"\\S"},          // escapes are lower case only
  };
  for (const TEscapeCase& c : kCases)
    EXPECT_EQ(UnescapeText(QString::fromUtf16(c.Stored)), QString::fromUtf16(c.Plain))
        << QString::fromUtf16(c.Stored).toStdString();
}

// Every string over the alphabet that matters, up to length 5, round-trips.
TEST(SqlTextTest, RoundTripsEveryShortStringOfSpecialCharacters) {
  const QString alphabet = QStringLiteral("\\'sbx");
  QStringList level{QString()};
  for (int length = 1; length <= 5; ++length) {
    QStringList next;
    for (const QString& prefix : level)
      for (const QChar c : alphabet) next.append(prefix + c);
    for (const QString& text : next)
      ASSERT_EQ(UnescapeText(EscapeText(text)), text) << text.toStdString();
    level = next;
  }
}

}  // namespace
}  // namespace qlx
