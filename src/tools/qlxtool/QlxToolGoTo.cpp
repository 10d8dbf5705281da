// qlxtool goto: the "Go to Anything" finder over one notes file, one printed
// line per entry.
#include "QlxTool.h"
#include "search/GoToQuery.h"
#include "store/Tdm.h"

namespace {

[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

const QString kUsage =
    QStringLiteral("usage: goto FILE WORDS... [--start] [--case] [--type all|tab|item|attachment]");

// The position in the list is cast straight to TResultType, so the names must stay in the order of
// the enum's values: "item" gives 2. Case matters, and an unknown name ends in the usage message.
TResultType TypeFromName(const QString& AName) {
  const QStringList names{"all", "tab", "item", "attachment"};
  const qsizetype index = names.indexOf(AName);
  if (index < 0) Fail(QlxTool::Usage, kUsage);
  return TResultType(index);
}

}  // namespace

void QlxTool::GoTo(const QStringList& a) {
  QStringList args = a;
  TGoToRequest request;
  request.Match.FromStart = args.removeAll(QStringLiteral("--start")) > 0;
  request.Match.CaseSensitive = args.removeAll(QStringLiteral("--case")) > 0;
  // The option and its value go together, so "notes plan --type item" leaves just the file and
  // "plan". As the last argument it has no value and is refused.
  if (const qsizetype at = args.indexOf(QStringLiteral("--type")); at >= 0) {
    if (at + 1 >= args.size()) Fail(Usage, kUsage);
    request.Type = TypeFromName(args.at(at + 1));
    args.remove(at, 2);
  }
  if (args.size() < 2) Fail(Usage, kUsage);
  // The file must come first; the words after it are joined with single spaces, so red and pen
  // search for "red pen".
  const QString file = args.takeFirst();
  request.Text = args.join(u' ');

  Tdm store;
  OpenNotes(store, file);
  QList<int> visible;
  for (const TNoteRecord& note : store.GetNoteRecords(false, false, false)) visible << note.ID;
  TGoToQuery query(file, store.VelDatabase.Password(), visible, store.BuiltInIconCount);
  for (const TItemData& entry : query.Run(request))
    FOut << ResultTypeText(entry.ResultType) << u'\t' << entry.TabID << u'\t' << entry.ID << u'\t'
         << entry.AttachID << u'\t' << entry.Caption() << "\n";
}
