// qlxtool search: the program's search over one or more notes files, one
// printed line per hit.
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include "QlxTool.h"
#include "SecretInput.h"
#include "common/SqlText.h"
#include "engine/VelQuery.h"
#include "search/TNotesSearcher.h"
#include "store/StoreSql.h"
#include "store/Tdm.h"

namespace {

[[noreturn]] void Fail(int code, const QString& message) { throw ToolError{code, message}; }

constexpr char kPasswordVariable[] = "QUILLNEST_PASSWORD";
constexpr char kItemPasswordVariable[] = "QUILLNEST_ITEM_PASSWORD";

// "Title/Child/Item" for an item, read through the store's connection.
QString ItemPath(int noteID, int itemID) {
  QStringList titles;
  QSet<int> seen;  // a damaged tree with a loop still ends
  for (int id = itemID; id > 0 && !seen.contains(id);) {
    seen.insert(id);
    TVelQuery query;
    query.SetDatabaseName(QStringLiteral("db"));
    query.SQL() << StoreSql::Format("select ParentID, Caption from Table%d where ID = %d", {noteID, id});
    query.Open();
    if (query.Eof()) break;
    titles.prepend(qlx::UnescapeText(query.Fields(1).AsString()));
    id = query.Fields(0).AsInteger();
  }
  return titles.join(u'/');
}

QString Marked(const TSearchResultData& line) {
  return line.Before + u'[' + line.Middle + u']' + line.After;
}

}  // namespace

void QlxTool::Search(const QStringList& a) {
  QStringList args = a;
  TFindOptions options;
  options.RegularExp = args.removeAll(QStringLiteral("--regex")) > 0;
  options.WholeWord = args.removeAll(QStringLiteral("--word")) > 0;
  options.MatchCase = args.removeAll(QStringLiteral("--case")) > 0;
  const bool titles = args.removeAll(QStringLiteral("--titles")) > 0;
  const bool pages = args.removeAll(QStringLiteral("--pages")) > 0;
  if (args.size() < 2 || (titles && pages))
    Fail(Usage, QStringLiteral("usage: search FILE... PATTERN [--regex] [--word] [--case] [--titles|--pages]"));
  options.FindScopes = titles ? TFindScopes{fsTitle} : pages ? TFindScopes{fsContent} : TFindScopes{fsTitle, fsContent, fsAttach};
  const QString text = args.takeLast();
  for (QString& file : args) file = QFileInfo(file).absoluteFilePath();
  // Every file of the list is searched; each printed line names its file
  // in a column of its own, so titles stay as they are.
  options.SearchFileList = args;

  TNotesSearcher searcher(text, options);
  if (const auto error = searcher.Prepare())
    Fail(Usage, QStringLiteral("invalid pattern at offset %1: %2").arg(error->Offset).arg(error->Message));
  searcher.FilePassword = qEnvironmentVariable(kPasswordVariable);
  searcher.OnAskItemPassword = [](const TNotesSearcher::TItemPasswordRequest& request) {
    // Asked once per file; a wrong password is not asked again (the
    // variable would give the same answer), its pages are left out.
    if (request.WasWrong) return QByteArray();
    const auto typed = SecretInput::Read(
        kItemPasswordVariable, QStringLiteral("Item password for %1: ").arg(QFileInfo(request.FileName).fileName()));
    return typed ? typed->toUtf8() : QByteArray();
  };
  searcher.Run();

  const TSearchResults& results = searcher.Results();
  QHash<int, QString> noteCaptions;
  int openFile = -1;
  Tdm store;
  for (size_t i = 0; i < results.ItemLines.size(); ++i) {
    const TSearchResultData& item = results.ItemLines[i];
    if (item.FileIndex != openFile) {
      store.CloseFile();
      store.OpenFile(options.SearchFileList.at(item.FileIndex), searcher.FilePassword);
      openFile = item.FileIndex;
      noteCaptions.clear();
    }
    if (!noteCaptions.contains(item.NoteID)) {
      const auto note = store.GetNoteRecord(item.NoteID);
      noteCaptions.insert(item.NoteID, note ? note->Caption : QString());
    }
    const QString prefix = options.SearchFileList.at(item.FileIndex) + u'\t' + noteCaptions.value(item.NoteID) +
                           u'\t' + ItemPath(item.NoteID, item.NodeID) + u'\t';
    if (!item.Middle.isEmpty()) {
      // The title hit, without the count the item line ends with.
      TSearchResultData title = item;
      title.After.remove(QRegularExpression(QStringLiteral(" \\[\\d+\\]$")));
      FOut << prefix << Marked(title) << "\n";
    }
    for (const TSearchResultData& hit : results.HitLines[i]) FOut << prefix << Marked(hit) << "\n";
  }
  store.CloseFile();
  FOut.flush();
  for (const TSkippedFile& skipped : searcher.SkippedFiles())
    FErr << "qlxtool: " << skipped.FileName << " not searched (" << skipped.Reason << ")\n";
  FErr.flush();
  if (searcher.Counters().Count == 0) Fail(Failure, QStringLiteral("nothing found"));
}
