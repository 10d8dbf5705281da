/*
 * Feeds Treepad and KeyNote files as bytes to their readers and compares the resulting node lists,
 * before anything is imported. Each expected node gives level, caption, page kind and page text,
 * and ExpectNodes() walks both lists in step. Input that a reader cannot accept has to end in an
 * EImportError; for KeyNote the message is compared too, so that each cause stays distinguishable.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "importexport/EImportError.h"
#include "importexport/KeynoteReader.h"
#include "importexport/TreepadReader.h"

namespace {

using qlx::TImportNode;
using qlx::TImportPageKind;

// A fixture that cannot be opened is recorded as a failure and yields empty bytes, so the test
// runs on and fails again at its own checks.
QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(QLX_IMPORTEXPORT_DATA "/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Everything is brought to LF first. Expanding directly would turn a CR LF already present into CR
// CR LF.
QByteArray WithLineEnds(QByteArray bytes, bool crlf) {
  bytes.replace("\r\n", "\n");
  if (crlf) bytes.replace("\n", "\r\n");
  return bytes;
}

// Level, caption, kind and the page text (for RTF: a piece of its source).
struct TExpectedNode {
  int Level;
  QString Caption;
  TImportPageKind Kind;
  QString Page;
};

void ExpectNodes(const std::vector<TImportNode>& nodes, const std::vector<TExpectedNode>& expected,
                 const char* what) {
  // ASSERT and not EXPECT, because the loop indexes both lists with the same counter.
  ASSERT_EQ(nodes.size(), expected.size()) << what;
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << what << " node " << i);
    EXPECT_EQ(nodes[i].Level, expected[i].Level);
    EXPECT_EQ(nodes[i].Caption, expected[i].Caption);
    EXPECT_EQ(nodes[i].PageKind, expected[i].Kind);
    // Plain text has to match in full. For RTF a contained piece is enough, which means that an
    // empty expected page would match any source.
    if (expected[i].Kind == TImportPageKind::Text)
      EXPECT_EQ(nodes[i].Text, expected[i].Page);
    else
      EXPECT_TRUE(QString::fromLatin1(nodes[i].Rtf).contains(expected[i].Page)) << nodes[i].Rtf.constData();
  }
}

constexpr auto Text = TImportPageKind::Text;
constexpr auto Rtf = TImportPageKind::Rtf;

// Levels are compared as the file states them: the 7x sample goes from 0 to 3 and the reader
// leaves the gap, which the importer later closes. HTML articles arrive as plain text with their
// tags, and an empty article type counts as text.
TEST(TreepadReaderTest, VersionsLineEndsAndArticleTypes) {
  // Of the two blanks after \b0 the first ends the control word and the second is text, so the
  // line shows as "Rich bold text".
  const QString rtfLine = QStringLiteral("Rich \\b bold\\b0  text");
  const struct {
    const char* File;
    std::vector<TExpectedNode> Nodes;
  } files[] = {
      {"treepad-2x.hjt",
       {{0, QStringLiteral("Caf\u00E9 r\u00E9sum\u00E9"), Text, QStringLiteral("First line \u20AC euro\nSecond line")},
        {1, "Child", Text, "child text"},
        {2, "Grandchild", Text, ""},
        {1, "Second child", Text, "<b>not markup</b>"},
        {0, "Top two", Text, "last"}}},
      {"treepad-3x.hjt",
       {{0, QStringLiteral("Rich \u00E9t\u00E9"), Rtf, rtfLine},
        {1, "Html page", Text, "<p>kept as source</p>"},
        {1, "Empty type", Text, "plain words"},
        {0, "Upper key", Rtf, rtfLine}}},
      {"treepad-7x.hjt",
       {{0, QStringLiteral("\u65E5\u672C\u8A9E node"), Rtf, rtfLine},
        {3, QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"), Text, "jumped three levels"},
        {0, "Back to top", Text, QStringLiteral("\u00FCber")}}},
  };
  // Each sample runs twice, with LF and with CR LF, against the same expected nodes; text pages
  // therefore have LF between lines in both runs.
  for (const auto& file : files)
    for (const bool crlf : {false, true}) {
      const QByteArray bytes = WithLineEnds(Fixture(file.File), crlf);
      // The second argument becomes the caption of the note, as the next check shows.
      const qlx::TImportNote note = qlx::TreepadReader::Read(bytes, QString::fromLatin1(file.File));
      EXPECT_EQ(note.Caption, QString::fromLatin1(file.File));
      ExpectNodes(note.Nodes, file.Nodes, crlf ? "CRLF" : "LF");
      // RTF keeps its lines joined with CR LF whatever the file's line ends.
      for (const TImportNode& node : note.Nodes)
        if (node.PageKind == Rtf) EXPECT_TRUE(node.Rtf.contains("}}\r\n\\viewkind4")) << file.File;
    }
}

TEST(TreepadReaderTest, RefusesWhatIsNoTreepadFile) {
  // The second case does contain a node block but begins with a foreign header; the third has the
  // right header and no node. Neither part is enough alone.
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"empty", ""},
      {"another format", "{\\rtf1 hello}\r\n<node>\r\nx\r\n0\r\n"},
      {"header without nodes", "<Treepad version 2.7>\r\ndt=Text\r\n"},
  };
  for (const auto& c : cases) EXPECT_THROW(qlx::TreepadReader::Read(c.Bytes, "x.hjt"), EImportError) << c.Name;
}

TEST(TreepadReaderTest, HeaderKeysFollowTheirRules) {
  // "id =3" and "idx=3" are no ID lines; a blank before "DT=" still counts.
  const QByteArray bytes =
      "<Treepad version 2.7>\n idx=3\nid =3\n  DT=rtf\n<node>\nA\nnot a number\n{\\rtf1 x}\n<end node> 5P9i0s8y19Z\n";
  const qlx::TImportNote note = qlx::TreepadReader::Read(bytes, "x.hjt");
  ASSERT_EQ(note.Nodes.size(), 1u);
  // The level line reads "not a number", which counts as level 0 and does not refuse the node.
  EXPECT_EQ(note.Nodes[0].Level, 0);
  // The kind comes from the header line "  DT=rtf", so neither the capitals nor the leading blanks
  // stop it from being recognised.
  EXPECT_EQ(note.Nodes[0].PageKind, Rtf);
}

TEST(KeynoteReaderTest, Version2NotesTreesPlainTextVirtualAndMirrorNodes) {
  const qlx::TImportFile file = qlx::KeynoteReader::Read(Fixture("keynote-2x.knt"), "keynote-2x.knt");
  ASSERT_EQ(file.Notes.size(), 3u);
  EXPECT_EQ(file.Notes[0].Caption, "Ideas");
  // A note without a tree becomes a single node at level 0 that repeats the caption of the note.
  ExpectNodes(file.Notes[0].Nodes, {{0, "Ideas", Rtf, "Ideas \\b text"}}, "simple");
  EXPECT_EQ(file.Notes[1].Caption, "Plain notes");
  ExpectNodes(file.Notes[1].Nodes, {{0, "Plain notes", Text, "first plain line\nsecond plain line"}}, "plain");
  EXPECT_EQ(file.Notes[2].Caption, QStringLiteral("Tr\u00E9e"));
  ExpectNodes(file.Notes[2].Nodes,
              {{0, "Root A", Rtf, "Root A links"},
               {1, "Child B", Rtf, "Child B text"},
               {2, "Grandchild C", Text, ""},
               {1, "todo.txt", Text, "c:\\keynote\\todo.txt"},
               {0, "Mirror of B", Rtf, "Child B text"}},
              "tree");
  EXPECT_EQ(file.Notes[2].Nodes[2].SourceKey, "1|3");
}

// Both fixtures are held to one set of expectations, so unpacking has to give the same notes, tags
// and pictures as the text form.
TEST(KeynoteReaderTest, Version3TextAndCompressedFormsReadAlike) {
  for (const char* name : {"keynote-3x.knt", "keynote-3x-compressed.knt"}) {
    SCOPED_TRACE(name);
    const qlx::TImportFile file = qlx::KeynoteReader::Read(Fixture(name), QString::fromLatin1(name));
    ASSERT_EQ(file.Notes.size(), 2u);
    EXPECT_EQ(file.Notes[0].Caption, "Kitchen");
    // The \'11 and \'12 marks are still in the RTF source at this stage; taking them out of the
    // visible text is left to the later conversion.
    ExpectNodes(file.Notes[0].Nodes,
                {{0, "Recipes", Rtf, "\\'11I1\\'12"},
                 {1, QStringLiteral("Soup \u00E0 l'oignon"), Rtf, "Soup text"},
                 {1, "Plain entry", Text, "plain one\n%* not a marker"},
                 {0, QStringLiteral("Soup \u00E0 l'oignon"), Rtf, "Soup text"}},
                "Kitchen");
    EXPECT_EQ(file.Notes[0].Nodes[2].SourceKey, "2|3");
    EXPECT_EQ(file.Notes[0].Nodes[0].Tags, QStringList({"ToDo"}));
    // The node before this one has a tag, so an empty list shows that tags do not carry over to
    // the next node.
    EXPECT_TRUE(file.Notes[0].Nodes[1].Tags.isEmpty());
    EXPECT_EQ(file.Notes[1].Caption, "Second folder");
    ExpectNodes(file.Notes[1].Nodes, {{0, "Empty", Text, ""}}, "Second folder");
    // The file is const, so looking up an absent key would give an empty array; this check names
    // the real cause first.
    ASSERT_TRUE(file.Pictures.contains(1));
    // The PNG signature at the start and the closing IEND chunk with its checksum at the end: a
    // picture that lost bytes at either side fails.
    EXPECT_TRUE(file.Pictures[1].startsWith("\x89PNG"));
    EXPECT_TRUE(file.Pictures[1].endsWith("IEND\xAE\x42\x60\x82"));
  }
}

TEST(KeynoteReaderTest, RefusesEncipheredDamagedAndForeignFiles) {
  QByteArray truncated = Fixture("keynote-3x-compressed.knt");
  // Enough of the start remains for the file to be taken as compressed, so it fails while
  // unpacking and is reported as damaged, not as foreign.
  truncated.truncate(40);
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* MessagePart;
  } cases[] = {
      {"empty", "", "empty"},
      {"enciphered", QByteArray("GFKNE30\x01 garbage", 16), "enciphered"},
      {"compressed but cut", truncated, "damaged"},
      {"treepad file", Fixture("treepad-2x.hjt"), "not a KeyNote file"},
      {"only a header", "#!GFKNT 2.0\r\n# comment\r\n%%\r\n", "holds no note"},
  };
  for (const auto& c : cases) {
    // EXPECT_THROW would not give access to the message, so the exception is caught by hand.
    // ADD_FAILURE() reports a case that did not throw, and the loop continues with the next one.
    try {
      qlx::KeynoteReader::Read(c.Bytes, "x.knt");
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const EImportError& error) {
      EXPECT_TRUE(error.Message().contains(QLatin1String(c.MessagePart))) << c.Name << ": " << error.what();
    }
  }
}

}  // namespace
