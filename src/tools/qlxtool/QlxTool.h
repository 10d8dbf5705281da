#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

class Tdm;

// qlxtool: the notes file store from the command line, for scripts, backups
// and batch work. Each command prints plain text; a failure prints one line
// "qlxtool: ..." on standard error and ends with a non-zero status.
class QlxTool {
 public:
  enum ExitCode { Ok = 0, Failure = 1, NotNotesFile = 2, WrongPassword = 3, PasswordRequired = 4, Usage = 64 };

  QlxTool(QTextStream& out, QTextStream& err);
  // The program's command line as it came (argv[0] is the program): an
  // argument that is not valid UTF-8 is refused, never stored mangled.
  int Run(int argc, const char* const* argv);
  int Run(const QStringList& arguments);

 private:
  struct Command {
    QString usage;
    int minArgs;
    int maxArgs;
    std::function<void(const QStringList&)> run;
  };

  void Create(const QStringList& a);
  void Info(const QStringList& a);
  void Notes(const QStringList& a);
  void Tree(const QStringList& a);
  void AddNote(const QStringList& a);
  void AddItem(const QStringList& a);
  void Cat(const QStringList& a);
  void Passwd(const QStringList& a);
  void Compact(const QStringList& a);
  void Repair(const QStringList& a);
  void Help(const QStringList& a);
  void Attach(const QStringList& a);
  void Attachments(const QStringList& a);
  void Extract(const QStringList& a);
  void Import(const QStringList& a);
  void ExportPage(const QStringList& a);
  void ItemLink(const QStringList& a);
  void ResolveLink(const QStringList& a);
  void Templates(const QStringList& a);
  void AddFromTemplate(const QStringList& a);
  void Reminders(const QStringList& a);
  void Search(const QStringList& a);
  void GoTo(const QStringList& a);

  // The file password for a notes file: asked only when the file is
  // enciphered. Fails when the file is missing or not a database file.
  QString FilePassword(const QString& file);
  // Opens the notes file through the store, turning engine errors into the
  // tool's exit codes. The file password comes from QUILLNEST_PASSWORD or a
  // prompt.
  void OpenNotes(Tdm& store, const QString& file);
  // Checks that the file opens as a notes file, then closes it again; returns
  // the password that opened it.
  QString CheckNotesFile(const QString& file);
  void RequireWritable(Tdm& store, const QString& file);
  // Makes the item password of the session the one from
  // QUILLNEST_ITEM_PASSWORD or a prompt; fails when it is wrong or missing.
  void UnlockItems(Tdm& store);
  void RequireItem(Tdm& store, int noteID, int itemID);
  // The stored page of an item (empty when it has none), deciphered with the
  // item password from QUILLNEST_ITEM_PASSWORD or a prompt when needed.
  QByteArray LoadPage(Tdm& store, int noteID, int itemID);
  static int ParseId(const QString& text, const char* what);
  void PrintUsage(QTextStream& to) const;

  QTextStream& FOut;
  QTextStream& FErr;
  std::map<QString, Command> FCommands;
};

// A failure of a command: the exit status and the one-line message.
struct ToolError {
  int exitCode;
  QString message;
};
