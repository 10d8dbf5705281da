/*
 * Checks TMRUList, which keeps recent files, recent folders and pinned favourites in an ini file.
 * Where stored entries matter, a test closes the list's block before it reads the ini or builds a
 * second list, so the results come from storage and not from the first list's memory. File names
 * go through Path into the fixture's folder. The last test needs no ini and checks only the menu
 * prefixes.
 */
#include "ConfigTestFiles.h"
#include "config/IniFile.h"
#include "config/TMRUList.h"

using qlx::IniFile;
using qlx::TMRUList;

class MRUListTest : public ConfigFolderTest {};

TEST_F(MRUListTest, RecentFilesMoveToTheTopAndKeepOneEntryWhateverTheCase) {
  IniFile ini(Path(QStringLiteral("q.ini")));
  {
    TMRUList list(ini);
    list.Add(QStringLiteral("/notes/a.qlx"));
    list.Add(QStringLiteral("/other/b.qlx"));
    // Matches the first entry when case is ignored, so it moves to the top with its new spelling
    // instead of making a third entry. Add also records the file's folder, and the folder list
    // follows the same rule.
    list.Add(QStringLiteral("/NOTES/A.qlx"));
    EXPECT_EQ(list.FileList(), (QStringList{QStringLiteral("/NOTES/A.qlx"), QStringLiteral("/other/b.qlx")}));
    EXPECT_EQ(list.FolderList(), (QStringList{QStringLiteral("/NOTES/"), QStringLiteral("/other/")}));
  }
  TMRUList again(ini);
  EXPECT_EQ(again.FileList(), (QStringList{QStringLiteral("/NOTES/A.qlx"), QStringLiteral("/other/b.qlx")}));
}

TEST_F(MRUListTest, ListsAreStoredInTheirSectionsAndReadUpToTheFirstGap) {
  // The asterisk in Fav0 marks a folder. MRU2 exists but is empty, and that already counts as the
  // gap.
  WriteBytes(QStringLiteral("q.ini"), "[Favorite]\r\nFav0=*/pinned/folder/\r\nFav1=/pinned/file.qlx\r\n"
                                      "[MRU]\r\nMRU1=/a.qlx\r\nMRU2=\r\nMRU3=/lost.qlx\r\n"
                                      "[MRUFolder]\r\nMRU1=/\r\n");
  IniFile ini(Path(QStringLiteral("q.ini")));
  {
    TMRUList list(ini);
    ASSERT_EQ(list.PinList().size(), 2);
    EXPECT_TRUE(list.PinList()[0].IsFolder);
    EXPECT_EQ(list.PinList()[0].Path, QStringLiteral("/pinned/folder/"));
    EXPECT_FALSE(list.PinList()[1].IsFolder);
    EXPECT_EQ(list.FileList(), QStringList{QStringLiteral("/a.qlx")});
    // The new pin goes to the front, so the folder moves from Fav0 to Fav1. The removal then takes
    // out the old file pin despite its different case, which leaves two entries and no Fav2.
    list.Pin(QStringLiteral("/a.qlx"), false);
    list.Remove(QStringLiteral("/PINNED/FILE.qlx"));
  }
  EXPECT_EQ(ini.ReadString(u"Favorite", u"Fav0"), QStringLiteral("/a.qlx"));
  EXPECT_EQ(ini.ReadString(u"Favorite", u"Fav1"), QStringLiteral("*/pinned/folder/"));
  EXPECT_FALSE(ini.ValueExists(u"Favorite", u"Fav2"));
  EXPECT_EQ(ini.ReadString(u"MRU", u"MRU1"), QStringLiteral("/a.qlx"));
  EXPECT_FALSE(ini.ValueExists(u"MRU", u"MRU3"));  // the entry past the gap was never read
  EXPECT_EQ(ini.ReadString(u"MRUFolder", u"MRU1"), QStringLiteral("/"));
}

TEST_F(MRUListTest, RemovingARecentFolderKeepsItsFavourite) {
  IniFile ini(Path(QStringLiteral("q.ini")));
  {
    TMRUList list(ini);
    list.AddFolder(QStringLiteral("/keep/"));
    list.AddFolder(QStringLiteral("/notes/"));
    list.Pin(QStringLiteral("/notes/"), true);
    list.RemoveFolder(QStringLiteral("/NOTES/"));
  }
  TMRUList again(ini);
  EXPECT_EQ(again.FolderList(), QStringList{QStringLiteral("/keep/")});
  EXPECT_TRUE(again.IsPinned(QStringLiteral("/notes/")));
}

TEST_F(MRUListTest, UnchangedListsWriteNothing) {
  const QByteArray text = "[MRU]\r\nMRU1=/a.qlx\r\nMRU2=\r\nMRU3=/kept.qlx\r\n";
  WriteBytes(QStringLiteral("q.ini"), text);
  {
    IniFile ini(Path(QStringLiteral("q.ini")));
    TMRUList list(ini);
    // A mere query must not cause a write: a rewritten list would lose MRU3, which lies past the
    // gap.
    EXPECT_FALSE(list.IsPinned(QStringLiteral("/a.qlx")));
  }
  EXPECT_EQ(ReadBytes(QStringLiteral("q.ini")), text);
}

TEST(MRUListPrefixTest, EntriesAreNumberedThenLetteredThenBlank) {
  // Positions count from zero: 0 to 8 give the digits 1 to 9, 9 gives 0, and 10 to 35 give A to Z.
  const std::pair<int, const char16_t*> cases[] = {{0, u"&1 "}, {8, u"&9 "}, {9, u"&0 "},
                                                   {10, u"&A "}, {35, u"&Z "}, {36, u" "}, {39, u" "}};
  for (const auto& [position, prefix] : cases)
    EXPECT_EQ(TMRUList::AcceleratorPrefix(position), QString::fromUtf16(prefix)) << position;
}
