// Compaction, repair and the Maintain dialog through the real window.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/window/TMaintainDialog.h"
#include "importexport/widget/TWaitDialog.h"
#include "protection/PasswordHint.h"
#include "store/Schema.h"
#include "tree/TItemTreeModel.h"

namespace {

// Runs the maintenance commands on a password-protected file and checks both the window afterwards
// and the file's bytes on disk. MakeFile builds the file through dm and closes it again, so that
// the tests open it through the window as a user would. Dialog handlers and box answers are set up
// before a command starts, because the command blocks in its own boxes until they are answered.
// Whole-file comparisons go through Bytes, which gives an empty array for a file it can't open.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TfMMaintainTest : public WindowFixture {
 protected:
  // A protected file with a hint: one note of three items, one more item in
  // the recycle bin when asked.
  QString MakeFile(bool ARecycled) {
    const QString file = Path(QStringLiteral("work.qlx"));
    dm->CreateFile(file, QStringLiteral("pw"));
    note = MakeNote(QStringLiteral("Work"));
    for (const char* title : {"One", "Two", "Three"}) MakeItem(note, 0, 0, QString::fromLatin1(title));
    if (ARecycled) {
      // The bin is a note with a fixed ID, made here before an item is put into it.
      MakeNote(QString(), Schema::kRecycleBinNoteID);
      MakeItem(Schema::kRecycleBinNoteID, 0, 0, QStringLiteral("Gone"));
    }
    // The hint is written by file name, so the file is closed first; the window also has to open
    // it by itself later.
    dm->CloseFile();
    qlx::WritePasswordHint(file, QStringLiteral("the usual"));
    return file;
  }

  // Answers the message boxes that come, in order, and keeps their texts.
  void AnswerInTurn(QList<QMessageBox::StandardButton> AButtons) {
    // The boxes run inside the command under test, which doesn't return meanwhile. A timer still
    // fires in their event loops, so it looks for a box every 10 ms.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [this, timer, AButtons]() mutable {
      // Other modal windows, such as the progress dialog, fail this cast and are left alone.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      texts << box->text();
      // AButtons must hold at least one answer, and the box must offer the button named. The
      // lambda owns its copy of the list and uses it up, one answer for each box.
      box->button(AButtons.takeFirst())->click();
      if (AButtons.isEmpty()) {
        timer->stop();
        timer->deleteLater();
      }
    });
    timer->start();
  }

  // Finds the note by its ID on each call, so the count comes from the tree open now, also after
  // the file was closed and reopened.
  int ItemsShown() { return Window().NoteOfID(note)->Model->NodeCount(); }

  int note = 0;
  QStringList texts;
};

TEST_F(TfMMaintainTest, TheDialogOffersWhatTheFileNeeds) {
  for (bool recycled : {false, true}) {
    SCOPED_TRACE(recycled ? "one item in the bin" : "empty bin");
    const QString file = MakeFile(recycled);
    Window().NoteFileOpen(file, QStringLiteral("pw"), -1, -1);
    ASSERT_TRUE(Window().FileIsOpen());
    // The checks sit in the handler, which wouldn't run at all without a dialog; this flag makes
    // that case fail.
    bool seen = false;
    OnDialog<TMaintainDialog>(
        [&](TMaintainDialog& ADialog) {
          seen = true;
          EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Maintain"));
          EXPECT_EQ(ADialog.EmptyRecycleBox()->text(),
                    QStringLiteral("&Empty Recycle Bin (%1 items)").arg(recycled ? 1 : 0));
          // Emptying is offered and ticked just when the bin holds something.
          EXPECT_EQ(ADialog.EmptyRecycleBox()->isEnabled(), recycled);
          EXPECT_EQ(ADialog.EmptyRecycleBox()->isChecked(), recycled);
          EXPECT_TRUE(ADialog.CompactBox()->isChecked());
          EXPECT_FALSE(ADialog.RepairBox()->isChecked());
          EXPECT_EQ(ADialog.BackupBox()->text(), QStringLiteral("&Backup File (Last backup: (None))"));
          EXPECT_FALSE(ADialog.BackupBox()->isChecked());
          if (recycled) SaveShot(ADialog, QStringLiteral("maintain-dialog"));
        },
        false);
    Window().MaintainCommand();
    EXPECT_TRUE(seen);
    // The next round makes work.qlx at the same path, so this one is closed and deleted first.
    ASSERT_TRUE(Window().NoteFileClose(true));
    QFile::remove(file);
  }
}

TEST_F(TfMMaintainTest, EverythingAtOnceKeepsTheNotesAndThePassword) {
  const QString file = MakeFile(true);
  Window().NoteFileOpen(file, QStringLiteral("pw"), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  setting->AutoBackup = false;  // only the backup asked for here
  OnDialog<TMaintainDialog>([](TMaintainDialog& ADialog) {
    // Compacting and, with an item in the bin, emptying are ticked already. With these two all
    // four steps run.
    ADialog.RepairBox()->setChecked(true);
    ADialog.BackupBox()->setChecked(true);
  });
  // The bin question, then the compaction and repair questions.
  AnswerInTurn({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok});
  Window().MaintainCommand();

  EXPECT_EQ(texts, (QStringList{"Are you sure you want to empty recycle bin(1 items)?",
                                "Do you want to compress the current file?", "Do you want to repair the current file?"}));
  ASSERT_TRUE(Window().FileIsOpen()) << "opened again after each step, with the password it had";
  EXPECT_EQ(Window().OpenFileName(), file);
  EXPECT_EQ(ItemsShown(), 3);
  EXPECT_EQ(dm->GetTabCount(Schema::kRecycleBinNoteID), 0);
  EXPECT_EQ(dm->VelDatabase.Password(), QStringLiteral("pw"));
  EXPECT_EQ(qlx::ReadPasswordHint(file), QStringLiteral("the usual"));
  const QStringList backups = QDir(folders.DefaultBackupDir()).entryList({QStringLiteral("work_Backup_*.qlx")});
  ASSERT_EQ(backups.size(), 1);
  // Emptying and compacting change the file, so equal bytes mean that the backup was made from the
  // finished file, after the other steps.
  EXPECT_EQ(Bytes(folders.DefaultBackupDir() + QLatin1Char('/') + backups.first()), Bytes(file));
}

TEST_F(TfMMaintainTest, AbortLeavesTheFileAsItWasAndOpensItAgain) {
  const QString file = MakeFile(false);
  Window().NoteFileOpen(file, QStringLiteral("pw"), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());
  // Opens and closes the file once before reading it, so that anything a plain open and close may
  // write is already part of "before".
  ASSERT_TRUE(Window().NoteFileClose(true));
  const QByteArray before = Bytes(file);
  Window().NoteFileOpen(file, QStringLiteral("pw"), -1, -1);
  ASSERT_TRUE(Window().FileIsOpen());

  // The user presses "Abort" as soon as the progress shows.
  QString message;
  bool othersBlocked = false;
  // Keeps the window's own handler, which is called at the end of the replacement.
  const auto showProgress = dm->OnMaintenanceProgress;
  dm->OnMaintenanceProgress = [&](int APercent) {
    auto* wait = Window().findChild<TWaitDialog*>();
    // An empty message also means "not pressed yet", so the button is clicked once, at the first
    // progress report that finds the dialog.
    if (wait && message.isEmpty()) {
      message = wait->MessageLabel()->text();
      othersBlocked = wait->isVisible() && QApplication::activeModalWidget() == wait;
      wait->SetProgress(APercent);
      SaveShot(*wait, QStringLiteral("wait-dialog"));
      wait->findChild<QPushButton*>(QStringLiteral("btnAbort"))->click();
    }
    // The window's handler runs after the click and its result is returned unchanged: the
    // replacement watches and presses, and leaves the decision to stop to the original.
    return showProgress(APercent);
  };
  AnswerInTurn({QMessageBox::Ok});
  // The command returns true even though the rebuild was aborted.
  EXPECT_TRUE(Window().CompactCommand());

  EXPECT_EQ(message, QStringLiteral("Compacting File..."));
  EXPECT_TRUE(othersBlocked);
  EXPECT_EQ(Window().findChild<TWaitDialog*>(), nullptr) << "the dialog goes with the rebuild";
  ASSERT_TRUE(Window().FileIsOpen());
  EXPECT_EQ(ItemsShown(), 3);
  ASSERT_TRUE(Window().NoteFileClose(true));
  // The comparison is made after closing, as "before" was, so both are taken in the same state.
  EXPECT_EQ(Bytes(file), before);
}

}  // namespace
