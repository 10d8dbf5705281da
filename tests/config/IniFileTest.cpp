/*
 * Exercises IniFile against real files: typed reading with defaults, writing, string lists,
 * damaged input, encodings and the cases where saving must be refused. Changes stay in memory
 * until UpdateFile or the destructor saves them, so many tests close an instance in an inner block
 * and then look at the bytes or open a second instance. A refused or failed save turns the
 * instance read-only for the rest of its life.
 */
#include "config/IniFile.h"

#include "ConfigTestFiles.h"

#include <QRandomGenerator>
#include <memory>

#include "support/FileSizeLimit.h"

namespace qlx {
namespace {

class IniFileTest : public ConfigFolderTest {
 protected:
  std::unique_ptr<IniFile> Open(const QString& name = QStringLiteral("test.ini")) const {
    return std::make_unique<IniFile>(Path(name));
  }
};

TEST_F(IniFileTest, ReadsWithProfileSemantics) {
  // Names match without regard to case or outer blanks, the first of two equal keys wins, and a
  // repeated section adds its keys to the earlier one. Only the first = splits a line, so Formula
  // yields a=b==c.
  WriteBytes("test.ini",
             "; a comment line\r\n"
             "[Main]\r\n"
             "Name=first\r\n"
             "NAME=second, ignored like the profile functions do\r\n"
             "Formula=a=b==c\r\n"
             "Quoted=\"double\" and 'single' quotes\r\n"
             "Spaced=inner   spaces kept\r\n"
             "  Padded  =value\r\n"
             ";Commented=no\r\n"
             "Empty=\r\n"
             "[other]\r\n"
             "x=1\r\n"
             "[MAIN]\r\n"
             "Later=from the repeated section\r\n");
  const auto ini = Open();
  struct Case {
    const char16_t* Section;
    const char16_t* Key;
    QString Expected;
  };
  // Empty reads as an empty string and not as the default, because its key exists; Commented gets
  // the default since its line starts with a semicolon.
  const Case cases[] = {
      {u"main", u"name", "first"},
      {u"MAIN", u"Formula", "a=b==c"},
      {u"Main", u"quoted", "\"double\" and 'single' quotes"},
      {u"Main", u"Spaced", "inner   spaces kept"},
      {u"Main", u"Padded", "value"},
      {u"Main", u" padded ", "value"},
      {u"Main", u"Later", "from the repeated section"},
      {u"OTHER", u"X", "1"},
      {u"Main", u"Commented", "<default>"},
      {u"Main", u"Empty", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini->ReadString(c.Section, c.Key, "<default>"), c.Expected)
        << QStringView(c.Section).toString().toStdString() << "/"
        << QStringView(c.Key).toString().toStdString();
  EXPECT_EQ(ini->ReadSections(), QStringList({"Main", "other"}));
  EXPECT_EQ(ini->ReadSection(u"main"),
            QStringList({"Name", "Formula", "Quoted", "Spaced", "Padded", "Empty", "Later"}));
  EXPECT_EQ(ini->ReadSectionValues(u"other"), QStringList({"x=1"}));
  EXPECT_TRUE(ini->SectionExists(u"OTHER"));
  EXPECT_TRUE(ini->ValueExists(u"main", u"empty"));
  EXPECT_FALSE(ini->ValueExists(u"main", u"Commented"));
}

TEST_F(IniFileTest, ReadsTypedValuesOrTheDefault) {
  struct Case {
    const char* Text;
    int Integer;     // default 7
    bool Boolean;    // default true
    double Float;    // default 0.5
    quint32 Color;   // default 0x1FFFFFFF
  };
  // Each text is read as four types. $FFFFFFFF is taken as 32-bit hex and gives the integer -1,
  // while decimal 4294967295 is too large for an int and yields the default 7, though it still
  // fits a colour. 4294967296 is 2^32 and too large for both. Hex does not count as a float, a
  // comma works as the decimal point, and nan and inf are rejected.
  const Case cases[] = {
      {"42", 42, true, 42, 42},
      {" -3 ", -3, true, -3, quint32(-3)},
      {"0", 0, false, 0, 0},
      {"0x1F", 31, true, 0.5, 31},
      {"$FFFFFFFF", -1, true, 0.5, 0xFFFFFFFF},
      {"-16777208", -16777208, true, -16777208, 0xFF000008},
      {"4294967295", 7, true, 4294967295.0, 0xFFFFFFFF},
      {"4294967296", 7, true, 4294967296.0, 0x1FFFFFFF},
      {"True", 7, true, 0.5, 0x1FFFFFFF},
      {"false", 7, false, 0.5, 0x1FFFFFFF},
      {"2.75", 7, true, 2.75, 0x1FFFFFFF},
      {"2,75", 7, true, 2.75, 0x1FFFFFFF},
      {"12abc", 7, true, 0.5, 0x1FFFFFFF},
      {"nan", 7, true, 0.5, 0x1FFFFFFF},
      {"inf", 7, true, 0.5, 0x1FFFFFFF},
      {"", 7, true, 0.5, 0x1FFFFFFF},
  };
  QByteArray text = "[T]\r\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    text += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].Text + "\r\n";
  WriteBytes("test.ini", text);
  const auto ini = Open();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const QString key = "k" + QString::number(i);
    SCOPED_TRACE(cases[i].Text);
    EXPECT_EQ(ini->ReadInteger(u"T", key, 7), cases[i].Integer);
    // The default is true, so only the rows 0 and false prove that the text was really parsed.
    EXPECT_EQ(ini->ReadBool(u"T", key, true), cases[i].Boolean);
    EXPECT_EQ(ini->ReadFloat(u"T", key, 0.5), cases[i].Float);
    EXPECT_EQ(ini->ReadColor(u"T", key, 0x1FFFFFFF), cases[i].Color);
  }
  EXPECT_EQ(ini->ReadInteger(u"T", u"missing", 7), 7);
  // k0 holds 42, which is not a date, so the fallback must come back.
  const QDateTime fallback(QDate(2001, 2, 3), QTime(4, 5, 6));
  EXPECT_EQ(ini->ReadDateTime(u"T", u"k0", fallback), fallback);
}

TEST_F(IniFileTest, WrittenValuesReadBackFromTheFile) {
  const QDateTime when(QDate(2024, 12, 31), QTime(23, 59, 58));
  {
    auto ini = Open();
    ini->WriteString(u"S", u"Text", u"a=b \"q\" 'x' inner  spaces");
    ini->WriteString(u"S", u"Unicode", u"Grüße ☃");
    ini->WriteInteger(u"S", u"Int", -12345);
    ini->WriteBool(u"S", u"Bool", true);
    ini->WriteFloat(u"S", u"Float", 0.1);
    ini->WriteColor(u"S", u"Color", 0xFF000008);
    ini->WriteDateTime(u"S", u"When", when);
    EXPECT_TRUE(ini->IsModified());
    EXPECT_TRUE(ini->UpdateFile());
    EXPECT_FALSE(ini->IsModified());
  }
  const auto ini = Open();
  EXPECT_EQ(ini->ReadString(u"s", u"text"), QStringLiteral("a=b \"q\" 'x' inner  spaces"));
  EXPECT_EQ(ini->ReadString(u"S", u"Unicode"), QStringLiteral("Grüße ☃"));
  EXPECT_EQ(ini->ReadInteger(u"S", u"Int", 0), -12345);
  EXPECT_TRUE(ini->ReadBool(u"S", u"Bool", false));
  EXPECT_EQ(ini->ReadFloat(u"S", u"Float", 0), 0.1);
  // 0xFF000008 has its top bit set, so as a signed 32-bit number it is 0xFF000008 - 2^32 =
  // -16777208. Reading has to turn that negative text back into the same unsigned colour.
  EXPECT_EQ(ini->ReadColor(u"S", u"Color", 0), 0xFF000008u);
  EXPECT_EQ(ini->ReadDateTime(u"S", u"When", {}), when);
  // The encodings on disk: booleans 1/0, colours as signed decimal.
  const QByteArray bytes = ReadBytes("test.ini");
  EXPECT_TRUE(bytes.contains("Bool=1\r\n"));
  EXPECT_TRUE(bytes.contains("Color=-16777208\r\n"));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
  {
    auto ini = Open();
    // These names are dropped without an error. Written as they are, they would be read back as
    // another key, a section header, a comment or a broken line.
    ini->WriteString(u"S", u"a=b", u"x");
    ini->WriteString(u"S", u"two\nlines", u"x");
    ini->WriteString(u"S", u"[Fake]", u"x");
    ini->WriteString(u"S", u";hidden", u"x");
    ini->WriteString(u"S", u"", u"x");
    ini->WriteString(u"Bad\r\nSection", u"k", u"x");
    // In a value each line break becomes one space, with \r\n counted as a single break, so the
    // text after it cannot start a line of its own.
    ini->WriteString(u"S", u"Value", u"line one\r\n[Injected]\r\nk=v");
  }
  const auto ini = Open();
  EXPECT_EQ(ini->ReadSections(), QStringList({"S"}));
  EXPECT_EQ(ini->ReadSection(u"S"), QStringList({"Value"}));
  EXPECT_EQ(ini->ReadString(u"S", u"Value"), QStringLiteral("line one [Injected] k=v"));
}

TEST_F(IniFileTest, WriteIfDifferentRemovesAKeySetBackToItsDefault) {
  WriteBytes("test.ini", "[S]\r\nKeep=1\r\n");
  auto ini = Open();
  ini->WriteStringDefault(u"S", u"Str", u"dflt", u"other");
  ini->WriteIntegerDefault(u"S", u"Int", 5, 6);
  ini->WriteBoolDefault(u"S", u"Bool", true, false);
  ini->WriteFloatDefault(u"S", u"Float", 2.5, 3.25);
  ini->WriteColorDefault(u"S", u"Color", kNoColor, kColorWindow);
  ASSERT_TRUE(ini->UpdateFile());
  EXPECT_EQ(Open()->ReadSection(u"S"), QStringList({"Keep", "Str", "Int", "Bool", "Float", "Color"}));

  // The third argument is the default and the fourth the new value. They are equal here, so each
  // call deletes its key instead of storing the value.
  ini->WriteStringDefault(u"S", u"Str", u"dflt", u"dflt");
  ini->WriteIntegerDefault(u"S", u"Int", 5, 5);
  ini->WriteBoolDefault(u"S", u"Bool", true, true);
  ini->WriteFloatDefault(u"S", u"Float", 2.5, 2.50);
  ini->WriteColorDefault(u"S", u"Color", kNoColor, kNoColor);
  ASSERT_TRUE(ini->UpdateFile());
  // Keep was not touched and survives. A saved section ends with a blank line, hence the second
  // \r\n.
  EXPECT_EQ(ReadBytes("test.ini"), QByteArray("[S]\r\nKeep=1\r\n\r\n"));

  // Strings compare exactly: case matters.
  ini->WriteStringDefault(u"S", u"Str", u"dflt", u"DFLT");
  EXPECT_TRUE(ini->ValueExists(u"S", u"Str"));
}

TEST_F(IniFileTest, SavesOnlyWhenTheContentChanges) {
  {
    // Deleting something that is absent does not count as a change, so the destructor creates no
    // file.
    auto ini = Open();
    ini->DeleteKey(u"S", u"absent");
    ini->EraseSection(u"Absent");
  }
  EXPECT_FALSE(QFile::exists(Path("test.ini")));
  // A damaged file is left alone when nothing was changed.
  WriteBytes("test.ini", "junk\r\n[S]\r\nk=1\r\n");
  {
    auto ini = Open();
    // k already holds 1, so writing 1 again is no change and triggers no save.
    ini->WriteString(u"S", u"k", u"1");
  }
  EXPECT_EQ(ReadBytes("test.ini"), QByteArray("junk\r\n[S]\r\nk=1\r\n"));
}

TEST_F(IniFileTest, StringListsAreQuotedCappedAndStopAtTheFirstGap) {
  auto ini = Open();
  QStringList thirty;
  for (int i = 0; i < 30; ++i) thirty << QStringLiteral("entry %1").arg(i);
  thirty[1] = "it's \"quoted\" = 'twice'";
  // Only the first 20 of the 30 entries are stored, as Find0 to Find19.
  ini->WriteStringList(u"Find", u"Find", thirty);
  // Apostrophes inside an entry are doubled: it's becomes it''s, and the ''' at the end is one
  // doubled apostrophe followed by the closing quote. Double quotes stay as they are.
  EXPECT_EQ(ini->ReadString(u"Find", u"Find1"), QStringLiteral("'it''s \"quoted\" = ''twice'''"));
  EXPECT_EQ(ini->ReadSection(u"Find").size(), 20);
  EXPECT_EQ(ini->ReadStringList(u"Find", u"Find"), thirty.mid(0, 20));

  // Writing a shorter list removes the rest of the old one.
  ini->WriteStringList(u"Find", u"Find", {"only"});
  EXPECT_EQ(ini->ReadSection(u"Find"), QStringList({"Find0"}));

  QByteArray sixty = "[Find]\r\n";
  for (int i = 0; i <= 60; ++i) sixty += "Find" + QByteArray::number(i) + "='x" + QByteArray::number(i) + "'\r\n";
  WriteBytes("long.ini", sixty);
  // The file holds 61 entries, Find0 to Find60, and the number read back must be exactly
  // kMaxListRead.
  EXPECT_EQ(Open("long.ini")->ReadStringList(u"Find", u"Find").size(), IniFile::kMaxListRead);

  WriteBytes("gaps.ini", "[L]\r\nP0='a'\r\nP1=plain\r\nP2=''\r\nP3='after the gap'\r\n");
  // P2 is present but dequotes to an empty string, and that counts as the gap, so P3 is not
  // reached. P1 shows that unquoted text is accepted as well.
  EXPECT_EQ(Open("gaps.ini")->ReadStringList(u"L", u"P"), QStringList({"a", "plain"}));
}

TEST_F(IniFileTest, DequotesLikeTheListFormatWrites) {
  // Text that starts with an apostrophe is read up to the first one that is not doubled, and the
  // rest is ignored. If there is no such closing quote, the text comes back unchanged, opening
  // quote included.
  const std::pair<const char16_t*, QString> cases[] = {
      {u"'plain'", "plain"},
      {u"'it''s'", "it's"},
      {u"''''", "'"},
      {u"'closed' trailing", "closed"},
      {u"'unterminated", "'unterminated"},
      {u"bare text", "bare text"},
      {u"", ""},
  };
  for (const auto& [quoted, expected] : cases) EXPECT_EQ(IniFile::DequotedString(quoted), expected);
  for (const QString& text : {QString("a'b''c"), QString("'"), QString()})
    EXPECT_EQ(IniFile::DequotedString(IniFile::QuotedString(text)), text);
}

TEST_F(IniFileTest, EraseSectionListStopsAtTheFirstMissingSection) {
  WriteBytes("test.ini", "[Obj0]\r\na=1\r\n[Obj1]\r\na=1\r\n[Obj3]\r\na=1\r\n[Other]\r\na=1\r\n");
  auto ini = Open();
  ini->EraseSectionList(u"Obj");
  EXPECT_EQ(ini->ReadSections(), QStringList({"Obj3", "Other"}));
}

TEST_F(IniFileTest, GarbageAndTruncatedFilesYieldTheirValidLines) {
  QByteArray junk;
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator random(20240601);
  for (int i = 0; i < 4096; ++i) junk += char(random.bounded(256));
  junk.replace('\n', 'x').replace('\r', 'x');
  WriteBytes("junk.ini", junk + "\n[Good]\nkey=value\n" + junk + "\nnumber=12\n[Bad" + junk);
  {
    const auto ini = Open("junk.ini");
    EXPECT_EQ(ini->ReadString(u"Good", u"key"), QStringLiteral("value"));
    // number follows a junk line, which must neither end the Good section nor stop the reading.
    EXPECT_EQ(ini->ReadInteger(u"Good", u"number", 0), 12);
    EXPECT_EQ(ini->ReadInteger(u"Good", u"missing", 9), 9);
  }
  // Cut in the middle of a key, of a value and of a section header.
  const QByteArray full = "[A]\r\nfirst=1\r\nsecond=22222\r\n[B]\r\nthird=3\r\n";
  for (const qsizetype cut : {qsizetype(2), qsizetype(10), qsizetype(22), qsizetype(31)}) {
    WriteBytes("cut.ini", full.left(cut));
    const auto ini = Open("cut.ini");
    // The header and its line break take 5 bytes and first=1 takes 7, so the value is complete
    // from byte 12 on: cuts at 22 and 31 keep it, while 2 and 10 end before the = sign. third
    // starts after byte 31 and is lost in all four cases.
    EXPECT_EQ(ini->ReadInteger(u"A", u"first", -1), cut >= 12 ? 1 : -1) << cut;
    EXPECT_EQ(ini->ReadInteger(u"B", u"third", -1), -1) << cut;
  }
  // Random bytes in bulk: loading never fails, and saving afterwards gives a clean file.
  for (int round = 0; round < 20; ++round) {
    QByteArray bytes;
    const int size = random.bounded(2000);
    for (int i = 0; i < size; ++i) bytes += char(random.bounded(256));
    WriteBytes("fuzz.ini", bytes);
    auto ini = Open("fuzz.ini");
    // A new key forces the save; without a change the file would be left as it is.
    ini->WriteString(u"After", u"k", u"v");
    ASSERT_TRUE(ini->UpdateFile());
    EXPECT_EQ(Open("fuzz.ini")->ReadString(u"After", u"k"), QStringLiteral("v"));
  }
}

TEST_F(IniFileTest, ReadsUtf16AndSingleByteFiles) {
  const QString text = QStringLiteral("[S]\r\nname=Grüße\r\n");
  QByteArray utf16("\xFF\xFE", 2);
  utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  WriteBytes("utf16.ini", utf16);
  EXPECT_EQ(Open("utf16.ini")->ReadString(u"S", u"name"), QStringLiteral("Grüße"));
  // In Latin-1, ü and ß are the bytes FC and DF, which are not valid UTF-8 here. With no byte
  // order mark either, the file has to be read as single-byte text.
  WriteBytes("latin1.ini", text.toLatin1());
  EXPECT_EQ(Open("latin1.ini")->ReadString(u"S", u"name"), QStringLiteral("Grüße"));
  // The UTF-8 mark must be skipped; left in place it would stand before the [ and hide the section
  // header.
  WriteBytes("bom.ini", "\xEF\xBB\xBF[S]\r\nname=x\r\n");
  EXPECT_EQ(Open("bom.ini")->ReadString(u"S", u"name"), QStringLiteral("x"));
}

TEST_F(IniFileTest, AReadOnlyFileIsReadButNeverWritten) {
  const QByteArray original = "[S]\r\nName=kept\r\nCount=3\r\n";
  WriteBytes("test.ini", original);
  MakeReadOnly("test.ini");
  {
    auto ini = Open();
    EXPECT_TRUE(ini->IsReadOnly());
    EXPECT_EQ(ini->ReadString(u"S", u"Name"), QStringLiteral("kept"));
    // Neither UpdateFile nor the destructor at the end of the block may carry these changes to the
    // disk.
    ini->WriteInteger(u"S", u"Count", 4);
    ini->EraseSection(u"S");
    EXPECT_FALSE(ini->UpdateFile());
  }
  EXPECT_EQ(ReadBytes("test.ini"), original);
  EXPECT_EQ(FolderEntries(), QStringList({"test.ini"}));
}

TEST_F(IniFileTest, AFileTurnedReadOnlyAfterLoadingIsNotWritten) {
  const QByteArray original = "[S]\r\nName=kept\r\n";
  WriteBytes("test.ini", original);
  auto ini = Open();
  EXPECT_FALSE(ini->IsReadOnly());
  MakeReadOnly("test.ini");
  ini->WriteString(u"S", u"Name", u"changed");
  // The file was writable when it was loaded, so saving must not rely on what loading saw. The
  // refusal also turns IsReadOnly to true.
  EXPECT_FALSE(ini->UpdateFile());
  EXPECT_TRUE(ini->IsReadOnly());
  EXPECT_EQ(ini->ReadString(u"S", u"Name"), QStringLiteral("changed"));  // this run still sees it
  EXPECT_EQ(ReadBytes("test.ini"), original);
}

TEST_F(IniFileTest, AFailedWriteMakesTheFileReadOnlyForTheRestOfTheRun) {
  auto ini = Open("missing-folder/test.ini");
  ini->WriteString(u"S", u"k", u"v");
  EXPECT_FALSE(ini->UpdateFile());
  EXPECT_TRUE(ini->IsReadOnly());
  // Creating the folder removes the cause of the failure, yet the instance does not try again: one
  // failed save blocks the later ones, including the destructor's, which ini.reset() runs.
  ASSERT_TRUE(QDir(Folder()).mkdir("missing-folder"));
  ini->WriteString(u"S", u"k", u"again");
  EXPECT_FALSE(ini->UpdateFile());
  ini.reset();
  EXPECT_FALSE(QFile::exists(Path("missing-folder/test.ini")));
}

TEST_F(IniFileTest, AnUnreadableFileIsNeverReplaced) {
  // A folder where the file should be: it cannot be read, so writing would
  // throw away settings this run never saw.
  ASSERT_TRUE(QDir(Folder()).mkdir("test.ini"));
  auto ini = Open();
  // A missing file counts as empty and may be created, but a path that exists and cannot be read
  // makes the instance read-only from the start.
  EXPECT_TRUE(ini->IsReadOnly());
  ini->WriteString(u"S", u"k", u"v");
  EXPECT_FALSE(ini->UpdateFile());
  EXPECT_TRUE(QFileInfo(Path("test.ini")).isDir());
}

TEST_F(IniFileTest, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  const QByteArray original = "[S]\r\nName=old\r\n";
  WriteBytes("test.ini", original);
  auto ini = Open();
  ini->WriteString(u"S", u"Name", QString(200000, u'x'));
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(ini->UpdateFile());
  }
  EXPECT_TRUE(ini->IsReadOnly());
  // A save that wrote straight into the file would have left it cut short at this point. The
  // folder listing below confirms that no partial file stays behind either.
  EXPECT_EQ(ReadBytes("test.ini"), original);
  EXPECT_EQ(FolderEntries(), QStringList({"test.ini"}));
}

TEST_F(IniFileTest, ASuccessfulSaveLeavesNoTemporaryFilesAndKeepsPermissions) {
  WriteBytes("test.ini", "[S]\r\nk=1\r\n");
  ASSERT_TRUE(QFile::setPermissions(Path("test.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QFileDevice::Permissions before = QFile::permissions(Path("test.ini"));
  {
    auto ini = Open();
    ini->WriteString(u"S", u"k", u"2");
  }
  EXPECT_EQ(ReadBytes("test.ini"), QByteArray("[S]\r\nk=2\r\n\r\n"));
  EXPECT_EQ(FolderEntries(), QStringList({"test.ini"}));
  // A newly created file would get default permissions, so the owner-only setting has to be
  // carried over when the content is replaced.
  EXPECT_EQ(QFile::permissions(Path("test.ini")), before);
}

TEST_F(IniFileTest, TwoInstancesKeepEachOthersChanges) {
  WriteBytes("test.ini", "[S]\r\nshared=0\r\ngone=1\r\n");
  auto first = Open();
  auto second = Open();
  first->WriteString(u"S", u"fromFirst", u"1");
  first->DeleteKey(u"S", u"gone");
  ASSERT_TRUE(first->UpdateFile());
  // second loaded the file before first saved, so its own copy still had gone=1 and lacked
  // fromFirst. Its save must apply just its own changes to what is on disk now; writing out its
  // whole copy would undo the work of first.
  second->WriteString(u"S", u"fromSecond", u"2");
  second->WriteString(u"S", u"shared", u"2");
  ASSERT_TRUE(second->UpdateFile());
  // The second instance now also sees the first one's changes.
  EXPECT_EQ(second->ReadString(u"S", u"fromFirst"), QStringLiteral("1"));
  const auto reread = Open();
  // shared keeps its place with the newer value, fromSecond is appended after fromFirst, and gone
  // does not come back.
  EXPECT_EQ(reread->ReadSectionValues(u"S"),
            QStringList({"shared=2", "fromFirst=1", "fromSecond=2"}));
}

}  // namespace
}  // namespace qlx
