/*
 * Checks the INI-like text that holds a file's URL, comments and about message. WriteFileProp is
 * compared with exact text, ReadFileProp is then fed that writer's output, and finally texts in
 * looser forms. Comments and about message are stored line by line under numbered keys.
 */
#include "common/FileProp.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

// The URL is written without quotes, the other two with them and only when they have text. An
// apostrophe inside the quotes is doubled, so Bob's becomes Bob''s.
TEST(FilePropTest, WritesUrlAlwaysAndQuotedLines) {
  struct TCase {
    TFileProp Props;
    QString Text;
  };
  const TCase kCases[] = {
      {{}, QStringLiteral("[URL]\r\n1=\r\n\r\n")},
      {{QStringLiteral("https://example.org/a=b"), {}, {}},
       QStringLiteral("[URL]\r\n1=https://example.org/a=b\r\n\r\n")},
      {{{}, QStringLiteral("Bob's list\r\n\r\n  indented "), {}},
       QStringLiteral("[URL]\r\n1=\r\n\r\n"
                      "[Comments]\r\n0='Bob''s list'\r\n1=''\r\n2='  indented '\r\n\r\n")},
      {{{}, {}, QStringLiteral("'quoted'")},
       QStringLiteral("[URL]\r\n1=\r\n\r\n[AboutMsg]\r\n0='''quoted'''\r\n\r\n")},
  };
  for (const TCase& c : kCases) EXPECT_EQ(WriteFileProp(c.Props), c.Text);
}

TEST(FilePropTest, ReadsBackWhatItWrites) {
  // The last case has lines that would be INI syntax if they stood bare: a comment, a section
  // header, a key with a value. The quotes must keep them as text.
  const TFileProp kCases[] = {
      {},
      {QStringLiteral("www.example.org"), QStringLiteral("one"), QStringLiteral("about")},
      {{}, QStringLiteral("a\r\n\r\n'b'\r\n ; not a comment\r\n[not a section]"),
       QStringLiteral("x = y\r\n''")},
  };
  for (const TFileProp& props : kCases) {
    const TFileProp read = ReadFileProp(WriteFileProp(props));
    EXPECT_EQ(read.URL, props.URL);
    EXPECT_EQ(read.Comments, props.Comments);
    EXPECT_EQ(read.AboutMsg, props.AboutMsg);
  }
}

TEST(FilePropTest, ReadsOlderAndForeignTexts) {
  struct TCase {
    QString Text;
    TFileProp Expected;
  };
  // The [Notes] text has a section, but none of the known ones, so it is kept whole as the
  // comment.
  const TCase kCases[] = {
      {QString(), {}},
      // Older files hold the bare comment.
      {QStringLiteral("Just a comment\r\nsecond line"),
       {{}, QStringLiteral("Just a comment\r\nsecond line"), {}}},
      {QStringLiteral("[Notes]\r\nkey=value\r\n"),
       {{}, QStringLiteral("[Notes]\r\nkey=value\r\n"), {}}},
      // Unquoted values are read as they stand; lone LF line ends are accepted.
      {QStringLiteral("[URL]\n1=u\n[Comments]\n0=plain\n1='q'\n"),
       {QStringLiteral("u"), QStringLiteral("plain\r\nq"), {}}},
      {QStringLiteral("[AboutMsg]\r\n0='about'\r\n"), {{}, {}, QStringLiteral("about")}},
  };
  for (const TCase& c : kCases) {
    const TFileProp read = ReadFileProp(c.Text);
    EXPECT_EQ(read.URL, c.Expected.URL) << c.Text.toStdString();
    EXPECT_EQ(read.Comments, c.Expected.Comments) << c.Text.toStdString();
    EXPECT_EQ(read.AboutMsg, c.Expected.AboutMsg) << c.Text.toStdString();
  }
}

}  // namespace
}  // namespace qlx
