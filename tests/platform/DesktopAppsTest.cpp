// The applications offered for a file, read from a fixture of applications
// folders, and the argument lists built from their Exec values.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/TDesktopApps.h"

using qlx::TDesktopApp;
using qlx::TDesktopApps;

namespace {

// Missing parent folders are made first, so an entry such as kde/editor.desktop needs no extra
// step. The file is closed when the function returns, so its text is on disk before anything reads
// it. A failed assertion leaves only this function, not the calling test.
void WriteFile(const QString& APath, const QByteArray& AText) {
  QDir().mkpath(QFileInfo(APath).absolutePath());
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AText);
}

// Keeps the order of the applications, so the comparisons below check the order as well as the
// choice.
QStringList Names(const std::vector<TDesktopApp>& AApps) {
  QStringList names;
  for (const TDesktopApp& app : AApps) names << app.Name;
  return names;
}

}  // namespace

// Each entry that must not be offered still lists text/plain, so only the property under test can
// be what keeps it out.
class DesktopAppsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    user = FDir.filePath(QStringLiteral("user"));
    system = FDir.filePath(QStringLiteral("system"));
    WriteFile(system + QStringLiteral("/writer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Writer\nIcon=writer\nExec=writer --new %U\n"
              "MimeType=text/plain;application/rtf;\n");
    // The second group repeats Name and Exec. A reader that ran past the end of the first group
    // would take "Not the name" and "other" for the application's own values.
    WriteFile(system + QStringLiteral("/viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=text/plain;\n"
              "[Desktop Action New]\nName=Not the name\nExec=other\n");
    // The user's copy of the viewer hides the system one.
    WriteFile(user + QStringLiteral("/viewer.desktop"),
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=text/plain;\nNoDisplay=true\n");
    WriteFile(system + QStringLiteral("/hidden.desktop"),
              "[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden %f\nMimeType=text/plain;\nHidden=true\n");
    WriteFile(system + QStringLiteral("/link.desktop"),
              "[Desktop Entry]\nType=Link\nName=A link\nURL=https://example.org\nMimeType=text/plain;\n");
    WriteFile(system + QStringLiteral("/noexec.desktop"),
              "[Desktop Entry]\nType=Application\nName=No exec\nMimeType=text/plain;\n");
    // The subfolder becomes part of the identifier: kde/editor.desktop is known as
    // kde-editor.desktop.
    WriteFile(system + QStringLiteral("/kde/editor.desktop"),
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=\"/opt/my editor/bin/ed\" %F\nMimeType=text/x-csrc;\n");
    WriteFile(system + QStringLiteral("/paint.desktop"),
              "[Desktop Entry]\nType=Application\nName=Paint\nExec=paint %u\nMimeType=image/png;\n");
  }

  QTemporaryDir FDir;
  QString user, system;
};

TEST_F(DesktopAppsTest, OffersTheShownApplicationsOfTheTypeAndItsAncestors) {
  // The order of the folders is their precedence: the user's entry replaces the system entry of
  // the same name, even when the user's one is not shown.
  const TDesktopApps apps({user, system});
  // A plain text file: the viewer is hidden by the user's entry, the hidden,
  // link and exec-less entries are not offered.
  EXPECT_EQ(Names(apps.ForMimeTypes({QStringLiteral("text/plain")})), QStringList{QStringLiteral("Writer")});
  // A C source is a kind of plain text: its own editor and the text writer.
  const std::vector<TDesktopApp> forSource = apps.ForFile(FDir.filePath(QStringLiteral("main.c")));
  // Editor lists text/x-csrc itself, Writer matches only through the ancestor text/plain. The test
  // never creates main.c, so the type has to come from the name.
  EXPECT_EQ(Names(forSource), (QStringList{QStringLiteral("Editor"), QStringLiteral("Writer")}));
  EXPECT_EQ(forSource.front().Id, QStringLiteral("kde-editor.desktop"));
  EXPECT_EQ(Names(apps.ForFile(FDir.filePath(QStringLiteral("p.png")))), QStringList{QStringLiteral("Paint")});
  EXPECT_TRUE(apps.ForMimeTypes({QStringLiteral("application/x-nothing")}).empty());

  // Without the user's folder the system viewer is offered again.
  EXPECT_EQ(Names(TDesktopApps({system}).ForMimeTypes({QStringLiteral("text/plain")})),
            (QStringList{QStringLiteral("Viewer"), QStringLiteral("Writer")}));
}

// The path holds blanks, both kinds of quotes and characters a shell would act on. It has to come
// out unchanged as one list element.
TEST(DesktopAppsExec, FileCodesBecomeThePathAsOneArgumentAndNothingIsLeftToAShell) {
  const QString path = QStringLiteral("/tmp/a b/it's \"$HOME\" `x`; rm -rf ~.txt");
  struct TCase {
    const char* Exec;
    QStringList Expected;
  };
  // A code inside a word is replaced in place, %i, %c and %k add no argument, %% gives a percent
  // sign, and a code within quotes stays as text. In the sh case the value reads "echo \"\$x\""
  // with its quotes, and unquoting leaves echo "$x" as a single argument.
  const std::vector<TCase> cases{
      {"viewer %f", {"viewer", path}},
      {"viewer %F", {"viewer", path}},
      {"viewer --open=%u", {"viewer", "--open=" + path}},
      {"viewer %U %i %c %k", {"viewer", path}},
      {"viewer", {"viewer", path}},  // no file code: the path goes last
      {"\"/opt/my app/run\" \"quoted %f\" 100%% %f", {"/opt/my app/run", "quoted %f", "100%", path}},
      {"sh -c \"echo \\\"\\$x\\\"\" %f", {"sh", "-c", "echo \"$x\"", path}},
      {"  viewer\t %f  ", {"viewer", path}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Exec);
    EXPECT_EQ(TDesktopApps::ExecArguments(QString::fromUtf8(c.Exec), path), c.Expected);
  }
  // Malformed values give nothing to start.
  EXPECT_TRUE(TDesktopApps::ExecArguments(QStringLiteral("viewer \"%f"), path).isEmpty());
  EXPECT_TRUE(TDesktopApps::ExecArguments(QStringLiteral("   "), path).isEmpty());
  // A field code in the program's place never makes the file the program.
  EXPECT_TRUE(TDesktopApps::ExecArguments(QStringLiteral("%i %f"), path).isEmpty());
  // Replacing the code before looking for the program would yield the path as the command to run.
  EXPECT_TRUE(TDesktopApps::ExecArguments(QStringLiteral("%f"), path).isEmpty());
}

TEST(DesktopAppsEntry, ValuesAreUnescaped) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("e.desktop"));
  // The doubled backslash puts \s in the file, which desktop entries use for a space. The MimeType
  // list has no closing semicolon here, and its last type must still be read.
  WriteFile(file, "[Desktop Entry]\nType=Application\nName=Two\\sWords\nExec=run\\s%f\nMimeType=a/b;c/d\n");
  TDesktopApp app;
  ASSERT_TRUE(TDesktopApps::ReadEntry(file, app));
  EXPECT_EQ(app.Name, QStringLiteral("Two Words"));
  // Unescaping comes before splitting: run\s%f becomes run %f and then two arguments. In the other
  // order it would be one word.
  EXPECT_EQ(TDesktopApps::ExecArguments(app.Exec, QStringLiteral("/x")), (QStringList{"run", "/x"}));
  EXPECT_EQ(app.MimeTypes, (QStringList{"a/b", "c/d"}));
}

TEST(DesktopAppsEntry, TerminalApplicationsRunInsideTheTerminalOrNotAtAll) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("t.desktop"));
  WriteFile(file, "[Desktop Entry]\nType=Application\nName=Editor\nExec=edit %F\nTerminal=true\nMimeType=text/plain\n");
  TDesktopApp app;
  ASSERT_TRUE(TDesktopApps::ReadEntry(file, app));
  EXPECT_TRUE(app.Terminal);
  EXPECT_EQ(TDesktopApps::LaunchArguments(app, QStringLiteral("/x y"), QStringLiteral("/usr/bin/term")),
            (QStringList{"/usr/bin/term", "-e", "edit", "/x y"}));
  // With no terminal known the list is empty, rather than a command that would run the editor
  // without one.
  EXPECT_TRUE(TDesktopApps::LaunchArguments(app, QStringLiteral("/x y"), QString()).isEmpty());
  app.Terminal = false;
  EXPECT_EQ(TDesktopApps::LaunchArguments(app, QStringLiteral("/x y"), QString()), (QStringList{"edit", "/x y"}));
}
