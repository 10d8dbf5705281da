/*
 * Launcher files are checked in two steps: the Exec value that qlx::DesktopExecLine builds is
 * compared character by character, then qlx::WriteDesktopLauncher writes a real file whose name,
 * place, executable bit and content are examined. An outside validator judges the finished file as
 * well.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "links/DesktopEntry.h"

namespace {

TEST(DesktopEntry, ExecQuotesBlanksQuotesAndPercent) {
  struct TCase {
    QStringList Arguments;
    QString Exec;
  };
  // A percent sign is doubled, since a single one would start a field code. One backslash ends as
  // four: quoting makes it two, and the value escape doubles those. An empty argument needs its
  // quotes, or it would vanish from the line.
  const std::vector<TCase> cases{
      {{"/home/u/notes.qlx", "{GUID}"}, R"(/usr/bin/quillnest /home/u/notes.qlx {GUID})"},
      {{"/home/u/my notes.qlx"}, R"(/usr/bin/quillnest "/home/u/my notes.qlx")"},
      // Inside quotes " ` $ \ are escaped, and the value escape doubles the backslashes.
      {{R"(/tmp/say "hi" $HOME `x`.qlx)"}, R"(/usr/bin/quillnest "/tmp/say \\"hi\\" \\$HOME \\`x\\`.qlx")"},
      {{R"(C:\dir)"}, R"(/usr/bin/quillnest "C:\\\\dir")"},
      {{"100%.qlx"}, R"(/usr/bin/quillnest 100%%.qlx)"},
      {{"50% off.qlx"}, R"(/usr/bin/quillnest "50%% off.qlx")"},
      {{""}, R"(/usr/bin/quillnest "")"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(qlx::DesktopExecLine("/usr/bin/quillnest", c.Arguments), c.Exec) << c.Arguments.join('|').toStdString();
}

TEST(DesktopEntry, WritesAValidLauncherThatStaysInItsFolder) {
  QTemporaryDir dir;
  QString error;
  const QString path = qlx::WriteDesktopLauncher(dir.path(), "../a/b: \"c\" 100%", "/usr/bin/quillnest",
                                                 {"/home/u/my notes.qlx", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"},
                                                 "quillnest", &error);
  ASSERT_FALSE(path.isEmpty()) << error.toStdString();
  EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  // The leading dots go, and slashes, colon and double quotes become underscores, so the title
  // cannot lead out of the folder.
  EXPECT_EQ(QFileInfo(path).fileName(), "_a_b_ _c_ 100%.desktop");
  EXPECT_TRUE(QFileInfo(path).isExecutable());

  QProcess validate;
  validate.start("desktop-file-validate", {path});
  ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (desktop-file-utils) is needed";
  EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(
      R"(Exec=/usr/bin/quillnest "/home/u/my notes.qlx" {0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0})"));
}

}  // namespace
