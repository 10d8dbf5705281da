// The item password: verifier, hint, reading enciphered pages, re-enciphering.
#include "TdmFixture.h"
#include "engine/VelSession.h"
#include "protection/ItemCipher.h"

namespace {

// Checks how the item password is stored, verified and applied. SetNotePass keeps a verifier and a
// hint in HeadTable, and PassIsRight compares a candidate with that verifier. Pages and
// attachments are enciphered by the tests with qlx::EncryptBytes before they are stored, so the
// expected bytes are known exactly. LoadRVFFromItem deciphers a page with the password held for
// the session, asking for it if there is none, while ReEncryptDB moves all flagged items from one
// password to another or back to plain.
const QByteArray kOld = QByteArrayLiteral("old pässword");
const QByteArray kNew = QByteArrayLiteral("new");

class PasswordTest : public TdmFixture {
 protected:
  void SetUp() override {
    TdmFixture::SetUp();
    NewFile();
    FNote = NewNote(QStringLiteral("N"));
  }

  int FNote = 0;
};

TEST_F(PasswordTest, VerifierAndHint) {
  EXPECT_FALSE(dm->HasNotePass());
  EXPECT_TRUE(Tdm::PassIsRight(QByteArray())) << "no password set: only the empty one fits";
  EXPECT_FALSE(Tdm::PassIsRight(QByteArrayLiteral("x")));

  dm->SetNotePass(kOld, QStringLiteral("the usual"));
  EXPECT_TRUE(dm->HasNotePass());
  // The verifier is binary, so it is fetched as hex text and turned back into bytes for the
  // comparison.
  EXPECT_EQ(QByteArray::fromHex(Value(QStringLiteral("select hex(NotePass) from HeadTable")).toLatin1()),
            qlx::HashItemPassword(kOld));
  EXPECT_TRUE(Tdm::PassIsRight(kOld));
  // The letters differ only in case, and that is enough to be refused, unlike with tag names.
  EXPECT_FALSE(Tdm::PassIsRight(QByteArrayLiteral("OLD PÄSSWORD")));
  EXPECT_FALSE(Tdm::PassIsRight(QByteArray()));
  EXPECT_EQ(Tdm::GetItemPassHint(), QStringLiteral("the usual"));

  // The search worker checks on its own read-only connection and session.
  {
    // The checks find their connection by database and session name, so both must be set before
    // Open. The block ends the second connection before the password is cleared below; db2 is
    // declared last and therefore goes before its session.
    TVelSession worker(QStringLiteral("worker"));
    TVelDatabase db2;
    db2.SetSessionName(worker.SessionName());
    db2.SetDatabaseName(QStringLiteral("db2"));
    db2.SetDatabaseFileName(dm->GetDatabaseFileName());
    db2.SetReadOnly(true);
    db2.Open();
    EXPECT_TRUE(Tdm::PassIsRight(kOld, QStringLiteral("db2"), worker.SessionName()));
    EXPECT_FALSE(Tdm::PassIsRight(kNew, QStringLiteral("db2"), worker.SessionName()));
    EXPECT_EQ(Tdm::GetItemPassHint(QStringLiteral("db2"), worker.SessionName()), QStringLiteral("the usual"));
  }

  // An empty password removes the verifier and the hint together, so the hint passed along with it
  // is not kept.
  dm->SetNotePass(QByteArray(), QStringLiteral("ignored"));
  EXPECT_FALSE(dm->HasNotePass());
  EXPECT_TRUE(Tdm::GetItemPassHint().isEmpty());
  EXPECT_TRUE(Tdm::PassIsRight(QByteArray()));
}

TEST_F(PasswordTest, LoadingPagesPlainEmptyAndEnciphered) {
  const QByteArray text = QByteArrayLiteral("a page of forty bytes, give or take ten.");
  const int plain = Item(FNote, 0, QStringLiteral("plain"));
  const int empty = Item(FNote, 0, QStringLiteral("empty"));
  const int locked = Item(FNote, 0, QStringLiteral("locked"));
  SetPage(FNote, plain, text);
  // The last argument sets the item's Encrypt flag, which is what makes loading decipher the page.
  // The bytes must already be enciphered.
  SetPage(FNote, locked, qlx::EncryptBytes(text, kOld), true);
  dm->SetNotePass(kOld, QString());
  EXPECT_EQ(Page(FNote, locked), qlx::EncryptBytes(text, kOld)) << "EditRVFDataWithEncrypt stores the bytes as given";
  EXPECT_TRUE(
      dm->GetItemRecords(FNote, StoreSql::Format("select * from Table#T where ID = %d", {locked})).front().Encrypt);

  auto load = [&](int item, QByteArray& out) {
    out.clear();
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    const bool ok = dm->LoadRVFFromItem(item, FNote, buffer);
    // The position must be back at the start after a failure as well as a success, so a caller can
    // read at once.
    EXPECT_EQ(buffer.pos(), 0);
    return ok;
  };
  QByteArray out;
  EXPECT_TRUE(load(plain, out));
  EXPECT_EQ(out, text);
  EXPECT_TRUE(load(empty, out)) << "a NULL page is an empty page";
  EXPECT_TRUE(out.isEmpty());
  EXPECT_FALSE(load(9999, out)) << "no such item";

  EXPECT_FALSE(load(locked, out)) << "no password, nobody to ask";
  int asked = 0;
  QByteArray answer = QByteArrayLiteral("wrong");
  // The callback holds references to both locals, so changing answer below changes its next reply
  // without installing it again.
  dm->OnAskItemPassword = [&] {
    ++asked;
    return answer;
  };
  EXPECT_FALSE(load(locked, out));
  EXPECT_TRUE(dm->SessionItemPassword().isEmpty()) << "a wrong password is not kept";
  answer = kOld;
  EXPECT_TRUE(load(locked, out));
  EXPECT_EQ(out, text);
  EXPECT_EQ(dm->SessionItemPassword(), kOld);
  // This third load with a callback installed finds the password in the session. The wrong and the
  // right answer are the two questions counted.
  EXPECT_TRUE(load(locked, out));
  EXPECT_EQ(asked, 2) << "the session password is asked for once";

  dm->CloseFile();
  EXPECT_TRUE(dm->SessionItemPassword().isEmpty()) << "closing forgets the item password";
}

TEST_F(PasswordTest, ReEncryptDBChangesAndClearsThePassword) {
  const QByteArray page = QByteArrayLiteral("thirty-five bytes of page contents.");
  const QByteArray packed = QByteArrayLiteral("packed attachment bytes!");  // 24 bytes: one block and a tail
  const int plain = Item(FNote, 0, QStringLiteral("plain"));
  const int locked = Item(FNote, 0, QStringLiteral("locked"));
  const int shortPage = Item(FNote, 0, QStringLiteral("short"));
  SetPage(FNote, plain, page);
  SetPage(FNote, locked, qlx::EncryptBytes(page, kOld), true);
  // Flagged as enciphered yet stored plain: data shorter than one cipher block is left alone, so
  // both passes below must return the same four bytes.
  SetPage(FNote, shortPage, QByteArrayLiteral("tiny"), true);
  const int file = Attach(FNote, locked, QStringLiteral("f.bin"), qlx::EncryptBytes(packed, kOld));
  // A link carries no data, and re-enciphering must not give it some.
  const int link = Attach(FNote, locked, QStringLiteral("link"), QByteArray(), 1, QString(), QStringLiteral("/tmp/x"));
  const int plainFile = Attach(FNote, plain, QStringLiteral("p.bin"), packed);
  ASSERT_TRUE(dm->CheckSpecialTable(QStringLiteral("Table65536"), true));
  const int binned = Item(Schema::kRecycleBinNoteID, 0, QStringLiteral("binned"));
  SetPage(Schema::kRecycleBinNoteID, binned, qlx::EncryptBytes(page, kOld), true);
  dm->SetNotePass(kOld, QString());

  // The flag of the owning item decides what is rewritten. The attachment f.bin follows its locked
  // item, while p.bin belongs to a plain one and keeps its bytes.
  dm->ReEncryptDB(kOld, kNew);
  EXPECT_EQ(Page(FNote, locked), qlx::EncryptBytes(page, kNew));
  EXPECT_EQ(Page(FNote, shortPage), QByteArrayLiteral("tiny")) << "under one block stays as it is";
  EXPECT_EQ(Page(Schema::kRecycleBinNoteID, binned), qlx::EncryptBytes(page, kNew)) << "the bin follows the password";
  EXPECT_EQ(Page(FNote, plain), page);
  EXPECT_EQ(AttachData(file), qlx::EncryptBytes(packed, kNew));
  EXPECT_TRUE(AttachData(link).isEmpty());
  EXPECT_EQ(AttachData(plainFile), packed);
  // The locked and the short page. The binned item is flagged as well but lies in the table of
  // another note.
  EXPECT_EQ(dm->GetEncryptItemCount(FNote), 2);

  // The old password is now kNew, as the first pass left it. An empty new one deciphers the data
  // and takes the Encrypt flag off, in the bin too.
  dm->ReEncryptDB(kNew, QByteArray());
  for (int note : {FNote, Schema::kRecycleBinNoteID})
    EXPECT_EQ(Int(QStringLiteral("select count(*) from Table%1 where Encrypt = True").arg(note)), 0);
  EXPECT_EQ(Page(FNote, locked), page);
  EXPECT_EQ(Page(Schema::kRecycleBinNoteID, binned), page);
  EXPECT_EQ(AttachData(file), packed);
  EXPECT_EQ(AttachData(plainFile), packed);
}

}  // namespace
