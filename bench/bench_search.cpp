// Searching a notes file of 100 000 items with 4 KiB plain-text pages, titles
// and pages, against grep over the same texts written as 100 000 plain files:
//   - a literal text (case-sensitive, against grep -rF) and a case-insensitive
//     regular expression (against grep -rEi), through TNotesSearcher;
//   - the literal text through TSearchThread with an event loop;
//   - the same file under a file password, against the plain file;
//   - how long the owner's event loop waits at most while a run with many
//     hits goes on and its lines are taken into a vector the way a result
//     model takes them;
//   - how long Stop() and wait() take in the middle of a run.
// Prints every figure and its target, as elapsed time and as CPU time (the
// CPU time stays meaningful on a machine busy with other work). Not part of
// ctest: it takes a few minutes and needs about 1.5 GB in the temporary
// folder. With a folder as its argument the texts are made there once and
// kept for later runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <tuple>
#include <cstdio>
#include <vector>

#include "BenchBigFile.h"
#include "BenchTiming.h"
#include "editor/PageFormat.h"
#include "search/TNotesSearcher.h"
#include "search/TSearchThread.h"
#include "store/Tdm.h"

namespace {

constexpr int kPageChars = 4096;
const QString kFilePassword = QStringLiteral("bench password");

// The searches: a phrase on about 3% of the pages, a pattern that also
// catches its variants, and a word on nearly every page (many hits, for the
// event loop and the stop).
const QString kLiteral = QStringLiteral("budget review");
const QString kPattern = QStringLiteral("budget (review|plan)s? (for|of) [a-z]+");
const QString kCommonWord = QStringLiteral("project");

// Common words of notes, roughly in order of frequency: the first ones come
// far more often, as in prose.
const char* const kWords[] = {
    "the",      "and",       "to",        "of",       "a",          "in",       "for",       "is",
    "on",       "that",      "with",      "we",       "it",         "this",     "be",        "as",
    "are",      "at",        "from",      "have",     "will",       "by",       "not",       "or",
    "meeting",  "project",   "team",      "notes",    "week",       "review",   "draft",     "plan",
    "client",   "report",    "idea",      "list",     "next",       "call",     "email",     "update",
    "design",   "question",  "answer",    "schedule", "deadline",   "version",  "change",    "issue",
    "release",  "customer",  "feedback",  "summary",  "detail",     "page",     "item",      "folder",
    "document", "agenda",    "minutes",   "action",   "owner",      "status",   "progress",  "risk",
    "priority", "estimate",  "cost",      "invoice",  "contract",   "proposal", "research",  "source",
    "library",  "chapter",   "recipe",    "garden",   "travel",     "holiday",  "birthday",  "reminder",
    "password", "account",   "server",    "backup",   "database",   "network",  "printer",   "office",
    "kitchen",  "shopping",  "groceries", "monday",   "tuesday",    "friday",   "morning",   "evening",
    "quickly",  "carefully", "later",     "again",    "important",  "simple",   "complete",  "open",
    "closed",   "café",      "naïve",     "résumé",   "straße",     "über",     "déjà",      "façade",
};
constexpr int kWordCount = int(sizeof kWords / sizeof kWords[0]);

// A deterministic generator, so every run searches the same texts.
struct Random {
  quint64 state;
  explicit Random(quint64 seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  quint32 Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return quint32(state >> 11);
  }
  // Skewed towards small numbers: word k comes about twice as often as
  // word 2k.
  int Word() {
    const quint32 a = Next() % kWordCount, b = Next() % kWordCount;
    return int(std::min(a, b));
  }
};

// About 4 KiB of prose in paragraphs of a few sentences, with the searched
// phrase and its variants on some pages.
QString PageText(int row) {
  Random random(quint64(row) + 1);
  QString text;
  text.reserve(kPageChars + 200);
  bool sentenceStart = true;
  int sentenceWords = 0, paragraphSentences = 0;
  while (text.size() < kPageChars) {
    QString word = QString::fromUtf8(kWords[random.Word()]);
    if (sentenceStart) word[0] = word[0].toUpper();
    text += word;
    sentenceStart = false;
    if (++sentenceWords < 6 + int(random.Next() % 12)) {
      text += random.Next() % 9 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
      continue;
    }
    text += u'.';
    sentenceStart = true;
    sentenceWords = 0;
    if (++paragraphSentences >= 3 + int(random.Next() % 4)) {
      text += u'\n';
      paragraphSentences = 0;
    } else {
      text += u' ';
    }
  }
  if (row % 37 == 0) text.insert(text.indexOf(u'\n') + 1, QStringLiteral("Budget review for March: see the table.\n"));
  if (row % 53 == 0) text += QStringLiteral("\nThe budget plans of marketing are late.");
  if (row % 211 == 0) text += QStringLiteral(" Another budget review of sales.");
  return text;
}

QString TitleOf(int k) { return QStringLiteral("Item %1").arg(k); }

// User and system time of this process (RUSAGE_SELF) or of its ended
// children (RUSAGE_CHILDREN), in seconds.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + t.tv_nsec / 1e6;
}

// Elapsed and CPU time of one piece of work; of several runs, the fastest
// of each.
struct Times {
  double wall = 1e300, cpu = 1e300;

  template <typename F>
  void Measure(int who, F&& f) {
    const double cpuBefore = CpuSeconds(who);
    wall = std::min(wall, bench::Timed(f));
    cpu = std::min(cpu, CpuSeconds(who) - cpuBefore);
  }
};

// The notes file, the same file under a file password, and the texts as
// plain files (title on the first line, then the page), one folder per note.
struct Corpus {
  QTemporaryDir temporary;
  QString plainFile, encryptedFile, textFolder;

  explicit Corpus(const QString& keepIn) {
    const QDir dir(keepIn.isEmpty() ? temporary.path() : keepIn);
    dir.mkpath(QStringLiteral("."));
    plainFile = dir.filePath(QStringLiteral("big.qlx"));
    encryptedFile = dir.filePath(QStringLiteral("big-encrypted.qlx"));
    textFolder = dir.filePath(QStringLiteral("texts"));
    if (QFileInfo::exists(dir.filePath(QStringLiteral("complete")))) return;
    std::printf("building the notes file: %.1f s\n", bench::Timed([this] { BuildNotesFile(); }));
    std::printf("enciphering a copy under a file password: %.1f s\n", bench::Timed([this] { EncipherCopy(); }));
    std::printf("writing the plain files: %.1f s\n", bench::Timed([this] { WriteTextFiles(); }));
    std::printf("notes file %.0f MB, enciphered %.0f MB\n", QFileInfo(plainFile).size() / 1e6,
                QFileInfo(encryptedFile).size() / 1e6);
    QFile(dir.filePath(QStringLiteral("complete"))).open(QIODevice::WriteOnly);
  }

  static int Row(int note, int k) { return note * bench::kItemsPerNote + k; }

  void BuildNotesFile() {
    Tdm store;
    bench::BuildBigFile(store, plainFile,
                        [](int n, int k) { return qlx::PageFromPlainText(PageText(Row(n, k))); });
    store.CloseFile();
  }

  void EncipherCopy() {
    if (!QFile::copy(plainFile, encryptedFile)) qFatal("cannot copy the notes file");
    QString log;
    Tdm store;
    if (!store.ChangeFilePassword(encryptedFile, QString(), kFilePassword, log))
      qFatal("cannot set the file password: %s", qPrintable(log));
  }

  void WriteTextFiles() {
    for (int n = 0; n < bench::kNotes; ++n) {
      const QString folder = QStringLiteral("%1/note%2").arg(textFolder).arg(n);
      QDir().mkpath(folder);
      for (int k = 1; k <= bench::kItemsPerNote; ++k) {
        QFile file(QStringLiteral("%1/%2.txt").arg(folder).arg(k));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file.fileName()));
        file.write((TitleOf(k) + u'\n' + PageText(Row(n, k)) + u'\n').toUtf8());
      }
    }
  }
};

TFindOptions Options(const QString& file, bool regularExpression, bool matchCase) {
  TFindOptions options;
  options.SearchFileList = {file};
  options.FindScopes = {fsContent, fsTitle};
  options.RegularExp = regularExpression;
  options.MatchCase = matchCase;
  return options;
}

struct SearcherRun {
  Times times;
  TSearchCounters counters;
};

SearcherRun TimeSearcher(const QString& text, const TFindOptions& options, const QString& password = QString()) {
  SearcherRun run;
  for (int i = 0; i < bench::kRepeats; ++i)
    run.times.Measure(RUSAGE_SELF, [&] {
      TNotesSearcher searcher(text, options);
      if (searcher.Prepare()) qFatal("the pattern does not compile");
      searcher.FilePassword = password;
      searcher.Run();
      if (!searcher.SkippedFiles().empty()) qFatal("%s", qPrintable(searcher.StatusText(true)));
      run.counters = searcher.Counters();
    });
  return run;
}

struct GrepRun {
  Times times;
  int lines = 0;
};

// grep as a child process in a UTF-8 locale, its output read through a
// pipe as a program would take it; run once untimed so the files are in
// the page cache.
GrepRun TimeGrep(const QStringList& flags, const QString& text, const QString& folder) {
  GrepRun run;
  auto once = [&] {
    QProcess grep;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    grep.setProcessEnvironment(env);
    grep.start(QStringLiteral("grep"), flags + QStringList{text, folder});
    qint64 newlines = 0;
    while (grep.state() != QProcess::NotRunning || grep.bytesAvailable() > 0) {
      grep.waitForReadyRead(100);
      newlines += grep.readAllStandardOutput().count('\n');
    }
    if (grep.exitStatus() != QProcess::NormalExit || grep.exitCode() > 1) qFatal("grep failed");
    run.lines = int(newlines);
  };
  once();
  for (int i = 0; i < bench::kRepeats; ++i) run.times.Measure(RUSAGE_CHILDREN, once);
  return run;
}

// What the owner of a TSearchThread sees of one run.
struct ThreadRun {
  Times times;
  double longestGapMs = 0;   // longest time between two turns of a 5 ms timer
  double longestSlotMs = 0;  // most CPU time spent taking one batch or status
  size_t itemLines = 0, hitLines = 0;
  QString status;
};

ThreadRun RunThread(const QString& text, const TFindOptions& options) {
  ThreadRun run;
  TSearchThread thread(text, options);
  if (thread.Prepare()) qFatal("the pattern does not compile");
  // The lines as a result model keeps them: item lines in one vector, the
  // hit lines of each in another.
  std::vector<TSearchResultData> itemLines;
  std::vector<std::vector<TSearchResultData>> hitLines;
  // CPU time of the owner's thread, so that the figure shows the slot's own
  // work, not the time the thread waited for a core.
  auto timedSlot = [&run](auto&& work) {
    const double before = ThreadCpuMs();
    work();
    run.longestSlotMs = std::max(run.longestSlotMs, ThreadCpuMs() - before);
  };
  QObject::connect(&thread, &TSearchThread::LinesFound, [&] {
    timedSlot([&] {
      const TSearchResults batch = thread.TakeLines();
      itemLines.insert(itemLines.end(), batch.ItemLines.begin(), batch.ItemLines.end());
      hitLines.insert(hitLines.end(), batch.HitLines.begin(), batch.HitLines.end());
    });
  });
  QObject::connect(&thread, &TSearchThread::StatusChanged, [&](const QString& s) { timedSlot([&] { run.status = s; }); });
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    run.longestGapMs = std::max(run.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
  });
  QEventLoop loop;
  QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
  run.times.Measure(RUSAGE_SELF, [&] {
    sinceTick.start();
    ticker.start();
    thread.start();
    loop.exec();
  });
  ticker.stop();
  QCoreApplication::processEvents();  // the last batch and status
  run.itemLines = itemLines.size();
  for (const auto& hits : hitLines) run.hitLines += hits.size();
  return run;
}

// Stops runs of `text` after about a third of `fullSeconds`; the longest
// Stop() and wait() of kRepeats tries, in ms, and the last run's status.
std::pair<double, QString> TimeStop(const QString& text, const TFindOptions& options, double fullSeconds) {
  double longest = 0;
  QString status;
  for (int i = 0; i < bench::kRepeats; ++i) {
    TSearchThread thread(text, options);
    if (thread.Prepare()) qFatal("the pattern does not compile");
    QObject::connect(&thread, &TSearchThread::StatusChanged, [&](const QString& s) { status = s; });
    thread.start();
    QEventLoop loop;
    QTimer::singleShot(int(fullSeconds * 1000 / 3), &loop, &QEventLoop::quit);
    loop.exec();
    if (thread.isFinished()) qFatal("the run ended before it was stopped");
    longest = std::max(longest, bench::Timed([&] {
                         thread.Stop();
                         thread.wait();
                       }) * 1000);
    QCoreApplication::processEvents();
  }
  return {longest, status};
}

// Our time against another's, elapsed and CPU; no target when ATarget <= 0.
void PrintRatio(const char* what, const Times& ours, const Times& theirs, const char* theirName, double target) {
  for (const auto& [kind, a, b] : {std::tuple{"elapsed", ours.wall, theirs.wall}, std::tuple{"CPU", ours.cpu, theirs.cpu}}) {
    const QByteArray verdict =
        target <= 0 ? QByteArray()
                    : QStringLiteral("(target <= %1) %2").arg(target).arg(a / b <= target ? "ok" : "MISSED").toUtf8();
    std::printf("%-38s %-7s %7.3f s  %-10s %7.3f s  ratio %5.2f %s\n", what, kind, a, theirName, b, a / b,
                verdict.constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come, also into a file
  QCoreApplication app(argc, argv);
  Corpus corpus(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());

  std::printf("\n-- TNotesSearcher, titles and pages, fastest of %d --\n", bench::kRepeats);
  const SearcherRun literal = TimeSearcher(kLiteral, Options(corpus.plainFile, false, true));
  const SearcherRun pattern = TimeSearcher(kPattern, Options(corpus.plainFile, true, false));
  const GrepRun grepLiteral = TimeGrep({QStringLiteral("-rF")}, kLiteral, corpus.textFolder);
  const GrepRun grepPattern = TimeGrep({QStringLiteral("-rEi")}, kPattern, corpus.textFolder);
  std::printf("literal \"%s\": %d hits in %d items; grep -rF: %d lines\n", qPrintable(kLiteral),
              literal.counters.Count, literal.counters.HitItemCount, grepLiteral.lines);
  std::printf("pattern \"%s\": %d hits in %d items; grep -rEi: %d lines\n", qPrintable(kPattern),
              pattern.counters.Count, pattern.counters.HitItemCount, grepPattern.lines);
  PrintRatio("literal, case-sensitive", literal.times, grepLiteral.times, "grep -rF", 3);
  PrintRatio("regular expression, case-insensitive", pattern.times, grepPattern.times, "grep -rEi", 3);

  std::printf("\n-- under a file password --\n");
  const SearcherRun literalEnc = TimeSearcher(kLiteral, Options(corpus.encryptedFile, false, true), kFilePassword);
  const SearcherRun patternEnc = TimeSearcher(kPattern, Options(corpus.encryptedFile, true, false), kFilePassword);
  if (literalEnc.counters.Count != literal.counters.Count || patternEnc.counters.Count != pattern.counters.Count)
    qFatal("the enciphered file gives other hits");
  PrintRatio("literal, enciphered file", literalEnc.times, literal.times, "plain file", 1.5);
  PrintRatio("regular expression, enciphered file", patternEnc.times, pattern.times, "plain file", 1.5);

  std::printf("\n-- TSearchThread with an event loop --\n");
  const ThreadRun threadLiteral = RunThread(kLiteral, Options(corpus.plainFile, false, true));
  PrintRatio("literal through the thread", threadLiteral.times, literal.times, "directly", 0);
  const ThreadRun threadCommon = RunThread(kCommonWord, Options(corpus.plainFile, false, false));
  for (const auto& [what, run] : {std::pair{"literal", &threadLiteral}, std::pair{"common word", &threadCommon}})
    std::printf("%-12s %.3f s, %zu item lines, %zu hit lines, longest event-loop gap %.1f ms (target < 50) %s, "
                "longest slot %.1f ms of CPU\n  %s\n",
                what, run->times.wall, run->itemLines, run->hitLines, run->longestGapMs,
                run->longestGapMs < 50 ? "ok" : "MISSED", run->longestSlotMs, qPrintable(run->status));

  const auto [stopMs, stopStatus] =
      TimeStop(kCommonWord, Options(corpus.plainFile, false, false), threadCommon.times.wall);
  std::printf("Stop() + wait() in the middle of a run: longest of %d %.1f ms (target < 250) %s\n  %s\n",
              bench::kRepeats, stopMs, stopMs < 250 ? "ok" : "MISSED", qPrintable(stopStatus));
  return 0;
}
