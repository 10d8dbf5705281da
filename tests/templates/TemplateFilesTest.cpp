// Template files: which files the folder offers, the names new templates are
// saved under, and reading a template by its extension.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/PageFormat.h"
#include "support/QtPrinters.h"
#include "common/FileNames.h"
#include "templates/TemplateFiles.h"

namespace {

// ASSERT_TRUE leaves only this helper, not the test that called it: a failed open is recorded as a
// fatal failure and the caller carries on. The macro returns without a value, so the helper has to
// stay void. The file closes, and its bytes are flushed, when `file` goes out of scope.
void WriteFile(const QString& APath, const QByteArray& ABytes) {
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << APath.toStdString();
  file.write(ABytes);
}

// Keeps the order of APaths, so comparing the result with a list checks the sorting as well as the
// selection.
QStringList FileNames(const QStringList& APaths) {
  QStringList names;
  for (const QString& path : APaths) names << QFileInfo(path).fileName();
  return names;
}

TEST(TemplateFilesTest, ListsTemplateExtensionsOfTheTopLevelSortedByName) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  // The names probe the rule from several sides: extensions in mixed case count, "txt" without a
  // dot does not, and "i.txt.bak" is judged by its last extension alone.
  for (const char* name : {"zeta.txt", "Alpha.RTF", "c.Htm", "d.html", "e.tpl", "F.Rvf", "g.doc", "h.png",
                           "no-extension", "txt", "i.txt.bak"})
    WriteFile(folder.filePath(QString::fromLatin1(name)), "x");
  // Folders are never templates, whatever their names end with.
  ASSERT_TRUE(folder.mkpath(QStringLiteral("sub.txt")));
  ASSERT_TRUE(folder.mkpath(QStringLiteral("inner")));
  WriteFile(folder.filePath(QStringLiteral("inner/nested.txt")), "x");

  const QStringList files = qlx::ListTemplateFiles(dir.path());
  // The order ignores case. Sorting by character code would put "F.Rvf" ahead of "c.Htm", since
  // capitals come before small letters there.
  EXPECT_EQ(FileNames(files), (QStringList{"Alpha.RTF", "c.Htm", "d.html", "e.tpl", "F.Rvf", "zeta.txt"}));
  for (const QString& path : files) EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
}

TEST(TemplateFilesTest, MissingFolderListsNothingAndIsCreatedOnRequest) {
  QTemporaryDir dir;
  // Neither "settings" nor "templates" exists yet, so the request has to create both levels, and
  // it has to cope with the slash at the end.
  const QString folder = dir.filePath(QStringLiteral("settings/templates/"));
  EXPECT_TRUE(qlx::ListTemplateFiles(folder).isEmpty());
  EXPECT_TRUE(qlx::EnsureTemplateFolder(folder));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(qlx::EnsureTemplateFolder(folder)) << "an existing folder is fine";
}

TEST(TemplateFilesTest, NameFromTitleReplacesTheCharactersFileNamesCannotHold) {
  // Nine characters, each replaced by one underscore, so the length stays the same and neighbours
  // are not merged.
  EXPECT_EQ(qlx::ReplaceFileNameChars(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
  EXPECT_EQ(qlx::ReplaceFileNameChars(QStringLiteral(" Meeting notes ")), QStringLiteral(" Meeting notes "))
      << "the dialog starts with the title; trimming happens on OK";
}

TEST(TemplateFilesTest, SafeNamesCannotLeaveTheFolder) {
  // Only dots at the start are replaced, one underscore each; "v1.2.final" keeps its dots. In
  // "../../etc/passwd" the first two dots and the slash give "___", while the second ".." stays,
  // because with every slash replaced it is just part of a name.
  const struct {
    const char16_t* typed;
    const char16_t* saved;  // empty: nothing can be saved
  } cases[] = {
      {u"Weekly report", u"Weekly report"},
      {u"  padded  ", u"padded"},
      {u"   ", u""},
      {u"", u""},
      {u"../x", u"___x"},
      {u"../../etc/passwd", u"___.._etc_passwd"},
      {u".", u"_"},
      {u"..", u"__"},
      {u".hidden", u"_hidden"},
      {u"a/b\\c", u"a_b_c"},
      {u"line\nbreak\ttab", u"line_break_tab"},
      {u"v1.2.final", u"v1.2.final"},
  };
  QTemporaryDir dir;
  // Made absolute because it is compared as text with QFileInfo::absolutePath() below.
  const QString folder = QDir(dir.path()).absolutePath();
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    const QString expected = QString::fromUtf16(c.saved);
    EXPECT_EQ(qlx::SafeTemplateFileName(typed), expected) << typed.toStdString();
    const QString path = qlx::TemplateFilePath(folder, typed);
    // A name with nothing left must give no path at all, not a file called just ".rtf" in the
    // folder.
    if (expected.isEmpty()) {
      EXPECT_TRUE(path.isEmpty()) << typed.toStdString();
      continue;
    }
    EXPECT_EQ(path, folder + u'/' + expected + QStringLiteral(".rtf"));
    // Checks the parent folder as Qt reads it from the path, apart from the text comparison above.
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder) << typed.toStdString();
  }
}

TEST(TemplateFilesTest, LongNamesAreCutWithoutSplittingACharacter) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // four UTF-8 bytes, two UTF-16 units
  // 3 + 100 * 4 = 403 UTF-8 bytes but only 3 + 100 * 2 = 203 UTF-16 units, so a limit counted in
  // QString units would let this name through uncut.
  const QString name = qlx::SafeTemplateFileName(QString(3, u'a') + emoji.repeated(100));
  EXPECT_LE(name.toUtf8().size() + 4, 255) << "with \".rtf\" it fits a file name";
  // A high surrogate at the end would be the first half of an emoji whose second half was cut off.
  EXPECT_FALSE(name.back().isHighSurrogate());
  // A lone surrogate has no UTF-8 form and would come back as a replacement character, so the
  // round trip fails if any pair was split.
  EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
}

// A template file of each kind, and the text the page shows after reading it.
TEST(TemplateFilesTest, ReadsEachFileByItsExtension) {
  QTextDocument page;
  QTextCursor(&page).insertText(QStringLiteral("from a page"));
  // The upper-case "RVF" shows that the extension is matched without regard to case. The web and
  // RTF rows expect their markup gone, while the txt and md rows expect it back letter for letter.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* text;
  } cases[] = {
      {"own.tpl", qlx::WritePage(page), "from a page"},
      {"own.RVF", qlx::WritePage(page), "from a page"},
      {"word.rtf", "{\\rtf1\\ansi {\\b bold} text}", "bold text"},
      {"web.htm", "<p><b>web</b> page</p>", "web page"},
      {"web.html", "<html><body>whole <i>page</i></body></html>", "whole page"},
      {"plain.txt", "<b>not markup</b>", "<b>not markup</b>"},
      {"notes.md", "# not a heading", "# not a heading"},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    WriteFile(path, c.bytes);
    QTextDocument document;
    QString error;
    ASSERT_TRUE(qlx::ReadTemplateFile(path, document, &error)) << c.name << ": " << error.toStdString();
    EXPECT_EQ(document.toPlainText(), QString::fromLatin1(c.text)) << c.name;
  }

  // Reads the file the loop above has written, so this has to come after it.
  const QString rtf = dir.filePath(QStringLiteral("word.rtf"));
  QTextDocument bold;
  // The error pointer is optional; a caller that needs no message passes null.
  ASSERT_TRUE(qlx::ReadTemplateFile(rtf, bold, nullptr));
  // The first fragment of the first block is the word "bold" alone, because a change of format
  // starts a new fragment before " text".
  EXPECT_TRUE(bold.begin().begin().fragment().charFormat().font().bold()) << "RTF keeps its formats";
}

TEST(TemplateFilesTest, DamagedOrMissingFilesAreRefusedWithAMessage) {
  QTextDocument page;
  QTextCursor(&page).insertText(QStringLiteral("cut short"));
  const QByteArray whole = qlx::WritePage(page);
  QTemporaryDir dir;
  const QString cut = dir.filePath(QStringLiteral("cut.tpl"));
  // Half of a valid page: it begins like a real one, so the reader has to notice the missing end.
  WriteFile(cut, whole.left(whole.size() / 2));
  const QString missing = dir.filePath(QStringLiteral("gone.txt"));
  for (const QString& path : {cut, missing}) {
    QTextDocument document;
    QString error;
    EXPECT_FALSE(qlx::ReadTemplateFile(path, document, &error)) << path.toStdString();
    // The message must name the file, for the damaged page and for the one that was never written.
    EXPECT_TRUE(error.contains(QFileInfo(path).fileName())) << error.toStdString();
    // A refused file leaves nothing behind, not even the part that could still be read.
    EXPECT_TRUE(document.isEmpty());
  }
}

}  // namespace
