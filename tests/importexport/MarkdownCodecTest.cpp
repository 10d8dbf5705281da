/*
 * Runs the Markdown conversion in both directions on small documents made in place. The read test
 * feeds source text and a base folder to ReadMarkdown() and inspects the filled QTextDocument
 * through the probe helpers. The write test hands a document and a link callback to
 * WriteMarkdown() and inspects the returned bytes and picture list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "editor/PageSamples.h"
#include "importexport/DocumentProbe.h"
#include "importexport/MarkdownCodec.h"

namespace {

using namespace qlx;

TEST(MarkdownCodecTest, ReadsGithubMarkdownWithLocalPicturesOnly) {
  QTemporaryDir root;
  const QString base = root.filePath(QStringLiteral("notes"));
  QDir().mkpath(base);
  QFile inside(base + QStringLiteral("/in.png"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write(pagesamples::PngBytes(2, 2, 0x123456));
  inside.close();
  // This file exists and lies one level above the base folder, so "../out.png" does lead to a
  // readable picture; if it is left out, its place is the reason. Its other colour makes its bytes
  // differ from those of in.png.
  QFile outside(root.filePath(QStringLiteral("out.png")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write(pagesamples::PngBytes(2, 2, 0x654321));
  outside.close();

  QTextDocument document;
  ReadMarkdown("- [ ] task\n- item ~~gone~~\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n"
               "![in](in.png) ![out](../out.png) ![web](https://127.0.0.1:9/x.png) [site](https://example.org)\n",
               base, document);
  EXPECT_TRUE(probe::BlockWith(document, QStringLiteral("task")).textList());
  EXPECT_TRUE(probe::FormatOf(document, QStringLiteral("gone")).fontStrikeOut());
  ASSERT_EQ(probe::Tables(document).size(), 1u);
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("site")).anchorHref(), QStringLiteral("https://example.org"));
  // Comparing the whole list also proves that neither the outer picture nor the web one was taken
  // in.
  EXPECT_EQ(probe::Pictures(document), std::vector<QByteArray>{pagesamples::PngBytes(2, 2, 0x123456)});
}

TEST(MarkdownCodecTest, WriterResolvesOrDropsLinks) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat link;
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  cursor.insertText(QStringLiteral("gone item"), link);
  // The explicit empty format ends the link; without it the joining words would inherit the
  // anchor.
  cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
  link.setAnchorHref(QStringLiteral("https://example.org/x"));
  cursor.insertText(QStringLiteral("web"), link);
  QTextImageFormat lost;  // an image whose picture the page does not hold
  lost.setName(QStringLiteral("nowhere.png"));
  cursor.insertImage(lost);
  // An empty string from the callback means that the link has no target, so its text is written
  // bare. Other targets pass through unchanged.
  const TMarkdownPage page = WriteMarkdown(
      document, [](const QString& ATarget) { return ATarget.startsWith(QLatin1String("qlx:")) ? QString() : ATarget; },
      QStringLiteral("f"));
  EXPECT_EQ(page.Markdown.trimmed(), QByteArray("gone item and [web](https://example.org/x)"));
  EXPECT_TRUE(page.Pictures.empty());
  // The page itself keeps its links.
  EXPECT_EQ(probe::FormatOf(document, QStringLiteral("gone")).anchorHref(),
            QStringLiteral("qlx://{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
}

}  // namespace
