/*
 * Command lines are parsed by TQLXCmdLine and the resulting fields compared with a table: a switch
 * that creates a file, an existing file with an optional GUID, or a link holding file, GUID and
 * bookmark. Whatever cannot be understood must come back as a warning that repeats the parameter,
 * along with a false return value. The fixture makes two files and a folder in a temporary place,
 * since a plain name is accepted just when such a file exists. Relative names have a test of their
 * own because it must change the working folder.
 */
#include "platform/TQLXCmdLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using qlx::TQLXCmdLine;

namespace {

constexpr const char* kGuid = "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}";

struct Expected {
  // Defaults let a row stop after the last field that matters: {true, "@/new.qlx"} expects no
  // GUID, no bookmark and no warning.
  Expected(bool AIsNew = false, QString AFile = {}, QString AGuid = {}, QString ABookmark = {},
           std::optional<QString> AWarning = std::nullopt)
      : IsNew(AIsNew), FileName(AFile), Guid(AGuid), Bookmark(ABookmark), Warning(AWarning) {}
  bool IsNew = false;
  QString FileName;
  QString Guid;  // empty: all-zero
  QString Bookmark;
  // An empty string still counts as a warning: the row "empty parameter" expects one without text,
  // which differs from none at all.
  std::optional<QString> Warning;  // none: no warning is due
};

struct Case {
  const char* Name;
  QStringList Params;  // "@" stands for the test folder
  Expected Want;       // "@" stands for the test folder
};

class CmdLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    Touch(QStringLiteral("a.qlx"));
    Touch(QStringLiteral("My Notes.qlx"));
    // The name ends like a notes file, so the parser can turn it down just by looking at what is
    // on the disk.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("folder.qlx")));
  }
  void Touch(const QString& AName) {
    QFile f(FDir.filePath(AName));
    // A failure here leaves Touch alone; SetUp carries on, though the test is marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The text is taken by value because replace() changes it in place, and the table's rows are
  // const.
  QString Fill(QString AText) const { return AText.replace(u'@', FDir.path()); }

  QTemporaryDir FDir;
};

TEST_F(CmdLineTest, TableOfCommandLines) {
  const QString guid = QString::fromLatin1(kGuid);
  const QString lowerGuid = guid.toLower();
  // The GUID text is 38 characters long, so mid(1, 36) is the part between the braces. The parser
  // turns %7b and %7d back into braces in lower case; the row with %7B and %7D expects them to
  // stay, so that the GUID is not recognised and the whole rest becomes the file name.
  const QString escapedGuid = QStringLiteral("%7b") + guid.mid(1, 36) + QStringLiteral("%7d");
  // In the bookmark rows "/B:Intro/" gives "Intro", losing the prefix and the closing slash, while
  // "/b:x/" does not match the form and is kept as "b:x/".
  const std::vector<Case> cases = {
      {"no parameters", {}, {}},
      {"lower-case switch creates", {"/n", "@/new.qlx"}, {true, "@/new.qlx"}},
      {"dash switch creates", {"-N", "@/new.qlx"}, {true, "@/new.qlx"}},
      {"switch wins over an existing file", {"/N", "@/a.qlx"}, {true, "@/a.qlx"}},
      {"empty parameter", {""}, {false, "", "", "", ""}},
      {"switch without file", {"/N"}, {false, "", "", "", "/N"}},
      {"switch with empty file", {"/n", ""}, {false, "", "", "", "/n"}},
      {"longer switch is no switch", {"/NEW", "@/a.qlx"}, {false, "", "", "", "/NEW"}},
      {"existing file", {"@/a.qlx"}, {false, "@/a.qlx"}},
      {"existing file with blank", {"@/My Notes.qlx"}, {false, "@/My Notes.qlx"}},
      {"existing file and GUID", {"@/a.qlx", guid}, {false, "@/a.qlx", guid}},
      {"GUID in lower case", {"@/a.qlx", lowerGuid}, {false, "@/a.qlx", guid}},
      {"second parameter not a GUID", {"@/a.qlx", "page-3"}, {false, "@/a.qlx"}},
      {"GUID without braces", {"@/a.qlx", guid.mid(1, 36)}, {false, "@/a.qlx"}},
      {"missing file", {"@/missing.qlx"}, {false, "", "", "", "@/missing.qlx"}},
      {"folder is no file", {"@/folder.qlx"}, {false, "", "", "", "@/folder.qlx"}},
      {"link to a file only", {"qlx://@/My%20Notes.qlx"}, {false, "@/My Notes.qlx"}},
      {"link need not name an existing file", {"qlx:///nowhere/b.qlx"}, {false, "/nowhere/b.qlx"}},
      {"link with GUID", {"qlx://@/a.qlx/" + guid}, {false, "@/a.qlx", guid}},
      {"link with escaped braces and bookmark",
       {"qlx://@/My%20Notes.qlx/" + escapedGuid + "/B:Intro/"},
       {false, "@/My Notes.qlx", guid, "Intro"}},
      {"bookmark with blank", {"qlx://@/a.qlx/" + guid + "/B:Part%20two/"}, {false, "@/a.qlx", guid, "Part two"}},
      {"bookmark without B form kept whole", {"qlx://@/a.qlx/" + guid + "/Intro"}, {false, "@/a.qlx", guid, "Intro"}},
      {"lower-case b is not the B form", {"qlx://@/a.qlx/" + guid + "/b:x/"}, {false, "@/a.qlx", guid, "b:x/"}},
      {"B form too short", {"qlx://@/a.qlx/" + guid + "/B:"}, {false, "@/a.qlx", guid, ""}},
      {"scheme in upper case", {"QLX://@/a.qlx/" + guid}, {false, "@/a.qlx", guid}},
      {"upper-case escapes stay", {"qlx://@/a.qlx/%7B" + guid.mid(1, 36) + "%7D"},
       {false, "@/a.qlx/%7B" + guid.mid(1, 36) + "%7D"}},
      {"GUID that does not convert", {"qlx://@/a.qlx/{not-a-guid}/B:x/"}, {false, "@/a.qlx", "", "x"}},
      {"closing brace in a folder name", {"qlx://@/d}/a.qlx/" + guid + "/B:Intro/"},
       {false, "@/d}/a.qlx", guid, "Intro"}},
      {"other scheme", {"qlb://@/a.qlx"}, {false, "", "", "", "qlb://@/a.qlx"}},
      {"second parameter ignored after a link", {"qlx://@/a.qlx", guid}, {false, "@/a.qlx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList params;
    for (const QString& p : c.Params)
      params << Fill(p);
    TQLXCmdLine cmd;
    cmd.Bookmark = QStringLiteral("left over");  // parsing starts from empty fields
    const bool understood = cmd.ParseCmdLine(params);
    EXPECT_EQ(cmd.IsNew, c.Want.IsNew);
    EXPECT_EQ(cmd.FileName, Fill(c.Want.FileName));
    // Comparing as QUuid ignores the case of the digits, and a row without a GUID expects the null
    // one.
    EXPECT_EQ(cmd.Guid, c.Want.Guid.isEmpty() ? QUuid() : QUuid::fromString(c.Want.Guid));
    EXPECT_EQ(cmd.Bookmark, c.Want.Bookmark);
    // Fatal on purpose: the lines below read the warning's value, which must be present if the row
    // wants one.
    ASSERT_EQ(cmd.Warning.has_value(), c.Want.Warning.has_value());
    if (c.Want.Warning) {
      EXPECT_EQ(*cmd.Warning, Fill(*c.Want.Warning));
    }
    EXPECT_EQ(understood, !c.Want.Warning);
  }
}

TEST_F(CmdLineTest, RelativeNamesBecomeAbsolute) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(FDir.path()));
  TQLXCmdLine open;
  open.ParseCmdLine({QStringLiteral("a.qlx")});
  TQLXCmdLine create;
  create.ParseCmdLine({QStringLiteral("/N"), QStringLiteral("sub/new.qlx")});
  // Put back before the checks, so that a failing one cannot leave later tests in a folder that is
  // about to be deleted.
  QDir::setCurrent(before);
  // The temporary folder may be reached through a symbolic link, so both sides are resolved before
  // they are compared.
  const QString dir = QDir(FDir.path()).canonicalPath();
  EXPECT_EQ(QDir(open.FileName).canonicalPath(), dir + QStringLiteral("/a.qlx"));
  // The new file does not exist, and canonicalPath() is empty for a missing path, so here the
  // check is on an absolute path with the right ending.
  EXPECT_TRUE(QDir::isAbsolutePath(create.FileName));
  EXPECT_TRUE(create.FileName.endsWith(QStringLiteral("/sub/new.qlx")));
}

}  // namespace
