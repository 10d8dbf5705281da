// File and item passwords, the lock panel and Tree -> Encrypt through the real
// window on real notes files.

#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/window/StatusImages.h"
#include "WindowFixture.h"
#include "app/window/PasswordDialogs.h"
#include "app/window/TLockPanel.h"
#include "app/window/TMainActions.h"
#include "app/window/TMainStatusBar.h"
#include "editor/PageFormat.h"
#include "editor/widget/TPageEditor.h"
#include "engine/VelTable.h"
#include "protection/ItemCipher.h"
#include "protection/PasswordHint.h"
#include "store/Schema.h"
#include "store/StoreSql.h"
#include "tree/TItemTreeModel.h"
#include "tree/TItemTreeView.h"

namespace images = qlx::StatusImageNumber;

namespace {


// The last character takes two bytes in UTF-8. The cipher gets these bytes while the dialogs get
// text, so the password only matches if the typed text is turned back into UTF-8.
const QByteArray kItemPassword = QByteArrayLiteral("item pass \xC3\xA9");

// Looks the box up by its object name. If there is none, the ASSERT returns before the pointer is
// used, but the calling test goes on.
void SetBox(QWidget& AParent, const char* AName, const QString& AText) {
  auto* box = AParent.findChild<QLineEdit*>(QString::fromLatin1(AName));
  ASSERT_NE(box, nullptr) << AName;
  box->setText(AText);
}

// QBuffer wants a pointer to a byte array it may change, hence the copy. The stream lives only for
// the duration of the call, so AWrite must not keep it.
void WriteBytes(const QByteArray& ABytes, const std::function<void(QIODevice&)>& AWrite) {
  QByteArray copy = ABytes;
  QBuffer stream(&copy);
  stream.open(QIODevice::ReadOnly);
  AWrite(stream);
}

// Records and closes every message box shown while it lives.
class TMessageWatch {
 public:
  // A modal box runs its own event loop, in which the timer keeps firing, so the box is closed
  // while the code that opened it is still waiting. Other dialogs fail the cast and are left
  // alone. The timer is a member, so watching ends with the object.
  TMessageWatch() {
    FTimer.setInterval(10);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Shown << box->text();
        box->reject();
      }
    });
    FTimer.start();
  }
  QStringList Shown;

 private:
  QTimer FTimer;
};

}  // namespace

// MakeFile builds a file directly through the store and closes it; Open then loads it in the
// window, which works on the same dm. The tests can therefore act through the window and compare
// the raw stored bytes with plainPages. Items are named by index: 0 is A1, 2 is A3.
class TfMPasswordsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    setting->AutoBackup = false;
  }

  // Note "Alpha" with items A1, A2, A3, each with a page of its own; A1 has
  // an embedded attachment. AEnciphered items are stored enciphered under
  // kItemPassword, which then is the file's item password.
  QString MakeFile(const QString& AFilePassword = QString(), const QList<int>& AEnciphered = {}) {
    const QString file = Path(QStringLiteral("secrets.qlx"));
    Tdm& store = *dm;
    store.CreateFile(file, AFilePassword);
    alpha = MakeNote(QStringLiteral("Alpha"));
    for (int order = 0; order < 3; ++order) {
      const QString caption = QStringLiteral("A%1").arg(order + 1);
      const int id = MakeItem(alpha, 0, order, caption);
      items << id;
      plainPages[id] = qlx::PageFromPlainText(QStringLiteral("The page of %1, long enough for several blocks.").arg(caption));
      // Every page is first stored plain; those listed in AEnciphered are overwritten further
      // down.
      WriteBytes(plainPages[id], [&](QIODevice& stream) { store.EditRVFData(alpha, id, stream); });
    }
    // The attachment table has to be there before the INSERT below writes to it.
    store.CheckSpecialTable(Schema::kAttachTable, true);
    store.ExecSQL(StoreSql::Format("INSERT INTO Attach (PID, NID, Name, Flag) VALUES (%d, %d, 'a.bin', 0)",
                                   {alpha, items[0]}));
    QList<int> attachments;
    // The row is inserted without data, so its ID is looked up first and the bytes are written
    // under that ID. With no row found, value(0) gives 0.
    store.GetAttachIDList(alpha, items[0], attachments);
    attachID = attachments.value(0);
    const bool firstEnciphered = AEnciphered.contains(0);
    // The attachment follows its item: it is enciphered exactly when A1 is.
    WriteBytes(firstEnciphered ? qlx::EncryptBytes(kAttachData, kItemPassword) : kAttachData,
               [&](QIODevice& stream) { store.EditAttachData(attachID, stream); });
    for (int index : AEnciphered) {
      const int id = items[index];
      // The bytes are enciphered here, before they are handed to the store, so the page must not
      // already be in cipher form.
      WriteBytes(qlx::EncryptBytes(plainPages[id], kItemPassword),
                 [&](QIODevice& stream) { store.EditRVFDataWithEncrypt(alpha, id, stream, true); });
    }
    // Without enciphered items the file gets no item password at all. The test that sets the first
    // one through Encrypt relies on this.
    if (!AEnciphered.isEmpty()) store.SetNotePass(kItemPassword, QStringLiteral("the usual one"));
    // Closed here so that the window opens the file itself, with the password check that belongs
    // to it.
    store.CloseFile();
    return file;
  }

  void Open(const QString& AFile, const QString& APassword = QString()) {
    Window().NoteFileOpen(AFile, APassword, -1, -1);
    ASSERT_TRUE(Window().FileIsOpen());
  }

  TItemTreeModel& Model() { return *Window().ActiveNote()->Model; }
  // The index is looked up by ID on each call, as a model index should not be kept across changes
  // to the model or a reopened file.
  QModelIndex Node(int AIndex) { return Model().IndexOfID(items[AIndex]); }

  void Select(const QList<int>& AIndexes) {
    TItemTreeView* view = Window().ActiveNote()->View;
    view->clearSelection();
    // Selecting through the selection model does not move the current item. The focus stays where
    // JumpToItem put it, so tests can encrypt items other than the focused one.
    for (int index : AIndexes) view->selectionModel()->select(Node(index), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // Returns the bytes as they are stored, without deciphering, which lets a test tell an
  // enciphered page from a plain one.
  QByteArray StoredPage(int AIndex) {
    auto blob = dm->GetRVFData(alpha, items[AIndex]);
    const QByteArray page = blob->readAll();
    dm->FreeBLOBStream(std::move(blob));
    return page;
  }

  QByteArray StoredAttachment() {
    return dm->GetAttachData(attachID)->readAll();
  }

  int EncipheredRows() { return dm->GetEncryptItemCount(alpha); }

  // Runs Tree -> Encrypt on the selection, giving APassword when asked.
  void Encrypt(const QByteArray& APassword) {
    OnDialog<TItemPasswordDialog>([&](TItemPasswordDialog& d) { SetBox(d, "edtPassword", QString::fromUtf8(APassword)); });
    Window().Actions()->Action(u"TreeEncrypt")->trigger();
  }

  // File Password with the four boxes filled; returns the message shown
  // afterwards.
  QString SetFilePassword(const QString& AOld, const QString& ANew, const QString& AHint) {
    OnDialog<TSetFilePasswordDialog>([&](TSetFilePasswordDialog& d) {
      SetBox(d, "edtOldPass", AOld);
      SetBox(d, "edtNewPass", ANew);
      SetBox(d, "edtConfirmPass", ANew);
      SetBox(d, "edtHint", AHint);
    });
    // The watch starts just before the command and ends with this method. Messages are joined by
    // line breaks, so comparing the result with one sentence also proves that no second message
    // appeared.
    TMessageWatch watch;
    Window().Actions()->Action(u"ActionFilePassword")->trigger();
    return watch.Shown.join(QLatin1Char('\n'));
  }

  // Both conditions count: a panel shown while the page is still visible is not a lock.
  bool LockShown() { return Window().LockPanel()->isVisible() && !Window().Editor()->isVisible(); }

  const QByteArray kAttachData = QByteArrayLiteral("attachment bytes: 0123456789abcdef0123456789");
  int attachID = 0;
  QList<int> items;
  // Keyed by item ID, not by index, hence plainPages[items[index]] in the tests.
  std::map<int, QByteArray> plainPages;
};

// --- File password ---------------------------------------------------------------------------

TEST_F(TfMPasswordsTest, OldPasswordOnFileWithoutPasswordIsRefused) {
  Open(MakeFile());
  bool stayedOpen = false;
  Answer(QMessageBox::Ok);
  OnDialog<TSetFilePasswordDialog>(
      [&](TSetFilePasswordDialog& d) {
        SetBox(d, "edtOldPass", QStringLiteral("guess"));
        SetBox(d, "edtNewPass", QStringLiteral("new"));
        SetBox(d, "edtConfirmPass", QStringLiteral("new"));
        // accept() is called inside the callback so that its outcome can be read at once: an
        // accepted dialog would be hidden, a refused one is still visible.
        d.accept();
        stayedOpen = d.isVisible();
      },
      false);
  Window().Actions()->Action(u"ActionFilePassword")->trigger();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(answered.contains(QStringLiteral("The old password you entered is incorrect!"))) << answered.toStdString();
  EXPECT_TRUE(Window().FileIsOpen());
  // The refused attempt must not have given the file the new password either.
  EXPECT_TRUE(dm->VelDatabase.Password().isEmpty());
}

TEST_F(TfMPasswordsTest, FilePasswordIsSetChangedAndRemoved) {
  const QString file = MakeFile();
  Open(file);
  Window().JumpToItem(alpha, items[1]);
  dm->OnAskFilePassword = [](const QString&, bool, QString&) { return false; };  // a wrong password opens nothing
  // Closes the file and tries to open it again. After a false result no file is open, so each
  // refused password is followed by a successful opening before the next change.
  auto opensWith = [&](const QString& APassword) {
    Window().NoteFileClose(true);
    Window().NoteFileOpen(file, APassword, -1, -1);
    return Window().FileIsOpen();
  };

  EXPECT_EQ(SetFilePassword(QString(), QStringLiteral("s3cret"), QStringLiteral("my hint")),
            QStringLiteral("The password has been changed."));
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(Model().Info(Window().FocusedNode()).ID, items[1]);  // reopened where it was
  EXPECT_EQ(qlx::ReadPasswordHint(file), QStringLiteral("my hint"));
  EXPECT_FALSE(opensWith(QString()));
  ASSERT_TRUE(opensWith(QStringLiteral("s3cret")));

  // Entering the same password again is reported as no change and must not look like a successful
  // one.
  EXPECT_EQ(SetFilePassword(QStringLiteral("s3cret"), QStringLiteral("s3cret"), QString()),
            QStringLiteral("Nothing to change, the new password is same as old password."));
  EXPECT_EQ(SetFilePassword(QStringLiteral("s3cret"), QStringLiteral("other"), QString()),
            QStringLiteral("The password has been changed."));
  // The change was made with an empty hint box, which removes the earlier "my hint".
  EXPECT_TRUE(qlx::ReadPasswordHint(file).isEmpty());
  EXPECT_FALSE(opensWith(QStringLiteral("s3cret")));
  ASSERT_TRUE(opensWith(QStringLiteral("other")));

  // An empty new password takes the protection off, and the file then opens without one.
  EXPECT_EQ(SetFilePassword(QStringLiteral("other"), QString(), QString()), QStringLiteral("The password has been changed."));
  EXPECT_TRUE(opensWith(QString()));
  // All three items have come through setting, changing and removing the password.
  EXPECT_EQ(Model().NodeCount(), 3);
}

TEST_F(TfMPasswordsTest, CancelAtOpeningLeavesNoFileAndNoMessage) {
  const QString file = MakeFile(QStringLiteral("pw"));
  dm->OnAskFilePassword = AskFilePassword;
  QString caption;
  OnDialog<TFilePasswordDialog>([&](TFilePasswordDialog& d) { caption = d.windowTitle(); }, false);
  // The watch reacts to message boxes only, so it does not interfere with the password dialog,
  // which is answered by the callback above.
  TMessageWatch watch;
  Window().NoteFileOpen(file, QString(), -1, -1);
  EXPECT_EQ(caption, QStringLiteral("File Access Password (secrets.qlx)"));
  EXPECT_FALSE(Window().FileIsOpen());
  // Cancelling is a choice and not an error, so nothing may be shown after it.
  EXPECT_TRUE(watch.Shown.isEmpty()) << watch.Shown.join(u'|').toStdString();
  EXPECT_TRUE(Window().OpenFileName().isEmpty());
}

// Answers the password prompts of one run from a list of passwords (then
// Cancel) and records, in order, each prompt ("ask") and each message.
class TPromptScript {
 public:
  // One timer answers both kinds of window in the order they appear, which is what makes Seen a
  // faithful record of the sequence.
  explicit TPromptScript(QStringList APasswords) : FPasswords(std::move(APasswords)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // This test must come first: a QMessageBox is also a QDialog and would otherwise be taken
      // for a password prompt.
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        Seen << box->text();
        box->accept();
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        Seen << QStringLiteral("ask");
        // With the list used up the prompt is cancelled, so one refusal too many ends the run
        // instead of asking forever.
        if (FPasswords.isEmpty()) {
          dialog->reject();
          return;
        }
        SetBox(*dialog, "edtPassword", FPasswords.takeFirst());
        // Queued so that this callback returns before the dialog is accepted. Should accept() open
        // a message box that waits, the timer can fire again and close it.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
    });
    FTimer.start(10);
  }
  QStringList Seen;

 private:
  QStringList FPasswords;
  QTimer FTimer;
};

// Every prompt says that a refused password was wrong, with the same words
// as the lock panel, before it asks again.
TEST_F(TfMPasswordsTest, EveryPromptSaysWhenThePasswordWasWrong) {
  // A2 is enciphered so that the file has an item password as well; Encrypt then asks for it
  // instead of offering to set one.
  const QString file = MakeFile(QStringLiteral("s3cret"), {1});
  dm->OnAskFilePassword = AskFilePassword;
  const QString wrong = QStringLiteral("Incorrect password!");
  {
    TPromptScript script({QStringLiteral("guess"), QStringLiteral("s3cret")});
    Window().NoteFileOpen(file, QString(), -1, -1);
    ASSERT_TRUE(Window().FileIsOpen());
    // "guess" gives the first prompt and the message, "s3cret" answers the second prompt, and
    // nothing follows.
    EXPECT_EQ(script.Seen, (QStringList{QStringLiteral("ask"), wrong, QStringLiteral("ask")}));
  }
  Window().JumpToItem(alpha, items[0]);
  Select({0});
  {
    TPromptScript script({QStringLiteral("guess"), QString::fromUtf8(kItemPassword)});
    Window().Actions()->Action(u"TreeEncrypt")->trigger();
    EXPECT_EQ(script.Seen, (QStringList{QStringLiteral("ask"), wrong, QStringLiteral("ask")}));
    // A2 was enciphered from the start and A1 joins it, but only after the right password.
    EXPECT_EQ(EncipheredRows(), 2);
  }
}

// --- Tree -> Encrypt and the item password ------------------------------------------------------

TEST_F(TfMPasswordsTest, EncryptAndDecryptFollowTheFirstSelectedItem) {
  Open(MakeFile(QString(), {1}));  // A2 enciphered, the item password set
  Window().JumpToItem(alpha, items[0]);
  ASSERT_FALSE(LockShown());

  Select({0, 1, 2});  // A1 plain: A1 and A3 are enciphered, A2 is left as it is
  Encrypt(kItemPassword);
  EXPECT_EQ(EncipheredRows(), 3);
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_TRUE(Model().Info(Node(index)).Encrypt);
    const QByteArray stored = StoredPage(index);
    EXPECT_NE(stored, plainPages[items[index]]);
    // Deciphering once must give the plain page. For A2 this proves that it was not enciphered a
    // second time.
    EXPECT_EQ(qlx::DecryptBytes(stored, kItemPassword), plainPages[items[index]]);
  }
  EXPECT_NE(StoredAttachment(), kAttachData);
  EXPECT_EQ(qlx::DecryptBytes(StoredAttachment(), kItemPassword), kAttachData);
  EXPECT_TRUE(LockShown());  // the focused item went behind the lock panel
  EXPECT_EQ(Window().MainStatusBar()->PanelImage(5), images::kEncryptedLocked);

  Select({2});
  Encrypt(kItemPassword);  // A3 back to plain
  Select({0, 1, 2});       // A1 enciphered: A1 and A2 deciphered, A3 left plain
  Encrypt(kItemPassword);
  // The count goes from 3 to 2 with A3, then to 0. Had the second run switched each item over, A3
  // would have been enciphered again.
  EXPECT_EQ(EncipheredRows(), 0);
  for (int index : {0, 1, 2}) EXPECT_EQ(StoredPage(index), plainPages[items[index]]) << index;
  EXPECT_EQ(StoredAttachment(), kAttachData);
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(Window().MainStatusBar()->PanelImage(5), images::kNotEncrypted);
  // The focused page comes back by itself once its item is plain, with no unlocking.
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("The page of A1, long enough for several blocks."));
}

TEST_F(TfMPasswordsTest, EncryptInFileWithoutItemPasswordSetsIt) {
  Open(MakeFile());
  Window().JumpToItem(alpha, items[2]);
  // A2 is selected while A3 keeps the focus, so the editor must stay unlocked at the end.
  Select({1});
  Answer(QMessageBox::Ok);  // "Set Item Password"
  // Both answers are registered before the command: the message comes first, and accepting it
  // leads to this dialog.
  OnDialog<TSetItemPasswordDialog>([](TSetItemPasswordDialog& d) {
    // There is no item password yet, so there is no old one to enter.
    EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("edtOldPass"))->isEnabled());
    SetBox(d, "edtNewPass", QStringLiteral("fresh"));
    SetBox(d, "edtConfirmPass", QStringLiteral("fresh"));
    SetBox(d, "edtHint", QStringLiteral("new hint"));
  });
  Window().Actions()->Action(u"TreeEncrypt")->trigger();
  EXPECT_TRUE(answered.contains(QStringLiteral("To encrypt an item, you need set an item password")));
  EXPECT_TRUE(dm->HasNotePass());
  EXPECT_TRUE(Tdm::PassIsRight(QByteArrayLiteral("fresh")));
  EXPECT_EQ(Tdm::GetItemPassHint(), QStringLiteral("new hint"));
  // The one command both sets the password and then enciphers the selected item with it.
  EXPECT_EQ(qlx::DecryptBytes(StoredPage(1), QByteArrayLiteral("fresh")), plainPages[items[1]]);
  EXPECT_FALSE(LockShown());  // the focused item was not among them
}

TEST_F(TfMPasswordsTest, ClearingItemPasswordLeavesEveryItemPlain) {
  Open(MakeFile(QString(), {0, 2}));
  Window().JumpToItem(alpha, items[0]);
  ASSERT_TRUE(LockShown());
  Answer(QMessageBox::Yes);  // "Do you want to clear item password?"
  OnDialog<TSetItemPasswordDialog>([](TSetItemPasswordDialog& d) {
    // Only the old password is filled in. The new one stays empty, which is what brings up the
    // question about clearing.
    SetBox(d, "edtOldPass", QString::fromUtf8(kItemPassword));
  });
  Window().Actions()->Action(u"ActionItemPassword")->trigger();
  EXPECT_TRUE(answered.contains(QStringLiteral("Do you want to clear item password?")));
  EXPECT_FALSE(dm->HasNotePass());
  EXPECT_EQ(EncipheredRows(), 0);
  for (int index : {0, 1, 2}) {
    // The flag in the tree and the bytes in the store are checked separately, since both have to
    // be changed for each item.
    EXPECT_FALSE(Model().Info(Node(index)).Encrypt) << index;
    EXPECT_EQ(StoredPage(index), plainPages[items[index]]) << index;
  }
  EXPECT_EQ(StoredAttachment(), kAttachData);
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("The page of A1, long enough for several blocks."));
}

// --- Lock panel ------------------------------------------------------------------------------

TEST_F(TfMPasswordsTest, LockPanelUnlocksOnlyWithTheRightPasswordAndLocksAgain) {
  Open(MakeFile(QString(), {0}));
  Window().JumpToItem(alpha, items[0]);
  TLockPanel& panel = *Window().LockPanel();
  ASSERT_TRUE(LockShown());
  // The text is not merely hidden behind the panel; the editor does not hold it at all.
  EXPECT_TRUE(Window().Editor()->toPlainText().isEmpty());
  EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("edtItemPassHint"))->text(), QStringLiteral("the usual one"));
  EXPECT_EQ(Window().MainStatusBar()->PanelImage(5), images::kEncryptedLocked);

  SaveShot(Window(), QStringLiteral("lock-panel"));

  auto* box = panel.findChild<QLineEdit*>(QStringLiteral("edtItemPassword"));
  box->setText(QStringLiteral("wrong"));
  Answer(QMessageBox::Ok);
  panel.findChild<QPushButton*>(QStringLiteral("btnUnlock"))->click();
  EXPECT_TRUE(answered.startsWith(QStringLiteral("Incorrect password!")));
  EXPECT_TRUE(LockShown());
  // The wrong entry stays in the box and is selected, so typing replaces it.
  EXPECT_EQ(box->selectedText(), QStringLiteral("wrong"));
  // A refused password must not be remembered for the session.
  EXPECT_TRUE(dm->SessionItemPassword().isEmpty());

  box->setText(QString::fromUtf8(kItemPassword));
  // The Return key has to do the same as the Unlock button used above.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FALSE(LockShown());
  // The box is emptied after success, so the password does not stay behind in the panel.
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(Window().MainStatusBar()->PanelImage(5), images::kEncryptedUnlocked);
  EXPECT_EQ(Window().Editor()->toPlainText(), QStringLiteral("The page of A1, long enough for several blocks."));

  // A page edited while unlocked is stored enciphered.
  Window().Editor()->moveCursor(QTextCursor::End);
  Window().Editor()->insertPlainText(QStringLiteral(" More."));
  Window().NoteFileSave();
  // The stored bytes are deciphered first and then read as a page; a page saved plain would not
  // give the expected text.
  EXPECT_EQ(qlx::PagePlainText(qlx::DecryptBytes(StoredPage(0), kItemPassword)),
            QStringLiteral("The page of A1, long enough for several blocks. More."));

  // Sends the signal that a click on the panel with the lock image gives. Locking again must also
  // forget the session password and empty the editor, or the page could be reached without asking.
  emit Window().MainStatusBar()->PanelClicked(5);
  EXPECT_TRUE(LockShown());
  EXPECT_TRUE(dm->SessionItemPassword().isEmpty());
  EXPECT_TRUE(Window().Editor()->toPlainText().isEmpty());
}
