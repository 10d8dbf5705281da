/*
 * Runs one command on a notes file and turns its outcome into an exit status. The constructor
 * fills a table of commands; Run decodes the arguments, looks up the command, checks the argument
 * count and calls the method. A typical command opens the file with OpenNotes, calls
 * RequireWritable if it will write, does its work, closes the file and prints the result. Errors
 * travel as exceptions to Run, which prints the message and picks the status. Results go to FOut
 * and errors to FErr, so a script can keep them apart.
 */
#include "QlxTool.h"

#include "SecretInput.h"
#include "common/GuidText.h"
#include "common/SqlText.h"
#include "editor/PageFormat.h"
#include "engine/ContainerVfs.h"
#include "engine/DatabaseFiles.h"
#include "engine/EVelException.h"
#include "protection/PasswordHint.h"
#include "store/EStoreError.h"
#include "store/Schema.h"
#include "store/Tdm.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <unistd.h>

namespace {

constexpr char kPasswordVariable[] = "QUILLNEST_PASSWORD";
constexpr char kNewPasswordVariable[] = "QUILLNEST_NEW_PASSWORD";
constexpr char kItemPasswordVariable[] = "QUILLNEST_ITEM_PASSWORD";
constexpr int kItemIcon = 0;
constexpr int kItemSelectedIcon = 1;

// Control never comes back from here, so callers need no return after it. Run catches the error
// and returns its code as the exit status.
[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

// No password came from `variable` nor from a terminal. Trying an empty one
// would only be called incorrect, which sends the user looking for a typo.
[[noreturn]] void FailPasswordRequired(const QString& need, const char* variable) {
  Fail(QlxTool::PasswordRequired,
       QStringLiteral("%1: set %2 or type it on a terminal").arg(need, QLatin1String(variable)));
}

bool IsFormatError(int code) {
  // OpenNotes reports these codes as "not a notes file"; other engine errors keep their own
  // meaning.
  return code == VelError::InvalidFileFormat || code == VelError::InvalidDatabaseFormat ||
         code == VelError::DamagedPage;
}

// A new note with its (empty) item table; returns its ID.
int CreateNote(Tdm& store, const QString& caption) {
  const int noteID = store.GenerateNoteID();
  store.AddNote(TNoteRecord(noteID, caption, 0, qlx::kNewNoteIcon));
  return noteID;
}

QString Unescaped(const QString& stored) { return qlx::UnescapeText(stored); }

// The start of a line of `tree`: two spaces per level. Below kIndentedLevels
// the indentation stops growing and the line names its level instead, so a
// very deep tree prints lines of bounded length.
constexpr int kIndentedLevels = 32;
QString TreeLinePrefix(int level) {
  // Level 3 gives 6 spaces; level 40 gives 64 spaces followed by "(level 40) ".
  if (level <= kIndentedLevels) return QString(level * 2, u' ');
  return QString(kIndentedLevels * 2, u' ') + QStringLiteral("(level %1) ").arg(level);
}

// Shows the progress of a long operation on a terminal; silent in scripts.
std::function<void(TVelDatabase&, int, bool&)> TerminalProgress(const QString& what) {
  // The test is on standard error, where the progress goes, so redirecting standard output does
  // not silence it.
  if (!::isatty(STDERR_FILENO)) return {};
  return [what](TVelDatabase&, int percent, bool& go) {
    // The carriage return makes each report overwrite the last one, and the fixed width of the
    // number leaves no stale digits behind.
    std::fprintf(stderr, "\r%s %3d%%", what.toLocal8Bit().constData(), percent);
    if (percent >= 100) std::fputc('\n', stderr);
    std::fflush(stderr);
    go = true;
  };
}

}  // namespace

QlxTool::QlxTool(QTextStream& out, QTextStream& err) : FOut(out), FErr(err) {
  // The counts cover what follows the command name, options included: add-item takes 4 values, and
  // "--text TEXT" makes 6. A maximum of -1 means no upper limit. This is a coarse check; a command
  // with options has to test the exact form itself. The stored call captures this, so a table
  // entry belongs to this object.
  auto add = [this](const char* name, const char* usage, int minArgs, int maxArgs, void (QlxTool::*run)(const QStringList&)) {
    FCommands[QString::fromLatin1(name)] = {QString::fromLatin1(usage), minArgs, maxArgs,
                                             [this, run](const QStringList& a) { (this->*run)(a); }};
  };
  add("create", "create FILE", 1, 1, &QlxTool::Create);
  add("info", "info FILE", 1, 1, &QlxTool::Info);
  add("notes", "notes FILE", 1, 1, &QlxTool::Notes);
  add("tree", "tree FILE NOTE_ID", 2, 2, &QlxTool::Tree);
  add("add-note", "add-note FILE CAPTION", 2, 2, &QlxTool::AddNote);
  add("add-item", "add-item FILE NOTE_ID PARENT_ID TITLE [--text TEXT]", 4, 6, &QlxTool::AddItem);
  add("cat", "cat FILE NOTE_ID ITEM_ID", 3, 3, &QlxTool::Cat);
  add("passwd", "passwd FILE [--hint TEXT]", 1, 3, &QlxTool::Passwd);
  add("compact", "compact FILE", 1, 1, &QlxTool::Compact);
  add("repair", "repair FILE", 1, 1, &QlxTool::Repair);
  add("attach", "attach FILE NOTE_ID ITEM_ID PATH [--link|--relative]", 4, 5, &QlxTool::Attach);
  add("attachments", "attachments FILE NOTE_ID ITEM_ID", 3, 3, &QlxTool::Attachments);
  add("extract", "extract FILE ATTACH_ID OUT", 3, 3, &QlxTool::Extract);
  add("import", "import FILE SOURCE... [--note NOTE_ID]", 2, -1, &QlxTool::Import);
  add("export-page", "export-page FILE NOTE_ID ITEM_ID --format rtf|html|md|txt OUT", 6, 6, &QlxTool::ExportPage);
  add("item-link", "item-link FILE NOTE_ID ITEM_ID [--external]", 3, 4, &QlxTool::ItemLink);
  add("resolve-link", "resolve-link FILE TARGET", 2, 2, &QlxTool::ResolveLink);
  add("templates", "templates FILE", 1, 1, &QlxTool::Templates);
  add("add-from-template", "add-from-template FILE NOTE_ID TEMPLATE_ID [--after|--before|--child ITEM_ID]", 3, 5,
      &QlxTool::AddFromTemplate);
  add("reminders", "reminders FILE [--due [TIME]]", 1, 3, &QlxTool::Reminders);
  add("search", "search FILE... PATTERN [--regex] [--word] [--case] [--titles|--pages]", 2, -1, &QlxTool::Search);
  add("goto", "goto FILE WORDS... [--start] [--case] [--type all|tab|item|attachment]", 2, -1, &QlxTool::GoTo);
  add("help", "help", 0, 0, &QlxTool::Help);
}

int QlxTool::Run(int argc, const char* const* argv) {
  QStringList arguments;
  // Starts at 1 because argv[0] is the program's own name.
  for (int i = 1; i < argc; ++i) {
    // A new decoder for each argument keeps an error in one from marking the next. Stateless makes
    // a sequence cut off at the end count as an error instead of waiting for more bytes, and
    // ConvertInitialBom keeps a leading byte order mark as part of the argument.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The decoding happens on conversion to QString, so hasError means something only after this
    // line.
    QString argument = utf8(QByteArrayView(argv[i]));
    if (utf8.hasError()) {
      FErr << "qlxtool: argument " << i << " is not valid UTF-8\n";
      FErr.flush();
      return Usage;
    }
    arguments.append(std::move(argument));
  }
  return Run(arguments);
}

int QlxTool::Run(const QStringList& arguments) {
  if (arguments.isEmpty()) {
    PrintUsage(FErr);
    return Usage;
  }
  const auto command = FCommands.find(arguments.front());
  const QStringList rest = arguments.mid(1);
  // The test for an unknown command must come first, since the others read through the iterator.
  if (command == FCommands.end() || rest.size() < command->second.minArgs || (command->second.maxArgs >= 0 && rest.size() > command->second.maxArgs)) {
    if (command == FCommands.end()) FErr << "qlxtool: unknown command '" << arguments.front() << "'\n";
    else FErr << "usage: qlxtool " << command->second.usage << "\n";
    FErr.flush();
    return Usage;
  }
  try {
    command->second.run(rest);
    // Flushed inside the try block, before success is returned; the handlers flush it too, so
    // output already produced comes before the error message.
    FOut.flush();
    return Ok;
  } catch (const ToolError& e) {
    FOut.flush();
    FErr << "qlxtool: " << e.message << "\n";
    FErr.flush();
    return e.exitCode;
  } catch (const EVelException& e) {
    FOut.flush();
    // A wrong file password gets its own status so that a script can tell it from other failures.
    // Other engine errors share the general failure status at the end.
    if (e.NativeErrorCode() == VelError::IncorrectPassword) {
      FErr << "qlxtool: incorrect password\n";
      FErr.flush();
      return WrongPassword;
    }
    FErr << "qlxtool: " << e.Message() << "\n";
  } catch (const EDatabaseError& e) {
    FOut.flush();
    FErr << "qlxtool: " << e.Message() << "\n";
  } catch (const EStoreError& e) {
    FOut.flush();
    FErr << "qlxtool: " << e.Message() << "\n";
  }
  FErr.flush();
  return Failure;
}

void QlxTool::PrintUsage(QTextStream& to) const {
  to << "usage: qlxtool COMMAND [ARGUMENTS]\n\ncommands:\n";
  for (const auto& [name, command] : FCommands) to << "  " << command.usage << "\n";
  to << "\ntree indents each level by two spaces; lines below level 32 keep that indent and\n"
        "start with \"(level N)\".\n"
        "\nPasswords are read from QUILLNEST_PASSWORD (file password), QUILLNEST_NEW_PASSWORD\n"
        "(passwd) and QUILLNEST_ITEM_PASSWORD (enciphered items), or asked for on a terminal.\n"
        "Exit status: 0 done, 1 failed, 2 not a notes file, 3 incorrect password, 4 password\n"
        "required (none in the variable and no terminal to ask on), 64 wrong usage.\n"
        "\ntemplates lists the template items (\"item ID TITLE\") and the template files of the\n"
        "settings folder (\"file PATH\"); add-from-template puts the new item at the end of the\n"
        "top level unless told where, and prints its ID.\n";
  to.flush();
}

// Help that was asked for is a result and goes to standard output; Run prints the same text to the
// error stream when no command was given.
void QlxTool::Help(const QStringList&) { PrintUsage(FOut); }

int QlxTool::ParseId(const QString& text, const char* what) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // toInt also fails on values beyond the range of int. Zero is let through because a PARENT_ID of
  // 0 means the top level, so commands must still check that the note or item exists.
  if (!ok || value < 0) Fail(Usage, QStringLiteral("%1 must be a number: '%2'").arg(QLatin1String(what), text));
  return value;
}

QString QlxTool::FilePassword(const QString& file) {
  // Tested first so that a missing file counts as a plain failure and not as "not a notes file".
  if (!QFileInfo::exists(file)) Fail(Failure, QStringLiteral("%1 does not exist").arg(file));
  Container::Prefix prefix;
  qint64 offset = 0;
  Container::ContainerError error;
  // The prefix can be read without a password, which is how the tool knows whether to ask for one.
  if (!ContainerVfs::ReadPrefix(file, prefix, offset, error))
    Fail(NotNotesFile, QStringLiteral("%1 is not a notes file (%2)").arg(file, error.message));
  // A file that is not encrypted gives an empty password without looking at the variable or the
  // terminal.
  if (prefix.header.encrypted != Container::kEncryptedFlag) return {};
  const std::optional<QString> password = SecretInput::Read(kPasswordVariable, QStringLiteral("Password for %1: ").arg(file));
  // No value means there was nowhere to get a password from. An empty password that was really
  // given is passed on and judged when the file is opened.
  if (!password) FailPasswordRequired(QStringLiteral("a password is required for %1").arg(file), kPasswordVariable);
  return *password;
}

void QlxTool::OpenNotes(Tdm& store, const QString& file) {
  const QString password = FilePassword(file);
  try {
    store.OpenFile(file, password);
  } catch (const EVelException& e) {
    // Format errors become the "not a notes file" status here. The rest is thrown on unchanged, so
    // that Run still recognises an incorrect password.
    if (IsFormatError(e.NativeErrorCode()))
      Fail(NotNotesFile, QStringLiteral("%1 is not a notes file (%2)").arg(file, e.Message()));
    throw;
  }
  // A file can open as a database and still hold no notes; the head table tells the two apart. It
  // is checked before the structure version is asked for.
  if (!store.TableExists(Schema::kHeadTable))
    Fail(NotNotesFile, QStringLiteral("%1 is not a notes file (it has no head record)").arg(file));
  // An equal or older structure version is accepted.
  if (store.GetTableStructVer() > Schema::kTableStructVersion)
    Fail(Failure, QStringLiteral("%1 was made by a newer version of Quillnest").arg(file));
}

QString QlxTool::CheckNotesFile(const QString& file) {
  Tdm store;
  OpenNotes(store, file);
  // Passed back so that the caller can open the file again without asking twice. The store is
  // closed before returning, because Passwd and Compact then work on the file through a database
  // object of their own.
  const QString password = store.VelDatabase.Password();
  store.CloseFile();
  return password;
}

void QlxTool::RequireWritable(Tdm& store, const QString& file) {
  // Becoming writable opens the file anew, so this belongs before the first write and outside any
  // transaction.
  if (!store.SetModifyMode()) Fail(Failure, QStringLiteral("%1 cannot be written").arg(file));
}

void QlxTool::UnlockItems(Tdm& store) {
  const std::optional<QString> typed = SecretInput::Read(kItemPasswordVariable, QStringLiteral("Item password: "));
  if (!typed) FailPasswordRequired(QStringLiteral("an item password is required"), kItemPasswordVariable);
  const QByteArray password = typed->toUtf8();
  // Needs an open notes file, since the password is compared with that file's verifier. An empty
  // password is refused without asking the verifier.
  if (password.isEmpty() || !Tdm::PassIsRight(password)) Fail(WrongPassword, QStringLiteral("incorrect password"));
  store.SetSessionItemPassword(password);
}

void QlxTool::RequireItem(Tdm& store, int noteID, int itemID) {
  // The table is tested first, so the item lookup never names a table that does not exist.
  if (!store.TableExists(Schema::ItemTableName(noteID)) || !store.ItemIDExisted(noteID, itemID))
    Fail(Failure, QStringLiteral("item %1 does not exist in note %2").arg(itemID).arg(noteID));
}

void QlxTool::Create(const QStringList& a) {
  const QString file = a[0];
  // An existing file is never replaced, whatever it holds.
  if (QFileInfo::exists(file)) Fail(Failure, QStringLiteral("%1 already exists").arg(file));
  Tdm store;
  store.CreateFile(file, QString());
  const int noteID = CreateNote(store, QStringLiteral("Note 1"));
  store.AddItem(noteID, 0, 0, QStringLiteral("Item 1"), kItemIcon, kItemSelectedIcon, qlx::kNoColor, qlx::kNoColor, 0);
  // The column receives the note's ID here, not its position.
  store.ExecSQL(QStringLiteral("UPDATE HeadTable SET ActiveNoteIndex = %1").arg(noteID));
  store.CloseFile();
  FOut << "created " << file << "\n";
}

void QlxTool::Info(const QStringList& a) {
  const QString file = a[0];
  Tdm store;
  OpenNotes(store, file);
  Container::Prefix prefix;
  qint64 offset = 0;
  Container::ContainerError error;
  // OpenNotes has already read this prefix once and would have failed if it could not; this second
  // read fetches the header values printed below.
  ContainerVfs::ReadPrefix(file, prefix, offset, error);
  QList<int> notes;
  store.GetTabIDList(notes, false);
  int items = 0;
  for (int id : notes) items += store.GetTabCount(id);
  FOut << "header offset: " << offset << "\n"
       << "format version: " << QString::number(prefix.header.formatVersion, 'f', 2) << "\n"
       << "page size: " << prefix.header.pageSize << "\n"
       << "encrypted: " << (prefix.header.encrypted == Container::kEncryptedFlag ? "yes" : "no") << "\n"
       << "password hint: " << qlx::ReadPasswordHint(file) << "\n"
       << "table-structure version: " << store.GetTableStructVer() << "\n"
       << "notes: " << notes.size() << "\n"
       << "items: " << items << "\n"
       << "attachments: " << store.GetAttachTotalCount() << "\n";
  store.CloseFile();
}

void QlxTool::Notes(const QStringList& a) {
  Tdm store;
  OpenNotes(store, a[0]);
  for (const TNoteRecord& note : store.GetNoteRecords(true, false, false))
    FOut << note.ID << "\t" << note.Caption << (note.Hide ? "\t(hidden)" : "") << "\n";
  store.CloseFile();
}

void QlxTool::Tree(const QStringList& a) {
  const int noteID = ParseId(a[1], "NOTE_ID");
  Tdm store;
  OpenNotes(store, a[0]);
  if (!store.TableExists(Schema::ItemTableName(noteID)))
    Fail(Failure, QStringLiteral("note %1 does not exist").arg(noteID));
  // Prints in three steps: read the rows in sibling order, group them by parent, then walk down
  // from the top level. Grouping in memory avoids a query per item.
  const std::vector<TItemRecord> records =
      store.GetItemRecords(noteID, QStringLiteral("select * from Table#T order by ParentID, ItemOrder"));
  QHash<int, int> parentOf;
  {
    TVelQuery parents;
    parents.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
    parents.SQL() << QStringLiteral("select ID, ParentID from Table%1").arg(noteID);
    for (parents.Open(); !parents.Eof(); parents.Next())
      parentOf.insert(parents.Fields(0).AsInteger(), parents.Fields(1).AsInteger());
  }
  QHash<int, QList<int>> children;  // parent ID -> indexes into records, in sibling order
  QSet<int> ids;
  for (const TItemRecord& r : records) ids.insert(r.ID);
  for (int i = 0; i < int(records.size()); ++i) {
    // An ID without an entry gives 0, the top level.
    const int parent = parentOf.value(records[i].ID);
    // Rows arrive sorted by ItemOrder within a parent, so appending keeps siblings in order. With
    // no item 9, an item whose parent is 9 is listed under 0.
    children[ids.contains(parent) ? parent : 0].append(i);  // an item whose parent is gone shows at the top
  }
  // Depth first with an explicit stack: a tree may be far deeper than the
  // call stack allows.
  std::vector<bool> printed(records.size(), false);
  std::vector<std::pair<int, int>> pending;  // record index, level
  auto walkFrom = [&](int first) {
    pending.emplace_back(first, 0);
    while (!pending.empty()) {
      const auto [i, level] = pending.back();
      pending.pop_back();
      // Ends a loop of parent links: if A and B are each other's parent, A prints at level 0, B at
      // level 1, and the second visit to A stops here.
      if (printed[size_t(i)]) continue;
      printed[size_t(i)] = true;
      const TItemRecord& r = records[size_t(i)];
      FOut << TreeLinePrefix(level) << Unescaped(r.Caption) << "  [" << r.ID << "] " << qlx::GuidToText(r.Guid) << "\n";
      const QList<int> below = children.value(r.ID);
      // Pushed in reverse because the stack hands back the last one first: children 4, 5, 6 go in
      // as 6, 5, 4 and print as 4, 5, 6. A child's whole subtree prints before its next sibling.
      for (auto child = below.crbegin(); child != below.crend(); ++child) pending.emplace_back(*child, level + 1);
    }
  };
  for (int top : children.value(0)) walkFrom(top);
  // Items whose parent links form a loop in a damaged file hang below no top
  // item: each loop is shown from its first row.
  for (int i = 0; i < int(records.size()); ++i)
    if (!printed[size_t(i)]) walkFrom(i);
  store.CloseFile();
}

void QlxTool::AddNote(const QStringList& a) {
  Tdm store;
  OpenNotes(store, a[0]);
  RequireWritable(store, a[0]);
  const int noteID = CreateNote(store, a[1]);
  // Closed before the ID is printed, so an error while closing leaves no ID in the output.
  store.CloseFile();
  FOut << noteID << "\n";
}

void QlxTool::AddItem(const QStringList& a) {
  QStringList args = a;
  QString text;
  bool withText = false;
  // The option is taken out wherever it stands, so the four fixed values can then be read by
  // position.
  const int option = int(args.indexOf(QStringLiteral("--text")));
  if (option >= 0) {
    if (option + 1 >= args.size()) Fail(Usage, QStringLiteral("--text needs a value"));
    text = args[option + 1];
    // Kept apart from the text itself: --text with an empty value still makes a page from empty
    // text, while leaving the option out stores no page.
    withText = true;
    args.remove(option, 2);
  }
  // The command table lets 5 arguments through; only 4 may remain once the option is removed.
  if (args.size() != 4) Fail(Usage, QStringLiteral("usage: add-item FILE NOTE_ID PARENT_ID TITLE [--text TEXT]"));
  const int noteID = ParseId(args[1], "NOTE_ID");
  const int parentID = ParseId(args[2], "PARENT_ID");
  Tdm store;
  OpenNotes(store, args[0]);
  if (!store.TableExists(Schema::ItemTableName(noteID)))
    Fail(Failure, QStringLiteral("note %1 does not exist").arg(noteID));
  // The top level, 0, is not a row and cannot be looked up.
  if (parentID != 0 && !store.ItemIDExisted(noteID, parentID))
    Fail(Failure, QStringLiteral("item %1 does not exist in note %2").arg(parentID).arg(noteID));
  RequireWritable(store, args[0]);
  // ItemOrder counts from 0, so the number of existing children is the row after the last one:
  // with 3 children the new item gets 3.
  const int order = store.GetItemCount(noteID, QStringLiteral("select count(*) from Table#T where ParentID = %1").arg(parentID));
  const QByteArray page = withText ? qlx::PageFromPlainText(text) : QByteArray();
  const int itemID = store.AddItem(noteID, parentID, order, args[3], kItemIcon, kItemSelectedIcon, qlx::kNoColor,
                                   qlx::kNoColor, 0, nullptr, page);
  store.CloseFile();
  FOut << itemID << "\n";
}

QByteArray QlxTool::LoadPage(Tdm& store, int noteID, int itemID) {
  bool wrongItemPassword = false;
  bool noItemPassword = false;
  // The store calls this while loading, when it needs an item password. The callback can only
  // return bytes, so the two flags carry the reason for a failure out to the code below.
  store.OnAskItemPassword = [&]() {
    const std::optional<QString> typed = SecretInput::Read(kItemPasswordVariable, QStringLiteral("Item password: "));
    noItemPassword = !typed;
    const QByteArray password = typed.value_or(QString()).toUtf8();
    wrongItemPassword = typed && (password.isEmpty() || !Tdm::PassIsRight(password));
    return password;
  };
  QBuffer page;
  page.open(QIODevice::ReadWrite);
  if (!store.LoadRVFFromItem(itemID, noteID, page)) {
    // The order separates the causes: no password to be had, a password that was rejected, and any
    // other failure to read. Each gives a different exit status.
    if (noItemPassword) FailPasswordRequired(QStringLiteral("an item password is required"), kItemPasswordVariable);
    if (wrongItemPassword) throw ToolError{WrongPassword, QStringLiteral("incorrect password")};
    Fail(Failure, QStringLiteral("the page of item %1 could not be read").arg(itemID));
  }
  return page.data();
}

void QlxTool::Cat(const QStringList& a) {
  const int noteID = ParseId(a[1], "NOTE_ID");
  const int itemID = ParseId(a[2], "ITEM_ID");
  Tdm store;
  OpenNotes(store, a[0]);
  RequireItem(store, noteID, itemID);
  const QByteArray page = LoadPage(store, noteID, itemID);
  // An item without a page prints nothing and still succeeds.
  if (!page.isEmpty()) {
    bool ok = false;
    QString plain = qlx::PagePlainText(page, &ok);
    if (!ok) Fail(Failure, QStringLiteral("the page of item %1 is damaged").arg(itemID));
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FOut << plain;
    // Text ending without a line break gets one; text that already ends with one is left alone.
    if (!plain.endsWith(u'\n')) FOut << "\n";
  }
  store.CloseFile();
}

void QlxTool::Passwd(const QStringList& a) {
  const QString file = a[0];
  QString hint;
  if (a.size() > 1) {
    // The command table also allows 2 arguments, which would be --hint without its text.
    if (a.size() != 3 || a[1] != QLatin1String("--hint")) Fail(Usage, QStringLiteral("usage: passwd FILE [--hint TEXT]"));
    hint = a[2];
  }
  // Proves the current password before a new one is asked for.
  const QString current = CheckNotesFile(file);
  QString fresh;
  switch (SecretInput::ReadConfirmed(kNewPasswordVariable, QStringLiteral("New password (empty to remove it): "), fresh)) {
    case SecretInput::TConfirmed::Given:
      break;
    case SecretInput::TConfirmed::Differ:
      // Fail does not return, so this case cannot run on into the next.
      Fail(Failure, QStringLiteral("the two passwords differ"));
    case SecretInput::TConfirmed::Missing:
      // Never read as "remove the password": that takes an empty value set
      // on purpose.
      FailPasswordRequired(QStringLiteral("a new password is required (an empty one removes it)"), kNewPasswordVariable);
  }
  TVelDatabase db;
  db.SetDatabaseFileName(file);
  db.SetPassword(current);
  QString log;
  if (!db.ChangePassword(fresh, log)) Fail(Failure, QStringLiteral("the password could not be changed: %1").arg(log));
  // The rebuilt file keeps the old hint; a new password gets the given one
  // and removing the password removes the hint with it.
  if (qlx::WritePasswordHint(file, fresh.isEmpty() ? QString() : hint) < 0)
    Fail(Failure, QStringLiteral("the password hint could not be written"));
  FOut << (fresh.isEmpty() ? "password removed\n" : "password set\n");
}

void QlxTool::Compact(const QStringList& a) {
  const QString file = a[0];
  const QString password = CheckNotesFile(file);
  // Measured after the check has closed the file and before the rebuild starts.
  const qint64 before = QFileInfo(file).size();
  TVelDatabase db;
  db.SetDatabaseFileName(file);
  db.SetPassword(password);
  db.OnCompactProgress = TerminalProgress(QStringLiteral("compacting"));
  if (!db.CompactDatabase()) Fail(Failure, QStringLiteral("compaction was stopped; %1 is unchanged").arg(file));
  // A new QFileInfo is needed for the second size, because an existing one may return the value it
  // cached.
  FOut << "compacted " << file << ": " << before << " -> " << QFileInfo(file).size() << " bytes\n";
}

void QlxTool::Repair(const QStringList& a) {
  const QString file = a[0];
  // Uses FilePassword and not CheckNotesFile, which also demands a readable head table and would
  // turn away files that need repair.
  const QString password = FilePassword(file);
  // The password is checked against the header alone: a damaged file may
  // not open any further.
  sqlite3_close_v2(DatabaseFiles::Open(QFileInfo(file).absoluteFilePath(), password.toUtf8(), false));
  TVelDatabase db;
  db.SetDatabaseFileName(file);
  db.SetPassword(password);
  db.OnRepairProgress = TerminalProgress(QStringLiteral("repairing"));
  QString log;
  // On failure the error shows just the first line of the log; after success the whole log is
  // printed.
  if (!db.RepairDatabase(log)) Fail(Failure, QStringLiteral("repair failed: %1").arg(log.section(u'\n', 0, 0)));
  FOut << "repaired " << file << "\n";
  if (!log.isEmpty()) FOut << log;
}
