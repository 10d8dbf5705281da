#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace qlx {

// The parsed command line of the main program. Created at start-up, read by
// the hand-over to a running instance and by the deferred start of the main
// window.
//
// Accepted forms (first parameter P1, second P2):
//   /N <file>  or  -N <file>     create a new notes file (switch in any case)
//   <existing file> [<{GUID}>]   open the file, optionally show an item
//   qlx://<path>[/{GUID}[/B:<bookmark>/]]   an external item link
// Anything else leaves the fields empty and sets Warning to P1, which the
// window layer shows under the title kInvalidParameterTitle.
class TQLXCmdLine {
 public:
  static constexpr QStringView kInvalidParameterTitle = u"Invalid Parameter";
  static constexpr QStringView kLinkScheme = u"qlx://";

  bool IsNew = false;
  QString FileName;
  QUuid Guid;  // null (all-zero) when none was given
  QString Bookmark;
  // Text of the warning to show after parsing (the unrecognised parameter,
  // which may itself be empty); none when the command line was understood.
  std::optional<QString> Warning;

  // Parses the parameters after the program name. Returns true when no
  // warning is due.
  bool ParseCmdLine(const QStringList& AParams);
  // Parses the arguments of the running application (needs the application
  // object).
  bool ParseCmdLine();

  // Reads an external item link into the fields. Returns false, leaving the
  // fields untouched, when ALink is not one.
  bool ParseExternalLink(const QString& ALink);

 private:
  void Clear();
};

}  // namespace qlx
