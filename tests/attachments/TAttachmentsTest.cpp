/*
 * Exercises attachments end to end on a notes file with one plain and one enciphered item. Files
 * created in the test folder are added, saved, moved, updated, renamed, listed and written to a
 * temporary folder through TAttachments, and the results are checked against the stored records
 * and bytes in dm. The enciphered item depends on the session password, so tests that forget it
 * expect a refusal. Such refusals are checked by comparing the whole database file before and
 * after.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "attachments/EAttachmentError.h"
#include "attachments/TAttachmentFolder.h"
#include "attachments/TAttachments.h"
#include "engine/VelConnection.h"
#include "protection/ItemCipher.h"
#include "store/TdmFixture.h"

namespace {

const QByteArray kItemPassword = QByteArrayLiteral("item secret");

// The fixed seed makes runs repeatable, and it also means that a shorter result is a prefix of a
// longer one.
QByteArray Random(qsizetype size) {
  QByteArray bytes(size, '\0');
  QRandomGenerator generator(7);
  for (char& c : bytes) c = char(generator.bounded(256));
  return bytes;
}

// The marker text keeps a file that cannot be opened distinct from one that is empty.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class TAttachmentsTest : public TdmFixture {
 protected:
  // The base SetUp has to run first, since TAttachments is built on its dm. The secret item's
  // page, the note password and the session password all use the same key; without the session
  // password, attachments of that item could not be added or read.
  void SetUp() override {
    TdmFixture::SetUp();
    attachments = std::make_unique<TAttachments>(*dm);
    NewFile();
    note = NewNote(QStringLiteral("Note"));
    plainItem = Item(note, 0, QStringLiteral("plain"));
    secretItem = Item(note, 0, QStringLiteral("secret"));
    SetPage(note, secretItem, qlx::EncryptBytes(QByteArray("page bytes"), kItemPassword), true);
    dm->SetNotePass(kItemPassword, QString());
    dm->SetSessionItemPassword(kItemPassword);
  }

  // A name may contain a subfolder, but that folder must exist already because QFile does not
  // create it. The file is closed on return, so its contents are complete before the path is used.
  QString Source(const QString& name, const QByteArray& bytes) {
    const QString path = Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // The raw database file, compared before and after a refused operation to show that nothing was
  // written.
  QByteArray FileBytes() { return ReadFile(dm->GetDatabaseFileName()); }

  // Expects exactly one attachment. If none was added it returns a default item, so that the test
  // reports the failure instead of reading from an empty vector.
  TAttachItem AddOne(int item, const QString& path, TAttachKind kind = akEmbedded, bool relative = false) {
    const std::vector<TAttachItem> added = attachments->Add(note, item, kind, {path}, relative);
    EXPECT_EQ(added.size(), 1u);
    return added.empty() ? TAttachItem() : added.front();
  }

  // Removes the previous output first; otherwise bytes left by an earlier call could pass for the
  // result of this one.
  QByteArray Saved(int attachID) {
    const QString out = Path(QStringLiteral("out.bin"));
    QFile::remove(out);
    EXPECT_TRUE(attachments->Save(attachID, out));
    return ReadFile(out);
  }

  std::unique_ptr<TAttachments> attachments;
  int note = 0, plainItem = 0, secretItem = 0;
};

TEST_F(TAttachmentsTest, EmbeddedFilesRoundTripPlainAndEnciphered) {
  const QByteArray data = QByteArray(40000, 'z') + Random(30000);
  const QString source = Source(QStringLiteral("data.bin"), data);
  for (int item : {plainItem, secretItem}) {
    SCOPED_TRACE(item == plainItem ? "plain" : "enciphered");
    const TAttachItem added = AddOne(item, source);
    EXPECT_EQ(added.Name, QStringLiteral("data.bin"));
    EXPECT_EQ(added.Size, data.size());
    EXPECT_FALSE(added.IsLink());
    const QByteArray stored = dm->GetAttachData(added.AID)->readAll();
    EXPECT_EQ(added.PackSize, stored.size());
    // Enciphering is the outer layer, so the secret item's bytes must be deciphered before they
    // can be checked as a zlib stream.
    const QByteArray packed = item == secretItem ? qlx::DecryptBytes(stored, kItemPassword) : stored;
    EXPECT_TRUE(AttachmentPacking::IsIntact(packed, data.size()));
    EXPECT_EQ(Saved(added.AID), data);
  }
  Reopen();
  // The session password is set again after reopening, before the enciphered item's attachments
  // are loaded.
  dm->SetSessionItemPassword(kItemPassword);
  EXPECT_EQ(attachments->Load(note, secretItem).size(), 1u);
}

TEST_F(TAttachmentsTest, AnEncipheredItemIsNeverWrittenOrReadWithoutTheKey) {
  const TAttachItem added = AddOne(secretItem, Source(QStringLiteral("a.txt"), "secret text"));
  dm->ForgetItemPassword();
  // Taken after the first attachment is stored and the password forgotten, so that any difference
  // at the end comes from the three refused calls.
  const QByteArray before = FileBytes();
  EXPECT_THROW(attachments->Add(note, secretItem, akEmbedded, {Source(QStringLiteral("b.txt"), "more")}, false),
               EAttachmentError);
  EXPECT_THROW(Saved(added.AID), EAttachmentError);
  EXPECT_THROW(attachments->Update(added.AID, Source(QStringLiteral("c.txt"), "changed")), EAttachmentError);
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(TAttachmentsTest, LinksStoreTheirTargetAndSaveCopiesOrNothing) {
  QDir(Path(QString())).mkpath(QStringLiteral("docs/sub"));
  const QString file = Source(QStringLiteral("docs/target.txt"), "target text");
  const TAttachItem absolute = AddOne(plainItem, file, akFileLink);
  EXPECT_EQ(absolute.Target, QFileInfo(file).absoluteFilePath());
  EXPECT_EQ(absolute.Name, QStringLiteral("target.txt"));
  const TAttachItem relative = AddOne(plainItem, file, akFileLink, true);
  // With the relative flag the stored target is the path below the test folder, and ResolveTarget
  // turns it back into the absolute path.
  EXPECT_EQ(relative.Target, QStringLiteral("docs/target.txt"));
  EXPECT_EQ(attachments->ResolveTarget(relative.Target), QFileInfo(file).absoluteFilePath());
  const TAttachItem folder = AddOne(plainItem, Path(QStringLiteral("docs/sub")), akFolderLink);
  EXPECT_EQ(folder.Name, QStringLiteral("sub"));
  // Saving a file link copies the bytes of its target. A folder link has no bytes to copy, so Save
  // returns false and must not leave an empty file behind.
  EXPECT_EQ(Saved(relative.AID), QByteArray("target text"));
  EXPECT_FALSE(attachments->Save(folder.AID, Path(QStringLiteral("folder.out"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("folder.out"))));
  // Paths that are not of the kind's sort are skipped.
  EXPECT_TRUE(attachments->Add(note, plainItem, akFolderLink, {file}, false).empty());
  EXPECT_TRUE(attachments->Add(note, plainItem, akEmbedded, {Path(QStringLiteral("missing"))}, false).empty());
  // Deleting a link leaves its target alone.
  attachments->Delete({absolute.AID, relative.AID});
  EXPECT_EQ(ReadFile(file), QByteArray("target text"));
  // Three links were added and two deleted, so just the folder link is left; the skipped paths
  // above added no entries either.
  EXPECT_EQ(attachments->Load(note, plainItem).size(), 1u);
}

TEST_F(TAttachmentsTest, AFailedSaveKeepsTheExistingFile) {
  const TAttachItem added = AddOne(plainItem, Source(QStringLiteral("d.bin"), Random(5000)));
  const QString existing = Source(QStringLiteral("keep.bin"), "precious");
  // Damage the stored data: the save fails and the old file stays.
  QByteArray damaged = dm->GetAttachData(added.AID)->readAll();
  // The exclusive or with a non-zero value is certain to change the byte, while the length stays
  // the same, so the damage can be found from the content alone.
  damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
  QBuffer stream(&damaged);
  stream.open(QIODevice::ReadOnly);
  dm->EditAttachData(added.AID, stream);
  EXPECT_THROW(attachments->Save(added.AID, existing), EAttachmentError);
  // The stored data has to be proved good before the destination is replaced, or the user would
  // lose the old file to a failed save.
  EXPECT_EQ(ReadFile(existing), QByteArray("precious"));
}

TEST_F(TAttachmentsTest, MovingConvertsBetweenEncipheredAndPlainItems) {
  const QByteArray data = Random(20000);
  const TAttachItem a = AddOne(plainItem, Source(QStringLiteral("m.bin"), data));
  const QByteArray plainStored = dm->GetAttachData(a.AID)->readAll();
  // Move returns how many attachments changed their item, so a move to the item that already holds
  // the attachment counts as 0.
  EXPECT_EQ(attachments->Move({a.AID}, note, plainItem), 0);
  EXPECT_EQ(attachments->Move({a.AID}, note, secretItem), 1);
  // The packed bytes are enciphered as they stand, without being packed anew, so moving back to
  // the plain item restores exactly the first stored bytes.
  EXPECT_EQ(dm->GetAttachData(a.AID)->readAll(), qlx::EncryptBytes(plainStored, kItemPassword));
  EXPECT_EQ(Saved(a.AID), data);
  EXPECT_EQ(attachments->Move({a.AID}, note, plainItem), 1);
  EXPECT_EQ(dm->GetAttachData(a.AID)->readAll(), plainStored);
  // Without the key the move into the enciphered item is refused as a whole.
  dm->ForgetItemPassword();
  const QByteArray before = FileBytes();
  EXPECT_THROW(attachments->Move({a.AID}, note, secretItem), EAttachmentError);
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(TAttachmentsTest, UpdateReplacesTheDataAndSizes) {
  const TAttachItem a = AddOne(secretItem, Source(QStringLiteral("u.txt"), "first"));
  const QByteArray changed = Random(9000);
  const TAttachItem updated = attachments->Update(a.AID, Source(QStringLiteral("u2.txt"), changed));
  EXPECT_EQ(updated.Size, changed.size());
  EXPECT_EQ(updated.PackSize, dm->GetAttachData(a.AID)->readAll().size());
  // Update takes the data from u2.txt but keeps the name the attachment already had.
  EXPECT_EQ(updated.Name, QStringLiteral("u.txt"));
  EXPECT_EQ(Saved(a.AID), changed);
}

TEST_F(TAttachmentsTest, RenameCleansNamesAndCommentsKeepQuotes) {
  const TAttachItem a = AddOne(plainItem, Source(QStringLiteral("r.txt"), "r"));
  // Outer spaces are trimmed and the characters ':' and '?' each become '_', so "  a:b?.txt " ends
  // up as "a_b_.txt".
  EXPECT_EQ(attachments->Rename(a.AID, QStringLiteral("  a:b?.txt ")), QStringLiteral("a_b_.txt"));
  // A name with nothing left after trimming is rejected with an empty result; the record read
  // below still has the earlier name.
  EXPECT_EQ(attachments->Rename(a.AID, QStringLiteral("   ")), QString());
  // The quote and the backslash must both come back unchanged, which fails if the text is not
  // escaped properly on its way into the database.
  attachments->Comment(a.AID, QStringLiteral("it's \\ done"));
  const TAttachRecord record = dm->GetAttachRecord(a.AID);
  EXPECT_EQ(record.Name, QStringLiteral("a_b_.txt"));
  EXPECT_EQ(record.Cmt, QStringLiteral("it's \\ done"));
}

TEST_F(TAttachmentsTest, TheListFiltersByEveryWord) {
  const int other = NewNote(QStringLiteral("Other"));
  const int otherItem = Item(other, 0, QStringLiteral("x"));
  AddOne(plainItem, Source(QStringLiteral("Report 2024.pdf"), "1"));
  AddOne(plainItem, Source(QStringLiteral("photo.png"), "2"));
  attachments->Add(other, otherItem, akEmbedded, {Source(QStringLiteral("report-old.txt"), "3")}, false);
  // Reduces List to its names, in the order returned; a note ID of 0 searches across the notes.
  const auto names = [&](int noteID, const QStringList& words, bool fromStart, bool caseSensitive) {
    QStringList result;
    for (const auto& entry : attachments->List(noteID, words, fromStart, caseSensitive)) result << entry.Item.Name;
    return result;
  };
  EXPECT_EQ(names(0, {}, false, false).size(), 3);
  EXPECT_EQ(names(0, {QStringLiteral("report")}, false, false),
            (QStringList{QStringLiteral("Report 2024.pdf"), QStringLiteral("report-old.txt")}));
  EXPECT_EQ(names(0, {QStringLiteral("report")}, false, true), QStringList{QStringLiteral("report-old.txt")});
  // Every word has to occur: "Report 2024.pdf" contains both "rep" and "24", while photo.png
  // contains neither.
  EXPECT_EQ(names(note, {QStringLiteral("rep"), QStringLiteral("24")}, false, false),
            QStringList{QStringLiteral("Report 2024.pdf")});
  // With fromStart a match inside a word is not enough, so "port" does not find "Report".
  EXPECT_EQ(names(0, {QStringLiteral("port")}, true, false), QStringList());
  // A lone quote is ordinary search text; no name contains one, so the result is empty rather than
  // an SQL error.
  EXPECT_EQ(names(0, {QStringLiteral("'")}, false, false), QStringList());
  const auto entries = attachments->List(other, {}, false, false);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.front().ItemID, otherItem);
}

TEST_F(TAttachmentsTest, HostileStoredNamesStayInsideTheFolder) {
  const TAttachItem a = AddOne(plainItem, Source(QStringLiteral("h.txt"), "hostile"));
  TAttachmentFolder folder;
  const QStringList names = {QStringLiteral("../x"),  QStringLiteral("/etc/x"), QString(),
                             QStringLiteral("."),     QStringLiteral(".."),     QStringLiteral("..\\..\\y"),
                             QStringLiteral("a/../b")};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    // Sets the name directly in the table, going around the cleaning in Rename, as a file from
    // elsewhere could contain such names. WriteToFolder must therefore clean the name itself.
    dm->ExecSQL(StoreSql::Format("update attach set Name = '%s' where AID = %d", {StoreSql::Esc(name), a.AID}));
    const QString written = attachments->WriteToFolder(a.AID, folder);
    // The parent must be the folder itself, not merely something below it, so separators in a name
    // may not create subfolders.
    EXPECT_EQ(QFileInfo(written).absolutePath(), QDir(folder.Path()).absolutePath());
    EXPECT_EQ(ReadFile(written), QByteArray("hostile"));
  }
  // The folder is private and goes with everything in it.
  EXPECT_EQ(QFileInfo(folder.Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  const QString path = folder.Path();
  folder.Remove();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(TAttachmentsTest, OpeningTwiceGivesTheSecondCopyANumberedName) {
  const TAttachItem a = AddOne(plainItem, Source(QStringLiteral("twice.tar.gz"), "t"));
  TAttachmentFolder folder;
  const QString first = attachments->WriteToFolder(a.AID, folder);
  const QString second = attachments->WriteToFolder(a.AID, folder);
  EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("twice.tar.gz"));
  // The number goes before the last suffix, so the copy keeps its .gz ending and the first file is
  // not overwritten.
  EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("twice.tar_1.gz"));
}

TEST_F(TAttachmentsTest, DataLargerThanTheEngineStoresIsRefusedBeforeWriting) {
  AddOne(plainItem, Source(QStringLiteral("small.bin"), "s"));
  const QByteArray before = FileBytes();
  // Lowers the value limit of this one connection to 4096 bytes, so 20000 random bytes, which
  // hardly compress, exceed it without a huge test file.
  sqlite3_limit(dm->VelDatabase.Connection().Handle(), SQLITE_LIMIT_LENGTH, 4096);
  // Uses try and catch because the message is checked as well as the exception type.
  try {
    attachments->Add(note, plainItem, akEmbedded, {Source(QStringLiteral("big.bin"), Random(20000))}, false);
    FAIL() << "a value beyond the engine's limit was accepted";
  } catch (const EAttachmentError& error) {
    EXPECT_TRUE(error.Message().contains(QStringLiteral("too large"))) << error.Message().toStdString();
  }
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(attachments->Load(note, plainItem).size(), 1u);
}
