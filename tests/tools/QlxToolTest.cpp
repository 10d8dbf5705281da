// qlxtool run as a user runs it: a real process, real files, passwords from
// the environment.
#include "common/ColorValue.h"
#include "engine/VelConnection.h"
#include "protection/ItemCipher.h"
#include "store/Tdm.h"
#include "support/CompressionBomb.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "store/Schema.h"
#include "store/StoreSql.h"

namespace {

// Runs the qlxtool binary as a child process and checks its exit status, standard output and
// standard error. Each test gets a fresh temporary folder, makes its notes file there with
// `create`, and feeds the ids that one command prints into the next command. Most runs go through
// Run, or through Ok when success is required; two places start the tool differently, for
// non-UTF-8 arguments and for memory measurement. Where a command cannot build the wanted state,
// the test writes it through Tdm and closes the store before the tool opens the file.
struct Result {
  // The tests expect 0 for success, 1 for a failed operation, 2 for a file that is not a notes
  // file, 3 for an incorrect password, 4 for a password that was not given, and 64 for bad usage.
  int status;
  QString out;
  QString err;
};

// The temporary folder belongs to the fixture object, and googletest builds a new one per test, so
// files, ids and settings never carry over. Ids can therefore be predicted: a created file already
// holds note 1 with item 1.
class QlxToolTest : public ::testing::Test {
 protected:
  // Waits for the tool to end and then collects both streams. A timeout is recorded as a failed
  // expectation, but the test goes on with whatever was read.
  Result Run(const QStringList& arguments, const QHash<QString, QString>& environment = {}) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Password variables set in the developer's own shell would change the results, so they are
    // dropped first. The caller's values go in afterwards; the other order would erase them.
    for (const char* name : {"QUILLNEST_PASSWORD", "QUILLNEST_NEW_PASSWORD", "QUILLNEST_ITEM_PASSWORD"})
      env.remove(QString::fromLatin1(name));
    for (auto it = environment.begin(); it != environment.end(); ++it) env.insert(it.key(), it.value());
    tool.setProcessEnvironment(env);
    // With no terminal on standard input the tool cannot stop to ask for a password, so a missing
    // one shows up as an exit status instead of a hang.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QStringLiteral(QLX_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
  }

  QString File(const QString& name = QStringLiteral("notes.qlx")) const { return FDir.filePath(name); }

  // Runs a command that must succeed and returns its output.
  QString Ok(const QStringList& arguments, const QHash<QString, QString>& environment = {}) {
    // EXPECT, not ASSERT: this function returns a value, and a fatal assertion is only allowed in
    // a function returning void. After a failure the caller still receives the output, so later
    // checks may fail as a consequence.
    const Result r = Run(arguments, environment);
    EXPECT_EQ(r.status, 0) << arguments.join(u' ').toStdString() << ": " << r.err.toStdString();
    return r.out;
  }

  QTemporaryDir FDir;
};

// Follows one file through creation, editing, password protection, compaction and password
// removal. The tree text taken before protection is kept and compared again after compaction,
// which ties the stages together.
TEST_F(QlxToolTest, AWholeSessionFromCreateToCompaction) {
  Ok({"create", File()});
  EXPECT_EQ(Ok({"notes", File()}), QStringLiteral("1\tNote 1\n"));
  const QString work = Ok({"add-note", File(), "Work"}).trimmed();
  EXPECT_EQ(work, QStringLiteral("2"));
  const QString parent = Ok({"add-item", File(), work, "0", "Projects"}).trimmed();
  // The title collects characters with a meaning in SQL (quote, semicolon, double dash, the
  // wildcards % and _) and a backslash. All of them must come back unchanged in the tree.
  const QString child =
      Ok({"add-item", File(), work, parent, "It's C:\\done; -- 100% _sure_", "--text", "first line\nsecond line"}).trimmed();
  Ok({"add-item", File(), work, "0", "Later"});

  const QString tree = Ok({"tree", File(), work});
  const QStringList lines = tree.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << tree.toStdString();
  // Groups are indent, title and id; the GUID must be 36 upper-case hex digits and dashes in
  // braces. The two spaces before the bracket end the title, so a title with single spaces still
  // matches whole.
  const QRegularExpression line(QStringLiteral("^( *)(.+)  \\[(\\d+)\\] \\{[0-9A-F-]{36}\\}$"));
  const QStringList titles = {"Projects", "It's C:\\done; -- 100% _sure_", "Later"};
  const QStringList indents = {"", "  ", ""};
  for (int i = 0; i < 3; ++i) {
    const auto m = line.match(lines[i]);
    ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(m.captured(1), indents[i]);
    EXPECT_EQ(m.captured(2), titles[i]);
  }
  EXPECT_EQ(Ok({"cat", File(), work, child}), QStringLiteral("first line\nsecond line\n"));

  // Protect the file; the wrong password and none at all are refused.
  EXPECT_EQ(Ok({"passwd", File(), "--hint", "the usual"}, {{"QUILLNEST_NEW_PASSWORD", "s3cret"}}),
            QStringLiteral("password set\n"));
  // The null string sets the variable to an empty value, which counts as a password that was given
  // and is wrong: status 3. Leaving the variable unset gives 4 instead, as
  // AMissingPasswordIsRequiredNotIncorrect checks.
  for (const QString& wrong : {QStringLiteral("wrong"), QString()}) {
    const Result r = Run({"notes", File()}, {{"QUILLNEST_PASSWORD", wrong}});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, QStringLiteral("qlxtool: incorrect password\n"));
  }
  const QHash<QString, QString> pw{{"QUILLNEST_PASSWORD", "s3cret"}};
  // The four items are the one that `create` makes in note 1 plus the three added to Work.
  const QString info = Ok({"info", File()}, pw);
  for (const char* expected : {"header offset: 0\n", "format version: 7.94\n", "page size: 4096\n", "encrypted: yes\n",
                               "password hint: the usual\n", "table-structure version: 4\n", "notes: 2\n", "items: 4\n",
                               "attachments: 0\n"})
    EXPECT_TRUE(info.contains(QString::fromLatin1(expected))) << expected << " in\n" << info.toStdString();

  Ok({"compact", File()}, pw);
  EXPECT_TRUE(Ok({"info", File()}, pw).contains(QStringLiteral("password hint: the usual\n"))) << "hint kept";
  // The saved tree contains ids and GUIDs as well as titles, so equality proves that compaction
  // renumbers nothing and that links to items stay valid.
  EXPECT_EQ(Ok({"tree", File(), work}, pw), tree);
  EXPECT_EQ(Ok({"cat", File(), work, child}, pw), QStringLiteral("first line\nsecond line\n"));
  EXPECT_EQ(Ok({"notes", File()}, pw), QStringLiteral("1\tNote 1\n2\tWork\n"));

  // Remove the password again.
  EXPECT_EQ(Ok({"passwd", File()}, {{"QUILLNEST_PASSWORD", "s3cret"}, {"QUILLNEST_NEW_PASSWORD", ""}}),
            QStringLiteral("password removed\n"));
  EXPECT_TRUE(Ok({"info", File()}).contains(QStringLiteral("encrypted: no\n")));
}

// Runs one table of bad commands against a fresh file that has just note 1, so note 9, parent item
// 77 and item 99 do not exist. `create` on the existing file must fail too, not overwrite it.
TEST_F(QlxToolTest, FailuresExitNonZeroWithOneLine) {
  QFile text(File(QStringLiteral("text.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some text, not a notes file\n");
  text.close();
  Ok({"create", File()});
  struct Case {
    QStringList arguments;
    int status;
  };
  const Case cases[] = {
      {{"info", File(QStringLiteral("text.txt"))}, 2},
      {{"notes", File(QStringLiteral("missing.qlx"))}, 1},
      {{"create", File()}, 1},
      {{"tree", File(), "9"}, 1},
      {{"add-item", File(), "1", "77", "orphan"}, 1},
      {{"cat", File(), "1", "99"}, 1},
      {{"tree", File(), "one"}, 64},
      {{"frobnicate"}, 64},
      {{}, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    // Usage errors are held to their status and an empty standard output; the single prefixed line
    // is demanded of the other failures.
    if (c.status != 64) {
      EXPECT_TRUE(r.err.startsWith(QStringLiteral("qlxtool: ")));
      EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
  }
  EXPECT_TRUE(Run({"info", File(QStringLiteral("text.txt"))}).err.contains(QStringLiteral("not a notes file")));
}

// An item password is separate from the file password: this file has none, yet the page of one
// item cannot be read without its own.
TEST_F(QlxToolTest, EncipheredPageNeedsTheItemPassword) {
  Ok({"create", File()});
  const int item = Ok({"add-item", File(), "1", "0", "Secret", "--text", "hidden words"}).trimmed().toInt();
  {
    // Encipher the item as the program does: set the item password, then
    // store the page enciphered under it.
    Tdm store;
    store.OpenFile(File(), QString());
    store.SetNotePass("item pw", QStringLiteral("hint"));
    // The page is read back in its stored form and that is what gets enciphered, so deciphering
    // yields exactly the bytes a normal page has. The stream is handed back before the same page
    // is written.
    auto blob = store.GetRVFData(1, item);
    const QByteArray plain = blob->readAll();
    store.FreeBLOBStream(std::move(blob));
    QBuffer enciphered;
    enciphered.setData(qlx::EncryptBytes(plain, "item pw"));
    enciphered.open(QIODevice::ReadOnly);
    store.EditRVFDataWithEncrypt(1, item, enciphered, true);
    // The file must be closed here, since the commands below open it from another process.
    store.CloseFile();
  }
  // The same command runs three times and differs only in the environment: variable unset gives 4,
  // a wrong value 3, the right value the text.
  const QStringList cat = {"cat", File(), "1", QString::number(item)};
  const Result none = Run(cat);
  EXPECT_EQ(none.status, 4) << "no item password given";
  EXPECT_EQ(none.err, QStringLiteral("qlxtool: an item password is required: set QUILLNEST_ITEM_PASSWORD or type it "
                                     "on a terminal\n"));
  const Result wrong = Run(cat, {{"QUILLNEST_ITEM_PASSWORD", "nope"}});
  EXPECT_EQ(wrong.status, 3);
  EXPECT_EQ(wrong.err, QStringLiteral("qlxtool: incorrect password\n"));
  EXPECT_EQ(Ok(cat, {{"QUILLNEST_ITEM_PASSWORD", "item pw"}}), QStringLiteral("hidden words\n"));
}

// `cat` of a page whose stored value unpacks to a GiB: it fails as for any
// damaged page, and its peak memory stays far below what unpacking the
// whole value would take. The peak is the child's own, as wait4 reports it.
TEST_F(QlxToolTest, APageThatUnpacksToAGibibyteFailsInBoundedMemory) {
  Ok({"create", File()});
  {
    Tdm store;
    store.OpenFile(File(), QString());
    ASSERT_TRUE(store.SetModifyMode());
    // Kept under 2 MiB (2 << 20 bytes) so that storing the value is cheap and the file stays
    // small; the size appears only on unpacking.
    const QByteArray bomb = CompressedZeros(1024);
    ASSERT_LT(bomb.size(), 2 << 20);
    // Plain SQL puts the compressed bytes into the column exactly as they are. The row with ID 1
    // is the item that a new file already has, so no item needs to be added.
    sqlite3_stmt* update = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(store.VelDatabase.Connection().Handle(), "UPDATE Table1 SET RVFData = ? WHERE ID = 1",
                                 -1, &update, nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes during the call.
    sqlite3_bind_blob(update, 1, bomb.constData(), int(bomb.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    sqlite3_finalize(update);
    store.CloseFile();
  }
  // These two arrays own the characters that the argument list points into, so they have to live
  // until posix_spawn has returned.
  const QByteArray tool = QByteArrayLiteral(QLX_TOOL);
  const QByteArray file = File().toLocal8Bit();
  // posix_spawn takes pointers to non-const char but does not write through them, hence the casts.
  // The null pointer at the end marks the end of the list and must stay last.
  char* const arguments[] = {const_cast<char*>(tool.constData()), const_cast<char*>("cat"),
                             const_cast<char*>(file.constData()), const_cast<char*>("1"), const_cast<char*>("1"),
                             nullptr};
  // The child gets /dev/null for all three standard streams: no prompt can block it, and its
  // output cannot fill a pipe that nobody reads.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // QProcess reaps its child itself and does not hand out its resource usage, so the process is
  // started by hand here. posix_spawn returns an error number, 0 for success, and does not search
  // PATH.
  ASSERT_EQ(posix_spawn(&child, tool.constData(), &actions, nullptr, arguments, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  // wait4 fills in the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
  // largest peak among all children waited for so far, including the `create` run above.
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  // WEXITSTATUS has a meaning only after a normal exit. A child ended by a signal, for instance
  // for lack of memory, fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const long peakMiB = usage.ru_maxrss / 1024;  // ru_maxrss counts KiB
  // The division rounds down, so 262143 KiB counts as 255 and passes while 262144 KiB counts as
  // 256 and fails. That leaves room for the program itself and still lies at a quarter of the
  // unpacked size.
  EXPECT_LT(peakMiB, 256) << "a 1 GiB value was unpacked in memory";
}

// No password at all (no variable, standard input not a terminal) is not an
// incorrect one: it has its own message and exit status, and passwd never
// takes it as "remove the password".
TEST_F(QlxToolTest, AMissingPasswordIsRequiredNotIncorrect) {
  Ok({"create", File()});
  Ok({"passwd", File()}, {{"QUILLNEST_NEW_PASSWORD", "s3cret"}});
  // Reading, compacting and repairing are all tried, because each must stop at the missing
  // password before it prints anything.
  for (const QStringList& command : {QStringList{"notes", File()}, QStringList{"tree", File(), "1"},
                                     QStringList{"compact", File()}, QStringList{"repair", File()}}) {
    SCOPED_TRACE(command.join(u' ').toStdString());
    const Result r = Run(command);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, QStringLiteral("qlxtool: a password is required for %1: set QUILLNEST_PASSWORD or type it on a "
                                    "terminal\n")
                         .arg(File()));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  const QHash<QString, QString> pw{{"QUILLNEST_PASSWORD", "s3cret"}};
  // The current password is right here and only the new one is missing, so the message must ask
  // for the new one. Taking unset for empty would strip the protection from the file.
  const Result passwd = Run({"passwd", File()}, pw);
  EXPECT_EQ(passwd.status, 4);
  EXPECT_TRUE(passwd.err.startsWith(QStringLiteral("qlxtool: a new password is required"))) << passwd.err.toStdString();
  EXPECT_TRUE(Ok({"info", File()}, pw).contains(QStringLiteral("encrypted: yes\n"))) << "the password stays";

  const QString help = Ok({"help"});
  // The expected text spans a line break of the help, so rewrapping the help paragraph breaks this
  // check.
  EXPECT_TRUE(help.contains(QStringLiteral("3 incorrect password, 4 password\nrequired"))) << help.toStdString();
}

// Runs qlxtool through the shell so that arguments can hold bytes that are
// not UTF-8 (QProcess would encode its arguments as UTF-8): `script` uses
// "$Q" for the tool and "$F" for the file.
Result RunInShell(const QString& script, const QString& file) {
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("Q"), QStringLiteral(QLX_TOOL));
  env.insert(QStringLiteral("F"), file);
  shell.setProcessEnvironment(env);
  shell.setStandardInputFile(QProcess::nullDevice());
  shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
  EXPECT_TRUE(shell.waitForFinished(60000));
  return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()),
          QString::fromUtf8(shell.readAllStandardError())};
}

// Bytes that are not UTF-8 in a title or a page text are refused before
// anything is stored; valid text, U+FFFD itself included, is kept exactly.
TEST_F(QlxToolTest, ArgumentsThatAreNotUtf8AreRefused) {
  Ok({"create", File()});
  const QString treeBefore = Ok({"tree", File(), "1"});
  struct Case {
    const char* script;
    // Position of the bad argument, counted from 1 after the tool's name. In `add-item FILE 1 0
    // TITLE --text TEXT` the title is 5 and the text is 7; in `add-note FILE NAME` the name is 3.
    int argument;
  };
  const Case cases[] = {
      {R"sh("$Q" add-item "$F" 1 0 "$(printf 'Caf\351')")sh", 5},                      // a Latin-1 byte
      {R"sh("$Q" add-item "$F" 1 0 Title --text "$(printf 'ends \342\202')")sh", 7},   // a cut sequence
      {R"sh("$Q" add-item "$F" 1 0 "$(printf '\300\257')" --text fine)sh", 5},         // an overlong "/"
      {R"sh("$Q" add-item "$F" 1 0 Title --text "$(printf '\355\240\200')")sh", 7},    // a surrogate
      {R"sh("$Q" add-note "$F" "$(printf '\377\376')")sh", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Result r = RunInShell(QString::fromUtf8(c.script), File());
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.err, QStringLiteral("qlxtool: argument %1 is not valid UTF-8\n").arg(c.argument));
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
  }
  // Comparing the whole tree also catches an item stored without its text, as a late check of the
  // page argument would leave behind.
  EXPECT_EQ(Ok({"tree", File(), "1"}), treeBefore) << "nothing was added";
  EXPECT_EQ(Ok({"notes", File()}), QStringLiteral("1\tNote 1\n"));

  // Qt's decoder puts U+FFFD in place of bad bytes, so a check that merely looked for that
  // character after decoding would refuse this valid title. The last character needs four bytes in
  // UTF-8 and a surrogate pair in QString.
  const QString title = QStringLiteral("Gr\u00FC\u00DFe \u2713 \uFFFD \U0001F600");
  const Result added = RunInShell(
      QStringLiteral(R"sh("$Q" add-item "$F" 1 0 "$(printf 'Gr\303\274\303\237e \342\234\223 \357\277\275 )sh"
                     R"sh(\360\237\230\200')" --text "$(printf '\360\237\230\200')")sh"),
      File());
  ASSERT_EQ(added.status, 0) << added.err.toStdString();
  EXPECT_TRUE(Ok({"tree", File(), "1"}).contains(title + QStringLiteral("  [") + added.out.trimmed()));
  EXPECT_EQ(Ok({"cat", File(), "1", added.out.trimmed()}), QStringLiteral("\U0001F600\n"));
}

}  // namespace

// Covers the three kinds: a file embedded by default, a link stored relative to the notes file,
// and a folder linked by its absolute path.
TEST_F(QlxToolTest, AttachListAndExtractEveryKind) {
  Ok({"create", File()});
  QDir(FDir.path()).mkpath(QStringLiteral("docs"));
  QFile data(FDir.filePath(QStringLiteral("docs/report.txt")));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write(QByteArray(5000, 'r') + "end");
  // Closing flushes the buffered bytes, so the tool sees the full size of 5000 + 3 = 5003.
  data.close();
  const QString embedded = Ok({"attach", File(), "1", "1", data.fileName()}).trimmed();
  const QString link = Ok({"attach", File(), "1", "1", data.fileName(), "--relative"}).trimmed();
  const QString folder = Ok({"attach", File(), "1", "1", FDir.filePath(QStringLiteral("docs")), "--link"}).trimmed();
  const QStringList lines = Ok({"attachments", File(), "1", "1"}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  // The fields after the size are left out of the comparison for the embedded file. The link and
  // folder lines are compared whole, with "-" where an embedded file has its size.
  EXPECT_TRUE(lines[0].startsWith(embedded + QStringLiteral("\tfile\t5003\t"))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], link + QStringLiteral("\tlink\t-\t-\treport.txt\tdocs/report.txt"));
  EXPECT_EQ(lines[2], folder + QStringLiteral("\tfolder\t-\t-\tdocs\t") + FDir.filePath(QStringLiteral("docs")));
  // Both ids must give the same bytes: one from the copy inside the notes file, the other by
  // following the relative link to docs/report.txt.
  for (const QString& id : {embedded, link}) {
    const QString out = FDir.filePath(QStringLiteral("out-") + id);
    Ok({"extract", File(), id, out});
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(5000, 'r') + "end");
  }
  // A folder has no bytes to extract, and without --link it cannot be attached either.
  EXPECT_EQ(Run({"extract", File(), folder, FDir.filePath(QStringLiteral("x"))}).status, 1);
  EXPECT_EQ(Run({"extract", File(), "999", FDir.filePath(QStringLiteral("x"))}).status, 1);
  EXPECT_EQ(Run({"attach", File(), "1", "1", FDir.filePath(QStringLiteral("docs"))}).status, 1) << "a folder embedded";
  EXPECT_EQ(Run({"attach", File(), "1", "77", data.fileName()}).status, 1) << "a missing item";
}

namespace {

TEST_F(QlxToolTest, ImportsOutlinesAndFilesAndExportsAPage) {
  const QString data = QStringLiteral(QLX_IMPORTEXPORT_DATA "/");
  Ok({"create", File()});
  QFile text(File(QStringLiteral("memo.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("memo line\n");
  text.close();
  // The missing file stands between two good ones, so the imports after it show that the run
  // carries on.
  const Result imported = Run({"import", File(), data + "keynote-2x.knt", File(QStringLiteral("missing.rtf")),
                               data + "treepad-3x.hjt", text.fileName()});
  // The missing file is reported and fails the run; the others are imported.
  EXPECT_EQ(imported.status, 1);
  EXPECT_TRUE(imported.err.contains(QStringLiteral("missing.rtf"))) << imported.err.toStdString();
  // Numbering starts at 2 because `create` made note 1. The outline files become notes of their
  // own, while the text file becomes item 1 of a note named "Imported files", titled by its name
  // without the extension.
  EXPECT_EQ(imported.out, QStringLiteral("note 2\tIdeas\nnote 3\tPlain notes\nnote 4\tTr\u00E9e\nnote 5\ttreepad-3x.hjt\n"
                                         "note 6\tImported files\nitem 6\t1\tmemo\n"));
  EXPECT_EQ(Ok({"tree", File(), "4"}).count(u'\n'), 5);
  EXPECT_EQ(Ok({"cat", File(), "6", "1"}), QStringLiteral("memo line\n"));

  const struct {
    const char* Format;
    const char* Name;
  } formats[] = {{"txt", "page.txt"}, {"rtf", "page.rtf"}, {"html", "page.html"}, {"md", "page.md"}};
  for (const auto& f : formats) {
    Ok({"export-page", File(), "5", "1", "--format", f.Format, File(QString::fromLatin1(f.Name))});
    QFile out(File(QString::fromLatin1(f.Name)));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << f.Format;
    // Just the word is looked for, since the markup around it differs between the formats.
    EXPECT_TRUE(out.readAll().contains("bold")) << f.Format;
  }
  EXPECT_EQ(Run({"export-page", File(), "5", "1", "--format", "doc", File(QStringLiteral("x"))}).status, 64);
}

TEST_F(QlxToolTest, ListsTemplatesAndAddsAnItemFromOne) {
  Ok({"create", File()});
  const QString x = Ok({"add-item", File(), "1", "0", "X"}).trimmed();
  Ok({"add-item", File(), "1", "0", "Y"});
  // Two sources of templates are set up: items in Table65535 of the notes file, and files in the
  // settings folder. A few decoys are added that the listing must leave out.
  int report = 0;
  {
    Tdm store;
    store.OpenFile(File(), QString());
    ASSERT_TRUE(store.CheckSpecialTable(QStringLiteral("Table65535"), true));
    report = store.AddItem(65535, 0, 0, QStringLiteral("Report"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    // A child of the template: it must not appear as a template in the list, but it must be copied
    // along with its parent.
    store.AddItem(65535, report, 0, QStringLiteral("Section"), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
    store.CloseFile();
  }
  // The program's settings folder under this configuration home.
  const QString templates = FDir.filePath(QStringLiteral("config/Quillnest/Quillnest/templates"));
  // A folder whose name ends in .txt, to show that the listing goes by more than the extension.
  ASSERT_TRUE(QDir().mkpath(templates + QStringLiteral("/sub.txt")));
  for (const char* name : {"memo.txt", "picture.png"}) {
    QFile file(templates + u'/' + QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Points the tool at a settings folder inside the temporary one, so templates of the person
  // running the tests cannot appear in the list.
  const QHash<QString, QString> home{{"XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config"))}};
  EXPECT_EQ(Ok({"templates", File()}, home),
            QStringLiteral("item\t%1\tReport\nfile\t%2/memo.txt\n").arg(report).arg(templates));

  const QString added = Ok({"add-from-template", File(), "1", QString::number(report), "--after", x}).trimmed();
  const QStringList lines = Ok({"tree", File(), "1"}).split(u'\n', Qt::SkipEmptyParts);
  // Cutting at the two spaces and bracket removes id and GUID but keeps the indent, so "  Section"
  // also proves that the copy is still a child of Report.
  QStringList titles;
  for (const QString& line : lines) titles << line.section(QStringLiteral("  ["), 0, 0);
  EXPECT_EQ(titles, (QStringList{"Item 1", "X", "Report", "  Section", "Y"}));
  // The printed id is that of the copy's top item. value() gives an empty string when the tree is
  // too short, where an index would abort the test program.
  EXPECT_TRUE(lines.value(2).contains(QStringLiteral("[%1]").arg(added))) << lines.value(2).toStdString();

  const Result missing = Run({"add-from-template", File(), "1", "999"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, QStringLiteral("qlxtool: template 999 does not exist\n"));
  EXPECT_EQ(Run({"add-from-template", File(), "1", QString::number(report), "--child"}).status, 64);
}

}  // namespace

// The file name contains a space on purpose: links and resolved paths carry it as it is, without
// percent-encoding.
TEST_F(QlxToolTest, ItemLinksAndWhereLinksLead) {
  Ok({"create", File("my notes.qlx")});
  const QString item = Ok({"add-item", File("my notes.qlx"), "1", "0", "Plans"}).trimmed();
  const QString link = Ok({"item-link", File("my notes.qlx"), "1", item}).trimmed();
  ASSERT_TRUE(link.startsWith("qlx://{")) << link.toStdString();
  EXPECT_EQ(Ok({"resolve-link", File("my notes.qlx"), link + "#when"}), "item\t1\t" + item + "\tPlans\nbookmark\twhen\n");
  const QString external = Ok({"item-link", File("my notes.qlx"), "1", item, "--external"}).trimmed();
  EXPECT_EQ(external, "qlx://" + File("my notes.qlx") + "/" + link.mid(6));
  EXPECT_EQ(Ok({"resolve-link", File("my notes.qlx"), external}), "file\t" + File("my notes.qlx") + "\n");
  EXPECT_EQ(Ok({"resolve-link", File("my notes.qlx"), "www.example.org"}), "web\thttp://www.example.org\n");
  // A relative path is resolved against the folder of the notes file. Nothing was created at that
  // path, so resolving does not require the target to exist.
  EXPECT_EQ(Ok({"resolve-link", File("my notes.qlx"), "docs/a b.txt"}), "local\t" + File("docs/a b.txt") + "\n");
  const Result missing = Run({"resolve-link", File("my notes.qlx"), "qlx://{00000000-0000-0000-0000-00000000000A}"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.contains("no item has the GUID")) << missing.err.toStdString();
}

namespace {

// Two rows are written straight into the Remind table: one with a reminder time and one without,
// which is listed as <Expired>.
TEST_F(QlxToolTest, RemindersListsAndShowsTheDueOnes) {
  Ok({"create", File()});
  const int dentistID = Ok({"add-item", File(), "1", "0", "Dentist"}).trimmed().toInt();
  const int taxesID = Ok({"add-item", File(), "1", "0", "Taxes"}).trimmed().toInt();
  QUuid dentist, taxes;
  {
    Tdm store;
    store.OpenFile(File(), QString());
    dentist = store.GetGuid(1, dentistID);
    taxes = store.GetGuid(1, taxesID);
    ASSERT_TRUE(store.SetModifyMode());
    ASSERT_TRUE(store.CheckSpecialTable(Schema::kRemindTable, true));
    store.ExecSQL(StoreSql::Format(
        "INSERT INTO Remind (Guid, Memo, StartDateTime, RemindDateTime, Pattern, Value1) VALUES "
        "('%s', '%s', '2026-05-04 09:00:00', '2026-05-04 09:00:00', 2, 3)",
        {dentist, StoreSql::Esc(QStringLiteral("bring O'Neil's card\nsecond line"))}));
    store.ExecSQL(StoreSql::Format("INSERT INTO Remind (Guid, Memo, StartDateTime, Pattern, Value1) VALUES "
                                   "('%s', 'file', '2026-04-01 08:00:00', 0, 1)",
                                   {taxes}));
    store.CloseFile();
  }
  // QUuid writes lower-case hex digits while the tool prints upper-case ones.
  const QString guid = dentist.toString(QUuid::WithBraces).toUpper();
  const QString dentistLine =
      guid + QStringLiteral("\t2026-05-04 09:00:00\t2026-05-04 09:00:00\tEvery 3 days\tDentist\tbring O'Neil's card\n");
  const QString all = Ok({"reminders", File()});
  EXPECT_TRUE(all.startsWith(dentistLine)) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("\t<Expired>\t2026-04-01 08:00:00\tOnly once\tTaxes\tfile\n")));
  // One minute before the reminder time nothing is due; at exactly 09:00 it is, so the limit is
  // inclusive. Taxes starts earlier but has no reminder time, so it stays out of both lists.
  EXPECT_EQ(Ok({"reminders", File(), "--due", "2026-05-04 08:59"}), QString());
  EXPECT_EQ(Ok({"reminders", File(), "--due", "2026-05-04 09:00"}), dentistLine);
  EXPECT_EQ(Run({"reminders", File(), "--due", "soon"}).status, 64);
  EXPECT_EQ(Ok({"reminders", File()}), all) << "listing changes nothing";
}

// Hits are printed in the order of the files given, one line for each matching line of text, with
// the match in brackets and its own capitals kept.
TEST_F(QlxToolTest, SearchPrintsOneLinePerHitOverSeveralFiles) {
  const QString first = File(QStringLiteral("first.qlx"));
  const QString second = File(QStringLiteral("second.qlx"));
  Ok({"create", first});
  const QString projects = Ok({"add-item", first, "1", "0", "Projects"}).trimmed();
  Ok({"add-item", first, "1", projects, "Plan", "--text", "the budget plan\nnext budget"});
  Ok({"create", second});
  Ok({"add-item", second, "1", "0", "Budget 2027", "--text", "nothing"});
  QFile text(File(QStringLiteral("readme.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("budget\n");
  text.close();

  // Common start of the expected lines: file, note and the path of titles down to the item.
  const QString planLine = first + QStringLiteral("\tNote 1\tProjects/Plan\t");
  const QString titleLine = second + QStringLiteral("\tNote 1\tBudget 2027\t");
  struct TCase {
    QStringList Arguments;
    int Status;
    QString Out;
  } cases[] = {
      {{"budget"}, 0, planLine + "the [budget] plan\n" + planLine + "next [budget]\n" + titleLine + "[Budget] 2027\n"},
      {{"budget", "--titles"}, 0, titleLine + "[Budget] 2027\n"},
      {{"budget", "--pages"}, 0, planLine + "the [budget] plan\n" + planLine + "next [budget]\n"},
      {{"BUDGET", "--case"}, 1, ""},
      {{"budg", "--word"}, 1, ""},
      {{"b.dget", "--regex", "--pages"}, 0, planLine + "the [budget] plan\n" + planLine + "next [budget]\n"},
  };
  for (const TCase& c : cases) {
    const Result r = Run(QStringList{"search", first, second} + c.Arguments);
    EXPECT_EQ(r.status, c.Status) << c.Arguments.join(u' ').toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, c.Out) << c.Arguments.join(u' ').toStdString();
    if (c.Status == 1) {
      // An empty result is a status of 1 with a message, so scripts can tell it from a hit.
      EXPECT_EQ(r.err, QStringLiteral("qlxtool: nothing found\n"));
    }
  }

  // A file that cannot be searched gives a note on standard error, but the status stays 0 because
  // the other file has a hit. With --pages the title "Plan" is not reported.
  const Result skipped = Run({"search", File(QStringLiteral("readme.txt")), first, "plan", "--pages"});
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.out, planLine + "the budget [plan]\n");
  EXPECT_TRUE(skipped.err.contains(QStringLiteral("readme.txt not searched (not a notes file)"))) << skipped.err.toStdString();

  const Result bad = Run({"search", first, "(", "--regex"});
  EXPECT_EQ(bad.status, 64);
  // The wording after the offset comes from the regular expression library behind
  // QRegularExpression, so this line depends on it.
  EXPECT_EQ(bad.err, QStringLiteral("qlxtool: invalid pattern at offset 1: missing closing parenthesis\n"));
}

}  // namespace

namespace {

// The printed fields are kind, note id, item id, a further id and the title, with -1 where an
// entry has no such id.
TEST_F(QlxToolTest, GoToListsEntriesOfEveryKindWithTheirIds) {
  Ok({"create", File()});
  const QString work = Ok({"add-note", File(), "Repair parts"}).trimmed();
  const QString item = Ok({"add-item", File(), work, "0", "It's a report"}).trimmed();
  // Both words must match: "It's a report" contains "re" but no "pa", so only the note is listed.
  EXPECT_EQ(Ok({"goto", File(), "re", "pa"}), "Tab\t" + work + "\t-1\t-1\tRepair parts\n");
  EXPECT_EQ(Ok({"goto", File(), "it's", "--type", "item"}), "Item\t" + work + u'\t' + item + "\t-1\tIt's a report\n");
  // Unlike `search`, an empty result is a success here: Ok demands status 0.
  EXPECT_EQ(Ok({"goto", File(), "RE", "--case"}), "");
  // --start ties the match to the beginning of the title, which leaves out the "re" inside "It's a
  // report".
  EXPECT_EQ(Ok({"goto", File(), "re", "--start"}), "Tab\t" + work + "\t-1\t-1\tRepair parts\n");
  EXPECT_EQ(Run({"goto", File(), "re", "--type", "note"}).status, 64);
}

}  // namespace
