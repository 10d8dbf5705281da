// "Go to Anything" on 100 000 items: the time of one keystroke's query for
// typical boxes, and the longest stall of the window's event loop while a
// user types into the real window (queries run on its worker thread).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "BenchTiming.h"
#include "common/ColorValue.h"
#include "common/IconNumbers.h"
#include "engine/VelTable.h"
#include "search/GoToQuery.h"
#include "search/widget/TAllItemsModel.h"
#include "search/widget/TfrmAllItems.h"
#include "store/Schema.h"
#include "store/Tdm.h"

namespace {

constexpr int kNotes = 10;
constexpr int kItemsPerNote = 10000;

// Titles of a few everyday words with a number, so that words hit many,
// some or no items.
QString Title(int AIndex) {
  static const char* const words[] = {"Project", "report", "meeting", "Notes", "plan", "Budget", "draft",
                                      "ideas",   "Travel", "recipe",  "paper", "Review", "tasks", "letter"};
  constexpr int count = int(std::size(words));
  // The first word changes with every index, the second after every 14, and the number keeps
  // titles apart that share both words: 20 gives words 6 and 1, "draft report 20".
  return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(words[AIndex % count]),
                                        QString::fromLatin1(words[(AIndex / count) % count]))
      .arg(AIndex);
}

// Builds a flat file, with every item directly at the top level of its note, and leaves it open in
// the store. The single transaction saves a commit for each item.
QList<int> BuildFile(Tdm& AStore, const QString& APath) {
  QList<int> notes;
  AStore.CreateFile(APath, QString());
  AStore.VelDatabase.StartTransaction();
  for (int n = 0; n < kNotes; ++n) {
    const int noteID = AStore.GenerateNoteID();
    AStore.AddNoteRecord(TNoteRecord(noteID, Title(n), 0, 16));
    TVelTable items;
    items.SetDatabaseName(QString::fromLatin1(Tdm::kDatabaseName));
    items.SetTableName(Schema::ItemTableName(noteID));
    Tdm::CreateItemTable(items);
    notes << noteID;
    // Titles are numbered through the whole file: item 5 of note 2 gets index 20 005, so no two
    // items share a title.
    for (int k = 0; k < kItemsPerNote; ++k)
      AStore.AddItem(noteID, 0, k, Title(n * kItemsPerNote + k), 0, 1, qlx::kNoColor, qlx::kNoColor, 0);
  }
  AStore.VelDatabase.Commit();
  return notes;
}

void TimeQueries(TGoToQuery& AQuery) {
  struct TCase {
    const char* Label;
    TGoToRequest Request;
  };
  const std::vector<TCase> cases = {
      {"anywhere \"re\"", {"re", rtAll, {}}},
      {"anywhere \"report\"", {"report", rtAll, {}}},
      {"anywhere \"re pa\"", {"re pa", rtAll, {}}},
      {"anywhere \"travel 12\"", {"travel 12", rtAll, {}}},
      {"anywhere \"zzz\" (none)", {"zzz", rtAll, {}}},
      {"from start \"pro\"", {"pro", rtAll, {.FromStart = true}}},
      {"case-sensitive \"Review\"", {"Review", rtAll, {.CaseSensitive = true}}},
  };
  AQuery.Run({"warm", rtAll, {}});  // opens the connection
  std::printf("%-34s %10s %8s\n", "query (100 000 items)", "ms", "entries");
  for (const TCase& c : cases) {
    size_t found = 0;
    // Each repeat runs the same request, so the count kept from the last one stands for all of
    // them.
    const double seconds = bench::Fastest([] {}, [&] { found = AQuery.Run(c.Request).size(); });
    std::printf("%-34s %10.1f %8zu%s\n", c.Label, seconds * 1000, found, seconds > 0.050 ? "  OVER 50 ms" : "");
  }
}

// Types into the shown window like a quick typist and reports the longest
// gap between ticks of a 5 ms timer on the window's thread.
void TimeTyping(const QString& AFile, const QList<int>& ANotes) {
  TfrmAllItems window(AFile, QString(), ANotes, qlx::kMainBuiltInIcons);
  window.show();
  // Lets the window finish showing before the clock starts, so that this is not counted as a
  // stall.
  QTest::qWait(50);
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    // While the thread is busy no tick arrives, so the stall shows in the next one: ticks at 5, 10
    // and 72 ms make the longest gap 62 ms.
    longest = std::max(longest, now - last);
    last = now;
  });
  QSignalSpy listed(&window, &TfrmAllItems::Listed);
  clock.start();
  ticker.start();
  // The nine backspaces remove "report pa" again before "re" is typed; the last text then extends
  // it to "re 99".
  for (const QString& text : {QStringLiteral("report pa"), QStringLiteral("\b\b\b\b\b\b\b\b\bre"),
                              QStringLiteral(" 99")}) {
    for (const QChar c : text) {
      if (c == u'\b')
        QTest::keyClick(window.Box(), Qt::Key_Backspace);
      else
        QTest::keyClick(window.Box(), c.toLatin1());
      // This wait keeps the event loop running, so ticks and finished queries are handled between
      // the keys. A plain sleep would itself be measured as a stall.
      QTest::qWait(40);
    }
    // Goes on at the next list shown, or after five seconds if none comes.
    listed.wait(5000);
  }
  ticker.stop();
  std::printf("typing into the window: longest event-loop gap %lld ms (target 50 ms)%s; %d lists shown, last %d "
              "entries\n",
              longest, longest > 50 ? "  OVER" : "", int(listed.size()), window.Model().rowCount());
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps a platform chosen by the caller and otherwise runs without a display. It must be set
  // before QApplication is created, which reads it.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goto.qlx"));
  QList<int> notes;
  {
    Tdm store;
    const double seconds = bench::Timed([&] { notes = BuildFile(store, file); });
    std::printf("built %d items in %.1f s\n", kNotes * kItemsPerNote, seconds);
    // The file is closed before the query and the window open it by its path; only the note IDs
    // are carried over.
    store.CloseFile();
  }
  {
    // The block ends the query object before the window is made.
    TGoToQuery query(file, QString(), notes, qlx::kMainBuiltInIcons);
    TimeQueries(query);
  }
  TimeTyping(file, notes);
  return 0;
}
