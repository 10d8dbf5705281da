#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/GuidText.h"
#include "support/QtPrinters.h"
#include "links/LinkTarget.h"
#include "links/LinkTexts.h"

namespace {

using qlx::TLinkTarget;

const QString kGuidText = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

QUuid Guid() {
  QUuid guid;
  qlx::TextToGuid(kGuidText, guid);
  return guid;
}

TLinkTarget Expect(std::initializer_list<std::function<void(TLinkTarget&)>> AFields) {
  TLinkTarget target;
  for (const auto& set : AFields) set(target);
  return target;
}

struct TParseCase {
  QString Target;
  bool Internal;
  TLinkTarget Parts;
};

TEST(ParseLinkTarget, ReadsTheInternalFormsAndRefusesTheRest) {
  const std::vector<TParseCase> cases{
      {"", false, {}},
      {"#chapter 2", true, Expect({[](TLinkTarget& t) { t.Bookmark = "chapter 2"; }})},
      {"qlb://3/17", true, Expect({[](TLinkTarget& t) { t.NoteID = 3; t.ItemID = 17; }})},
      {"QLB://3/x", false, {}},
      {"qlx://" + kGuidText, true, Expect({[](TLinkTarget& t) { t.Guid = Guid(); }})},
      // The clipboard form: scheme and GUID in capitals.
      {"QLX://" + kGuidText.toUpper(), true, Expect({[](TLinkTarget& t) { t.Guid = Guid(); }})},
      {"qlx://" + kGuidText.toLower() + "#Part one", true,
       Expect({[](TLinkTarget& t) { t.Guid = Guid(); t.Bookmark = "Part one"; }})},
      // Numbers win over the GUID only in the jump, not in the parse: both are kept.
      {"qlx://P4/N9/" + kGuidText, true,
       Expect({[](TLinkTarget& t) { t.NoteID = 4; t.ItemID = 9; t.Guid = Guid(); }})},
      {"qlx:// p4 / n9 ", true, Expect({[](TLinkTarget& t) { t.NoteID = 4; t.ItemID = 9; }})},
      {"qlx://A12", true, Expect({[](TLinkTarget& t) { t.AttachID = 12; }})},
      {"qlx://B:intro:", true, Expect({[](TLinkTarget& t) { t.Bookmark = "intro"; }})},
      // A later piece overrides an earlier one; unknown pieces are ignored.
      {"qlx://N1/zzz/N2", true, Expect({[](TLinkTarget& t) { t.ItemID = 2; }})},
      // Malformed numbers or GUIDs are not followed.
      {"qlx://N1x", false, {}},
      {"qlx://{not-a-guid}", false, {}},
      {"qlx://N99999999999", false, {}},
      // Files named in a link that do not exist: a link into the open file.
      {"qlx:///no/such/dir/notes.qlx/" + kGuidText, true, Expect({[](TLinkTarget& t) { t.Guid = Guid(); }})},
      {"www.example.org", false, {}},
      {"http://example.org/?go=qlx://" + kGuidText, false, {}},
      {"see qlx://" + kGuidText, false, {}},
  };
  for (const TParseCase& c : cases) {
    TLinkTarget parts;
    parts.NoteID = 77;  // outputs start empty whatever they held
    EXPECT_EQ(qlx::ParseLinkTarget(c.Target, QString(), parts), c.Internal) << c.Target.toStdString();
    EXPECT_EQ(parts, c.Parts) << c.Target.toStdString();
  }
}

TEST(ParseLinkTarget, FindsOtherNotesFilesByAbsoluteOrRelativePath) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("my notes");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = QDir(folder).filePath("P1 plans {draft}.qlx");
  QFile touch(file);
  ASSERT_TRUE(touch.open(QIODevice::WriteOnly));
  touch.close();

  TLinkTarget parts;
  // Written by Copy Item Link (External): the path with its blanks as they are.
  ASSERT_TRUE(qlx::ParseLinkTarget(qlx::ExternalItemLinkTarget(file, Guid()), QString(), parts));
  EXPECT_EQ(parts.File, file);
  EXPECT_EQ(parts.Guid, Guid());

  ASSERT_TRUE(qlx::ParseLinkTarget("qlx://" + file + "/B:end:", QString(), parts));
  EXPECT_EQ(parts.File, file);
  EXPECT_EQ(parts.Bookmark, "end");

  // Relative to the notes file's folder, never to the working folder.
  ASSERT_TRUE(qlx::ParseLinkTarget("qlx://P1 plans {draft}.qlx/" + kGuidText, folder, parts));
  EXPECT_EQ(parts.File, file);
  EXPECT_EQ(parts.Guid, Guid());
  // Found in the working folder only: its first piece is then read as a
  // note number, which it is not, so the link is not followed.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder);
  EXPECT_FALSE(qlx::ParseLinkTarget("qlx://P1 plans {draft}.qlx/N3", dir.path(), parts));
  EXPECT_TRUE(parts.File.isEmpty());
  QDir::setCurrent(previous);
}

TEST(LinkTexts, WritesTargetsThatParseBack) {
  TLinkTarget parts;
  ASSERT_TRUE(qlx::ParseLinkTarget(qlx::ItemBookmarkTarget(Guid(), "a b"), QString(), parts));
  EXPECT_EQ(parts.Guid, Guid());
  EXPECT_EQ(parts.Bookmark, "a b");
  ASSERT_TRUE(qlx::ParseLinkTarget(qlx::AttachmentLinkTarget(5), QString(), parts));
  EXPECT_EQ(parts.AttachID, 5);
  EXPECT_EQ(qlx::ClipboardItemLinkTarget(Guid()), "QLX://" + kGuidText);

  EXPECT_EQ(qlx::FileLinkTarget("/tmp/a b#1.txt", "/home/u", false), "file:///tmp/a%20b%231.txt");
  EXPECT_EQ(qlx::FileLinkTarget("/home/u/docs/a b.txt", "/home/u/notes", true), "../docs/a b.txt");
  EXPECT_EQ(qlx::FolderLinkTarget("/home/u/docs", "/home/u/notes", false), "/home/u/docs");
  EXPECT_EQ(qlx::LocalPathOfTarget("file:///tmp/a%20b%231.txt", "/x"), "/tmp/a b#1.txt");
  EXPECT_EQ(qlx::LocalPathOfTarget("../docs/a b.txt", "/home/u/notes"), "/home/u/docs/a b.txt");
  EXPECT_EQ(qlx::LocalPathOfTarget("mailto:me@example.org", "/home/u/notes"), "");
}

TEST(LinkTexts, HintShowsTheLinkedItemsTitle) {
  const auto captionOf = [](const QUuid& AGuid) { return AGuid == Guid() ? QStringLiteral("Plans") : QString(); };
  EXPECT_EQ(qlx::LinkHint("qlx://" + kGuidText + "#when", captionOf), "Plans#when");
  EXPECT_EQ(qlx::LinkHint("qlx://" + kGuidText, captionOf), "Plans");
  EXPECT_EQ(qlx::LinkHint("qlx://{00000000-0000-0000-0000-000000000001}", captionOf),
            "qlx://{00000000-0000-0000-0000-000000000001}");
  const QString external = "qlx:///home/u/a.qlx/" + kGuidText;
  EXPECT_EQ(qlx::LinkHint(external, captionOf), external);
  EXPECT_EQ(qlx::LinkHint("https://example.org", captionOf), "https://example.org");
}

}  // namespace
