/*
 * Link targets are followed by a real qlx::TLinkOpener whose launcher and handlers are replaced by
 * lambdas that write a log, so no program, browser or dialog is started. Follow() empties the log,
 * opens one target and returns the lines, and a test compares them in order with the requests it
 * expects. Flags in the recorder decide how the pretended outside world answers: whether a start
 * succeeds, the user agrees or a jump finds its item. The fixture supplies real files in a
 * temporary folder, because the opener's choice depends on what exists there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/GuidText.h"
#include "support/QtPrinters.h"
#include "links/LinkOpener.h"

namespace {

const QString kGuidText = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

// Follows links with a launcher and window that write down what was asked
// of them, one line per request.
struct TRecordingOpener {
  QStringList Log;
  bool StartFails = false;
  bool Confirm = true;
  bool JumpFinds = true;
  // Declared after the log and the flags, which are therefore set up before the lambdas are made.
  // The lambdas hold this object's address and read the flags when called, so a test can change a
  // flag between two links; a copy of the recorder would still log into the original.
  qlx::TLinkOpener Opener{Launcher(), Handlers()};

  qlx::TLinkLauncher Launcher() {
    qlx::TLinkLauncher launcher;
    launcher.Start = [this](const QString& AProgram, const QStringList& AArguments, const QString& AFolder,
                            QString& AError) {
      Log << "start " + AProgram + " [" + AArguments.join("|") + "] in " + AFolder;
      // Filled in even when the start succeeds; the tests expect the text to turn up in an error
      // just after a failed start.
      AError = "no such program";
      return !StartFails;
    };
    launcher.Open = [this](const QUrl& AUrl) {
      Log << "open " + AUrl.toString(QUrl::FullyEncoded);
      return true;
    };
    return launcher;
  }
  qlx::TLinkHandlers Handlers() {
    qlx::TLinkHandlers handlers;
    handlers.JumpToIDs = [this](int ANote, int AItem) {
      Log << QString("jump %1/%2").arg(ANote).arg(AItem);
      return JumpFinds;
    };
    handlers.JumpToGuid = [this](const QUuid& AGuid) {
      Log << "jump " + qlx::GuidToText(AGuid);
      return JumpFinds;
    };
    handlers.OpenAttachment = [this](int AID) { Log << QString("attachment %1").arg(AID); };
    handlers.GoToBookmark = [this](const QString& AName) { Log << "bookmark " + AName; };
    handlers.ConfirmStart = [this](const QString& APath) {
      Log << "ask " + APath;
      return Confirm;
    };
    handlers.ShowError = [this](const QString& AText) { Log << "error " + AText; };
    return handlers;
  }
  QStringList Follow(const QString& ATarget) {
    Log.clear();
    Opener.OpenURL(ATarget);
    return Log;
  }
};

class LinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank in the folder's name puts a blank into the paths built from it, so wrong splitting
    // or missing encoding shows up in the log.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    // This file is not created by the fixture; its folder is what relative links are resolved
    // against.
    Links.Opener.NotesFile = QDir(Folder()).filePath("main.qlx");
    Links.Opener.ProgramPath = "/opt/quillnest/quillnest";
  }
  QString Folder() const { return Dir.filePath("notes folder"); }
  QString MakeFile(const QString& AName, bool AExecutable = false) {
    const QString path = QDir(Folder()).filePath(AName);
    QFile file(path);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    if (AExecutable) QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
  }
  QTemporaryDir Dir;
  TRecordingOpener Links;
};

TEST_F(LinkOpenerTest, InternalLinksJumpThenFindTheBookmark) {
  EXPECT_EQ(Links.Follow("#top"), QStringList{"bookmark top"});
  EXPECT_EQ(Links.Follow("qlx://" + kGuidText + "#top"), (QStringList{"jump " + kGuidText, "bookmark top"}));
  // Note and item numbers decide over a GUID that follows them.
  EXPECT_EQ(Links.Follow("qlx://P2/N7/" + kGuidText), QStringList{"jump 2/7"});
  // A note number without an item number is not enough for a jump by numbers, so the GUID decides.
  EXPECT_EQ(Links.Follow("qlx://P2/" + kGuidText), QStringList{"jump " + kGuidText});
  EXPECT_EQ(Links.Follow("qlb://2/7"), QStringList{"jump 2/7"});
  EXPECT_EQ(Links.Follow("qlx://A31"), QStringList{"attachment 31"});
  // No bookmark step when the item was not reached.
  Links.JumpFinds = false;
  EXPECT_EQ(Links.Follow("qlx://" + kGuidText + "#top"), QStringList{"jump " + kGuidText});
  // Nothing named: nothing done.
  EXPECT_TRUE(Links.Follow("qlx://zzz").isEmpty());
}

TEST_F(LinkOpenerTest, WebAddressesGoToTheBrowserAsOneArgument) {
  EXPECT_EQ(Links.Follow("www.example.org/a b"), QStringList{"open http://www.example.org/a%20b"});
  EXPECT_EQ(Links.Follow("HTTPS://example.org/X"), QStringList{"open https://example.org/X"});  // no "http://" put in front
  // A link into a notes file inside a web address's query is a web address.
  EXPECT_EQ(Links.Follow("https://example.org/?q=qlx://" + kGuidText).first().left(25), "open https://example.org/");
  Links.Opener.WebBrowser = "/usr/bin/my browser";
  // The log joins arguments with "|", and none appears here: the address reaches the browser as a
  // single argument, with blanks and semicolon unchanged. Without a set browser the same kind of
  // address is encoded and goes to Open instead.
  EXPECT_EQ(Links.Follow("www.example.org/;rm -rf ~"),
            QStringList{"start /usr/bin/my browser [http://www.example.org/;rm -rf ~] in " + Folder()});
  Links.StartFails = true;
  const QStringList failed = Links.Follow("www.example.org");
  ASSERT_EQ(failed.size(), 2);
  // The launcher's own message comes after the fixed text, then the program and the address on
  // lines of their own.
  EXPECT_EQ(failed[1],
            "error ShellExecute failed. no such program\n/usr/bin/my browser\nhttp://www.example.org");
}

TEST_F(LinkOpenerTest, AnotherNotesFileStartsASecondInstanceWithTheWholeLink) {
  const QString other = MakeFile("other notes.qlx");
  const QString link = "qlx://" + other + "/" + kGuidText;
  // The second instance gets the link exactly as written and so has to take it apart again itself.
  EXPECT_EQ(Links.Follow(link), QStringList{"start /opt/quillnest/quillnest [" + link + "] in " + Folder()});
  // An e-book is a program: started on the item and bookmark after the question.
  const QString book = MakeFile("book", true);
  EXPECT_EQ(Links.Follow("qlx://book/" + kGuidText + "#ch 2"),
            (QStringList{"ask " + book, "start " + book + " [" + kGuidText + "#ch 2] in " + Folder()}));
  Links.Confirm = false;
  // A refusal ends the matter: the question is logged and no start follows.
  EXPECT_EQ(Links.Follow("qlx://book/" + kGuidText), QStringList{"ask " + book});
}

TEST_F(LinkOpenerTest, LocalFilesOpenRelativeToTheNotesFolderAndProgramsOnlyAfterAsking) {
  const QString text = MakeFile("read me.txt");
  // Open logs the fully encoded form, so the blanks in "notes folder" and "read me.txt" appear as
  // %20 in the expected line too.
  const QString opened = "open " + QUrl::fromLocalFile(text).toString(QUrl::FullyEncoded);
  EXPECT_EQ(Links.Follow("read me.txt"), QStringList{opened});
  EXPECT_EQ(Links.Follow(QUrl::fromLocalFile(text).toString()), QStringList{opened});
  EXPECT_EQ(Links.Follow(text), QStringList{opened});
  const QString script = MakeFile("run.sh", true);
  // Made without the executable bit, yet the opener has to ask first, since a desktop entry can
  // start programs.
  const QString entry = MakeFile("app.desktop");
  Links.Confirm = false;
  EXPECT_EQ(Links.Follow("run.sh"), QStringList{"ask " + script});
  // The path begins with a slash, so this gives the usual three slashes of a file address.
  EXPECT_EQ(Links.Follow("file://" + entry), QStringList{"ask " + entry});
  Links.Confirm = true;
  EXPECT_EQ(Links.Follow("run.sh"), (QStringList{"ask " + script, "start " + script + " [] in " + Folder()}));
  EXPECT_EQ(Links.Follow("missing.txt"),
            QStringList{"error ShellExecute failed. The file or folder does not exist.\nmissing.txt"});
  EXPECT_EQ(Links.Follow("mailto:me@example.org"), QStringList{"open mailto:me@example.org"});
}

}  // namespace
